#include "send/ViewController.h"

#include "kit/ChannelTileView.h"
#include "kit/PaperBackgroundView.h"
#include "kit/PreferenceKeys.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "platform/foundation/Localizable.h"
#include "platform/foundation/Preferences.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "send/ConsentAndInterstitials.h"
#include "send/ScrollKeyboardInsets.h"
#include "send/SendScreenLayout.h"

#include <QCoreApplication>

namespace velomi::send {

namespace {

const auto& kStyle = kSendScreenStyle;

} // namespace

std::shared_ptr<ViewController> ViewController::create(const AppContext& context)
{
    auto screen = std::shared_ptr<ViewController>(new ViewController(context));
    screen->m_sendActions
        = SendActions::create(std::static_pointer_cast<SendActionsHost>(screen), Preferences::standard());
    screen->m_ads = ConsentAndInterstitials::create(screen, [weak = std::weak_ptr<ViewController>(screen)] {
        if (const auto self = weak.lock())
            self->m_sendActions->openWhatsAppChat();
    });
    return screen;
}

ViewController::ViewController(const AppContext& context)
    : m_context(context)
    , messagePlaceholderLabel(Label::create())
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
    const auto weak = weakSelf<ViewController>();
    const auto card = m_form.build(*content, *subtitle,
        { [weak] {
             if (const auto self = weak.lock())
                 self->presentCountryPicker();
         },
            [weak] {
                if (const auto self = weak.lock())
                    self->presentSavedMessagePicker();
            } });
    buildChannels(*content, *card);
    setView(root);
}

std::shared_ptr<View> ViewController::buildHeader(View& content)
{
    auto eyebrow = constrained(
        makeSectionHeader(Localizable::tr("Velomi"), Theme::accentStrong(), kStyle.eyebrowKern));
    mBigTitle = constrained(Label::create());
    mBigTitle->setText(Localizable::tr("Send a message without saving a contact"));
    mBigTitle->setFont(Theme::screenTitleFont());
    mBigTitle->setTextColor(Theme::ink());
    mBigTitle->setNumberOfLines(0);
    mBigTitle->setAdjustsFontForContentSizeCategory(true, TextStyle::Title2);
    mBigTitle->setAccessibilityTraits(AccessibilityTrait::Header);
    auto subtitle = constrained(Label::create());
    subtitle->setText(Localizable::tr("Enter a number, choose an app, and open the chat."));
    subtitle->setFont(Theme::font(kStyle.subtitleFontSize));
    subtitle->setTextColor(Theme::textSecondary());
    subtitle->setNumberOfLines(0);
    for (const auto& view : std::initializer_list<std::shared_ptr<View>> { eyebrow, mBigTitle, subtitle })
        content.addSubview(view);

    const double side = kStyle.contentSide;
    LayoutConstraint::activate({
        eyebrow->topAnchor().equalTo(content.topAnchor(), kStyle.eyebrowTop),
        eyebrow->leadingAnchor().equalTo(content.leadingAnchor(), side),
        eyebrow->trailingAnchor().lessThanOrEqualTo(content.trailingAnchor(), -side),
        mBigTitle->topAnchor().equalTo(eyebrow->bottomAnchor(), kStyle.titleGap),
        mBigTitle->leadingAnchor().equalTo(content.leadingAnchor(), side),
        mBigTitle->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        subtitle->topAnchor().equalTo(mBigTitle->bottomAnchor(), kStyle.subtitleGap),
        subtitle->leadingAnchor().equalTo(content.leadingAnchor(), side),
        subtitle->trailingAnchor().equalTo(content.trailingAnchor(), -side),
    });
    return subtitle;
}

void ViewController::buildChannels(View& content, const View& above)
{
    auto sendVia = constrained(
        makeSectionHeader(Localizable::tr("Send via"), Theme::textTertiary(), kStyle.sendViaKern));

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
    tileRow->setSpacing(kStyle.tileSpacing);
    tileRow->setDistribution(StackDistribution::FillEqually);
    tileRow->setAlignment(StackAlignment::Fill);

    constrained(channelHintLabel)->setFont(Theme::font(kStyle.hintFontSize));
    channelHintLabel->setTextColor(Theme::textSecondary());
    channelHintLabel->setTextAlignment(TextAlignment::Center);
    channelHintLabel->setNumberOfLines(0);

    content.addSubview(sendVia);
    content.addSubview(tileRow);
    content.addSubview(channelHintLabel);

    const double side = kStyle.contentSide;
    LayoutConstraint::activate({
        sendVia->topAnchor().equalTo(above.bottomAnchor(), kStyle.sendViaGap),
        sendVia->leadingAnchor().equalTo(content.leadingAnchor(), kStyle.sendViaLeading),
        tileRow->topAnchor().equalTo(sendVia->bottomAnchor(), kStyle.tileRowGap),
        tileRow->leadingAnchor().equalTo(content.leadingAnchor(), side),
        tileRow->trailingAnchor().equalTo(content.trailingAnchor(), -side),
        channelHintLabel->topAnchor().equalTo(tileRow->bottomAnchor(), kStyle.hintGap),
        channelHintLabel->leadingAnchor().equalTo(content.leadingAnchor(), kStyle.hintSide),
        channelHintLabel->trailingAnchor().equalTo(content.trailingAnchor(), -kStyle.hintSide),
        channelHintLabel->bottomAnchor().equalTo(content.bottomAnchor(), -kStyle.hintBottom),
    });
}

} // namespace velomi::send
