#include "app/AppApplicationDelegate.h"
#include "app/AppStartup.h"
#include "library/MessageListTableViewController.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TabBarController.h"
#include "platform/controllers/ViewController.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/host/HostWindow.h"
#include "platform/host/UITestDriver.h"
#include "platform/host/Window.h"
#include "platform/ui/View.h"
#include "services/AppContext.h"
#include "services/StandInSheetViewController.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <random>

using namespace velomi;

// Seeded random taps, drags, swipes, wheel turns, keys and texts over the app, through the UI
// test driver. It runs to its event count; the same seed gives the same events. Events are
// shared out by screen: the monkey learns where each control leads, and on a screen that has had
// more than its share it takes the way towards the screens with the fewest events; controls
// tapped less often are aimed at more. So sheets and alerts get their turn and no single screen
// takes the run. The screens reached are named at the end.
//   VELOMI_MONKEY_SEED     (default 1)
//   VELOMI_MONKEY_EVENTS   (default 400)
//   VELOMI_MONKEY_TRACE=1  prints every event before it is sent
namespace {

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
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

QString standInKind(StandInSheet::Kind kind)
{
    static const char* const names[] = { "ConsentForm", "RatingAlert", "TrackingPrompt", "TrackingSettings",
        "Interstitial", "StoreProduct", "MessageComposer", "MailComposer", "ShareSheet" };
    const auto index = std::size_t(kind);
    return QString::fromLatin1(index < std::size(names) ? names[index] : "?");
}

// The controller's class and title; a stand-in sheet by what it stands in for (its title shows
// what the person typed), an alert by its title.
QString screenName(const std::shared_ptr<ViewController>& controller)
{
    if (!controller)
        return QStringLiteral("(none)");
    if (const auto standIn = std::dynamic_pointer_cast<StandInSheetViewController>(controller))
        return QStringLiteral("StandIn ") + standInKind(standIn->sheet().kind);
    // The saved messages' list (with its add button) is a screen of its own.
    if (const auto list = std::dynamic_pointer_cast<MessageListTableViewController>(controller))
        return list->isSavedMessagesMode() ? QStringLiteral("MessageList (saved)")
                                           : QStringLiteral("MessageList (templates)");
    if (const auto alert = std::dynamic_pointer_cast<AlertController>(controller))
        return QStringLiteral("Alert \"%1\"").arg(alert->alertTitle().value_or(QString()));
    // Screens of one class with different titles (the message lists of each category) count apart.
    return controller->title().isEmpty()
        ? controller->className()
        : QStringLiteral("%1 \"%2\"").arg(controller->className(), controller->title());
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

QString nameOf(const View& view)
{
    return view.accessibilityIdentifier().isEmpty() ? view.accessibilityLabel()
                                                    : view.accessibilityIdentifier();
}

class Monkey {
public:
    Monkey(UITestDriver& driver, unsigned seed)
        : m_driver(driver)
        , m_random(seed)
    {
    }

    QString screen() const { return screenName(visibleController(m_driver.rootViewController())); }
    // Events sent on each screen so far.
    const std::map<QString, int>& screens() const { return m_screens; }

    // One random event; returns what it did, for the trace.
    QString step()
    {
        m_here = screen();
        const int onHere = ++m_screens[m_here];
        int sent = 0;
        for (const auto& entry : m_screens)
            sent += entry.second;
        // Its share: the events so far spread over the screens seen and one still to be found.
        const double share = double(sent) / double(m_screens.size() + 1);
        if (onHere > 8 && onHere > share && pick(4) != 0)
            return steer();
        return wander();
    }

private:
    // Off a screen that has had its share: a control (or Escape) known to lead to the screen with
    // the fewest events, or one not tried yet.
    QString steer()
    {
        std::vector<std::shared_ptr<View>> targets;
        collectTargets(m_driver.window(), targets);
        std::vector<double> weights;
        for (const auto& target : targets)
            weights.push_back(appeal(nameOf(*target)));
        weights.push_back(appeal(kEscape));
        const std::size_t chosen
            = std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(m_random);
        if (chosen == targets.size()) {
            m_driver.pressKey(Qt::Key_Escape);
            learn(kEscape);
            return QStringLiteral("steer by Escape");
        }
        const QString name = nameOf(*targets[chosen]);
        ++m_taps[name];
        tapSomewhereOn(targets[chosen]);
        learn(name);
        return QStringLiteral("steer by %1").arg(name);
    }

    // Where an action taken on this screen led.
    void learn(const QString& action) { m_leadsTo[{ m_here, action }] = screen(); }

    // An action known to stay is a last resort; one that leads away appeals the more, the fewer
    // events its screen, or the least served screen one step beyond it, has had.
    double appeal(const QString& action) const
    {
        const auto known = m_leadsTo.find({ m_here, action });
        if (known == m_leadsTo.end())
            return 0.5 / (1 + tapsOf(action));
        const QString& there = known->second;
        if (there == m_here)
            return 0.001;
        int fewest = eventsOn(there);
        for (auto it = m_leadsTo.lower_bound({ there, QString() });
             it != m_leadsTo.end() && it->first.first == there; ++it) {
            if (it->second != there && it->second != m_here)
                fewest = std::min(fewest, eventsOn(it->second));
        }
        return 1.0 / (1 + fewest);
    }
    int eventsOn(const QString& screen) const
    {
        const auto found = m_screens.find(screen);
        return found == m_screens.end() ? 0 : found->second;
    }
    int tapsOf(const QString& action) const
    {
        const auto found = m_taps.find(action);
        return found == m_taps.end() ? 0 : found->second;
    }

    // A control in its middle; a large view (a table, a list) anywhere, so each of its rows gets
    // a turn.
    void tapSomewhereOn(const std::shared_ptr<View>& view)
    {
        const Rect frame = view->convert(view->bounds(), m_driver.window().get());
        if (frame.size.width < 120 || frame.size.height < 120) {
            m_driver.tap(view);
            return;
        }
        m_driver.tapAt({ uniform(frame.minX(), frame.maxX()), uniform(frame.minY(), frame.maxY()) });
    }

    // Controls tapped less often are likelier: one tapped n times weighs 1/(n+1).
    std::shared_ptr<View> freshTarget(const std::vector<std::shared_ptr<View>>& targets)
    {
        std::vector<double> weights;
        for (const auto& target : targets)
            weights.push_back(1.0 / (1 + m_taps[nameOf(*target)]));
        const auto& target
            = targets[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(m_random)];
        ++m_taps[nameOf(*target)];
        return target;
    }

    QString wander()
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
            const auto target = freshTarget(targets);
            tapSomewhereOn(target);
            learn(nameOf(*target));
            return QStringLiteral("tap %1").arg(nameOf(*target));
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
    static inline const QString kEscape = QStringLiteral("Escape");
    QString m_here;
    std::map<QString, int> m_screens;
    std::map<QString, int> m_taps;
    std::map<std::pair<QString, QString>, QString> m_leadsTo;
};

} // namespace

TEST(UiMonkey, RandomInputNeverBreaksTheApp)
{
    const int seed = setting("VELOMI_MONKEY_SEED", 1);
    const int events = setting("VELOMI_MONKEY_EVENTS", 400);
    const bool trace = qEnvironmentVariableIntValue("VELOMI_MONKEY_TRACE") == 1;
    std::cout << "[ monkey ] seed " << seed << ", " << events
              << " events; to repeat: VELOMI_MONKEY_SEED=" << seed << " VELOMI_MONKEY_EVENTS=" << events
              << "\n";

    // Links, mail and messages go to a recorder, never to the desktop.
    auto opener = std::make_shared<RecordingUrlOpener>(QSet<QString> { "mailto", "sms", "whatsapp" });
    UrlOpener::setShared(opener);
    UITestOptions options;
    options.arguments = { "--ui-testing", "--ui-testing-reset", "--seed-screenshot-data" };
    UITestDriver driver(options);
    driver.launch(AppStartup::makeApplicationDelegate(AppContext { driver.context() }));

    Monkey monkey(driver, unsigned(seed));
    for (int sent = 0; sent < events; ++sent) {
        const QString what = monkey.step();
        if (trace)
            std::cout << "[ monkey ] " << sent << ": " << what.toStdString() << "\n";
        ASSERT_TRUE(driver.window()) << "event " << sent << " (" << what.toStdString()
                                     << ") closed the window";
    }
    UrlOpener::setShared(nullptr);

    const auto& screens = monkey.screens();
    std::cout << "[ monkey ] " << events << " events reached " << screens.size() << " screens:\n";
    for (const auto& [name, count] : screens)
        std::cout << "[ monkey ]   " << name.toStdString() << ": " << count << "\n";
    std::cout << "[ monkey ] links handed to the desktop: " << opener->openedUrls().size() << "\n";
    EXPECT_GT(screens.size(), 1u) << "the monkey never left the first screen";
}
