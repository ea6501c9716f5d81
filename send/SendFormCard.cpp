/*
 * Builds the send screen's form card: a phone row of the calling-code control, a thin divider and
 * the phone field, then a horizontal divider and the message box with the saved-messages button
 * over its corner. The flag label and saved button exist from construction; the code field, phone
 * field, message view and country control appear only during build. build creates every view, then
 * assembles the hierarchy, then activates one batch of constraints, so each anchor pair belongs to
 * views already in one tree. The screen keeps the message height constraint to resize the box.
 */
#include "send/SendFormCard.h"

#include "kit/CardView.h"
#include "kit/PressableButton.h"
#include "kit/Theme.h"
#include "platform/foundation/Localizable.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "send/FormTextField.h"
#include "send/MessageHeightRule.h"
#include "send/SendScreenLayout.h"

namespace velomi::send {

namespace {

const auto& kStyle = kSendScreenStyle;

} // namespace

SendFormCard::SendFormCard()
    : countryFlagLabel(Label::create())
    , fromSavedButton(PressableButton::create())
{
}

std::shared_ptr<View> SendFormCard::build(View& content, const View& above, Actions actions)
{
    auto card = constrained(CardView::create(kStyle.cardCornerRadius));
    content.addSubview(card);

    auto phoneRow = constrained(View::create());
    phoneRow->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    auto countryControl = constrained(Control::create());
    // Kept so countryControl() can return it; the local is what the layout below uses.
    m_countryControl = countryControl;
    countryControl->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    // Read as one button named by its code and country (the screen sets the name).
    countryControl->setIsAccessibilityElement(true);
    countryControl->setAccessibilityTraits(AccessibilityTrait::Button);
    // The whole control, flag, code and chevron together, is the tap target for choosing a
    // country.
    countryControl->addAction(ControlEvent::TouchUpInside, std::move(actions.pickCountry));

    constrained(countryFlagLabel)->setFont(Font::system(kStyle.flagFontSize));
    // The flag ignores touches so taps on it reach the control beneath.
    countryFlagLabel->setUserInteractionEnabled(false);
    // Natural width for the flag, code field and chevron leaves the phone field as the only part
    // of the row that stretches.
    fixWidth(*countryFlagLabel);
    makeCodeField();

    auto chevron = constrained(ImageView::create(
        Image::systemNamed(QStringLiteral("chevron.down"), { kStyle.chevronPointSize, FontWeight::Bold })));
    chevron->setTintColor(Theme::textTertiary());
    fixWidth(*chevron);

    auto verticalDivider = constrained(View::create());
    verticalDivider->setBackgroundColor(Theme::hairline());
    makePhoneField();

    auto horizontalDivider = constrained(View::create());
    horizontalDivider->setBackgroundColor(Theme::hairline());
    makeMessageView();
    configureSavedButton(std::move(actions.pickSavedMessage));

    countryControl->addSubview(countryFlagLabel);
    countryControl->addSubview(mCountryCodeTextField);
    countryControl->addSubview(chevron);
    phoneRow->addSubview(countryControl);
    phoneRow->addSubview(verticalDivider);
    phoneRow->addSubview(mPhoneNumberTextField);
    card->addSubview(phoneRow);
    card->addSubview(horizontalDivider);
    card->addSubview(mMessageTextView);
    card->addSubview(fromSavedButton);

    const double side = kStyle.contentSide;
    // Starts at MessageHeightRule::messageMinHeight and is stored so the screen can change its
    // constant; it is activated with the rest below. Because the message view is pinned to the
    // card's bottom, the card is 56 + 1 + that height tall.
    messageTextViewHeightConstraint
        = mMessageTextView->heightAnchor().equalToConstant(MessageHeightRule::messageMinHeight);
    // Along the row: flag 20 in, 7 to the code, 7 to the chevron, 16 to the control's end; the
    // control has no width constraint, so it takes exactly that content width. The 1-point divider
    // starts where the control ends, and the phone field runs from there to the row's end. The
    // card itself hangs 22 below `above` with 22-point sides.
    LayoutConstraint::activate({
        card->topAnchor().equalTo(above.bottomAnchor(), kStyle.cardGap),
        card->leadingAnchor().equalTo(content.leadingAnchor(), side),
        card->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        phoneRow->topAnchor().equalTo(card->topAnchor()),
        phoneRow->leadingAnchor().equalTo(card->leadingAnchor()),
        phoneRow->trailingAnchor().equalTo(card->trailingAnchor()),
        phoneRow->heightAnchor().equalToConstant(kStyle.phoneRowHeight),
        countryControl->leadingAnchor().equalTo(phoneRow->leadingAnchor()),
        countryControl->topAnchor().equalTo(phoneRow->topAnchor()),
        countryControl->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        countryFlagLabel->leadingAnchor().equalTo(countryControl->leadingAnchor(), kStyle.flagLeading),
        countryFlagLabel->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        mCountryCodeTextField->leadingAnchor().equalTo(countryFlagLabel->trailingAnchor(), kStyle.controlGap),
        mCountryCodeTextField->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        chevron->leadingAnchor().equalTo(mCountryCodeTextField->trailingAnchor(), kStyle.controlGap),
        chevron->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        chevron->trailingAnchor().equalTo(countryControl->trailingAnchor(), -kStyle.chevronTrailing),
        verticalDivider->leadingAnchor().equalTo(countryControl->trailingAnchor()),
        verticalDivider->topAnchor().equalTo(phoneRow->topAnchor()),
        verticalDivider->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        verticalDivider->widthAnchor().equalToConstant(kStyle.dividerThickness),
        mPhoneNumberTextField->leadingAnchor().equalTo(verticalDivider->trailingAnchor()),
        mPhoneNumberTextField->trailingAnchor().equalTo(phoneRow->trailingAnchor()),
        mPhoneNumberTextField->topAnchor().equalTo(phoneRow->topAnchor()),
        mPhoneNumberTextField->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        horizontalDivider->topAnchor().equalTo(phoneRow->bottomAnchor()),
        horizontalDivider->leadingAnchor().equalTo(card->leadingAnchor()),
        horizontalDivider->trailingAnchor().equalTo(card->trailingAnchor()),
        horizontalDivider->heightAnchor().equalToConstant(kStyle.dividerThickness),
        mMessageTextView->topAnchor().equalTo(horizontalDivider->bottomAnchor()),
        mMessageTextView->leadingAnchor().equalTo(card->leadingAnchor()),
        mMessageTextView->trailingAnchor().equalTo(card->trailingAnchor()),
        mMessageTextView->bottomAnchor().equalTo(card->bottomAnchor()),
        messageTextViewHeightConstraint,
        // Sits in the message box's deep bottom inset.
        fromSavedButton->trailingAnchor().equalTo(card->trailingAnchor(), -kStyle.savedButtonInset),
        fromSavedButton->bottomAnchor().equalTo(card->bottomAnchor(), -kStyle.savedButtonInset),
    });
    // Returned so the screen can place the next section below the card.
    return card;
}

void SendFormCard::makeCodeField()
{
    mCountryCodeTextField = constrained(FormTextField::create());
    mCountryCodeTextField->setBorderStyle(TextFieldBorderStyle::None);
    mCountryCodeTextField->setFont(Theme::font(kStyle.codeFontSize, FontWeight::Bold));
    mCountryCodeTextField->setTextColor(Theme::ink());
    // No caret: the code is never typed.
    mCountryCodeTextField->setTintColor(Color::clear());
    mCountryCodeTextField->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    // Kept left to right with left alignment so the code reads the same in right-to-left
    // languages.
    mCountryCodeTextField->setTextAlignment(TextAlignment::Left);
    // Required hugging and compression keep the field exactly as wide as its code text.
    fixWidth(*mCountryCodeTextField);
}

void SendFormCard::makePhoneField()
{
    mPhoneNumberTextField = constrained(FormTextField::create());
    mPhoneNumberTextField->setBorderStyle(TextFieldBorderStyle::None);
    // Phone pad keyboard; the telephone-number content type lets the system offer number autofill.
    mPhoneNumberTextField->setKeyboardType(KeyboardType::PhonePad);
    mPhoneNumberTextField->setTextContentType(TextContentType::TelephoneNumber);
    mPhoneNumberTextField->setClearButtonMode(TextFieldViewMode::WhileEditing);
    mPhoneNumberTextField->setFont(Theme::font(kStyle.phoneFontSize, FontWeight::Semibold));
    mPhoneNumberTextField->setTextColor(Theme::ink());
    mPhoneNumberTextField->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    mPhoneNumberTextField->setTextAlignment(TextAlignment::Left);
    mPhoneNumberTextField->setPaddingLeading(kStyle.phonePaddingLeading);
    mPhoneNumberTextField->setPaddingTrailing(kStyle.phonePaddingTrailing);
    // Lowest hugging and low compression resistance make this field the one that absorbs extra
    // width and gives it up first when the row is tight.
    mPhoneNumberTextField->setContentHuggingPriority(1, LayoutAxis::Horizontal);
    mPhoneNumberTextField->setCompressionResistancePriority(
        kLayoutPriorityDefaultLow, LayoutAxis::Horizontal);
    // The placeholder uses the medium weight and tertiary color, unlike the semibold ink of typed
    // text.
    mPhoneNumberTextField->setAttributedPlaceholder(AttributedText(Localizable::tr("Phone number"),
        { Theme::font(kStyle.phoneFontSize, FontWeight::Medium), Theme::textTertiary(), {}, {} }));
}

void SendFormCard::makeMessageView()
{
    mMessageTextView = constrained(TextView::create());
    mMessageTextView->setBackgroundColor(Color::clear());
    mMessageTextView->setFont(Theme::font(kStyle.messageFontSize));
    mMessageTextView->setTextColor(Theme::ink());
    // With scrolling off, the box's height is governed by the stored height constraint rather than
    // by an internal scroll area.
    mMessageTextView->setScrollEnabled(false);
    // The insets come from MessageHeightRule, the same source as the minimum height; with zero
    // line fragment padding the side inset alone separates the text from the card's edges.
    mMessageTextView->setTextContainerInset(
        { MessageHeightRule::textInsetTop, MessageHeightRule::textInsetSide,
            MessageHeightRule::textInsetBottom, MessageHeightRule::textInsetSide });
    mMessageTextView->setLineFragmentPadding(0);
}

void SendFormCard::configureSavedButton(std::function<void()> pickSavedMessage)
{
    // Background, tint, title color and corner radius are set on the button itself on top of the
    // plain configuration, giving it the soft accent fill and 12-point corners.
    ButtonConfiguration saved = ButtonConfiguration::plain();
    saved.title = Localizable::tr("My Messages");
    saved.image
        = Image::systemNamed(QStringLiteral("bookmark"), { kStyle.savedButtonPointSize, FontWeight::Bold });
    saved.imagePadding = kStyle.savedButtonImagePadding;
    saved.contentInsets = kStyle.savedButtonInsets;
    saved.titleFont = Theme::font(kStyle.savedButtonFontSize, FontWeight::Bold);
    constrained(fromSavedButton)->setConfiguration(saved);
    fromSavedButton->setBackgroundColor(Theme::accentSoft());
    fromSavedButton->setTintColor(Theme::accentStrong());
    fromSavedButton->setTitleColor(Theme::accentStrong());
    fromSavedButton->layer()->setCornerRadius(kStyle.savedButtonCornerRadius);
    // Taps go to pickSavedMessage, which the card takes ownership of.
    fromSavedButton->addAction(ControlEvent::TouchUpInside, std::move(pickSavedMessage));
}

} // namespace velomi::send
