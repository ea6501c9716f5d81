/*
 * Hands a saved message from the picker sheet to the message field. The pick is applied to this
 * screen if it still exists, and a toast confirms it either way.
 */
#include "kit/Toast.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "send/FromSavedPickerSheet.h"
#include "send/ViewController.h"

#include <QCoreApplication>

namespace velomi::send {

void ViewController::presentSavedMessagePicker()
{
    endEditing();
    auto sheet = FromSavedPickerSheet::create(m_context.platform.preferences);
    // Captures the screen weakly so the sheet does not keep it alive.
    sheet->onPick = [weak = weakSelf<ViewController>()](const QString& text) {
        if (const auto self = weak.lock())
            self->applyMessageText(text);
        // Over the key window, also when the screen is gone.
        Toast::show(QCoreApplication::translate("Localizable", "Message added"));
    };
    present(sheet, Animated::Yes);
}

void ViewController::applyMessageText(const QString& text)
{
    // The form card's views must exist before the text is set.
    loadViewIfNeeded();
    m_formCard.messageView()->setText(text);
    messagePlaceholderLabel->setHidden(!m_formCard.messageView()->text().isEmpty());
    updateMessageHeight(Animated::Yes);
    captureMessageToSend();
    updateMessageHeight(Animated::Yes);
}

} // namespace velomi::send
