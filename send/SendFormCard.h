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
    const std::shared_ptr<Label> flagLabel;
    [[nodiscard]] const std::shared_ptr<PressableButton>& savedButton() const { return m_savedButton; }
    // The calling-code control (flag, code, chevron), one button to a screen reader.
    [[nodiscard]] const std::shared_ptr<Control>& countryControl() const { return m_countryControl; }
    // Present once built.
    [[nodiscard]] const std::shared_ptr<FormTextField>& codeField() const { return m_codeField; }
    [[nodiscard]] const std::shared_ptr<FormTextField>& phoneField() const { return m_phoneField; }
    [[nodiscard]] const std::shared_ptr<TextView>& messageView() const { return m_messageView; }
    [[nodiscard]] LayoutConstraint& messageHeightConstraint() { return m_messageHeight; }
    [[nodiscard]] const LayoutConstraint& messageHeightConstraint() const { return m_messageHeight; }

private:
    void makeCodeField();
    void makePhoneField();
    void makeMessageView();
    void configureSavedButton(std::function<void()> pickSavedMessage);

    std::shared_ptr<PressableButton> m_savedButton;
    std::shared_ptr<Control> m_countryControl;
    std::shared_ptr<FormTextField> m_codeField;
    std::shared_ptr<FormTextField> m_phoneField;
    std::shared_ptr<TextView> m_messageView;
    LayoutConstraint m_messageHeight;
};

} // namespace send
} // namespace velomi
