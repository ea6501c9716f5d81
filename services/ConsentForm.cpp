/*
 * Shows the consent sheet when the consent information says consent is required, and records the
 * user's choice back into it. Every check runs later on the main queue, in order. A configured
 * load error wins. Then a status other than Required completes without an error. Then a screen
 * that was given but has since been destroyed fails. Only after these is the sheet handed to the
 * presenter, whose answer callback stores the choice and completes.
 */
#include "services/ConsentForm.h"

#include "platform/foundation/MainQueue.h"
#include "services/ConsentInformation.h"

namespace velomi {

namespace {

StandInSheet formSheet()
{
    StandInSheet sheet;
    sheet.kind = StandInSheet::Kind::ConsentForm;
    sheet.title = QStringLiteral("Velomi asks for your consent to use your personal data");
    sheet.message = QStringLiteral("Your data will be used to show ads that are personalized to you.");
    sheet.actions = { QString::fromLatin1(ConsentForm::kConsentAction),
        QString::fromLatin1(ConsentForm::kDeclineAction) };
    return sheet;
}

} // namespace

void ConsentForm::loadAndPresentIfRequired(const PresentingScreen& over,
    std::shared_ptr<ConsentInformation> consent, std::shared_ptr<StandInPresenter> presenter,
    std::shared_ptr<const StandInLoadErrors> loadErrors,
    std::function<void(std::optional<ServiceError>)> completion)
{
    // An empty screen means the key window's top screen, which stays valid.
    const bool hadScreen = over != nullptr;
    // The screen is captured weakly so the pending task does not keep it alive. hadScreen tells a
    // screen that was never given apart from one that is gone.
    MainQueue::main().async([weak = std::weak_ptr<void>(over), hadScreen, consent = std::move(consent),
                                presenter = std::move(presenter), loadErrors = std::move(loadErrors),
                                completion = std::move(completion)] {
        // Guards every completion call against an empty std::function.
        auto complete = [&completion](std::optional<ServiceError> error) {
            if (completion)
                completion(std::move(error));
        };
        // The load error is read when the task runs, not when it is queued, so one set after this
        // call still applies.
        if (loadErrors && loadErrors->consentForm) {
            complete(loadErrors->consentForm);
            return;
        }
        if (consent->status() != ConsentStatus::Required) {
            complete(std::nullopt);
            return;
        }
        auto screen = weak.lock();
        if (hadScreen && !screen) {
            complete(ServiceError { QStringLiteral("The screen to present the consent form from is gone.") });
            return;
        }
        // Action 0 is the first action, kConsentAction, and is recorded as consent to personalized
        // ads. Any other action records a decline.
        auto onAnswer = [consent, completion](int action) {
            consent->recordAnswer(action == 0);
            if (completion)
                completion(std::nullopt);
        };
        // A null presenter, or one that refuses the sheet, completes with an error at once.
        if (!presenter || !presenter->present(formSheet(), screen, std::move(onAnswer)))
            complete(ServiceError { QStringLiteral("The consent form could not be presented.") });
    });
}

} // namespace velomi
