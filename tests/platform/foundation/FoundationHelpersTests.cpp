/*
 * Tests small foundation helpers one by one: formatString's printf-style placeholders,
 * compareNumerically's ordering of digit runs, and Bundle's information values and resource paths.
 * Further tests cover NotificationCenter's delivery while observers change and MainQueue's
 * ordering of due work under a TestClock. Most tests build a table of cases and check every row.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumericCompare.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TestClock.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

TEST(FormatString, FillsPlaceholdersAndNeverBreaksOnABadFormat)
{
    const struct {
        QString format;
        QVariantList args;
        QString expected;
    } cases[] = {
        { "Error: %@", { "offline" }, "Error: offline" },
        { "%d of %ld", { 3, 4 }, "3 of 4" },
        { "Latency: %f", { 0.5 }, "Latency: 0.500000" },
        { "%2$@ %1$@", { "a", "b" }, "b a" },
        { "100%%", {}, "100%" },
        { "%@ and %@", { "one" }, "one and %@" }, // missing argument stays as written
        { "%@", { "one", "two" }, "one" }, // extra arguments are ignored
        { "%9$@ %0$@ %", { "x" }, "%9$@ %0$@ %" },
        { "%q", { 1 }, "%q" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatString(c.format, c.args), c.expected) << c.format.toStdString();
}

TEST(NumericCompare, ReadsDigitRunsByValue)
{
    const struct {
        QString lhs;
        QString rhs;
        int sign;
    } cases[] = {
        { "3.9", "3.10", -1 },
        { "3.10", "3.10.0", -1 },
        { "007", "7", 0 },
        { "2.0", "10.0", -1 },
        { "1.2b", "1.2a", 1 },
        { "", "1", -1 },
        { "99999999999999999999999", "99999999999999999999998", 1 },
    };
    for (const auto& c : cases) {
        const int result = compareNumerically(c.lhs, c.rhs);
        // The result is reduced to -1, 0 or 1, since only its sign is specified.
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.lhs.toStdString() << " vs " << c.rhs.toStdString();
    }
}

TEST(Bundle, InformationValuesAndResources)
{
    const Bundle& bundle = Bundle::main();
    EXPECT_FALSE(bundle.shortVersion().isEmpty());
    EXPECT_FALSE(bundle.buildVersion().isEmpty());
    EXPECT_EQ(bundle.infoValue(Bundle::kDisplayNameKey).toString(), "Velomi");
    EXPECT_FALSE(bundle.infoValue("NoSuchKey").isValid());

    // Resource paths come back in Qt resource form, with an optional subfolder, e.g.
    // ":/nested/values.json"; an unknown resource gives no value.
    EXPECT_EQ(bundle.resourcePath("greeting", "txt"), ":/greeting.txt");
    EXPECT_EQ(bundle.resourcePath("values", "json", "nested"), ":/nested/values.json");
    EXPECT_EQ(bundle.resourcePath("missing", "txt"), std::nullopt);
    EXPECT_TRUE(bundle.resourceData("greeting.txt").has_value());
}

TEST(NotificationCenter, DeliversByNameAndToleratesChangesDuringDelivery)
{
    NotificationCenter center;
    QStringList heard;
    std::unique_ptr<NotificationCenter::ObserverToken> second;
    std::unique_ptr<NotificationCenter::ObserverToken> late;
    // During the first "ping", this observer drops second's token and adds late. The first post
    // therefore yields only "first 1"; late hears from the second post on, after first.
    auto first = center.addObserver("ping", [&](const Notification& n) {
        heard << "first " + n.userInfo.value("n").toString();
        second.reset(); // removed while delivering: not called any more
        if (!late)
            late = center.addObserver("ping", [&](const Notification&) { heard << "late"; });
    });
    second = center.addObserver("ping", [&](const Notification&) { heard << "second"; });
    auto other = center.addObserver("pong", [&](const Notification&) { heard << "pong"; });

    center.post("ping", nullptr, { { "n", 1 } });
    center.post("ping", nullptr, { { "n", 2 } });
    EXPECT_EQ(heard, QStringList({ "first 1", "first 2", "late" }));
    // Dropping the token removes the "pong" observer, so the next post reaches no one.
    other.reset();
    center.post("pong");
    EXPECT_EQ(heard.size(), 3);
}

TEST(MainQueue, RunsDueWorkInOrderUnderTheTestClock)
{
    auto clock = TestClock::create();
    MainQueue& queue = MainQueue::main();
    // Clears work left in the shared main queue by earlier tests before the clock is switched.
    queue.discardAll();
    queue.useTestClock(clock);
    QStringList ran;
    queue.asyncAfter(0.2, [&] { ran << "late"; });
    auto cancelled = queue.asyncAfter(0.1, [&] { ran << "cancelled"; });
    queue.async([&] { ran << "now"; });
    cancelled->cancel();
    // drain runs only work that is due: "now" runs, "late" at 0.2 s waits, and the cancelled item
    // never runs.
    queue.drain();
    EXPECT_EQ(ran, QStringList { "now" });
    clock->advance(0.25);
    queue.drain();
    EXPECT_EQ(ran, QStringList({ "now", "late" }));
    // Puts the real clock back for later tests that use the shared queue.
    queue.useTestClock(nullptr);
}

} // namespace
} // namespace velomi
