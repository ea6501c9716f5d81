#include "app/AppApplicationDelegate.h"
#include "app/AppStartup.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/controllers/ViewController.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/ui/View.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QWindow>
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>

using namespace velomi;

// Seeded random taps, drags, swipes, wheel turns, keys and texts over the app, through the UI
// test driver. Bounded by an event count and a time; the same seed gives the same events.
//   VELOMI_MONKEY_SEED     (default 1)
//   VELOMI_MONKEY_EVENTS   (default 600)
//   VELOMI_MONKEY_SECONDS  (default 60; the run stops early, never fails, when it is used up)
//   VELOMI_MONKEY_TRACE=1  prints every event before it is sent
namespace {

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

QString typeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 ? demangled : type.name());
    std::free(demangled);
    return name.section(QStringLiteral("::"), -1);
}

// The controller a person looks at: the top of what is presented, then into navigation stacks
// and the selected tab.
std::shared_ptr<ViewController> visibleController(std::shared_ptr<ViewController> controller)
{
    while (controller) {
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller);
                   navigation && navigation->topViewController()) {
            controller = navigation->topViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(controller);
                   tabs && tabs->selectedViewController()) {
            controller = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return controller;
}

QString screenName(const UITestDriver& driver)
{
    const auto controller = visibleController(driver.rootViewController());
    if (!controller)
        return QStringLiteral("(none)");
    const ViewController& shown = *controller;
    return typeName(typeid(shown));
}

// Views a person could aim at: visible, taking touches, with an identifier or a label.
void collectTargets(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& targets)
{
    if (!view || view->isHidden() || view->alpha() <= 0.01 || !view->isUserInteractionEnabled())
        return;
    if (!view->accessibilityIdentifier().isEmpty() || !view->accessibilityLabel().isEmpty())
        targets.push_back(view);
    for (const auto& child : view->subviews())
        collectTargets(child, targets);
}

const QStringList& texts()
{
    static const QStringList list {
        QStringLiteral("+49 151 2345678"),
        QStringLiteral("Hello 👋🏽 family 👨‍👩‍👧‍👦 flags 🇩🇪🇯🇵"),
        QStringLiteral("שלום עולם مرحبا بالعالم 123"),
        QString(QChar(0xD83D)), // a lone high surrogate
        QString(QChar(0xDC00)) + QStringLiteral("x"), // a lone low surrogate
        QStringLiteral("٠١٢٣٤٥٦٧٨٩ ०१२३"),
        QStringLiteral("1-800-FLOWERS"),
        QString(5000, QChar(u'W')),
        QStringLiteral("line\nbreak\ttab \u200B\u202Ereversed"),
        QString(),
    };
    return list;
}

class Monkey {
public:
    Monkey(UITestDriver& driver, unsigned seed)
        : m_driver(driver)
        , m_random(seed)
    {
    }

