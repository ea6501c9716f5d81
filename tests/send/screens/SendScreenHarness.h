#pragma once

#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/foundation/LocaleInfo.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "send/ViewController.h"
#include "services/MessageComposer.h"
#include "services/StandInPresenter.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QStringList>
#include <memory>

namespace velomi::test {

// The app as a person launches it for a UI test: the launch sequence with "--ui-testing" and
// "--ui-testing-reset", the tab shell as the window's root, a region of the United States, links
// recorded instead of opened and stand-in sheets recorded instead of drawn.
class SendScreenHarness {
public:
    explicit SendScreenHarness(
        QSet<QString> openableSchemes = { QStringLiteral("whatsapp") }, Size windowSize = { 390, 844 })
        : SendScreenHarness(
            std::make_shared<RecordingUrlOpener>(std::move(openableSchemes)), SmsAnswer::Yes, windowSize)
    {
    }

    // On a given desktop, whose handler for "sms:" links also decides whether text can be sent.
    explicit SendScreenHarness(std::shared_ptr<RecordingUrlOpener> desktop)
        : SendScreenHarness(std::move(desktop), SmsAnswer::FromDesktop, { 390, 844 })
    {
    }

    // With the launch's rating prompt.
    explicit SendScreenHarness(const std::shared_ptr<RatingPrompt>& ratingPrompt)
        : SendScreenHarness(
            std::make_shared<RecordingUrlOpener>(QSet<QString> { QStringLiteral("whatsapp") }),
            SmsAnswer::Yes, { 390, 844 }, QStringLiteral("US"), ratingPrompt)
    {
    }

    // In a locale of another region.
    struct Region {
        QString code;
    };
    explicit SendScreenHarness(const Region& region)
        : SendScreenHarness(
            std::make_shared<RecordingUrlOpener>(QSet<QString> { QStringLiteral("whatsapp") }),
            SmsAnswer::Yes, { 390, 844 }, region.code)
    {
    }

    ~SendScreenHarness() { driver.reset(); }

    std::shared_ptr<send::ViewController> sendScreen() const
    {
        const auto navigation
            = std::dynamic_pointer_cast<NavigationController>(shell->viewControllers().at(0));
        return std::dynamic_pointer_cast<send::ViewController>(navigation->viewControllers().at(0));
    }

    QStringList openedLinks() const
    {
        QStringList links;
        for (const QUrl& url : opener->openedUrls())
            links.append(url.toString(QUrl::FullyEncoded));
        return links;
    }

    std::shared_ptr<RecordingUrlOpener> opener;
    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<ComposerSupport> composers = std::make_shared<ComposerSupport>(opener);
    std::unique_ptr<UITestDriver> driver;
    // What the launch and the shell were made with: the driver's, with the opener and presenter.
    AppContext context;
    std::shared_ptr<RootTabBarController> shell;

private:
    enum class SmsAnswer { Yes, FromDesktop };

    SendScreenHarness(std::shared_ptr<RecordingUrlOpener> desktop, SmsAnswer sms, Size windowSize,
        const QString& region = QStringLiteral("US"), std::weak_ptr<RatingPrompt> ratingPrompt = {})
        : opener(std::move(desktop))
        , presenter(std::make_shared<RecordingPresenter>())
    {
        UITestOptions options;
        options.arguments = { QStringLiteral("--ui-testing"), QStringLiteral("--ui-testing-reset") };
        options.windowSize = windowSize;
        options.regionCode = region;
        driver = std::make_unique<UITestDriver>(options);
        if (sms == SmsAnswer::Yes)
            composers->setAnswer(QStringLiteral("sms:"), true);
        context = AppContext { driver->context(), std::move(ratingPrompt), composers };
        context.platform.urlOpener = opener;
        context.presenter = presenter;
        AppDelegate::create({}, context)->didFinishLaunching();
        driver->launch(WindowApplicationDelegate::create([this] {
            shell = RootTabBarController::create(context);
            return shell;
        }));
    }
};

} // namespace velomi::test
