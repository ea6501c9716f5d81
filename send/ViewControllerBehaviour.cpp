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
#include "send/ChannelEnabling.h"
#include "send/CountryList.h"
#include "send/FormTextField.h"
#include "send/MessageHeightRule.h"
#include "send/ScrollKeyboardInsets.h"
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

    m_phoneRelay = makeRelay(m_form.phoneField());
    m_codeRelay = makeRelay(m_form.codeField());

    const QString callingCode = currentCallingCode();
    m_form.codeField()->setText(callingCode);
    lastAppliedDefaultCountryCode = callingCode;
    m_form.codeField()->sendActions(ControlEvent::ValueChanged);
    showCallingCode();

    // The code is never typed: touching the field opens the picker.
    m_form.codeField()->addAction(ControlEvent::EditingDidBegin, [weak = weakSelf<ViewController>()] {
        if (const auto self = weak.lock())
            self->presentCountryPicker();
    });
    subscribeToTextStreams();
    setupMessagePlaceholder();
    applyAccessibilityIdentifiers();
    m_keyboardInsets = std::make_unique<ScrollKeyboardInsets>(view(), mScrollView);
    checkRatingPrompt();
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
    if (LaunchArgument::isUITesting(m_context.platform.process))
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
            self->showCallingCode();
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
    m_form.messageView()->setDelegate(weakSelf<ViewController>());
    messagePlaceholderLabel->setText(Localizable::tr("Message (optional)"));
    // The placeholder is drawn inside the field, which a screen reader reads as one element.
    m_form.messageView()->setAccessibilityLabel(messagePlaceholderLabel->text());
    messagePlaceholderLabel->setTextColor(Theme::textTertiary());
    messagePlaceholderLabel->setFont(m_form.messageView()->font());
    messagePlaceholderLabel->setNumberOfLines(1);
    messagePlaceholderLabel->setTextAlignment(TextAlignment::Natural);
    messagePlaceholderLabel->setPinnedToFrame(false);
    messagePlaceholderLabel->setUserInteractionEnabled(false);
    m_form.messageView()->addSubview(messagePlaceholderLabel);
    // Where the first line of text begins.
    LayoutConstraint::activate({
        messagePlaceholderLabel->leadingAnchor().equalTo(
            m_form.messageView()->leadingAnchor(), MessageHeightRule::textInsetSide),
        messagePlaceholderLabel->topAnchor().equalTo(
            m_form.messageView()->topAnchor(), MessageHeightRule::textInsetTop),
        messagePlaceholderLabel->trailingAnchor().lessThanOrEqualTo(
            m_form.messageView()->trailingAnchor(), -MessageHeightRule::textInsetSide),
    });
    messagePlaceholderLabel->setHidden(!m_form.messageView()->text().isEmpty());
    updateMessageHeight(Animated::Yes);
}

void ViewController::textViewDidChange(TextView& textView)
{
    if (&textView != m_form.messageView().get())
        return;
    messagePlaceholderLabel->setHidden(!textView.text().isEmpty());
    updateMessageHeight(Animated::Yes);
}

void ViewController::updateMessageHeight(Animated animated)
{
    const auto root = viewIfLoaded();
    if (!root || !m_form.messageView())
        return;
    const double width
        = MessageHeightRule::fitWidth(m_form.messageView()->bounds().width(), root->bounds().width());
    const double fit
        = m_form.messageView()->sizeThatFits({ width, std::numeric_limits<double>::infinity() }).height;
    const auto result = MessageHeightRule::evaluate(fit, m_form.messageView()->font().lineHeight());
    if (m_form.messageView()->isScrollEnabled() != result.scrolls)
        m_form.messageView()->setScrollEnabled(result.scrolls);
    if (!MessageHeightRule::isChange(result.height, m_form.messageHeightConstraint().constant()))
        return;
    m_form.messageHeightConstraint().setConstant(result.height);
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
    if (const auto root = viewIfLoaded())
        KeyboardFocus::endEditing(*root);
}

void ViewController::applyAccessibilityIdentifiers()
{
    m_form.codeField()->setAccessibilityIdentifier(QStringLiteral("main.countryCodeField"));
    m_form.phoneField()->setAccessibilityIdentifier(QStringLiteral("main.phoneField"));
    m_form.messageView()->setAccessibilityIdentifier(QStringLiteral("main.messageTextView"));
    smsBtn->setAccessibilityIdentifier(QStringLiteral("main.sendSMSButton"));
    whatsa->setAccessibilityIdentifier(QStringLiteral("main.sendWAButton"));
    whatsaBusi->setAccessibilityIdentifier(QStringLiteral("main.sendWABusinessButton"));
    m_form.savedButton()->setAccessibilityIdentifier(QStringLiteral("main.fromSavedButton"));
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
    updateMessageHeight(Animated::No);
}

QString ViewController::currentCallingCode() const
{
    return velomi::currentCallingCode(Preferences::standard(), m_context.platform.locale.regionCode());
}

void ViewController::applyDefaultCallingCode(bool force)
{
    const QString value = currentCallingCode();
    if (!force && lastAppliedDefaultCountryCode == value)
        return;
    m_form.codeField()->setText(value);
    lastAppliedDefaultCountryCode = value;
    // A write by code tells the streams nothing by itself.
    m_form.codeField()->sendActions(ControlEvent::ValueChanged);
}

QString ViewController::flagEmojiForCallingCode(const QString& callingCode) const
{
    return velomi::flagEmojiForCallingCode(callingCode);
}

void ViewController::showCallingCode()
{
    const QString code = m_form.codeField()->text();
    m_form.flagLabel->setText(flagEmojiForCallingCode(code));
    // The flag alone says nothing when read out: the button is named by the code and its country.
    const QString region = mainRegionForCallingCode(code);
    const QString country
        = region.isEmpty() || region == QStringLiteral("ZZ") ? QString() : localizedRegionName(region);
    if (const auto& control = m_form.countryControl())
        control->setAccessibilityLabel(country.isEmpty()
                //: Screen-reader name of the calling-code button; %1 is the code, like +49
                ? Localizable::tr("Calling code %1").arg(code)
                //: Screen-reader name of the calling-code button; %1 is the code, %2 its country
                : Localizable::tr("Calling code %1, %2").arg(code, country));
}

void ViewController::countryPickerDidSelect(CountryPickerSheetViewController&, const Country& country)
{
    m_form.codeField()->setText(velomi::callingCodeText(country.callingCode));
    m_form.codeField()->sendActions(ControlEvent::ValueChanged);
}

void ViewController::captureMessageToSend()
{
    m_sendActions->captureMessageToSend();
}

} // namespace velomi::send
