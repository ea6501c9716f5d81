/*
 * Holds the send screen's lifecycle and form behaviour. viewDidLoad wires, in order: a tap that
 * dismisses the keyboard, the field observers, the default calling code, the picker opener on the
 * code field, the message placeholder, accessibility identifiers and keyboard insets, then starts
 * consent. The message box follows its text on every edit and every layout pass, with
 * MessageHeightRule setting height and scrolling. Calling codes written by code fire value-changed
 * so the tiles, flag and spoken name follow.
 */
#include "kit/ChannelTileView.h"
#include "kit/LaunchArguments.h"
#include "kit/PreferenceKeys.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TapGestureRecognizer.h"
#include "platform/foundation/LocaleInfo.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "send/CallingCode.h"
#include "send/CountryList.h"
#include "send/FormTextField.h"
#include "send/MessageHeightRule.h"
#include "send/ScrollKeyboardInsets.h"
#include "send/ViewController.h"

#include <QCoreApplication>
#include <limits>

namespace velomi::send {

namespace {

constexpr double kMessageGrowthDuration = 0.2;

} // namespace

void ViewController::viewDidLoad()
{
    velomi::ViewController::viewDidLoad();
    // Taps still reach the controls under it.
    auto tap = TapGestureRecognizer::create();
    tap->setCancelsTouchesInView(false);
    tap->setOnAction([weak = weakSelf<ViewController>()](GestureRecognizer& recognizer) {
        const auto self = weak.lock();
        // Only a finished tap counts.
        if (!self || recognizer.state() != GestureState::Ended)
            return;
        // A tap on the field being edited (its clear button) stays with the field: the field
        // would take the focus straight back, and its clear button needs it to clear.
        const auto root = self->viewIfLoaded();
        const auto focused = KeyboardFocus::firstResponder();
        // The hit test uses the root's coordinates. With no hit or nothing focused, the keyboard
        // is dismissed.
        const auto hit = root ? root->hitTest(recognizer.location(root.get())) : nullptr;
        if (hit && focused && hit->isDescendant(focused.get()))
            return;
        self->dismissKeyboard();
    });
    GestureRecognizer::attach(view(), tap);

    // The fields' first values reach the tiles and the flag through the default's value-changed.
    observeFields();
    // Always writes, which also records the code, so viewWillAppear's IfChanged pass right after
    // finds it unchanged and skips the write.
    applyDefaultCallingCode(ApplyDefault::Always);

    // The code is never typed: touching the field opens the picker.
    m_formCard.codeField()->addAction(ControlEvent::EditingDidBegin, [weak = weakSelf<ViewController>()] {
        if (const auto self = weak.lock())
            self->presentCountryPicker();
    });
    setupMessagePlaceholder();
    applyAccessibilityIdentifiers();
    // Made only here, so adjustForKeyboard and resetKeyboardInsets do nothing before the view has
    // loaded.
    m_keyboardInsets = std::make_unique<ScrollKeyboardInsets>(view(), mScrollView);
    checkRatingPrompt();
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    if (LaunchArgument::isUITesting(m_context.platform.process))
        return;
    startConsentFlow();
}

void ViewController::setupMessagePlaceholder()
{
    // The adapter was made in create. It is attached here because the message view exists only
    // after loadView.
    m_formCard.messageView()->setDelegate(m_messageViewDelegate);
    messagePlaceholderLabel->setText(Localizable::tr("Message (optional)"));
    // The placeholder is drawn inside the field, which a screen reader reads as one element.
    m_formCard.messageView()->setAccessibilityLabel(messagePlaceholderLabel->text());
    messagePlaceholderLabel->setTextColor(Theme::textTertiary());
    // Uses the message view's font, so the placeholder lines up with typed text.
    messagePlaceholderLabel->setFont(m_formCard.messageView()->font());
    messagePlaceholderLabel->setNumberOfLines(1);
    messagePlaceholderLabel->setTextAlignment(TextAlignment::Natural);
    messagePlaceholderLabel->setPinnedToFrame(false);
    messagePlaceholderLabel->setUserInteractionEnabled(false);
    m_formCard.messageView()->addSubview(messagePlaceholderLabel);
    // Where the first line of text begins.
    LayoutConstraint::activate({
        messagePlaceholderLabel->leadingAnchor().equalTo(
            m_formCard.messageView()->leadingAnchor(), MessageHeightRule::textInsetSide),
        messagePlaceholderLabel->topAnchor().equalTo(
            m_formCard.messageView()->topAnchor(), MessageHeightRule::textInsetTop),
        messagePlaceholderLabel->trailingAnchor().lessThanOrEqualTo(
            m_formCard.messageView()->trailingAnchor(), -MessageHeightRule::textInsetSide),
    });
    // Hidden at once if the view already holds text, not only after the next edit.
    messagePlaceholderLabel->setHidden(!m_formCard.messageView()->text().isEmpty());
    updateMessageHeight(Animated::Yes);
}

void ViewController::textViewDidChange(TextView& textView)
{
    // Edits from any other text view are ignored.
    if (&textView != m_formCard.messageView().get())
        return;
    messagePlaceholderLabel->setHidden(!textView.text().isEmpty());
    updateMessageHeight(Animated::Yes);
}

void ViewController::updateMessageHeight(Animated animated)
{
    const auto root = viewIfLoaded();
    // Before the view loads or without a message view, nothing is measured.
    if (!root || !m_formCard.messageView())
        return;
    const double width
        = MessageHeightRule::fitWidth(m_formCard.messageView()->bounds().width(), root->bounds().width());
    // Measured at the fitted width with unbounded height, so the result is the full height the
    // text needs.
    const double fit
        = m_formCard.messageView()->sizeThatFits({ width, std::numeric_limits<double>::infinity() }).height;
    const auto result = MessageHeightRule::evaluate(fit, m_formCard.messageView()->font().lineHeight());
    // Scrolling is toggled only when it differs from the rule's answer.
    if (m_formCard.messageView()->isScrollEnabled() != result.scrolls)
        m_formCard.messageView()->setScrollEnabled(result.scrolls);
    // Returning early keeps a layout pass from touching the constraint when the height is
    // unchanged.
    if (!MessageHeightRule::isChange(result.height, m_formCard.messageHeightConstraint().constant()))
        return;
    m_formCard.messageHeightConstraint().setConstant(result.height);
    // With Animated::No, or with reduce motion on, the new constant applies on the next layout
    // pass without animation.
    if (animated == Animated::Yes && !root->accessibilitySettings().reduceMotion)
        View::animate(kMessageGrowthDuration, [weakRoot = std::weak_ptr<View>(root)] {
            if (const auto root = weakRoot.lock())
                root->layoutIfNeeded();
        });
}

void ViewController::adjustForKeyboard(const Notification& notification)
{
    if (m_keyboardInsets)
        m_keyboardInsets->adjust(notification);
}

void ViewController::resetKeyboardInsets()
{
    if (m_keyboardInsets)
        m_keyboardInsets->reset();
}

void ViewController::dismissKeyboard()
{
    endEditing();
}

// Dereferences every control unchecked, so it needs the card and the row built.
void ViewController::applyAccessibilityIdentifiers()
{
    m_formCard.codeField()->setAccessibilityIdentifier(QStringLiteral("main.countryCodeField"));
    m_formCard.phoneField()->setAccessibilityIdentifier(QStringLiteral("main.phoneField"));
    m_formCard.messageView()->setAccessibilityIdentifier(QStringLiteral("main.messageTextView"));
    m_channelRow.smsTile()->setAccessibilityIdentifier(QStringLiteral("main.sendSMSButton"));
    m_channelRow.whatsappTile()->setAccessibilityIdentifier(QStringLiteral("main.sendWAButton"));
    m_channelRow.businessTile()->setAccessibilityIdentifier(QStringLiteral("main.sendWABusinessButton"));
    m_formCard.savedButton()->setAccessibilityIdentifier(QStringLiteral("main.fromSavedButton"));
}

void ViewController::viewWillAppear(Animated animated)
{
    velomi::ViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    setNeedsStatusBarAppearanceUpdate();
    // Read on each appearance, so a changed preference shows the next time the screen appears.
    m_channelRow.businessTile()->setHidden(
        !m_context.platform.preferences->boolean(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness)));
    // Example: default "+1" was applied and the user picked "+44". If the default is still "+1",
    // the field keeps "+44". If the default became "+49", the field shows "+49".
    applyDefaultCallingCode(ApplyDefault::IfChanged);
}

