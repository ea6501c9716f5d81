/*
 * Builds one settings row as a control: a coloured icon chip, a wrapping title with an optional
 * subtitle, and a trailing slot on the right. create() builds the row once, and setTrailing,
 * makeStatusPill or a view from makeChevron then replace whatever sits in the trailing slot. The
 * trailing views keep their natural widths and the text column takes the rest, so long titles wrap
 * instead of pushing the trailing view out. The pressed colour appears only on rows that have an
 * action registered.
 */
#include "settings/SettingsRowView.h"

#include "kit/IconChipView.h"
#include "kit/Theme.h"
#include "kit/VectorIconView.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

namespace velomi {

namespace {

struct RowStyle {
    double chipSize = 44;
    double chipCornerRadius = 13;
    double glyphSize = 22;
    double glyphViewBox = 24;
    double glyphLetterSize = 10;
    double titleSize = 16.5;
    double subtitleSize = 12.5;
    double textSpacing = 2;
    double trailingSpacing = 6;
    double side = 18;
    double vertical = 15;
    double chipToText = 15;
    double textToTrailing = 12;
    double pillTextSize = 12;
    double pillHeight = 24;
    double pillCornerRadius = 11;
    double pillPadding = 10;
    double chevronPointSize = 12;
};
const RowStyle kStyle;

// Used only for the optional stretch constraint in build.
constexpr LayoutPriority kTextColumnStretchPriority = 500;

// The chat bubble of the business channel, drawn in the chip.
constexpr char16_t kBubblePath[] = u"M12 2a10 10 0 00-8.6 15l-1.3 4.8 4.9-1.3A10 10 0 1012 2z";

const Color& highlightColor()
{
    // Created on the first call and shared afterwards.
    static const Color color = Color::fromRgb255(244, 247, 253);
    return color;
}

template <class T> std::shared_ptr<T> constrained(std::shared_ptr<T> view)
{
    view->setPinnedToFrame(false);
    return view;
}

// With a symbol name, the chip draws that symbol. Without one, it draws the bubble path filled in
// the tint, with a white letter centred on it.
std::shared_ptr<IconChipView> makeChip(
    const std::optional<QString>& symbol, const Color& background, const Color& tint)
{
    auto chip = constrained(IconChipView::create(kStyle.chipSize, kStyle.chipCornerRadius));
    // The chip ignores touches, so presses on it reach the row beneath.
    chip->setUserInteractionEnabled(false);
    if (symbol) {
        chip->configure(*symbol, tint, background);
        return chip;
    }
    chip->setBackgroundColor(background);
    auto glyph = constrained(
        VectorIconView::create(QStringView(kBubblePath), VectorIconMode::fill(), kStyle.glyphViewBox));
    glyph->setTintColor(tint);
    auto letter = constrained(Label::create());
    letter->setText(QStringLiteral("B"));
    // Part of the picture, not a word to read.
    letter->setAccessibilityElementsHidden(true);
    letter->setFont(Theme::font(kStyle.glyphLetterSize, FontWeight::Heavy));
    letter->setTextColor(Color::white());
    chip->addSubview(glyph);
    chip->addSubview(letter);
    LayoutConstraint::activate({
        glyph->widthAnchor().equalToConstant(kStyle.glyphSize),
        glyph->heightAnchor().equalToConstant(kStyle.glyphSize),
        glyph->centerXAnchor().equalTo(chip->centerXAnchor()),
        glyph->centerYAnchor().equalTo(chip->centerYAnchor()),
        letter->centerXAnchor().equalTo(glyph->centerXAnchor()),
        letter->centerYAnchor().equalTo(glyph->centerYAnchor()),
    });
    return chip;
}

} // namespace

std::shared_ptr<SettingsRowView> SettingsRowView::create(const std::optional<QString>& symbol,
    const Color& chipBackground, const Color& chipTint, const QString& title,
    const std::optional<QString>& subtitle)
{
    auto row = std::shared_ptr<SettingsRowView>(new SettingsRowView());
    // Allocation and building happen in one call, so a row is never handed out unbuilt.
    row->build(symbol, chipBackground, chipTint, title, subtitle);
    return row;
}

// The labels and the trailing stack exist from construction, so setTrailing and makeStatusPill
// work at any time after create.
SettingsRowView::SettingsRowView()
    : subtitleLabel(Label::create())
    , trailingContainer(StackView::create())
    , titleLabel(Label::create())
{
}

void SettingsRowView::build(const std::optional<QString>& symbol, const Color& chipBackground,
    const Color& chipTint, const QString& title, const std::optional<QString>& subtitle)
{
    auto chip = makeChip(symbol, chipBackground, chipTint);

    titleLabel->setText(title);
    // Named by its title, not by every text inside it.
    setAccessibilityLabel(title);
    // The 16.5-point semibold face is scaled for the current Body text size now, and the next
    // setting keeps it in step with later changes.
    titleLabel->setFont(
        FontMetrics(TextStyle::Body).scaledFont(Theme::font(kStyle.titleSize, FontWeight::Semibold)));
    titleLabel->setTextColor(Theme::ink());
    titleLabel->setNumberOfLines(0);
    titleLabel->setAdjustsFontForContentSizeCategory(true, TextStyle::Body);

    const QString subtitleText = subtitle.value_or(QString());
    subtitleLabel->setText(subtitleText);
    subtitleLabel->setFont(Theme::font(kStyle.subtitleSize));
    subtitleLabel->setTextColor(Theme::textSecondary());
    subtitleLabel->setNumberOfLines(0);
    // A fixed size: the subtitle does not follow the text-size setting.
    subtitleLabel->setHidden(subtitleText.isEmpty());

    auto textColumn = constrained(StackView::create({ titleLabel, subtitleLabel }));
    textColumn->setAxis(LayoutAxis::Vertical);
    textColumn->setSpacing(kStyle.textSpacing);
    // Touches on the text pass through to the row itself.
    textColumn->setUserInteractionEnabled(false);

    constrained(trailingContainer)->setAxis(LayoutAxis::Horizontal);
    trailingContainer->setAlignment(StackAlignment::Center);
    trailingContainer->setSpacing(kStyle.trailingSpacing);
    // Required hugging and resistance keep the trailing slot at exactly its content's width, so
    // the text column is what gives way.
    trailingContainer->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    trailingContainer->setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);

