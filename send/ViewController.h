#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/layout/LayoutConstraint.h"
#include "send/Country.h"
#include "send/SendActions.h"
#include "send/SendChannelRow.h"
#include "send/SendForm.h"
#include "send/SendFormCard.h"
#include "services/AppContext.h"

#include <memory>
#include <optional>

namespace velomi {

class CountryPickerSheetViewController;
class CountryPickerSheetViewControllerDelegate;
class FormTextField;
class InterstitialAd;
class Label;
class PressableButton;
class RatingPrompt;
class ScrollView;
class TextView;
class TextViewDelegate;

// The platform has a ViewController of its own; the send screen keeps its name in a namespace.
namespace send {

class ConsentAndInterstitials;
class ScrollKeyboardInsets;
class SendScreenPresenter;

// The send screen, root of the first tab: calling code, phone number and message, then a row of
// channel tiles that open the chat. The tiles are enabled only while the phone text holds a
// numeric character and a calling code is set; the message box grows to three lines.
//
// Composed of parts: the form card builds the fields and the channel row the tiles, SendForm
// turns what the fields hold into the tiles' state and the links, SendActions runs a tile's tap, and
// SendScreenPresenter shows what the actions ask for. Delegates of the views and sheets are small adapter
// members that call back into the screen.
class ViewController : public velomi::ViewController {
public:
    static std::shared_ptr<ViewController> create(const AppContext& context);
    ~ViewController() override;

    // --- Views, for the tab shell and tests (present once the view has loaded)
    [[nodiscard]] const std::shared_ptr<ScrollView>& scrollView() const { return mScrollView; }
    [[nodiscard]] const std::shared_ptr<Label>& titleLabel() const { return mBigTitle; }
    [[nodiscard]] const std::shared_ptr<FormTextField>& phoneField() const { return m_formCard.phoneField(); }
    [[nodiscard]] const std::shared_ptr<FormTextField>& codeField() const { return m_formCard.codeField(); }
    [[nodiscard]] const std::shared_ptr<TextView>& messageView() const { return m_formCard.messageView(); }
    [[nodiscard]] const std::shared_ptr<Label>& flagLabel() const { return m_formCard.flagLabel(); }
    [[nodiscard]] const std::shared_ptr<Label>& hintLabel() const { return m_channelRow.hintLabel(); }
    [[nodiscard]] const std::shared_ptr<Label>& placeholderLabel() const { return messagePlaceholderLabel; }
    [[nodiscard]] double messageHeight() const { return m_formCard.messageHeightConstraint().constant(); }
    [[nodiscard]] const std::shared_ptr<SendActions>& sendActions() const { return m_sendActions; }
    // What the three fields hold now; all absent before the view has loaded.
    [[nodiscard]] SendForm form() const;

    // --- Operations
    void setChannelsEnabled(bool enabled);
    void setupMessagePlaceholder();
    void updateMessageHeight(Animated animated);
    void adjustForKeyboard(const Notification& notification);
    void resetKeyboardInsets();
    void applyAccessibilityIdentifiers();
    void presentCountryPicker();
    enum class ApplyDefault {
        // Every appearance: a code picked by hand stays until the default itself changes.
        IfChanged,
        Always,
    };
    // Writes the default calling code into the code field, then tells the tiles and the flag.
    void applyDefaultCallingCode(ApplyDefault when);
    [[nodiscard]] QString currentCallingCode() const;
    [[nodiscard]] QString flagEmojiForCallingCode(const QString& callingCode) const;
    // Shows the calling code's flag and names the calling-code button after the code.
    void showCallingCode();
    void captureMessageToSend();
    // The keyboard goes away.
    void endEditing();

    // --- Saved messages
    // Opens the saved-message picker; a pick goes through applyMessageText, then a toast.
    void presentSavedMessagePicker();
    // The message hand-off: loads the view when needed, replaces the message with `text` and
    // makes it (trimmed) the pending message. Calling code, number and tiles stay as they are.
    void applyMessageText(const QString& text);

    // --- Consent and interstitials
    // Asks for a consent update, shows the form when required and loads the first interstitial
    // once ads may be requested.
    void startConsentFlow();
    // Requests the first interstitial of this screen at most once, from the main queue.
    void loadFirstInterstitialIfNeeded();
    void loadInterstitial();
    // The last interstitial that loaded; kept after it was shown until a newer one loads.
    [[nodiscard]] const std::shared_ptr<InterstitialAd>& loadedInterstitial() const;
    [[nodiscard]] bool hasStartedInterstitials() const;
    // Shows the loaded interstitial; the interrupted send opens its chat once it is gone.
    void presentInterstitial();

    // --- Update notice, once per screen at its first appearance
    void handleAppStart();
    void evaluateMyMessagesPopup(bool hadOpenedBefore);
    void showMyMessagesPopup(const QString& version);

    // --- Rating prompt
    // Asks the context's rating-prompt component, if it still exists.
    void checkRatingPrompt();

    // --- Reached through the adapter members
    // The message view's edits by the user.
    void textViewDidChange(TextView& textView);
    // The country picker's choice: its code goes into the code field.
    void countryPickerDidSelect(CountryPickerSheetViewController& picker, const Country& country);

    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override
    {
        return StatusBarStyle::DarkContent;
    }

protected:
    explicit ViewController(const AppContext& context);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(Animated animated) override;
    void viewDidAppear(Animated animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Each part is placed below the view that the previous one returns.
    std::shared_ptr<View> buildHeader(View& content);
    void buildChannels(View& content, const View& above);
    // The fields tell the tiles and the flag after every edit and every value-changed event;
    // a write by code tells them nothing until it fires value-changed.
    void observeFields();
    void formDidChange();
    void dismissKeyboard();

    template <class Screen> [[nodiscard]] std::weak_ptr<Screen> weakSelf()
    {
        return std::static_pointer_cast<Screen>(shared_from_this());
    }

    AppContext m_context;
    // Consent and interstitials; a finished interstitial lets the interrupted send open its chat.
    std::shared_ptr<ConsentAndInterstitials> m_ads;
    // The send road's alerts, composers and store sheet; the host of the send actions.
    std::shared_ptr<SendScreenPresenter> m_presenter;
    std::shared_ptr<SendActions> m_sendActions;
    // Adapters handed to the views and sheets, which hold their delegates weakly.
    std::shared_ptr<TextViewDelegate> m_messageViewDelegate;
    std::shared_ptr<CountryPickerSheetViewControllerDelegate> m_countryPickerDelegate;
    // Present once the view has loaded.
    std::unique_ptr<ScrollKeyboardInsets> m_keyboardInsets;
    std::shared_ptr<ScrollView> mScrollView;
    std::shared_ptr<Label> mBigTitle;
    SendFormCard m_formCard;
    std::shared_ptr<Label> messagePlaceholderLabel;
    // The tiles (whatsa, whatsaBusi, smsBtn) and the hint.
    SendChannelRow m_channelRow;
    std::optional<QString> lastAppliedDefaultCountryCode;
    bool didHandleAppStart = false;
};

} // namespace send
} // namespace velomi
