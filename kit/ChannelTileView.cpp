/*
 * Assembles the channel tile from a coloured chip holding the glyph, a one-line name label and a
 * corner arrow, all placed by one batch of layout constraints. create constructs the tile and then
 * calls build, which styles the tile and adds every subview. Enabled and highlighted changes first
 * update the base control, then restyle the tile and pass the scale step from ChannelTileHighlight
 * to animateScale. Layout-direction changes flip the arrow again.
 */
#include "kit/ChannelTileView.h"

#include "kit/KitStyle.h"
#include "kit/Theme.h"
#include "kit/VectorIconView.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

struct ChannelTileStyle {
    double cornerRadius = 18;
    double borderWidth = 1.5;
    double chipSide = 44;
    double chipCornerRadius = 14;
    double chipTop = 18;
    double glyphSide = 22;
    double nameGap = 10;
    double nameSideInset = 6;
    double nameBottom = 14;
    double nameFontSize = 13;
    double nameMinimumScale = 0.72;
    double arrowInset = 10;
    double arrowSide = 14;
    double arrowAlpha = 0.5;
    double letterFontSize = 10.5;
    double letterDrop = 0.5; // below the bubble's centre, where its round part is
    double disabledAlpha = 0.4;
};

// One default-built style holds every metric used below.
const ChannelTileStyle kStyle;

} // namespace

std::shared_ptr<ChannelTileView> ChannelTileView::create(
    const QString& title, ChannelGlyph glyph, const Color& chipBackground, const Color& tint)
{
    std::shared_ptr<ChannelTileView> tile(new ChannelTileView());
    tile->build(title, glyph, chipBackground, tint);
    return tile;
}

ChannelTileView::ChannelTileView()
    : chipView(View::create())
    , nameLabel(Label::create())
    , arrowView(VectorIconView::create(kChannelTileArrowPath, kChannelTileArrowMode, kChannelGlyphViewBox))
{
}

void ChannelTileView::build(
    const QString& title, ChannelGlyph glyph, const Color& chipBackground, const Color& tint)
{
    setBackgroundColor(Theme::surface());
    layer()->setCornerRadius(kStyle.cornerRadius);
    layer()->setBorderWidth(kStyle.borderWidth);
    layer()->setBorderColor(Theme::hairline());
    applyShadow(*layer(), KitStyle::channelTileShadow());
    setIsAccessibilityElement(true);
    setAccessibilityLabel(title);
    setAccessibilityTraits(AccessibilityTrait::Button);

    chipView->setBackgroundColor(chipBackground);
    chipView->layer()->setCornerRadius(kStyle.chipCornerRadius);
    chipView->setUserInteractionEnabled(false);
    // Unpinned like every subview here, since the constraints activated at the end of build place
    // it.
    chipView->setPinnedToFrame(false);
    addSubview(chipView);

    const ChannelGlyphDrawing drawing = channelGlyphDrawing(glyph);
    auto glyphView = VectorIconView::create(drawing.pathData, drawing.mode, kChannelGlyphViewBox);
    // Stays empty unless the glyph carries the letter, and is appended to the main list so that
    // all constraints activate in one call.
    std::vector<LayoutConstraint> letterConstraints;
    // Of the shown glyphs only whatsappBusiness sets this flag; the letter is a subview of the
    // glyph view and is centred on it.
    if (drawing.showsLetterB) {
        auto letter = Label::create();
        letter->setText(QStringLiteral("B"));
        letter->setFont(Theme::font(kStyle.letterFontSize, FontWeight::Heavy));
        letter->setTextColor(Color::white());
        letter->setPinnedToFrame(false);
        glyphView->addSubview(letter);
        letterConstraints = {
            letter->centerXAnchor().equalTo(glyphView->centerXAnchor()),
            letter->centerYAnchor().equalTo(glyphView->centerYAnchor(), kStyle.letterDrop),
        };
    }
    glyphView->setTintColor(tint);
    glyphView->setPinnedToFrame(false);
    chipView->addSubview(glyphView);

    nameLabel->setText(title);
    nameLabel->setFont(Theme::font(kStyle.nameFontSize, FontWeight::Bold));
    nameLabel->setTextColor(Theme::inkSecondary());
    nameLabel->setTextAlignment(TextAlignment::Center);
    nameLabel->setNumberOfLines(1);
    // A long name shrinks to as little as 0.72 × 13 ≈ 9.4 points to fit its single line.
    nameLabel->setAdjustsFontSizeToFitWidth(true);
    nameLabel->setMinimumScaleFactor(kStyle.nameMinimumScale);
    nameLabel->setUserInteractionEnabled(false);
    nameLabel->setPinnedToFrame(false);
    addSubview(nameLabel);

    arrowView->setTintColor(Theme::textTertiary());
    arrowView->setAlpha(kStyle.arrowAlpha);
    arrowView->setPinnedToFrame(false);
    addSubview(arrowView);
    // Sets the arrow's starting orientation; later direction changes arrive through
    // userInterfaceLayoutDirectionDidChange.
    mirrorArrow();

    // The chip is a 44-point square centred horizontally, 18 below the top. The name sits 10 under
    // the chip, inset 6 on each side and 14 above the bottom, which ties the tile's height to 18 +
    // 44 + 10 + 14 = 86 points plus the label's height. The arrow is a 14-point square, 10 from
    // the top and trailing edges, and the glyph a 22-point square centred in the chip. Negative
    // constants move the trailing and bottom edges inward.
    std::vector<LayoutConstraint> constraints {
        chipView->centerXAnchor().equalTo(centerXAnchor()),
        chipView->widthAnchor().equalToConstant(kStyle.chipSide),
        chipView->heightAnchor().equalToConstant(kStyle.chipSide),
        chipView->topAnchor().equalTo(topAnchor(), kStyle.chipTop),
        nameLabel->topAnchor().equalTo(chipView->bottomAnchor(), kStyle.nameGap),
        nameLabel->leadingAnchor().equalTo(leadingAnchor(), kStyle.nameSideInset),
        nameLabel->trailingAnchor().equalTo(trailingAnchor(), -kStyle.nameSideInset),
        nameLabel->bottomAnchor().equalTo(bottomAnchor(), -kStyle.nameBottom),
        arrowView->topAnchor().equalTo(topAnchor(), kStyle.arrowInset),
        arrowView->trailingAnchor().equalTo(trailingAnchor(), -kStyle.arrowInset),
        arrowView->widthAnchor().equalToConstant(kStyle.arrowSide),
        arrowView->heightAnchor().equalToConstant(kStyle.arrowSide),
        glyphView->centerXAnchor().equalTo(chipView->centerXAnchor()),
        glyphView->centerYAnchor().equalTo(chipView->centerYAnchor()),
        glyphView->widthAnchor().equalToConstant(kStyle.glyphSide),
        glyphView->heightAnchor().equalToConstant(kStyle.glyphSide),
    };
    constraints.insert(constraints.end(), letterConstraints.begin(), letterConstraints.end());
    LayoutConstraint::activate(constraints);
}

