#pragma once

#include "kit/Toast.h"
#include "library/MessageCategoryTableViewController.h"
#include "library/MessageListTableViewController.h"
#include "library/SavedMessages.h"
#include "library/SendScreenHandOff.h"
#include "library/TemplateResources.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/WindowApplicationDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <optional>

namespace velomi::test {

// Template resources whose counts tell every reading rule apart.
inline const std::map<QString, QByteArray>& sampleTemplateResources()
{
    static const std::map<QString, QByteArray> files {
        { QStringLiteral("Marketplace"), R"({"messages": ["market_one", "market_two", "market_two"]})" },
        { QStringLiteral("Running Late"), R"({"messages": []})" },
        { QStringLiteral("Business"), "not json" },
        { QStringLiteral("Delivery & Pickup"),
            R"({"title": "ignored", "messages": ["pickup_one", "pickup_two"]})" },
        { QStringLiteral("Appointments"), R"({"messages": ["appointment", 1]})" },
        { QStringLiteral("Thank You"), R"(["thanks"])" },
        // "Follow-Up" has no resource.
        { QStringLiteral("Travel"), R"({"messages": ["travel_one"]})" },
    };
    return files;
}

// The library as the second tab of a tab shell (its tab bar hidden, as the app's is) whose first
// tab's root stands in for the send screen: hand-offs to it are recorded. Saved messages are seeded before
// launch; the template resources are the sample ones unless `useAppResources` is set.
class LibraryHarness {
public:
    explicit LibraryHarness(
        const QStringList& savedMessages = {}, bool useAppResources = false, Size windowSize = { 390, 844 })
    {
        UITestOptions options;
        options.windowSize = windowSize;
        driver = std::make_unique<UITestDriver>(options);
        if (!useAppResources) {
            for (const auto& [name, contents] : sampleTemplateResources()) {
                QFile file(m_templates.filePath(name + QStringLiteral(".json")));
                file.open(QIODevice::WriteOnly);
                file.write(contents);
            }
            templates = TemplateResources(m_templates.path());
        }
        if (!savedMessages.isEmpty())
            SavedMessages::write(savedMessages, preferences());
        SendScreenHandOff::install([this](ViewController& root, const QString& text) {
            if (&root != sendRoot.get())
                return false;
            handedOff.append(text);
            return true;
        });
        driver->launch(WindowApplicationDelegate::create([this] {
            tabs = TabBarController::create();
            sendRoot = ViewController::create();
            categories = MessageCategoryTableViewController::create(driver->context().preferences, templates);
            tabs->setViewControllers(
                { NavigationController::create(sendRoot), NavigationController::create(categories) },
                Animated::No);
            tabs->setSelectedIndex(1);
            // As in the app's shell, whose own floating bar is not part of the library's screens.
            tabs->loadViewIfNeeded();
            tabs->tabBar()->setHidden(true);
            return tabs;
        }));
        driver->settle();
    }

    ~LibraryHarness()
    {
        SendScreenHandOff::install({});
        driver.reset();
    }

    // The driver's store, which the screens write.
    [[nodiscard]] Preferences& preferences() const { return *driver->context().preferences; }

    [[nodiscard]] std::shared_ptr<NavigationController> libraryNavigation() const
    {
        return std::dynamic_pointer_cast<NavigationController>(tabs->viewControllers().at(1));
    }

    // The message list on top of the library tab; nullptr when it is not there.
    [[nodiscard]] std::shared_ptr<MessageListTableViewController> list() const
    {
        return std::dynamic_pointer_cast<MessageListTableViewController>(
            libraryNavigation()->topViewController());
    }

    // Taps the categories row with this title and waits for the push.
    std::shared_ptr<MessageListTableViewController> open(const QString& title)
    {
        // Rows below the fold are scrolled into view first, as a person would.
        if (const auto label = driver->findByLabel(title)) {
            const auto& scroll = categories->scrollView;
            scroll->scrollRectToVisible(label->convert(label->bounds(), scroll.get()), Animated::No);
            driver->settle();
        }
        driver->tapLabel(title);
        driver->advance(1);
        return list();
    }

    // The text of the toast on screen; empty when there is none.
    [[nodiscard]] static QString toastText()
    {
        const auto toast = Toast::currentToast();
        if (!toast)
            return {};
        for (const auto& child : toast->subviews())
            if (const auto label = std::dynamic_pointer_cast<Label>(child))
                return label->text();
        return {};
    }

    // Swipes the row open and taps the revealed action.
    // Swipes the row open as a finger does; whether its actions show.
    bool swipeOpen(int row)
    {
        const auto table = list()->tableView();
        const Rect frame = table->convert(table->rectForRow(IndexPath::forRow(row)), nullptr);
        driver->swipe({ frame.maxX() - 30, frame.midY() }, { frame.maxX() - 230, frame.midY() });
        return table->swipedRow() == IndexPath::forRow(row);
    }

    bool swipeAndTap(int row, const QString& action)
    {
        if (!swipeOpen(row))
            return false;
        const bool tapped = driver->tapLabel(action);
        driver->advance(1);
        return tapped;
    }

    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<ViewController> sendRoot;
    std::shared_ptr<MessageCategoryTableViewController> categories;
    QStringList handedOff;

    // Takes the sample template resources away, as if they were gone from the bundle.
    void removeTemplateResources() { m_templates.remove(); }

private:
    QTemporaryDir m_templates;
    // The sample resources in m_templates, or the app's.
    TemplateResources templates;
};

} // namespace velomi::test
