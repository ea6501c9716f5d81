/*
 * Builds the send screen's channel section and later switches it on or off. build makes the
 * header, the three tiles wired to the caller's actions and the wrapping hint, then chains them
 * vertically from `above` down to the content's bottom. setEnabled reaches the tiles, so it needs
 * build to have run first; the hint label exists from construction, but its text is set only by
 * setEnabled.
 */
#include "send/SendChannelRow.h"

#include "kit/ChannelTileView.h"
#include "kit/SectionHeader.h"
#include "kit/Theme.h"
#include "platform/foundation/Localizable.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "send/SendForm.h"
#include "send/SendScreenLayout.h"

namespace velomi::send {

namespace {

const auto& kStyle = kSendScreenStyle;

} // namespace

SendChannelRow::SendChannelRow()
    : channelHintLabel(Label::create())
{
}

void SendChannelRow::build(View& content, const View& above, Actions actions)
{
    auto sendVia = constrained(
        makeSectionHeader(Localizable::tr("Send via"), Theme::textTertiary(), kStyle.sendViaKern));

    whatsa = ChannelTileView::create(
        Localizable::tr("WhatsApp"), ChannelGlyph::whatsapp, Theme::whatsappChip(), Theme::whatsappTint());
    whatsaBusi = ChannelTileView::create(Localizable::tr("Business"), ChannelGlyph::whatsappBusiness,
        Theme::businessChip(), Theme::businessTint());
    smsBtn = ChannelTileView::create(
        Localizable::tr("SMS"), ChannelGlyph::sms, Theme::smsChip(), Theme::smsTint());
    // The closures are moved into the tiles, so `actions` is left empty and each tile owns its own
    // handler.
    whatsa->addAction(ControlEvent::TouchUpInside, std::move(actions.openWhatsa));
    whatsaBusi->addAction(ControlEvent::TouchUpInside, std::move(actions.openWhatsaBusi));
    smsBtn->addAction(ControlEvent::TouchUpInside, std::move(actions.sendSMSMessage));

    // The stack's order is the on-screen order; FillEqually gives each of the three tiles a third
    // of the row, less the two 10-point gaps.
    auto tileRow = constrained(StackView::create({ whatsa, whatsaBusi, smsBtn }));
    tileRow->setAxis(LayoutAxis::Horizontal);
    tileRow->setSpacing(kStyle.tileSpacing);
    tileRow->setDistribution(StackDistribution::FillEqually);
    tileRow->setAlignment(StackAlignment::Fill);

    constrained(channelHintLabel)->setFont(Theme::font(kStyle.hintFontSize));
    channelHintLabel->setTextColor(Theme::textSecondary());
    channelHintLabel->setTextAlignment(TextAlignment::Center);
    // Zero lines lets the hint wrap to as many lines as its text needs.
    channelHintLabel->setNumberOfLines(0);

    content.addSubview(sendVia);
    content.addSubview(tileRow);
    content.addSubview(channelHintLabel);

    const double side = kStyle.contentSide;
    // Trailing and bottom constants are negative because they measure inward; with contentSide 22
    // the tile row sits 22 points in from both edges. The hint's bottom constraint is what ties
    // the content's height to this section.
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

void SendChannelRow::setEnabled(bool enabled)
{
    for (const auto& tile : { whatsa, whatsaBusi, smsBtn }) {
        tile->setEnabled(enabled);
        // Disabled tiles keep the Button trait and add NotEnabled, so a screen reader still reads
        // them as buttons, announced as dimmed.
        tile->setAccessibilityTraits(enabled ? AccessibilityTraits(AccessibilityTrait::Button)
                                             : AccessibilityTrait::Button | AccessibilityTrait::NotEnabled);
    }
    channelHintLabel->setText(channelHintText(enabled));
}

} // namespace velomi::send
