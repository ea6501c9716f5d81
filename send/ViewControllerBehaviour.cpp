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
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "send/CallingCode.h"
#include "send/ChannelEnabling.h"
#include "send/FormTextField.h"
#include "send/KeyboardInset.h"
#include "send/MessageHeightRule.h"
#include "send/ViewController.h"
#include "services/ReactiveTextStream.h"
#include "services/TextInputRelay.h"

#include <QCoreApplication>
#include <limits>

namespace velomi::send {

namespace {

constexpr double kMessageGrowthDuration = 0.2;

// A relay that reads the field and is fed by its editing-changed and value-changed actions.
std::shared_ptr<TextInputRelay> makeRelay(const std::shared_ptr<FormTextField>& field)
{
    auto relay = std::make_shared<TextInputRelay>(
        [weak = std::weak_ptr<FormTextField>(field)]() -> std::optional<QString> {
            if (const auto field = weak.lock())
                return field->text();
            return std::nullopt;
        });
    field->addAction(ControlEvent::EditingChanged | ControlEvent::ValueChanged,
        [weak = std::weak_ptr<TextInputRelay>(relay)] {
            if (const auto relay = weak.lock())
                relay->controlEventDidFire();
        });
    return relay;
}

} // namespace

void ViewController::viewDidLoad()
{
    velomi::ViewController::viewDidLoad();
    // Taps still reach the controls under it.
    auto tap = TapGestureRecognizer::create();
    tap->setCancelsTouchesInView(false);
    tap->setOnAction([weak = weakSelf<ViewController>()](GestureRecognizer& recognizer) {
        const auto self = weak.lock();
        if (!self || recognizer.state() != GestureState::Ended)
            return;
        // A tap on the field being edited (its clear button) stays with the field: the field
        // would take the focus straight back, and its clear button needs it to clear.
        const auto root = self->viewIfLoaded();
        const auto focused = KeyboardFocus::firstResponder();
        const auto hit = root ? root->hitTest(recognizer.location(root.get())) : nullptr;
        if (hit && focused && hit->isDescendant(focused.get()))
            return;
        self->dismissKeyboard();
    });
    GestureRecognizer::attach(view(), tap);

    m_phoneRelay = makeRelay(mPhoneNumberTextField);
    m_codeRelay = makeRelay(mCountryCodeTextField);

    const QString callingCode = currentCallingCode();
    mCountryCodeTextField->setText(callingCode);
    lastAppliedDefaultCountryCode = callingCode;
    mCountryCodeTextField->sendActions(ControlEvent::ValueChanged);
    countryFlagLabel->setText(flagEmojiForCallingCode(mCountryCodeTextField->text()));

    // The code is never typed: touching the field opens the picker.
    mCountryCodeTextField->addAction(ControlEvent::EditingDidBegin, [weak = weakSelf<ViewController>()] {
        if (const auto self = weak.lock())
            self->presentCountryPicker();
    });
    subscribeToTextStreams();
    setupMessagePlaceholder();
    applyAccessibilityIdentifiers();
    observeKeyboard();
    checkRatingPrompt();
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    if (LaunchArgument::isUITesting())
        return;
    startConsentFlow();
}

void ViewController::subscribeToTextStreams()
{
    const auto phone = textStream(m_phoneRelay);
    const auto code = textStream(m_codeRelay);
    const auto weak = weakSelf<ViewController>();
    disposeBag.insert(combineLatest(
        phone, code, [](const std::optional<QString>& phoneText, const std::optional<QString>& codeText) {
            return channelsEnabled(phoneText, codeText);
        }).subscribe([weak](const bool& enabled) {
        if (const auto self = weak.lock())
            self->setChannelsEnabled(enabled);
    }));
    disposeBag.insert(code.subscribe([weak](const std::optional<QString>&) {
        if (const auto self = weak.lock())
            self->countryFlagLabel->setText(
                self->flagEmojiForCallingCode(self->mCountryCodeTextField->text()));
    }));
}

void ViewController::setChannelsEnabled(bool enabled)
{
    for (const auto& tile : { whatsa, whatsaBusi, smsBtn }) {
        tile->setEnabled(enabled);
        tile->setAccessibilityTraits(enabled ? AccessibilityTraits(AccessibilityTrait::Button)
                                             : AccessibilityTrait::Button | AccessibilityTrait::NotEnabled);
    }
    channelHintLabel->setText(channelHintText(enabled));
}

void ViewController::setupMessagePlaceholder()
{
    mMessageTextView->setDelegate(weakSelf<ViewController>());
    messagePlaceholderLabel->setText(Localizable::tr("Message (optional)"));
    messagePlaceholderLabel->setTextColor(Theme::textTertiary());
    messagePlaceholderLabel->setFont(mMessageTextView->font());
    messagePlaceholderLabel->setNumberOfLines(1);
    messagePlaceholderLabel->setTextAlignment(TextAlignment::Natural);
    messagePlaceholderLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    messagePlaceholderLabel->setUserInteractionEnabled(false);
    mMessageTextView->addSubview(messagePlaceholderLabel);
    // Where the first line of text begins.
    LayoutConstraint::activate({
        messagePlaceholderLabel->leadingAnchor().equalTo(
            mMessageTextView->leadingAnchor(), MessageHeightRule::textInsetSide),
        messagePlaceholderLabel->topAnchor().equalTo(
            mMessageTextView->topAnchor(), MessageHeightRule::textInsetTop),
        messagePlaceholderLabel->trailingAnchor().lessThanOrEqualTo(
            mMessageTextView->trailingAnchor(), -MessageHeightRule::textInsetSide),
    });
    messagePlaceholderLabel->setHidden(!mMessageTextView->text().isEmpty());
    updateMessageHeight(true);
}

void ViewController::textViewDidChange(TextView& textView)
{
    if (&textView != mMessageTextView.get())
        return;
    messagePlaceholderLabel->setHidden(!textView.text().isEmpty());
    updateMessageHeight(true);
}

void ViewController::updateMessageHeight(bool animated)
{
    const auto root = viewIfLoaded();
    if (!root || !mMessageTextView)
        return;
    const double width
        = MessageHeightRule::fitWidth(mMessageTextView->bounds().width(), root->bounds().width());
    const double fit
        = mMessageTextView->sizeThatFits({ width, std::numeric_limits<double>::infinity() }).height;
    const auto result = MessageHeightRule::evaluate(fit, mMessageTextView->font().lineHeight());
    if (mMessageTextView->isScrollEnabled() != result.scrolls)
        mMessageTextView->setScrollEnabled(result.scrolls);
    if (!MessageHeightRule::isChange(result.height, messageTextViewHeightConstraint.constant()))
        return;
    messageTextViewHeightConstraint.setConstant(result.height);
    if (animated && !Animator::isReduceMotionEnabled())
        View::animate(kMessageGrowthDuration, [weakRoot = std::weak_ptr<View>(root)] {
            if (const auto root = weakRoot.lock())
                root->layoutIfNeeded();
        });
}

void ViewController::observeKeyboard()
{
    auto& center = NotificationCenter::defaultCenter();
    const auto weak = weakSelf<ViewController>();
    m_keyboardFrameObserver
        = center.addObserver(Keyboard::willChangeFrameNotification, [weak](const Notification& note) {
              if (const auto self = weak.lock())
                  self->adjustForKeyboard(note);
          });
    m_keyboardHideObserver = center.addObserver(Keyboard::willHideNotification, [weak](const Notification&) {
        if (const auto self = weak.lock())
            self->resetKeyboardInsets();
    });
}

void ViewController::adjustForKeyboard(const Notification& notification)
{
    const auto frame = Keyboard::frameEnd(notification);
    const auto root = viewIfLoaded();
    if (!frame || !root)
        return;
    // The end frame is used as delivered, in window coordinates.
    const double overlap
        = keyboardBottomInset(root->bounds().height(), frame->minY(), root->safeAreaInsets().bottom);
    EdgeInsets content = mScrollView->contentInset();
    content.bottom = overlap;
    mScrollView->setContentInset(content);
    EdgeInsets indicator = mScrollView->verticalScrollIndicatorInsets();
    indicator.bottom = overlap;
    mScrollView->setVerticalScrollIndicatorInsets(indicator);
}

void ViewController::resetKeyboardInsets()
{
    EdgeInsets content = mScrollView->contentInset();
    content.bottom = 0;
    mScrollView->setContentInset(content);
    EdgeInsets indicator = mScrollView->verticalScrollIndicatorInsets();
    indicator.bottom = 0;
    mScrollView->setVerticalScrollIndicatorInsets(indicator);
}

void ViewController::dismissKeyboard()
{
    if (const auto root = viewIfLoaded())
        KeyboardFocus::endEditing(*root);
}

void ViewController::applyAccessibilityIdentifiers()
{
    mCountryCodeTextField->setAccessibilityIdentifier(QStringLiteral("main.countryCodeField"));
    mPhoneNumberTextField->setAccessibilityIdentifier(QStringLiteral("main.phoneField"));
    mMessageTextView->setAccessibilityIdentifier(QStringLiteral("main.messageTextView"));
    smsBtn->setAccessibilityIdentifier(QStringLiteral("main.sendSMSButton"));
    whatsa->setAccessibilityIdentifier(QStringLiteral("main.sendWAButton"));
    whatsaBusi->setAccessibilityIdentifier(QStringLiteral("main.sendWABusinessButton"));
    fromSavedButton->setAccessibilityIdentifier(QStringLiteral("main.fromSavedButton"));
}

void ViewController::viewWillAppear(Animated animated)
{
    velomi::ViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    setNeedsStatusBarAppearanceUpdate();
    whatsaBusi->setHidden(
        !Preferences::standard().boolean(QString::fromLatin1(PreferenceKeys::addWhatsappBusiness)));
    applyDefaultCallingCode(false);
}

void ViewController::viewDidAppear(Animated animated)
{
    velomi::ViewController::viewDidAppear(animated);
    handleAppStart();
}

void ViewController::viewDidLayoutSubviews()
{
    velomi::ViewController::viewDidLayoutSubviews();
    updateMessageHeight(false);
}

QString ViewController::currentCallingCode() const
{
    return velomi::currentCallingCode(Preferences::standard(), LocaleInfo::regionCode());
}

void ViewController::applyDefaultCallingCode(bool force)
{
    const QString value = currentCallingCode();
    if (!force && lastAppliedDefaultCountryCode == value)
        return;
    mCountryCodeTextField->setText(value);
    lastAppliedDefaultCountryCode = value;
    // A write by code tells the streams nothing by itself.
    mCountryCodeTextField->sendActions(ControlEvent::ValueChanged);
}

QString ViewController::flagEmojiForCallingCode(const QString& callingCode) const
{
    return velomi::flagEmojiForCallingCode(callingCode);
}

void ViewController::countryPickerDidSelect(CountryPickerSheetViewController&, const Country& country)
{
    mCountryCodeTextField->setText(velomi::callingCodeText(country.callingCode));
    mCountryCodeTextField->sendActions(ControlEvent::ValueChanged);
}

void ViewController::captureMessageToSend()
{
    m_sendActions->captureMessageToSend();
}

} // namespace velomi::send
