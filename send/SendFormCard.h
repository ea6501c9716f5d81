#pragma once

#include "platform/layout/LayoutConstraint.h"

#include <functional>
#include <memory>

namespace velomi {

class Control;
class FormTextField;
class ImageView;
class Label;
class PressableButton;
class TextView;
class View;

namespace send {

// The send screen's form card: the calling-code control (flag, code, chevron) beside the phone
// number in one row, and below it the message box with the saved-messages button in its corner.
// The screen owns the card and reads its fields.
class SendFormCard {
public:
    // What the card's two buttons ask of the screen.
    struct Actions {
        std::function<void()> pickCountry;
        std::function<void()> pickSavedMessage;
    };

    SendFormCard();

    // Builds the card into `content` below `above` and returns it.
    std::shared_ptr<View> build(View& content, const View& above, Actions actions);

    // Present from construction on.
    [[nodiscard]] const std::shared_ptr<Label>& flagLabel() const { return countryFlagLabel; }
    [[nodiscard]] const std::shared_ptr<PressableButton>& savedButton() const { return fromSavedButton; }
    // The calling-code control (flag, code, chevron), one button to a screen reader.
    [[nodiscard]] const std::shared_ptr<Control>& countryControl() const { return m_countryControl; }
    // Present once built.
    [[nodiscard]] const std::shared_ptr<FormTextField>& codeField() const { return mCountryCodeTextField; }
    [[nodiscard]] const std::shared_ptr<FormTextField>& phoneField() const { return mPhoneNumberTextField; }
    [[nodiscard]] const std::shared_ptr<TextView>& messageView() const { return mMessageTextView; }
    [[nodiscard]] LayoutConstraint& messageHeightConstraint() { return messageTextViewHeightConstraint; }
    [[nodiscard]] const LayoutConstraint& messageHeightConstraint() const
    {
        return messageTextViewHeightConstraint;
    }

private:
    void makeCodeField();
    void makePhoneField();
    void makeMessageView();
    void configureSavedButton(std::function<void()> pickSavedMessage);

    // The screen's fields under their design names; m_countryControl has none.
    std::shared_ptr<Label> countryFlagLabel;
    std::shared_ptr<PressableButton> fromSavedButton;
    std::shared_ptr<Control> m_countryControl;
    std::shared_ptr<FormTextField> mCountryCodeTextField;
    std::shared_ptr<FormTextField> mPhoneNumberTextField;
    std::shared_ptr<TextView> mMessageTextView;
    LayoutConstraint messageTextViewHeightConstraint;
};

} // namespace send
} // namespace velomi