    addSubview(chip);
    addSubview(textColumn);
    addSubview(trailingContainer);
    // The chip's bottom is only a limit, so the row is 15 + text + 15 points tall, but never less
    // than 15 + 44 + 15 = 74 points, because the chip's top is fixed at 15.
    LayoutConstraint::activate({
        chip->leadingAnchor().equalTo(leadingAnchor(), kStyle.side),
        chip->topAnchor().equalTo(topAnchor(), kStyle.vertical),
        chip->bottomAnchor().lessThanOrEqualTo(bottomAnchor(), -kStyle.vertical),
        textColumn->leadingAnchor().equalTo(chip->trailingAnchor(), kStyle.chipToText),
        textColumn->topAnchor().equalTo(topAnchor(), kStyle.vertical),
        textColumn->bottomAnchor().equalTo(bottomAnchor(), -kStyle.vertical),
        textColumn->trailingAnchor().lessThanOrEqualTo(
            trailingContainer->leadingAnchor(), -kStyle.textToTrailing),
        // The toolkit sizes a wrapping label from the width it last had, so a column left to its
        // labels' own widths could stay as narrow as its first pass; this lets it take the room
        // up to the trailing views, above the labels' hugging and below their resistance.
        textColumn->trailingAnchor()
            .equalTo(trailingContainer->leadingAnchor(), -kStyle.textToTrailing)
            .withPriority(kTextColumnStretchPriority),
        trailingContainer->trailingAnchor().equalTo(trailingAnchor(), -kStyle.side),
        trailingContainer->centerYAnchor().equalTo(centerYAnchor()),
    });
}

void SettingsRowView::setTrailing(const std::shared_ptr<View>& view)
{
    // Copied: removing a view changes the list being walked.
    const auto current = trailingContainer->arrangedSubviews();
    // Taking each old view out of its superview also removes it from the stack.
    for (const auto& old : current)
        old->removeFromSuperview();
    // The trailing views keep their own widths; the text column takes the rest of the row.
    view->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    trailingContainer->addArrangedSubview(view);
}

// Replaces the trailing slot with a pill 24 points high whose width is the text plus 10 points on
// each side. The pill is never narrower than its height, so even a one-character status shows as
// at least a 24 by 24 tile.
void SettingsRowView::makeStatusPill(const QString& text)
{
    auto label = constrained(Label::create());
    label->setText(text);
    label->setFont(Theme::font(kStyle.pillTextSize, FontWeight::Bold));
    label->setTextColor(Theme::accentStrong());
    label->setTextAlignment(TextAlignment::Center);
    // Required hugging keeps the label at its text width, so the padding sets the pill's width.
    label->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);

    auto pill = constrained(View::create());
    pill->setBackgroundColor(Theme::accentSoft());
    // A fixed radius, not half the height: the pill reads as a rounded tag, not a capsule.
    pill->layer()->setCornerRadius(kStyle.pillCornerRadius);
    pill->setClipsToBounds(true);
    pill->addSubview(label);
    LayoutConstraint::activate({
        label->topAnchor().equalTo(pill->topAnchor()),
        label->bottomAnchor().equalTo(pill->bottomAnchor()),
        label->leadingAnchor().equalTo(pill->leadingAnchor(), kStyle.pillPadding),
        label->trailingAnchor().equalTo(pill->trailingAnchor(), -kStyle.pillPadding),
        pill->heightAnchor().equalToConstant(kStyle.pillHeight),
        pill->widthAnchor().greaterThanOrEqualTo(pill->heightAnchor()),
    });
    setTrailing(pill);
}

void SettingsRowView::setHighlighted(bool highlighted)
{
    // The base state is updated first, and the background is changed only for rows that have
    // actions.
    Control::setHighlighted(highlighted);
    // Rows without an action of their own (the switch row, the version row) stay still.
    if (!hasTargets())
        return;
    // Set to clear rather than to nothing when the press ends, so the highlight colour is actively
    // removed.
    setBackgroundColor(
        isHighlighted() ? std::optional<Color>(highlightColor()) : std::optional<Color>(Color::clear()));
}

bool SettingsRowView::hasTargets() const
{
    // Covers the touch and value events listed here. An action on any one of them makes the row
    // count as having targets.
    constexpr ControlEvents kAnyEvent = ControlEvent::TouchDown | ControlEvent::TouchDownRepeat
        | ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside | ControlEvent::TouchDragEnter
        | ControlEvent::TouchDragExit | ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside
        | ControlEvent::TouchCancel | ControlEvent::ValueChanged | ControlEvent::PrimaryActionTriggered;
    return actionCount(kAnyEvent) > 0;
}

std::shared_ptr<View> makeChevron()
{
    // A 12-point semibold forward chevron in the tertiary text colour, for use as a row's trailing
    // view.
    auto chevron = ImageView::create(Image::systemNamed(
        QStringLiteral("chevron.forward"), { kStyle.chevronPointSize, FontWeight::Semibold }));
    chevron->setTintColor(Theme::textTertiary());
    chevron->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    return chevron;
}

} // namespace velomi
