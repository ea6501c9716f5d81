/*
 * Drives the rating prompt with a controllable clock. Launches and significant events are counted
 * in preferences, and the prompt is due only once the day, launch and event thresholds are all
 * met. The answer to the alert decides what happens next: remind later waits out the reminder
 * period, rate opens the store page and stops further prompts, and decline stops them too. Each
 * prompt reads the time through a lambda over the fixture's now, so advanceDays moves the clock
 * without any waiting.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Preferences.h"
#include "services/StandInRatingPrompt.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;

namespace {

const QDateTime kStart = QDateTime::fromString("2026-03-01T10:00:00Z", Qt::ISODate);

RatingPromptSettings appSettings()
{
    // Three of every threshold and a remind-later button, the values the other tests default to.
    return { .daysUntilPrompt = 3,
        .usesUntilPrompt = 3,
        .significantUsesUntilPrompt = 3,
        .daysBeforeReminding = 3,
        .showsRemindLaterButton = true };
}

class RatingPromptTest : public velomi::testing::ServicesTest {
protected:
    std::shared_ptr<StandInRatingPrompt> makePrompt(RatingPromptSettings settings = appSettings())
    {
        auto prompt = std::make_shared<StandInRatingPrompt>(
            presenter, urlOpener, preferences(), [this] { return now; });
        prompt->configure(settings);
        return prompt;
    }
    // Converts fractional days to milliseconds; for example, 2.9 days gives 250,560,000 ms.
    void advanceDays(double days) { now = now.addMSecs(qint64(days * 24 * 3600 * 1000)); }

    QDateTime now = kStart;
};

} // namespace

TEST_F(RatingPromptTest, PromptIsDueOnlyWhenEveryThresholdIsMet)
{
    struct Case {
        const char* name;
        int launches;
        int significantEvents;
        double days;
        bool due;
    };
    // Days are counted from the first launch, so 3 days minus one minute (1/1440 of a day) is
    // still too early.
    const Case cases[] = {
        { "all met", 3, 3, 3.0, true },
        { "one launch short", 2, 3, 3.0, false },
        { "one event short", 3, 2, 3.0, false },
        { "a minute early", 3, 3, 3.0 - 1.0 / 1440, false },
        { "well past", 7, 9, 30.0, true },
        { "no significant events, as in the app", 10, 0, 30.0, false },
    };
    for (const auto& c : cases) {
        // A separate directory for each case keeps counters from one case from adding to the next.
        preferences().setDirectory(directory() + "/" + c.name);
        now = kStart;
        auto prompt = makePrompt();
        for (int i = 0; i < c.launches; ++i)
            prompt->appLaunched();
        for (int i = 0; i < c.significantEvents; ++i)
            prompt->userDidSignificantEvent();
        advanceDays(c.days);
        EXPECT_EQ(prompt->isPromptDue(), c.due) << c.name;
        prompt->showPromptIfNeeded();
        EXPECT_EQ(presenter->presentations.size(), c.due ? 1u : 0u) << c.name;
        presenter->presentations.clear();
    }
}

TEST_F(RatingPromptTest, TheFirstLaunchStoresItsDateAndCountInOneWrite)
{
    auto prompt = makePrompt();
    int writes = 0;
    // The probe counts writes to disk; flush then forces pending writes out so the count covers
    // the whole first launch.
    preferences().setWriteProbe([&writes](qint64) {
        ++writes;
        return 0;
    });
    prompt->appLaunched();
    preferences().flush();
    preferences().setWriteProbe({});
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(preferences().integer(StandInRatingPrompt::kUseCountKey), 1);
    // The first-use time is stored as seconds since the epoch in a double.
    EXPECT_DOUBLE_EQ(preferences().doubleValue(StandInRatingPrompt::kFirstUseKey),
        double(kStart.toMSecsSinceEpoch()) / 1000.0);

    advanceDays(1);
    prompt->appLaunched();
    // A later launch raises the use count but leaves the first-use time unchanged.
    prompt->userDidSignificantEvent();
    EXPECT_EQ(preferences().integer(StandInRatingPrompt::kUseCountKey), 2);
    EXPECT_DOUBLE_EQ(preferences().doubleValue(StandInRatingPrompt::kFirstUseKey),
        double(kStart.toMSecsSinceEpoch()) / 1000.0)
        << "the first use stays the first";
}

TEST_F(RatingPromptTest, CountersSurviveARestart)
{
    {
        // This prompt is destroyed at the end of the scope, so only the preferences carry its two
        // launches and three events.
        auto first = makePrompt();
        first->appLaunched();
        first->appLaunched();
        for (int i = 0; i < 3; ++i)
            first->userDidSignificantEvent();
    }
    advanceDays(4);
    auto second = makePrompt();
    // Four days and three events meet their thresholds, but two launches fall short; the third
    // launch makes the prompt due.
    EXPECT_FALSE(second->isPromptDue());
    second->appLaunched();
    EXPECT_TRUE(second->isPromptDue());
}

TEST_F(RatingPromptTest, AnswersDecideWhetherItAsksAgain)
{
    // One launch and no day or event threshold make the prompt due right after the first launch.
    auto prompt = makePrompt({ .daysUntilPrompt = 0,
        .usesUntilPrompt = 1,
        .significantUsesUntilPrompt = 0,
        .daysBeforeReminding = 3,
        .showsRemindLaterButton = true });
    prompt->setStorePageUrl(QUrl("https://store.example/velomi"));
    prompt->appLaunched();

    prompt->showPromptIfNeeded();
    // A second call while the alert is still open must not show another alert.
    prompt->showPromptIfNeeded();
    ASSERT_EQ(presenter->presentations.size(), 1u) << "one alert at a time";
    EXPECT_EQ(presenter->lastSheet().kind, StandInSheet::Kind::RatingAlert);
    EXPECT_EQ(presenter->lastSheet().actions,
        (QStringList { StandInRatingPrompt::kRateAction, StandInRatingPrompt::kRemindLaterAction,
            StandInRatingPrompt::kDeclineAction }));
    EXPECT_EQ(presenter->presentations.back().over, nullptr) << "no host screen";
    presenter->answer(StandInRatingPrompt::kRemindLaterAction);

    // Remind later restarts the wait: 2.9 days is short of the 3-day reminder period, and another
    // 0.2 days passes it.
    advanceDays(2.9);
    EXPECT_FALSE(prompt->isPromptDue());
    advanceDays(0.2);
    ASSERT_TRUE(prompt->isPromptDue());
    prompt->showPromptIfNeeded();
    ASSERT_EQ(presenter->presentations.size(), 2u);
    presenter->answer(StandInRatingPrompt::kRateAction);
    EXPECT_EQ(urlOpener->openedUrls(), QList<QUrl> { QUrl("https://store.example/velomi") });
    advanceDays(100);
    EXPECT_FALSE(prompt->isPromptDue()) << "rated: never again";

    preferences().setDirectory(directory() + "/declined");
    // Fields not given keep their defaults; with the remind-later button switched off, that action
    // is absent from the alert.
    auto other = makePrompt({ .usesUntilPrompt = 1, .showsRemindLaterButton = false });
    other->appLaunched();
    other->showPromptIfNeeded();
    ASSERT_EQ(presenter->presentations.size(), 3u);
    EXPECT_FALSE(presenter->lastSheet().actions.contains(StandInRatingPrompt::kRemindLaterAction));
    presenter->answer(StandInRatingPrompt::kDeclineAction);
    // Declining stops further prompts, just as rating does.
    EXPECT_FALSE(other->isPromptDue());
}
