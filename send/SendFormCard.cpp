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
    : flagLabel(Label::create())
    , m_savedButton(PressableButton::create())
{
}

std::shared_ptr<View> SendFormCard::build(View& content, const View& above, Actions actions)
{
    auto card = constrained(CardView::create(kStyle.cardCornerRadius));
    content.addSubview(card);

    auto phoneRow = constrained(View::create());
    phoneRow->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    auto countryControl = constrained(Control::create());
    m_countryControl = countryControl;
    countryControl->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    // Read as one button named by its code and country (the screen sets the name).
    countryControl->setIsAccessibilityElement(true);
    countryControl->setAccessibilityTraits(AccessibilityTrait::Button);
    countryControl->addAction(ControlEvent::TouchUpInside, std::move(actions.pickCountry));

    constrained(flagLabel)->setFont(Font::system(kStyle.flagFontSize));
    flagLabel->setUserInteractionEnabled(false);
    fixWidth(*flagLabel);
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

    countryControl->addSubview(flagLabel);
    countryControl->addSubview(m_codeField);
    countryControl->addSubview(chevron);
    phoneRow->addSubview(countryControl);
    phoneRow->addSubview(verticalDivider);
    phoneRow->addSubview(m_phoneField);
    card->addSubview(phoneRow);
    card->addSubview(horizontalDivider);
    card->addSubview(m_messageView);
    card->addSubview(m_savedButton);

    const double side = kStyle.contentSide;
    m_messageHeight = m_messageView->heightAnchor().equalToConstant(MessageHeightRule::messageMinHeight);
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
        flagLabel->leadingAnchor().equalTo(countryControl->leadingAnchor(), kStyle.flagLeading),
        flagLabel->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        m_codeField->leadingAnchor().equalTo(flagLabel->trailingAnchor(), kStyle.controlGap),
        m_codeField->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        chevron->leadingAnchor().equalTo(m_codeField->trailingAnchor(), kStyle.controlGap),
        chevron->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        chevron->trailingAnchor().equalTo(countryControl->trailingAnchor(), -kStyle.chevronTrailing),
        verticalDivider->leadingAnchor().equalTo(countryControl->trailingAnchor()),
        verticalDivider->topAnchor().equalTo(phoneRow->topAnchor()),
        verticalDivider->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        verticalDivider->widthAnchor().equalToConstant(kStyle.dividerThickness),
        m_phoneField->leadingAnchor().equalTo(verticalDivider->trailingAnchor()),
        m_phoneField->trailingAnchor().equalTo(phoneRow->trailingAnchor()),
        m_phoneField->topAnchor().equalTo(phoneRow->topAnchor()),
        m_phoneField->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        horizontalDivider->topAnchor().equalTo(phoneRow->bottomAnchor()),
        horizontalDivider->leadingAnchor().equalTo(card->leadingAnchor()),
        horizontalDivider->trailingAnchor().equalTo(card->trailingAnchor()),
        horizontalDivider->heightAnchor().equalToConstant(kStyle.dividerThickness),
        m_messageView->topAnchor().equalTo(horizontalDivider->bottomAnchor()),
        m_messageView->leadingAnchor().equalTo(card->leadingAnchor()),
        m_messageView->trailingAnchor().equalTo(card->trailingAnchor()),
        m_messageView->bottomAnchor().equalTo(card->bottomAnchor()),
        m_messageHeight,
        // Sits in the message box's deep bottom inset.
        m_savedButton->trailingAnchor().equalTo(card->trailingAnchor(), -kStyle.savedButtonInset),
        m_savedButton->bottomAnchor().equalTo(card->bottomAnchor(), -kStyle.savedButtonInset),
    });
    return card;
}

void SendFormCard::makeCodeField()
{
    m_codeField = constrained(FormTextField::create());
    m_codeField->setBorderStyle(TextFieldBorderStyle::None);
    m_codeField->setFont(Theme::font(kStyle.codeFontSize, FontWeight::Bold));
    m_codeField->setTextColor(Theme::ink());
    // No caret: the code is never typed.
    m_codeField->setTintColor(Color::clear());
    m_codeField->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    m_codeField->setTextAlignment(TextAlignment::Left);
    fixWidth(*m_codeField);
}

void SendFormCard::makePhoneField()
{
    m_phoneField = constrained(FormTextField::create());
    m_phoneField->setBorderStyle(TextFieldBorderStyle::None);
    m_phoneField->setKeyboardType(KeyboardType::PhonePad);
    m_phoneField->setTextContentType(TextContentType::TelephoneNumber);
    m_phoneField->setClearButtonMode(TextFieldViewMode::WhileEditing);
    m_phoneField->setFont(Theme::font(kStyle.phoneFontSize, FontWeight::Semibold));
    m_phoneField->setTextColor(Theme::ink());
    m_phoneField->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    m_phoneField->setTextAlignment(TextAlignment::Left);
    m_phoneField->setPaddingLeading(kStyle.phonePaddingLeading);
    m_phoneField->setPaddingTrailing(kStyle.phonePaddingTrailing);
    m_phoneField->setContentHuggingPriority(1, LayoutAxis::Horizontal);
    m_phoneField->setCompressionResistancePriority(kLayoutPriorityDefaultLow, LayoutAxis::Horizontal);
    m_phoneField->setAttributedPlaceholder(AttributedText(Localizable::tr("Phone number"),
        { Theme::font(kStyle.phoneFontSize, FontWeight::Medium), Theme::textTertiary(), {}, {} }));
}

void SendFormCard::makeMessageView()
{
    m_messageView = constrained(TextView::create());
    m_messageView->setBackgroundColor(Color::clear());
    m_messageView->setFont(Theme::font(kStyle.messageFontSize));
    m_messageView->setTextColor(Theme::ink());
    m_messageView->setScrollEnabled(false);
    m_messageView->setTextContainerInset({ MessageHeightRule::textInsetTop, MessageHeightRule::textInsetSide,
        MessageHeightRule::textInsetBottom, MessageHeightRule::textInsetSide });
    m_messageView->setLineFragmentPadding(0);
}

void SendFormCard::configureSavedButton(std::function<void()> pickSavedMessage)
{
    ButtonConfiguration saved = ButtonConfiguration::plain();
    saved.title = Localizable::tr("My Messages");
    saved.image
        = Image::systemNamed(QStringLiteral("bookmark"), { kStyle.savedButtonPointSize, FontWeight::Bold });
    saved.imagePadding = kStyle.savedButtonImagePadding;
    saved.contentInsets = kStyle.savedButtonInsets;
    saved.titleFont = Theme::font(kStyle.savedButtonFontSize, FontWeight::Bold);
    constrained(m_savedButton)->setConfiguration(saved);
    m_savedButton->setBackgroundColor(Theme::accentSoft());
    m_savedButton->setTintColor(Theme::accentStrong());
    m_savedButton->setTitleColor(Theme::accentStrong());
    m_savedButton->layer()->setCornerRadius(kStyle.savedButtonCornerRadius);
    m_savedButton->addAction(ControlEvent::TouchUpInside, std::move(pickSavedMessage));
}

} // namespace velomi::send
