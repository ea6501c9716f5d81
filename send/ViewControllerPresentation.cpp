#include "platform/controllers/AlertController.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/TextView.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "send/ViewController.h"
#include "services/MessageComposer.h"
#include "services/StoreProductSheet.h"

namespace velomi::send {

std::optional<QString> ViewController::phoneText() const
{
    if (!m_form.phoneField())
        return std::nullopt;
    return m_form.phoneField()->text();
}

std::optional<QString> ViewController::callingCodeText() const
{
    if (!m_form.codeField())
        return std::nullopt;
    return m_form.codeField()->text();
}

std::optional<QString> ViewController::messageText() const
{
    if (!m_form.messageView())
        return std::nullopt;
    return m_form.messageView()->text();
}

void ViewController::endEditing()
{
    if (const auto root = viewIfLoaded())
        KeyboardFocus::endEditing(*root);
}

void ViewController::presentCountryPicker()
{
    m_form.codeField()->resignFirstResponder();
    auto picker = CountryPickerSheetViewController::create();
    picker->setDelegate(weakSelf<ViewController>());
    const QString code = m_form.codeField()->text();
    picker->setSelectedCallingCode(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    present(picker, Animated::Yes);
}

void ViewController::presentAlert(const SendAlert& description)
{
    auto alert = AlertController::create(description.title, description.message, AlertControllerStyle::Alert);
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
    present(alert, Animated::Yes);
}

bool ViewController::canSendText() const
{
    return MessageComposer::canSendText();
}

void ViewController::presentMessageComposer(const QString& recipient, const std::optional<QString>& body)
{
    auto composer = MessageComposer::create();
    composer->setRecipients({ recipient });
    if (body)
        composer->setBody(*body);
    composer->setDelegate(weakSelf<ViewController>());
    m_messageComposer = composer;
    composer->present(shared_from_this());
}

void ViewController::messageComposerDidFinish(MessageComposer& composer, MessageComposeResult)
{
    // The stand-in has taken its sheet down already.
    if (&composer == m_messageComposer.get())
        m_messageComposer.reset();
}

void ViewController::presentStoreProduct(const QString& itemIdentifier)
{
    auto sheet = StoreProductSheet::create();
    sheet->setDelegate(weakSelf<ViewController>());
    m_storeProductSheet = sheet;
    sheet->loadProduct(itemIdentifier,
        [weak = weakSelf<ViewController>(), weakSheet = std::weak_ptr<StoreProductSheet>(sheet)](
            bool loaded, const std::optional<ServiceError>&) {
            const auto self = weak.lock();
            const auto sheet = weakSheet.lock();
            // A failed load shows nothing and is not logged.
            if (!loaded || !self || !sheet)
                return;
            sheet->present(self->shared_from_this());
        });
}

void ViewController::productSheetDidFinish(StoreProductSheet& sheet)
{
    if (&sheet == m_storeProductSheet.get())
        m_storeProductSheet.reset();
}

} // namespace velomi::send