    // One random event; returns what it did, for the trace.
    QString step()
    {
        const Size size = m_driver.window()->bounds().size;
        auto point = [&] { return Point { uniform(0, size.width), uniform(0, size.height) }; };
        switch (pick(12)) {
        case 0:
        case 1:
        case 2:
        case 3: { // most events aim at something, or little beyond the first screen is reached
            std::vector<std::shared_ptr<View>> targets;
            collectTargets(m_driver.window(), targets);
            if (targets.empty())
                break;
            const auto& target = targets[pick(int(targets.size()))];
            m_driver.tap(target);
            return QStringLiteral("tap %1").arg(target->accessibilityIdentifier().isEmpty()
                    ? target->accessibilityLabel()
                    : target->accessibilityIdentifier());
        }
        case 4: {
            const Point at = point();
            m_driver.tapAt(at);
            return QStringLiteral("tap at %1,%2").arg(at.x).arg(at.y);
        }
        case 5: {
            const Point from = point();
            const Point to = point();
            m_driver.swipe(from, to, 2 + pick(12), uniform(0.02, 0.6));
            return QStringLiteral("drag %1,%2 to %3,%4").arg(from.x).arg(from.y).arg(to.x).arg(to.y);
        }
        case 6: {
            const double distance = uniform(10, size.width);
            m_driver.swipeFromLeadingEdge(distance);
            return QStringLiteral("edge swipe %1").arg(distance);
        }
        case 7: {
            std::vector<std::shared_ptr<View>> targets;
            collectTargets(m_driver.window(), targets);
            const double dy = uniform(-800, 800);
            if (!targets.empty())
                m_driver.scroll(targets[pick(int(targets.size()))], dy);
            return QStringLiteral("wheel %1").arg(dy);
        }
        case 8: {
            static const int keys[] = { Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape, Qt::Key_Return,
                Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Backspace,
                Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Enter };
            const int key = keys[pick(int(std::size(keys)))];
            m_driver.pressKey(key);
            return QStringLiteral("key %1").arg(key, 0, 16);
        }
        case 9: {
            const QString& text = texts()[pick(int(texts().size()))];
            if (text.size() > 200)
                commit(text);
            else
                m_driver.typeText(text);
            return QStringLiteral("type %1 characters").arg(text.size());
        }
        case 10: {
            const QString& text = texts()[pick(int(texts().size()))];
            commit(text);
            return QStringLiteral("input method commit of %1 characters").arg(text.size());
        }
        default: {
            const double seconds = uniform(0, 2);
            m_driver.advance(seconds);
            return QStringLiteral("wait %1 s").arg(seconds);
        }
        }
        return QStringLiteral("nothing to aim at");
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    double uniform(double from, double to)
    {
        return std::uniform_real_distribution<double>(from, to)(m_random);
    }

    void commit(const QString& text)
    {
        auto* host = m_driver.window()->hostWindow();
        if (!host)
            return;
        QInputMethodEvent preedit(text.left(3), {});
        QCoreApplication::sendEvent(host, &preedit);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(host, &event);
        m_driver.settle();
    }

    UITestDriver& m_driver;
    std::mt19937 m_random;
};

} // namespace

TEST(UiMonkey, RandomInputNeverBreaksTheApp)
{
    const int seed = setting("VELOMI_MONKEY_SEED", 1);
    const int events = setting("VELOMI_MONKEY_EVENTS", 600);
    const int seconds = setting("VELOMI_MONKEY_SECONDS", 60);
    const bool trace = qEnvironmentVariableIntValue("VELOMI_MONKEY_TRACE") == 1;
    std::cout << "[ monkey ] seed " << seed << ", up to " << events << " events in " << seconds
              << " s; to repeat: VELOMI_MONKEY_SEED=" << seed << " VELOMI_MONKEY_EVENTS=" << events << "\n";

    // Links, mail and messages go to a recorder, never to the desktop.
    auto opener = std::make_shared<RecordingUrlOpener>(QSet<QString> { "mailto", "sms", "whatsapp" });
    UrlOpener::setShared(opener);
    UITestOptions options;
    options.arguments = { "--ui-testing", "--ui-testing-reset", "--seed-screenshot-data" };
    UITestDriver driver(options);
    driver.launch(AppStartup::makeApplicationDelegate());

    Monkey monkey(driver, unsigned(seed));
    std::map<QString, int> screens;
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    for (; sent < events && clock.elapsed() < seconds * 1000; ++sent) {
        ++screens[screenName(driver)];
        const QString what = monkey.step();
        if (trace)
            std::cout << "[ monkey ] " << sent << ": " << what.toStdString() << "\n";
        ASSERT_TRUE(driver.window()) << "event " << sent << " (" << what.toStdString()
                                     << ") closed the window";
    }
    ++screens[screenName(driver)];
    UrlOpener::setShared(nullptr);

    std::cout << "[ monkey ] " << sent << " events in " << clock.elapsed() / 1000.0 << " s reached "
              << screens.size() << " screens:";
    for (const auto& [name, count] : screens)
        std::cout << " " << name.toStdString() << " (" << count << ")";
    std::cout << "\n[ monkey ] links handed to the desktop: " << opener->openedUrls().size() << "\n";
    EXPECT_GT(screens.size(), 1u) << "the monkey never left the first screen";
}
