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
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "services/AppContext.h"
#include "services/StandInSheetViewController.h"
#include "tests/support/RecordingUrlOpener.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace velomi;

// Seeded random taps, drags, swipes, wheel turns, keys and texts over the app, through the UI
// test driver. It runs to its event count; the same seed gives the same events. Events are
// shared out by screen: the monkey learns where each control leads, and on a screen that has had
// more than its share it takes the way (over several screens if need be) towards the screen that
// most needs events: the one with the fewest, or one whose controls have not all been tried,
// where it tries one. Controls tapped less often are aimed at more. So the deepest sheets get
// their turn and no single screen takes the run. The screens reached are named at the end, and
// each screen a person can reach must be among them.
//   VELOMI_MONKEY_SEED     (default 1)
//   VELOMI_MONKEY_EVENTS   (default 400; 300 under the sanitizers, where an event costs four
//                          times as much, so a loaded machine stays inside the test time limit)
//   VELOMI_MONKEY_TRACE=1  prints every event before it is sent
namespace {

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The controller a person looks at (the top of what is presented, then into navigation stacks
// and the selected tab), and the last controller presented on the way to it, if any.
struct Visible {
    std::shared_ptr<ViewController> controller;
    std::shared_ptr<ViewController> presented;
};
Visible visible(std::shared_ptr<ViewController> controller)
{
    Visible found;
    while (controller) {
        if (auto presented = controller->presentedViewController()) {
            controller = found.presented = presented;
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
    found.controller = controller;
    return found;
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

// The first text inside a view, depth first: what a person reads on a control without a name.
QString firstText(const View& view)
{
    if (const auto* label = dynamic_cast<const Label*>(&view); label && !label->text().isEmpty())
        return label->text();
    for (const auto& child : view.subviews()) {
        const QString text = firstText(*child);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString nameOf(const View& view)
{
    if (!view.accessibilityIdentifier().isEmpty())
        return view.accessibilityIdentifier();
    if (!view.accessibilityLabel().isEmpty())
        return view.accessibilityLabel();
    // A control known by the text it shows (a row of a list, say).
    return QStringLiteral("control \"%1\"").arg(firstText(view));
}

// Views a person could aim at: visible, taking touches, with an identifier or a label, or a
// control showing some text.
void collectTargets(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& targets)
{
    if (!view || view->isHidden() || view->alpha() <= 0.01 || !view->isUserInteractionEnabled())
        return;
    if (!view->accessibilityIdentifier().isEmpty() || !view->accessibilityLabel().isEmpty()
        || (dynamic_cast<const Control*>(view.get()) && !firstText(*view).isEmpty()))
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

    QString screen() const { return screenName(visible(m_driver.rootViewController()).controller); }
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
        // Come here to try what has not been tried: that first.
        if (m_exploring == m_here)
            return steer();
        if (onHere > 4 && onHere > share && pick(8) != 0)
            return steer();
        return wander();
    }

private:
    // Off a screen that has had its share: the first step of the way to the screen that most
    // needs events (see firstStep), else a control (or Escape) not tried here yet.
    QString steer()
    {
        const auto actions = actionsHere(collectTargets());
        const std::vector<QString> untried = untriedHere(actions);
        QString action;
        if (m_exploring == m_here && !untried.empty())
            action = pickUntried(untried, actions);
        else if (const auto step = firstStep(actions))
            action = *step;
        else if (!untried.empty())
            action = pickUntried(untried, actions);
        else
            action = kEscape; // everything here tried, and nothing leads anywhere less served
        if (action == kEscape) {
            m_driver.pressKey(Qt::Key_Escape);
        } else if (action == kEdgeSwipe) {
            m_driver.swipeFromLeadingEdge(m_driver.window()->bounds().size.width * 0.8);
        } else {
            ++m_taps[{ m_here, action }];
            tapSomewhereOn(actions.at(action));
        }
        learn(action);
        return QStringLiteral("steer by %1").arg(action);
    }

    // Where an action taken on this screen led; what it did lately counts most, as what a
    // control does can change (a prompt that shows once, then a settings page).
    void learn(const QString& action)
    {
        auto& outcomes = m_leadsTo[{ m_here, action }];
        for (auto& entry : outcomes)
            entry.second /= 2;
        outcomes[screen()] += 1;
    }

    // Under a sheet or an alert only its own controls count as aimed at: the screen beneath is
    // out of reach but for a tap outside, which random taps try.
    std::vector<std::shared_ptr<View>> collectTargets() const
    {
        std::shared_ptr<View> scope = m_driver.window();
        if (const auto presented = visible(m_driver.rootViewController()).presented)
            scope = presented->view();
        std::vector<std::shared_ptr<View>> targets;
        ::collectTargets(scope, targets);
        return targets;
    }
    // The actions on this screen by name (the ways back among them), noted as seen there so that the
    // ones never tried can be gone back for.
    std::map<QString, std::shared_ptr<View>> actionsHere(const std::vector<std::shared_ptr<View>>& targets)
    {
        std::map<QString, std::shared_ptr<View>> actions { { kEscape, nullptr }, { kEdgeSwipe, nullptr } };
        for (const auto& target : targets)
            actions.emplace(nameOf(*target), target);
        auto& seen = m_seen[m_here];
        for (const auto& entry : actions)
            seen.insert(entry.first);
        return actions;
    }
    std::vector<QString> untriedHere(const std::map<QString, std::shared_ptr<View>>& actions) const
    {
        std::vector<QString> untried;
        for (const auto& entry : actions)
            if (!m_leadsTo.contains({ m_here, entry.first }))
                untried.push_back(entry.first);
        return untried;
    }
    // A control the app names (by accessibility identifier) is a screen's own and likelier to
    // lead somewhere new than a row of content (a country, a message), so it weighs more, as do
    // the ways back.
    QString pickUntried(
        const std::vector<QString>& untried, const std::map<QString, std::shared_ptr<View>>& actions)
    {
        std::vector<double> weights;
        for (const QString& action : untried) {
            const auto& view = actions.at(action);
            weights.push_back(!view || !view->accessibilityIdentifier().isEmpty() ? 4.0 : 1.0);
        }
        return untried[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(m_random)];
    }
    // Actions seen on `screen` and tried there.
    std::pair<int, int> seenAndTried(const QString& screen) const
    {
        const auto seen = m_seen.find(screen);
        if (seen == m_seen.end())
            return { 0, 0 };
        int tried = 0;
        for (const QString& action : seen->second)
            tried += m_leadsTo.contains({ screen, action }) ? 1 : 0;
        return { int(seen->second.size()), tried };
    }

    // The action here that starts the way to the screen most in need of events: a known screen
    // counts its events; a screen with controls never tried counts as one not yet found, as
    // needy as it is little explored; a long or unlikely way counts as events already had. An
    // action whose outcome varies (a tap at a random point of a list) counts by how often it led
    // where. Nothing when no screen needs them more than this one.
    std::optional<QString> firstStep(const std::map<QString, std::shared_ptr<View>>& actions)
    {
        // Cheapest ways from here (Dijkstra): a step each, and the less likely steps more.
        std::map<QString, double> cost { { m_here, 0.0 } };
        std::map<QString, QString> first;
        std::set<QString> done;
        for (;;) {
            const auto next = std::min_element(cost.begin(), cost.end(), [&](const auto& a, const auto& b) {
                return std::pair(done.contains(a.first), a.second)
                    < std::pair(done.contains(b.first), b.second);
            });
            if (next == cost.end() || done.contains(next->first))
                break;
            const QString from = next->first;
            done.insert(from);
            for (auto it = m_leadsTo.lower_bound({ from, QString() });
                 it != m_leadsTo.end() && it->first.first == from; ++it) {
                // Only the controls on screen now start a way from here.
                if (from == m_here && !actions.contains(it->first.second))
                    continue;
                double total = 0;
                for (const auto& [there, count] : it->second)
                    total += count;
                for (const auto& [there, count] : it->second) {
                    if (there == from || done.contains(there))
                        continue;
                    const double step = cost.at(from) + 1.0 - std::log(count / total);
                    if (!cost.contains(there) || step < cost.at(there)) {
                        cost[there] = step;
                        first[there] = from == m_here ? it->first.second : first.at(from);
                    }
                }
            }
        }
        std::optional<QString> best;
        double lowest = eventsOn(m_here);
        m_exploring.reset();
        const auto consider = [&](double score, const QString& step, std::optional<QString> explore) {
            if (score < lowest) {
                lowest = score;
                best = step;
                m_exploring = std::move(explore);
            }
        };
        for (const auto& [there, step] : first)
            consider(eventsOn(there) + kStepWeight * cost.at(there), step, std::nullopt);
        for (const auto& [there, wayCost] : cost) {
            const auto [seen, tried] = seenAndTried(there);
            if (tried == seen)
                continue;
            if (there != m_here) {
                consider(tried + kStepWeight * (wayCost + 1), first.at(there), there);
            } else if (const auto untried = untriedHere(actions); !untried.empty()) {
                consider(tried + kStepWeight, pickUntried(untried, actions), std::nullopt);
            }
        }
        return best;
    }
    // Whether the action here led elsewhere more often than not, lately.
    bool leadsAway(const QString& action) const
    {
        const auto known = m_leadsTo.find({ m_here, action });
        if (known == m_leadsTo.end())
            return false;
        double away = 0;
        double stay = 0;
        for (const auto& [there, count] : known->second)
            (there == m_here ? stay : away) += count;
        return away > stay;
    }
    int eventsOn(const QString& screen) const
    {
        const auto found = m_screens.find(screen);
        return found == m_screens.end() ? 0 : found->second;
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

    // Controls tapped less often on this screen are likelier: one tapped n times weighs 1/(n+1).
    // Wandering is for the screen it happens on, so controls known to lead away weigh a tenth.
    std::shared_ptr<View> freshTarget(const std::vector<std::shared_ptr<View>>& targets)
    {
        std::vector<double> weights;
        for (const auto& target : targets) {
            const QString name = nameOf(*target);
            weights.push_back((leadsAway(name) ? 0.1 : 1.0) / (1 + m_taps[{ m_here, name }]));
        }
        const auto& target
            = targets[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(m_random)];
        ++m_taps[{ m_here, nameOf(*target) }];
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
            const auto targets = collectTargets();
            actionsHere(targets);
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
            const auto targets = collectTargets();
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
    // The ways back a person has on every screen.
    static inline const QString kEscape = QStringLiteral("Escape");
    static inline const QString kEdgeSwipe = QStringLiteral("edge swipe");
    // What one step of a way costs, in events.
    static constexpr double kStepWeight = 2;
    QString m_here;
    std::map<QString, int> m_screens;
    std::map<std::pair<QString, QString>, int> m_taps; // (screen, control)
    std::map<QString, std::set<QString>> m_seen; // the actions seen on each screen
    std::optional<QString> m_exploring; // the screen being gone to for its untried actions
    // (screen, action) to the screens it led to, with how often.
    std::map<std::pair<QString, QString>, std::map<QString, double>> m_leadsTo;
};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultEvents = 300;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kDefaultEvents = 300;
#else
constexpr int kDefaultEvents = 400;
#endif
#else
constexpr int kDefaultEvents = 400;
#endif

TEST(UiMonkey, RandomInputNeverBreaksTheApp)
{
    const int seed = setting("VELOMI_MONKEY_SEED", 1);
    const int events = setting("VELOMI_MONKEY_EVENTS", kDefaultEvents);
    const bool trace = qEnvironmentVariableIntValue("VELOMI_MONKEY_TRACE") == 1;
    std::cout << "[ monkey ] seed " << seed << ", " << events
              << " events; to repeat: VELOMI_MONKEY_SEED=" << seed << " VELOMI_MONKEY_EVENTS=" << events
              << "\n";

    // Links, mail and messages go to a recorder, never to the desktop.
    auto opener = std::make_shared<RecordingUrlOpener>(QSet<QString> { "mailto", "sms", "whatsapp" });
    UITestOptions options;
    options.arguments = { "--ui-testing", "--ui-testing-reset", "--seed-screenshot-data" };
    UITestDriver driver(options);
    PlatformContext platform = driver.context();
    platform.urlOpener = opener;
    driver.launch(AppStartup::makeApplicationDelegate(AppContext { platform }));

    Monkey monkey(driver, unsigned(seed));
    for (int sent = 0; sent < events; ++sent) {
        const QString where = trace ? monkey.screen() : QString();
        const QString what = monkey.step();
        if (trace)
            std::cout << "[ monkey ] " << sent << " on " << where.toStdString() << ": " << what.toStdString()
                      << "\n";
        ASSERT_TRUE(driver.window()) << "event " << sent << " (" << what.toStdString()
                                     << ") closed the window";
    }

    const auto& screens = monkey.screens();
    std::cout << "[ monkey ] " << events << " events reached " << screens.size() << " screens:\n";
    for (const auto& [name, count] : screens)
        std::cout << "[ monkey ]   " << name.toStdString() << ": " << count << "\n";
    std::cout << "[ monkey ] links handed to the desktop: " << opener->openedUrls().size() << "\n";
    // Every screen and sheet a person reaches from the first screen, the deepest (the editor of
    // a saved message, three steps from the send screen) included.
    const QString everyScreen[] = {
        QStringLiteral("ViewController"), // the send screen
        QStringLiteral("CountryPickerSheetViewController"),
        QStringLiteral("FromSavedPickerSheet"),
        QStringLiteral("MessageCategoryTableViewController"),
        QStringLiteral("MessageList (templates)"),
        QStringLiteral("MessageList (saved)"),
        QStringLiteral("AddEditMessageSheet"),
        QStringLiteral("SettingsViewController"),
        QStringLiteral("HowToViewController"),
        QStringLiteral("Alert \"Default country code\""),
        QStringLiteral("Alert \"\""), // sharing the app
        QStringLiteral(
            "Alert \"Allow “Velomi” to track your activity across other companies’ apps and websites?\""),
        QStringLiteral("StandIn TrackingSettings"),
        QStringLiteral("StandIn MailComposer"),
    };
    for (const QString& name : everyScreen)
        EXPECT_TRUE(screens.contains(name))
            << "never reached " << name.toStdString() << " with seed " << seed;
}
