/*
 * Tests TrackingAuthorization, which keeps a status in preferences and prompts through the
 * presenter only while that status is NotDetermined. requestAuthorization's callback runs off the
 * main thread, once per request. It carries the user's answer, or the stored status when one is
 * already determined, or NotDetermined when the prompt cannot be shown. Tests call
 * waitForOffMainThreadWork before reading results.
 */
#include "platform/foundation/Preferences.h"
#include "services/TrackingAuthorization.h"
#include "tests/services/support/OffMainThreadWork.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

using namespace velomi;

namespace {

// The callback fills this in on another thread and the test reads it on its own, so reads take the
// mutex.
struct Answer {
    QMutex mutex;
    std::optional<TrackingAuthorizationStatus> status;
    bool onMainThread = true;
    int calls = 0;
};

class TrackingAuthorizationTest : public velomi::testing::ServicesTest {
protected:
    std::shared_ptr<Answer> request()
    {
        // Shared so that the callback keeps the answer alive for as long as it may run.
        auto answer = std::make_shared<Answer>();
        permission->requestAuthorization(presenter, [answer](TrackingAuthorizationStatus status) {
            QMutexLocker locker(&answer->mutex);
            answer->status = status;
            answer->onMainThread = QThread::currentThread() == qApp->thread();
            ++answer->calls;
        });
        return answer;
    }

    std::shared_ptr<TrackingAuthorization> permission
        = std::make_shared<TrackingAuthorization>(preferences());
};

} // namespace

TEST_F(TrackingAuthorizationTest, RequestAsksOnceAndAnswersOffTheMainThread)
{
    EXPECT_EQ(permission->status(), TrackingAuthorizationStatus::NotDetermined);
    auto first = request();
    ASSERT_EQ(presenter->presentations.size(), 1u);
    EXPECT_EQ(presenter->lastSheet().kind, StandInSheet::Kind::TrackingPrompt);
    // Waiting first shows that no callback runs before the user answers.
    waitForOffMainThreadWork();
    EXPECT_EQ(first->calls, 0) << "no answer before the user's";
    presenter->answer(TrackingAuthorization::kAllowAction);
    waitForOffMainThreadWork();
    {
        QMutexLocker locker(&first->mutex);
        EXPECT_EQ(first->calls, 1);
        EXPECT_EQ(first->status, TrackingAuthorizationStatus::Authorized);
        EXPECT_FALSE(first->onMainThread);
    }
    EXPECT_EQ(permission->status(), TrackingAuthorizationStatus::Authorized);

    // The status is already Authorized, so the request is answered from preferences with no second
    // prompt.
    auto second = request();
    waitForOffMainThreadWork();
    EXPECT_EQ(presenter->presentations.size(), 1u) << "determined: no prompt";
    QMutexLocker locker(&second->mutex);
    EXPECT_EQ(second->status, TrackingAuthorizationStatus::Authorized);
    EXPECT_FALSE(second->onMainThread);
}

TEST_F(TrackingAuthorizationTest, StatusIsKeptInPreferencesAndReadDefensively)
{
    struct Case {
        QJsonValue stored;
        TrackingAuthorizationStatus status;
    };
    // Stored 0 to 3 map in order to NotDetermined, Restricted, Denied and Authorized. Anything
    // else (absent, out of range, or the string "3") reads as NotDetermined.
    const Case cases[] = {
        { QJsonValue(), TrackingAuthorizationStatus::NotDetermined },
        { 0, TrackingAuthorizationStatus::NotDetermined },
        { 1, TrackingAuthorizationStatus::Restricted },
        { 2, TrackingAuthorizationStatus::Denied },
        { 3, TrackingAuthorizationStatus::Authorized },
        { 4, TrackingAuthorizationStatus::NotDetermined },
        { -1, TrackingAuthorizationStatus::NotDetermined },
        { "3", TrackingAuthorizationStatus::NotDetermined },
    };
    for (const auto& c : cases) {
        preferences().setValue(TrackingAuthorization::kStatusPreferenceKey, c.stored);
        EXPECT_EQ(permission->status(), c.status) << c.stored.toVariant().toString().toStdString();
    }
    // After setStatus, preferences are pointed at the test directory again, and Denied must still
    // read back.
    permission->setStatus(TrackingAuthorizationStatus::Denied);
    preferences().setDirectory(directory());
    EXPECT_EQ(permission->status(), TrackingAuthorizationStatus::Denied);
}

TEST_F(TrackingAuthorizationTest, DeniedAnswerAndMissingPromptBothStillAnswer)
{
    auto denied = request();
    presenter->answer(TrackingAuthorization::kDenyAction);
    // Resetting to NotDetermined makes the next request prompt again, and refuses makes the
    // presenter decline to show it.
    permission->setStatus(TrackingAuthorizationStatus::NotDetermined);
    presenter->refuses = true;
    auto unanswered = request();
    waitForOffMainThreadWork();
    EXPECT_EQ(denied->status, TrackingAuthorizationStatus::Denied);
    // A declined prompt still answers once, with NotDetermined.
    EXPECT_EQ(unanswered->calls, 1);
    EXPECT_EQ(unanswered->status, TrackingAuthorizationStatus::NotDetermined);
}
