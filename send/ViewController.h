#pragma once

#include "platform/controllers/ViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/TextViewDelegate.h"
#include "send/CountryPickerSheetViewControllerDelegate.h"
#include "send/SendActions.h"
#include "send/SendFormCard.h"
#include "services/AppContext.h"
#include "services/MessageComposerDelegate.h"
#include "services/ReactiveDisposeBag.h"
#include "services/StoreProductSheetDelegate.h"

#include <memory>
#include <optional>

namespace velomi {

class ChannelTileView;
class FormTextField;
class InterstitialAd;
class Label;
class MessageComposer;
class PressableButton;
class RatingPrompt;
class ScrollView;
class StoreProductSheet;
class TextInputRelay;
class TextView;

// The platform has a ViewController of its own; the send screen keeps its name in a namespace.
namespace send {

class ConsentAndInterstitials;
class ScrollKeyboardInsets;

// The send screen, root of the first tab: calling code, phone number and message, then a row of
// channel tiles that open the chat. The tiles are enabled only while the phone text holds a
// numeric character and a calling code is set; the message box grows to three lines.
class ViewController : public velomi::ViewController,
                       public TextViewDelegate,
                       public CountryPickerSheetViewControllerDelegate,
                       public SendActionsHost,
                       public MessageComposerDelegate,
                       public StoreProductSheetDelegate {
public:
    static std::shared_ptr<ViewController> create(const AppContext& context);
    ~ViewController() override;

    // --- Views, for the tab shell and tests (present once the view has loaded)
    [[nodiscard]] const std::shared_ptr<ScrollView>& scrollView() const { return mScrollView; }
    [[nodiscard]] const std::shared_ptr<Label>& titleLabel() const { return mBigTitle; }
    [[nodiscard]] const std::shared_ptr<FormTextField>& phoneField() const { return m_form.phoneField(); }
    [[nodiscard]] const std::shared_ptr<FormTextField>& codeField() const { return m_form.codeField(); }
    [[nodiscard]] const std::shared_ptr<TextView>& messageView() const { return m_form.messageView(); }
    [[nodiscard]] const std::shared_ptr<Label>& flagLabel() const { return m_form.flagLabel; }
    [[nodiscard]] const std::shared_ptr<Label>& hintLabel() const { return channelHintLabel; }
    [[nodiscard]] const std::shared_ptr<Label>& placeholderLabel() const { return messagePlaceholderLabel; }
    [[nodiscard]] double messageHeight() const { return m_form.messageHeightConstraint().constant(); }
    [[nodiscard]] const std::shared_ptr<SendActions>& sendActions() const { return m_sendActions; }

    // --- Operations
    void setChannelsEnabled(bool enabled);
    void setupMessagePlaceholder();
    void updateMessageHeight(Animated animated);
    void adjustForKeyboard(const Notification& notification);
    void resetKeyboardInsets();
    void applyAccessibilityIdentifiers();
    void presentCountryPicker();
    // Writes the default calling code into the code field unless `force` is false and the
    // default has not changed since it was last written.
    void applyDefaultCallingCode(bool force);
    [[nodiscard]] QString currentCallingCode() const;
    [[nodiscard]] QString flagEmojiForCallingCode(const QString& callingCode) const;
    // Shows the calling code's flag and names the calling-code button after the code.
    void showCallingCode();
    void captureMessageToSend();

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

    // --- Update notice, once per screen at its first appearance
    void handleAppStart();
    void evaluateMyMessagesPopup(bool hadOpenedBefore);
    void showMyMessagesPopup(const QString& version);

    // --- Rating prompt
    // Asks the context's rating-prompt component, if it still exists.
    void checkRatingPrompt();

    // --- TextViewDelegate
    void textViewDidChange(TextView& textView) override;
    // --- CountryPickerSheetViewControllerDelegate
    void countryPickerDidSelect(CountryPickerSheetViewController& picker, const Country& country) override;
    // --- SendActionsHost
    std::optional<QString> phoneText() const override;
    std::optional<QString> callingCodeText() const override;
    std::optional<QString> messageText() const override;
    void endEditing() override;
    void presentAlert(const SendAlert& alert) override;
    bool canSendText() const override;
    void presentMessageComposer(const QString& recipient, const std::optional<QString>& body) override;
    void presentStoreProduct(const QString& itemIdentifier) override;
    bool hasLoadedInterstitial() const override;
    void presentInterstitial() override;
    // --- MessageComposerDelegate, StoreProductSheetDelegate
    void messageComposerDidFinish(MessageComposer& composer, MessageComposeResult result) override;
    void productSheetDidFinish(StoreProductSheet& sheet) override;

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
    void subscribeToTextStreams();
    void dismissKeyboard();

    template <class Screen> [[nodiscard]] std::weak_ptr<Screen> weakSelf()
    {
        return std::static_pointer_cast<Screen>(shared_from_this());
    }

    AppContext m_context;
    DisposeBag disposeBag;
    std::shared_ptr<SendActions> m_sendActions;
    // Consent and interstitials; a finished interstitial lets the interrupted send open its chat.
    std::shared_ptr<ConsentAndInterstitials> m_ads;
    // Present once the view has loaded.
    std::unique_ptr<ScrollKeyboardInsets> m_keyboardInsets;
    std::shared_ptr<ScrollView> mScrollView;
    std::shared_ptr<Label> mBigTitle;
    SendFormCard m_form;
    std::shared_ptr<ChannelTileView> whatsaBusi;
    std::shared_ptr<ChannelTileView> whatsa;
    std::shared_ptr<ChannelTileView> smsBtn;
    std::shared_ptr<Label> messagePlaceholderLabel;
    std::shared_ptr<Label> channelHintLabel;
    std::optional<QString> lastAppliedDefaultCountryCode;
    bool didHandleAppStart = false;

    // The text streams read the fields through these relays, which the fields' actions feed.
    std::shared_ptr<TextInputRelay> m_phoneRelay;
    std::shared_ptr<TextInputRelay> m_codeRelay;
    // Kept while on screen: the stand-ins report back to a weakly held delegate.
    std::shared_ptr<MessageComposer> m_messageComposer;
    std::shared_ptr<StoreProductSheet> m_storeProductSheet;
};

} // namespace send
} // namespace velomi