void ViewController::viewDidAppear(Animated animated)
{
    velomi::ViewController::viewDidAppear(animated);
    handleAppStart();
}

void ViewController::viewDidLayoutSubviews()
{
    velomi::ViewController::viewDidLayoutSubviews();
    // No animation during a layout pass.
    updateMessageHeight(Animated::No);
}

QString ViewController::currentCallingCode() const
{
    return velomi::currentCallingCode(
        *m_context.platform.preferences, m_context.platform.locale.regionCode());
}

void ViewController::applyDefaultCallingCode(ApplyDefault when)
{
    const QString value = currentCallingCode();
    // lastAppliedDefaultCountryCode tracks the default last written, not the field's current text.
    if (when == ApplyDefault::IfChanged && lastAppliedDefaultCountryCode == value)
        return;
    m_formCard.codeField()->setText(value);
    lastAppliedDefaultCountryCode = value;
    // A write by code tells the streams nothing by itself.
    m_formCard.codeField()->sendActions(ControlEvent::ValueChanged);
}

QString ViewController::flagEmojiForCallingCode(const QString& callingCode) const
{
    return velomi::flagEmojiForCallingCode(callingCode);
}

void ViewController::showCallingCode()
{
    const QString code = m_formCard.codeField()->text();
    m_formCard.flagLabel()->setText(flagEmojiForCallingCode(code));
    // The flag alone says nothing when read out: the button is named by the code and its country.
    const QString region = mainRegionForCallingCode(code);
    // An empty region or "ZZ" gives no country name, so the shorter label is used.
    const QString country
        = region.isEmpty() || region == QStringLiteral("ZZ") ? QString() : localizedRegionName(region);
    if (const auto& control = m_formCard.countryControl())
        control->setAccessibilityLabel(country.isEmpty()
                //: Screen-reader name of the calling-code button; %1 is the code, like +49
                ? Localizable::tr("Calling code %1").arg(code)
                //: Screen-reader name of the calling-code button; %1 is the code, %2 its country
                : Localizable::tr("Calling code %1, %2").arg(code, country));
}

void ViewController::countryPickerDidSelect(CountryPickerSheetViewController&, const Country& country)
{
    m_formCard.codeField()->setText(velomi::callingCodeText(country.callingCode));
    // Written by code, so value-changed is sent to update the tiles and the flag.
    m_formCard.codeField()->sendActions(ControlEvent::ValueChanged);
}

void ViewController::captureMessageToSend()
{
    // Hands over the form as it is now, with absent fields as nullopt.
    m_sendActions->captureMessageToSend(form());
}

} // namespace velomi::send
