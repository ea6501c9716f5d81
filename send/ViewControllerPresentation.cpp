/*
 * Dismisses the keyboard and presents the country picker for the send screen.
 */
#include "platform/ui/KeyboardFocus.h"
#include "send/CountryPickerSheetViewController.h"
#include "send/FormTextField.h"
#include "send/ViewController.h"

namespace velomi::send {

void ViewController::endEditing()
{
    // Only a loaded view is searched, so calling this never loads the view.
    if (const auto root = viewIfLoaded())
        KeyboardFocus::endEditing(*root);
}

void ViewController::presentCountryPicker()
{
    m_formCard.codeField()->resignFirstResponder();
    auto picker = CountryPickerSheetViewController::create();
    picker->setDelegate(m_countryPickerDelegate);
    const QString code = m_formCard.codeField()->text();
    // An empty field means no selection, so it is passed as nullopt rather than as an empty code.
    picker->setSelectedCallingCode(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
    present(picker, Animated::Yes);
}

} // namespace velomi::send
