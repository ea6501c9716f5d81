#include "send/ViewController.h"

#include "kit/CardView.h"
#include "kit/ChannelTileView.h"
#include "kit/PaperBackgroundView.h"
#include "kit/PreferenceKeys.h"
#include "kit/PressableButton.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextView.h"
#include "send/FormTextField.h"
#include "send/MessageHeightRule.h"

#include <QCoreApplication>

namespace velomi::send {

namespace {

struct SendScreenMetrics {
    double contentSide = 22;
    double eyebrowTop = 20;
    double eyebrowKern = 1.68;
    double titleGap = 6;
    double subtitleGap = 10;
    double subtitleFontSize = 13.5;
    double cardGap = 22;
    double cardCornerRadius = 24;
    double phoneRowHeight = 56;
    double flagLeading = 20;
    double flagFontSize = 18;
    double codeFontSize = 17;
    double controlGap = 7;
    double chevronPointSize = 11;
    double chevronTrailing = 16;
    double dividerThickness = 1;
    double phoneFontSize = 17;
    double phonePaddingLeading = 18;
    double phonePaddingTrailing = 12;
    double messageFontSize = 16;
    double savedButtonInset = 12;
    double savedButtonPointSize = 11;
    double savedButtonImagePadding = 6;
    DirectionalEdgeInsets savedButtonInsets { 9, 13, 9, 13 };
    double savedButtonFontSize = 12.5;
    double savedButtonCornerRadius = 12;
    double sendViaGap = 26;
    double sendViaLeading = 24;
    double sendViaKern = 1.44;
    double tileRowGap = 12;
    double tileSpacing = 10;
    double hintGap = 18;
    double hintSide = 30;
    double hintBottom = 24;
    double hintFontSize = 13.5;
};
const SendScreenMetrics kMetrics;

void fixWidth(View& view)
{
    view.setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    view.setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
}

template <class T> std::shared_ptr<T> constrained(std::shared_ptr<T> view)
{
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

} // namespace

std::shared_ptr<ViewController> ViewController::create()
{
    auto screen = std::shared_ptr<ViewController>(new ViewController());
    screen->m_sendActions
        = SendActions::create(std::static_pointer_cast<SendActionsHost>(screen), Preferences::standard());
    return screen;
}

ViewController::ViewController()
    : messagePlaceholderLabel(Label::create())
    , countryFlagLabel(Label::create())
    , fromSavedButton(PressableButton::create())
    , channelHintLabel(Label::create())
{
}

ViewController::~ViewController() = default;

void ViewController::loadView()
{
    auto root = View::create();
    root->setBackgroundColor(Theme::canvas());
    installPaperBackground(*root);

    mScrollView = constrained(ScrollView::create());
    mScrollView->setAlwaysBounceVertical(true);
    mScrollView->setShowsVerticalScrollIndicator(false);
    mScrollView->setKeyboardDismissMode(KeyboardDismissMode::Interactive);
    root->addSubview(mScrollView);

    auto content = constrained(View::create());
    mScrollView->addSubview(content);

    LayoutConstraint::activate({
        mScrollView->leadingAnchor().equalTo(root->leadingAnchor()),
        mScrollView->trailingAnchor().equalTo(root->trailingAnchor()),
        mScrollView->bottomAnchor().equalTo(root->bottomAnchor()),
        mScrollView->topAnchor().equalTo(root->safeAreaLayoutGuide()->topAnchor()),
        content->topAnchor().equalTo(mScrollView->contentLayoutGuide()->topAnchor()),
        content->bottomAnchor().equalTo(mScrollView->contentLayoutGuide()->bottomAnchor()),
        content->leadingAnchor().equalTo(mScrollView->contentLayoutGuide()->leadingAnchor()),
        content->trailingAnchor().equalTo(mScrollView->contentLayoutGuide()->trailingAnchor()),
        content->widthAnchor().equalTo(mScrollView->frameLayoutGuide()->widthAnchor()),
    });

    const auto subtitle = buildHeader(*content);
    const auto card = buildCard(*content, *subtitle);
    buildChannels(*content, *card);
    setView(root);
}

std::shared_ptr<View> ViewController::buildHeader(View& content)
{
    auto eyebrow = constrained(
        makeSectionHeader(Localizable::tr("Velomi"), Theme::accentStrong(), kMetrics.eyebrowKern));
    mBigTitle = constrained(Label::create());
    mBigTitle->setText(Localizable::tr("Send a message without saving a contact"));
    mBigTitle->setFont(Theme::screenTitleFont());
    mBigTitle->setTextColor(Theme::ink());
    mBigTitle->setNumberOfLines(0);
    mBigTitle->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    mBigTitle->setAccessibilityTraits(AccessibilityTrait::Header);
    auto subtitle = constrained(Label::create());
    subtitle->setText(Localizable::tr("Enter a number, choose an app, and open the chat."));
    subtitle->setFont(Theme::font(kMetrics.subtitleFontSize));
    subtitle->setTextColor(Theme::textSecondary());
    subtitle->setNumberOfLines(0);
    for (const auto& view : std::initializer_list<std::shared_ptr<View>> { eyebrow, mBigTitle, subtitle })
        content.addSubview(view);

    const double side = kMetrics.contentSide;
    LayoutConstraint::activate({
        eyebrow->topAnchor().equalTo(content.topAnchor(), kMetrics.eyebrowTop),
        eyebrow->leadingAnchor().equalTo(content.leadingAnchor(), side),
        eyebrow->trailingAnchor().lessThanOrEqualTo(content.trailingAnchor(), -side),
        mBigTitle->topAnchor().equalTo(eyebrow->bottomAnchor(), kMetrics.titleGap),
        mBigTitle->leadingAnchor().equalTo(content.leadingAnchor(), side),
        mBigTitle->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        subtitle->topAnchor().equalTo(mBigTitle->bottomAnchor(), kMetrics.subtitleGap),
        subtitle->leadingAnchor().equalTo(content.leadingAnchor(), side),
        subtitle->trailingAnchor().equalTo(content.trailingAnchor(), -side),
    });
    return subtitle;
}

std::shared_ptr<View> ViewController::buildCard(View& content, const View& above)
{
    auto card = constrained(CardView::create(kMetrics.cardCornerRadius));
    content.addSubview(card);

    auto phoneRow = constrained(View::create());
    phoneRow->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    auto countryControl = constrained(Control::create());
    countryControl->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    countryControl->addAction(ControlEvent::TouchUpInside, [weak = weakSelf<ViewController>()] {
        if (const auto self = weak.lock())
            self->presentCountryPicker();
    });

    constrained(countryFlagLabel)->setFont(Font::system(kMetrics.flagFontSize));
    countryFlagLabel->setUserInteractionEnabled(false);
    fixWidth(*countryFlagLabel);

    mCountryCodeTextField = constrained(FormTextField::create());
    mCountryCodeTextField->setBorderStyle(TextFieldBorderStyle::None);
    mCountryCodeTextField->setFont(Theme::font(kMetrics.codeFontSize, FontWeight::Bold));
    mCountryCodeTextField->setTextColor(Theme::ink());
    // No caret: the code is never typed.
    mCountryCodeTextField->setTintColor(Color::clear());
    mCountryCodeTextField->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    mCountryCodeTextField->setTextAlignment(TextAlignment::Left);
    fixWidth(*mCountryCodeTextField);

    auto chevron = constrained(ImageView::create(
        Image::systemNamed(QStringLiteral("chevron.down"), { kMetrics.chevronPointSize, FontWeight::Bold })));
    chevron->setTintColor(Theme::textTertiary());
    fixWidth(*chevron);

    auto verticalDivider = constrained(View::create());
    verticalDivider->setBackgroundColor(Theme::hairline());

    mPhoneNumberTextField = constrained(FormTextField::create());
    mPhoneNumberTextField->setBorderStyle(TextFieldBorderStyle::None);
    mPhoneNumberTextField->setKeyboardType(KeyboardType::PhonePad);
    mPhoneNumberTextField->setTextContentType(TextContentType::TelephoneNumber);
    mPhoneNumberTextField->setClearButtonMode(TextFieldViewMode::WhileEditing);
    mPhoneNumberTextField->setFont(Theme::font(kMetrics.phoneFontSize, FontWeight::Semibold));
    mPhoneNumberTextField->setTextColor(Theme::ink());
    mPhoneNumberTextField->setSemanticContentAttribute(SemanticContentAttribute::ForceLeftToRight);
    mPhoneNumberTextField->setTextAlignment(TextAlignment::Left);
    mPhoneNumberTextField->setPaddingLeading(kMetrics.phonePaddingLeading);
    mPhoneNumberTextField->setPaddingTrailing(kMetrics.phonePaddingTrailing);
    mPhoneNumberTextField->setContentHuggingPriority(1, LayoutAxis::Horizontal);
    mPhoneNumberTextField->setCompressionResistancePriority(
        kLayoutPriorityDefaultLow, LayoutAxis::Horizontal);
    mPhoneNumberTextField->setAttributedPlaceholder(AttributedText(Localizable::tr("Phone number"),
        { Theme::font(kMetrics.phoneFontSize, FontWeight::Medium), Theme::textTertiary(), {}, {} }));

    auto horizontalDivider = constrained(View::create());
    horizontalDivider->setBackgroundColor(Theme::hairline());

    mMessageTextView = constrained(TextView::create());
    mMessageTextView->setBackgroundColor(Color::clear());
    mMessageTextView->setFont(Theme::font(kMetrics.messageFontSize));
    mMessageTextView->setTextColor(Theme::ink());
    mMessageTextView->setScrollEnabled(false);
    mMessageTextView->setTextContainerInset(
        { MessageHeightRule::textInsetTop, MessageHeightRule::textInsetSide,
            MessageHeightRule::textInsetBottom, MessageHeightRule::textInsetSide });
    mMessageTextView->setLineFragmentPadding(0);

    ButtonConfiguration saved = ButtonConfiguration::plain();
    saved.title = Localizable::tr("My Messages");
    saved.image
        = Image::systemNamed(QStringLiteral("bookmark"), { kMetrics.savedButtonPointSize, FontWeight::Bold });
    saved.imagePadding = kMetrics.savedButtonImagePadding;
    saved.contentInsets = kMetrics.savedButtonInsets;
    saved.titleFont = Theme::font(kMetrics.savedButtonFontSize, FontWeight::Bold);
    constrained(fromSavedButton)->setConfiguration(saved);
    fromSavedButton->setBackgroundColor(Theme::accentSoft());
    fromSavedButton->setTintColor(Theme::accentStrong());
    fromSavedButton->setTitleColor(Theme::accentStrong());
    fromSavedButton->layer()->setCornerRadius(kMetrics.savedButtonCornerRadius);
    fromSavedButton->addAction(ControlEvent::TouchUpInside, [weak = weakSelf<ViewController>()] {
        if (const auto self = weak.lock())
            self->presentSavedMessagePicker();
    });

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

    const double side = kMetrics.contentSide;
    messageTextViewHeightConstraint
        = mMessageTextView->heightAnchor().equalToConstant(MessageHeightRule::messageMinHeight);
    LayoutConstraint::activate({
        card->topAnchor().equalTo(above.bottomAnchor(), kMetrics.cardGap),
        card->leadingAnchor().equalTo(content.leadingAnchor(), side),
        card->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        phoneRow->topAnchor().equalTo(card->topAnchor()),
        phoneRow->leadingAnchor().equalTo(card->leadingAnchor()),
        phoneRow->trailingAnchor().equalTo(card->trailingAnchor()),
        phoneRow->heightAnchor().equalToConstant(kMetrics.phoneRowHeight),
        countryControl->leadingAnchor().equalTo(phoneRow->leadingAnchor()),
        countryControl->topAnchor().equalTo(phoneRow->topAnchor()),
        countryControl->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        countryFlagLabel->leadingAnchor().equalTo(countryControl->leadingAnchor(), kMetrics.flagLeading),
        countryFlagLabel->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        mCountryCodeTextField->leadingAnchor().equalTo(
            countryFlagLabel->trailingAnchor(), kMetrics.controlGap),
        mCountryCodeTextField->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        chevron->leadingAnchor().equalTo(mCountryCodeTextField->trailingAnchor(), kMetrics.controlGap),
        chevron->centerYAnchor().equalTo(countryControl->centerYAnchor()),
        chevron->trailingAnchor().equalTo(countryControl->trailingAnchor(), -kMetrics.chevronTrailing),
        verticalDivider->leadingAnchor().equalTo(countryControl->trailingAnchor()),
        verticalDivider->topAnchor().equalTo(phoneRow->topAnchor()),
        verticalDivider->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        verticalDivider->widthAnchor().equalToConstant(kMetrics.dividerThickness),
        mPhoneNumberTextField->leadingAnchor().equalTo(verticalDivider->trailingAnchor()),
        mPhoneNumberTextField->trailingAnchor().equalTo(phoneRow->trailingAnchor()),
        mPhoneNumberTextField->topAnchor().equalTo(phoneRow->topAnchor()),
        mPhoneNumberTextField->bottomAnchor().equalTo(phoneRow->bottomAnchor()),
        horizontalDivider->topAnchor().equalTo(phoneRow->bottomAnchor()),
        horizontalDivider->leadingAnchor().equalTo(card->leadingAnchor()),
        horizontalDivider->trailingAnchor().equalTo(card->trailingAnchor()),
        horizontalDivider->heightAnchor().equalToConstant(kMetrics.dividerThickness),
        mMessageTextView->topAnchor().equalTo(horizontalDivider->bottomAnchor()),
        mMessageTextView->leadingAnchor().equalTo(card->leadingAnchor()),
        mMessageTextView->trailingAnchor().equalTo(card->trailingAnchor()),
        mMessageTextView->bottomAnchor().equalTo(card->bottomAnchor()),
        messageTextViewHeightConstraint,
        // Sits in the message box's deep bottom inset.
        fromSavedButton->trailingAnchor().equalTo(card->trailingAnchor(), -kMetrics.savedButtonInset),
        fromSavedButton->bottomAnchor().equalTo(card->bottomAnchor(), -kMetrics.savedButtonInset),
    });
    return card;
}

void ViewController::buildChannels(View& content, const View& above)
{
    auto sendVia = constrained(
        makeSectionHeader(Localizable::tr("Send via"), Theme::textTertiary(), kMetrics.sendViaKern));

    whatsa = ChannelTileView::create(
        Localizable::tr("WhatsApp"), ChannelGlyph::whatsapp, Theme::whatsappChip(), Theme::whatsappTint());
    whatsaBusi = ChannelTileView::create(Localizable::tr("Business"), ChannelGlyph::whatsappBusiness,
        Theme::businessChip(), Theme::businessTint());
    smsBtn = ChannelTileView::create(
        Localizable::tr("SMS"), ChannelGlyph::sms, Theme::smsChip(), Theme::smsTint());
    const auto weak = weakSelf<ViewController>();
    whatsa->addAction(ControlEvent::TouchUpInside, [weak] {
        if (const auto self = weak.lock())
            self->m_sendActions->openWhatsa();
    });
    whatsaBusi->addAction(ControlEvent::TouchUpInside, [weak] {
        if (const auto self = weak.lock())
            self->m_sendActions->openWhatsaBusi();
    });
    smsBtn->addAction(ControlEvent::TouchUpInside, [weak] {
        if (const auto self = weak.lock())
            self->m_sendActions->sendSMSMessage();
    });

    auto tileRow = constrained(StackView::create({ whatsa, whatsaBusi, smsBtn }));
    tileRow->setAxis(LayoutAxis::Horizontal);
    tileRow->setSpacing(kMetrics.tileSpacing);
    tileRow->setDistribution(StackDistribution::FillEqually);
    tileRow->setAlignment(StackAlignment::Fill);

    constrained(channelHintLabel)->setFont(Theme::font(kMetrics.hintFontSize));
    channelHintLabel->setTextColor(Theme::textSecondary());
    channelHintLabel->setTextAlignment(TextAlignment::Center);
    channelHintLabel->setNumberOfLines(0);

    content.addSubview(sendVia);
    content.addSubview(tileRow);
    content.addSubview(channelHintLabel);

    const double side = kMetrics.contentSide;
    LayoutConstraint::activate({
        sendVia->topAnchor().equalTo(above.bottomAnchor(), kMetrics.sendViaGap),
        sendVia->leadingAnchor().equalTo(content.leadingAnchor(), kMetrics.sendViaLeading),
        tileRow->topAnchor().equalTo(sendVia->bottomAnchor(), kMetrics.tileRowGap),
        tileRow->leadingAnchor().equalTo(content.leadingAnchor(), side),
        tileRow->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        channelHintLabel->topAnchor().equalTo(tileRow->bottomAnchor(), kMetrics.hintGap),
        channelHintLabel->leadingAnchor().equalTo(content.leadingAnchor(), kMetrics.hintSide),
        channelHintLabel->trailingAnchor().equalTo(content.trailingAnchor(), -kMetrics.hintSide),
        channelHintLabel->bottomAnchor().equalTo(content.bottomAnchor(), -kMetrics.hintBottom),
    });
}

} // namespace velomi::send
