/*
 * Carries out what the send actions ask of the send screen, on a screen held only weakly. Most
 * entry points lock the screen first and return quietly once it is gone. canSendText needs no
 * screen, and presentStoreProduct looks for it only after its load finishes. The message composer
 * and store sheet get this presenter as their delegate and are kept in a member until a finish
 * callback arrives for that same object. The create factory exists because weak_from_this yields a
 * usable pointer only once a shared_ptr owns the object.
 */
#include "send/SendScreenPresenter.h"

#include "platform/controllers/AlertController.h"
#include "send/ViewController.h"
#include "services/MessageComposer.h"
#include "services/StoreProductSheet.h"

namespace velomi::send {

std::shared_ptr<SendScreenPresenter> SendScreenPresenter::create(
    std::weak_ptr<ViewController> screen, const AppContext& context)
{
    // The constructor is private, so std::make_shared cannot reach it. Ownership by a shared_ptr
    // must exist before weak_from_this is used, or the delegates set later would be empty.
    return std::shared_ptr<SendScreenPresenter>(new SendScreenPresenter(std::move(screen), context));
}

SendScreenPresenter::SendScreenPresenter(std::weak_ptr<ViewController> screen, const AppContext& context)
    : m_screen(std::move(screen))
    , m_context(context)
{
}

void SendScreenPresenter::endEditing()
{
    if (const auto screen = m_screen.lock())
        screen->endEditing();
}

void SendScreenPresenter::presentAlert(const SendAlert& description)
{
    const auto screen = m_screen.lock();
    if (!screen)
        return;
    auto alert = AlertController::create(description.title, description.message, AlertControllerStyle::Alert);
    // A counted loop because dismissingAction is matched by position: with actions [OK, Cancel]
    // and dismissingAction 1, Cancel becomes the dismissing action. If no index matches, none is
    // set.
    for (std::size_t index = 0; index < description.actions.size(); ++index) {
        const auto& action = description.actions[index];
        auto added = AlertAction::create(
            action.title, AlertActionStyle::Default, [handler = action.handler](AlertAction&) {
                if (handler)
                    handler();
            });
        alert->addAction(added);
        if (description.dismissingAction == index)
            alert->setDismissingAction(added);
    }
    screen->present(alert, Animated::Yes);
}

bool SendScreenPresenter::canSendText() const
{
    // Needs no screen, so it still answers after the screen is gone.
    return m_context.composers->canSendText();
}

void SendScreenPresenter::presentMessageComposer(const QString& recipient, const std::optional<QString>& body)
{
    const auto screen = m_screen.lock();
    if (!screen)
        return;
    auto composer = MessageComposer::create(m_context.presenter, m_context.platform.urlOpener);
    composer->setRecipients({ recipient });
    if (body)
        composer->setBody(*body);
    composer->setDelegate(weak_from_this());
    // Replaces any composer kept from before. That older one's finish callback then no longer
    // matches and is ignored.
    m_messageComposer = composer;
    composer->present(screen);
}

// Only the composer currently held is released, so a late callback from a replaced one leaves the
// newer one alone. The result is not used.
void SendScreenPresenter::messageComposerDidFinish(MessageComposer& composer, MessageComposeResult)
{
    // The stand-in has taken its sheet down already.
    if (&composer == m_messageComposer.get())
        m_messageComposer.reset();
}

// The screen is not needed to start: the sheet loads first, and the screen is looked up only when
// the load completes.
void SendScreenPresenter::presentStoreProduct(const QString& itemIdentifier)
{
    auto sheet
        = StoreProductSheet::create(m_context.loadErrors, m_context.presenter, m_context.platform.urlOpener);
    sheet->setDelegate(weak_from_this());
    m_storeProductSheet = sheet;
    // The callback holds screen and sheet weakly, so a pending load keeps neither alive. If the
    // sheet was released here and has no other owner, the lock fails and nothing is shown.
    sheet->loadProduct(itemIdentifier,
        [weakScreen = m_screen, weakSheet = std::weak_ptr<StoreProductSheet>(sheet)](
            bool loaded, const std::optional<ServiceError>&) {
            const auto screen = weakScreen.lock();
            const auto sheet = weakSheet.lock();
            // A failed load shows nothing and is not logged.
            if (!loaded || !screen || !sheet)
                return;
            sheet->present(screen);
        });
}

void SendScreenPresenter::productSheetDidFinish(StoreProductSheet& sheet)
{
    // Same matching as for the composer: a finish from an older sheet does not drop the current
    // one.
    if (&sheet == m_storeProductSheet.get())
        m_storeProductSheet.reset();
}

bool SendScreenPresenter::hasLoadedInterstitial() const
{
    const auto screen = m_screen.lock();
    // True only when the screen is alive and reports a loaded interstitial.
    return screen && screen->loadedInterstitial() != nullptr;
}

void SendScreenPresenter::presentInterstitial()
{
    if (const auto screen = m_screen.lock())
        screen->presentInterstitial();
}

} // namespace velomi::send
