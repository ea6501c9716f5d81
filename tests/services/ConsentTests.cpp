/*
 * Covers the consent flow. An info update over stored preferences decides whether consent is
 * required, and the form is then loaded and shown over a screen only when it is needed. The
 * helpers start each call, check that its completion has not run yet, then drain the main queue,
 * so the tests rely on every completion running later from the queue. The user's answer lands in
 * preferences, so a new ConsentInformation on a later launch allows ads without showing the form
 * again.
 */
#include "platform/foundation/Preferences.h"
#include "services/ConsentForm.h"
#include "services/ConsentInformation.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;

namespace {

using Outcome = std::optional<std::optional<ServiceError>>; // outer: whether the completion ran

class ConsentTest : public velomi::testing::ServicesTest {
protected:
    Outcome update()
    {
        Outcome outcome;
        consent->requestInfoUpdate({ .tagForUnderAgeOfConsent = false },
            [&](std::optional<ServiceError> error) { outcome = error; });
        EXPECT_FALSE(outcome) << "the update completes after it returns";
        MainQueue::main().drain();
        return outcome;
    }

    std::shared_ptr<Outcome> presentForm(const PresentingScreen& screen)
    {
        auto outcome = std::make_shared<Outcome>();
        ConsentForm::loadAndPresentIfRequired(screen, consent, formPresenter, loadErrors,
            [outcome](std::optional<ServiceError> error) { *outcome = error; });
        EXPECT_FALSE(*outcome) << "the form completes after it returns";
        MainQueue::main().drain();
        return outcome;
    }

    std::shared_ptr<ConsentInformation> consent = std::make_shared<ConsentInformation>(preferences());
    // Defaults to the shared presenter; a failure case sets it to null to present without one.
    std::shared_ptr<StandInPresenter> formPresenter = presenter;
    std::shared_ptr<StandInLoadErrors> loadErrors = std::make_shared<StandInLoadErrors>();
};

} // namespace

TEST_F(ConsentTest, RequiredConsentIsAskedRememberedAndAllowsAds)
{
    EXPECT_FALSE(consent->canRequestAds());
    auto updated = update();
    ASSERT_TRUE(updated);
    EXPECT_FALSE(*updated);
    EXPECT_FALSE(consent->lastParameters()->tagForUnderAgeOfConsent);
    EXPECT_EQ(consent->status(), ConsentStatus::Required);
    EXPECT_FALSE(consent->canRequestAds());

    // Any shared object can serve as the screen; the presentation records it so the test can check
    // which screen the form was shown over.
    auto screen = std::make_shared<int>(0);
    auto outcome = presentForm(screen);
    ASSERT_EQ(presenter->presentations.size(), 1u);
    EXPECT_EQ(presenter->lastSheet().kind, StandInSheet::Kind::ConsentForm);
    // Nothing in the app changes the choice later, so the form promises no such thing.
    EXPECT_EQ(
        presenter->lastSheet().message, "Your data will be used to show ads that are personalized to you.");
    EXPECT_EQ(presenter->presentations.back().over, screen);
    EXPECT_FALSE(*outcome) << "completes only once the user answered";
    // Declining personalization is still an answer, so the status becomes Obtained.
    presenter->answer(ConsentForm::kDeclineAction);
    ASSERT_TRUE(*outcome);
    EXPECT_FALSE(**outcome);
    EXPECT_EQ(consent->status(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent->canRequestAds()) << "a declined personalization still allows ads";

    // The next launch: the stored answer allows ads before the update, and no form shows.
    consent = std::make_shared<ConsentInformation>(preferences());
    // Pointing preferences at the same directory again lets the new instance read the answer
    // stored by the previous one, as on a later launch.
    preferences().setDirectory(directory());
    // The stored answer is enough to allow ads before any update has run.
    EXPECT_TRUE(consent->canRequestAds());
    update();
    auto again = presentForm(screen);
    // The form step finishes without an error and without a second presentation, because consent
    // is already obtained.
    EXPECT_TRUE(*again && !**again);
    EXPECT_EQ(presenter->presentations.size(), 1u);
}

TEST_F(ConsentTest, FailuresReachTheCompletions)
{
    // A failing update passes its error to the completion and leaves the status Unknown.
    consent->setUpdateError(ServiceError { "offline" });
    auto updated = update();
    ASSERT_TRUE(updated && *updated);
    EXPECT_EQ((*updated)->localizedDescription, QString("offline"));
    EXPECT_EQ(consent->status(), ConsentStatus::Unknown);

    consent->setUpdateError(std::nullopt);
    update();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool passScreen;
    };
    // Each case makes the form fail in one way. The loop undoes all three settings after every
    // case, so each case fails only for its own reason.
    const Case cases[] = {
        { "load error", [this] { loadErrors->consentForm = ServiceError { "form unavailable" }; }, true },
        { "presenter refuses", [this] { presenter->refuses = true; }, true },
        { "no presenter", [this] { formPresenter = nullptr; }, true },
    };
    for (const auto& c : cases) {
        c.arrange();
        auto outcome = presentForm(std::make_shared<int>(0));
        ASSERT_TRUE(*outcome) << c.name;
        EXPECT_TRUE(**outcome) << c.name;
        loadErrors->consentForm.reset();
        presenter->refuses = false;
        formPresenter = presenter;
    }
    // None of the failed forms recorded an answer, so ads stay off.
    EXPECT_FALSE(consent->canRequestAds());
}

TEST_F(ConsentTest, ScreenGoneBeforeTheFormLoadsFails)
{
    update();
    auto screen = std::make_shared<int>(0);
    Outcome outcome;
    ConsentForm::loadAndPresentIfRequired(
        screen, consent, presenter, loadErrors, [&](std::optional<ServiceError> error) { outcome = error; });
    // Releasing the screen after the call but before the queue drains makes the form fail without
    // presenting anything.
    screen.reset();
    MainQueue::main().drain();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(*outcome);
    EXPECT_TRUE(presenter->presentations.empty());
}

TEST_F(ConsentTest, NotRequiredAllowsAdsWithoutAForm)
{
    // When consent is not required, the form step finishes at once without an error, even with a
    // null screen.
    consent->setConsentRequired(false);
    update();
    EXPECT_EQ(consent->status(), ConsentStatus::NotRequired);
    EXPECT_TRUE(consent->canRequestAds());
    auto outcome = presentForm(nullptr);
    EXPECT_TRUE(*outcome && !**outcome);
    EXPECT_TRUE(presenter->presentations.empty());
}