void ChannelTileView::setEnabled(bool enabled)
{
    // The base control updates first, so applyEnabledStyle reads the new value from isEnabled.
    Control::setEnabled(enabled);
    applyEnabledStyle();
    // Switched off mid-press, the control drops its highlight without a highlight change; the
    // tile must not stay shrunk.
    animateScale(m_highlight.setEnabled(enabled));
}

void ChannelTileView::setHighlighted(bool highlighted)
{
    // The base control records the change first; the highlight logic then gets the control's
    // resulting state, not the raw argument, together with the current reduce-motion setting.
    Control::setHighlighted(highlighted);
    animateScale(
        m_highlight.setHighlighted(isHighlighted(), isEnabled(), accessibilitySettings().reduceMotion));
}

void ChannelTileView::applyEnabledStyle()
{
    const bool enabled = isEnabled();
    // Disabled, the tile fades to 0.4 alpha and its shadow opacity drops to 0; enabling restores
    // full alpha and the tile shadow's 0.05 opacity.
    setAlpha(enabled ? 1.0 : kStyle.disabledAlpha);
    layer()->setShadowOpacity(enabled ? KitStyle::channelTileShadow().opacity : 0);
    arrowView->setHidden(!enabled);
    // The traits are rebuilt on each call, so a re-enabled tile loses NotEnabled again.
    setAccessibilityTraits(enabled ? AccessibilityTraits(AccessibilityTrait::Button)
                                   : AccessibilityTrait::Button | AccessibilityTrait::NotEnabled);
}

void ChannelTileView::animateScale(const std::optional<ScaleAnimation>& step)
{
    // No step means the scale stays where it is.
    if (!step)
        return;
    // Animates a uniform scale transform of the whole tile over the step's duration; the target
    // scale is captured by value.
    View::animate(
        step->duration, [this, scale = step->scale] { setTransform(AffineTransform::scale(scale, scale)); });
}

void ChannelTileView::userInterfaceLayoutDirectionDidChange()
{
    Control::userInterfaceLayoutDirectionDidChange();
    mirrorArrow();
}

void ChannelTileView::mirrorArrow()
{
    // Points up and to the leading side, whichever side that is (also once the tile joins a
    // right-to-left tree).
    const bool rightToLeft = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // Flips the arrow horizontally with scale(-1, 1) in right-to-left layouts. Otherwise it sets
    // identity, which also undoes an earlier flip.
    arrowView->setTransform(rightToLeft ? AffineTransform::scale(-1, 1) : AffineTransform::identity());
}

} // namespace velomi
