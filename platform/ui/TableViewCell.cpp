/*
 * Builds a table row from two subviews that both fill its bounds: a selection background
 * underneath and a content view on top that a swipe slides sideways. Both are attached lazily by
 * ensureSubviews, so contentView, textLabel, fittingHeight and layoutSubviews all call it before
 * using them. Highlight, selection and selection style all feed updateSelectionBackground, which
 * fades the background between alpha 0 and 1. prepareForReuse clears those flags and the swipe
 * offset.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/AccessibilityNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace velomi {

std::shared_ptr<TableViewCell> TableViewCell::create(
    TableViewCellStyle style, const QString& reuseIdentifier, const TableViewCellAppearanceStyle& metrics)
{
    // The constructor is protected, so std::make_shared cannot reach it; create wraps a plain new
    // instead.
    return std::shared_ptr<TableViewCell>(new TableViewCell(style, reuseIdentifier, metrics));
}

TableViewCell::TableViewCell(
    TableViewCellStyle style, QString reuseIdentifier, const TableViewCellAppearanceStyle& metrics)
    : m_metrics(metrics)
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
    , m_selectionBackground(View::create())
    , m_contentView(View::create())
{
    m_selectionBackground->setBackgroundColor(m_metrics.selectionColor);
    // Starts hidden; later changes only move its alpha between 0 and 1 and never add or remove the
    // view.
    m_selectionBackground->setAlpha(0);
    m_selectionBackground->setUserInteractionEnabled(false);
}

void TableViewCell::ensureSubviews()
{
    // A content view that has a superview means both views were already added. The background is
    // added first so that it stays beneath the content.
    if (m_contentView->superview())
        return;
    addSubview(m_selectionBackground);
    addSubview(m_contentView);
}

const std::shared_ptr<View>& TableViewCell::contentView()
{
    ensureSubviews();
    return m_contentView;
}

TableViewCell::~TableViewCell() = default;

std::shared_ptr<Label> TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = Label::create({ m_metrics.textLabelFontSize });
        m_textLabel->setPinnedToFrame(false);
        // Going through contentView() attaches the subviews first if this is the cell's earliest
        // use.
        contentView()->addSubview(m_textLabel);
        const double inset = m_metrics.textLabelInset;
        // The leading edge is fixed at the inset but the trailing edge is only capped, so a short
        // label keeps its natural width; the label is centred vertically.
        LayoutConstraint::activate({
            m_textLabel->leadingAnchor().equalTo(m_contentView->leadingAnchor(), inset),
            m_textLabel->trailingAnchor().lessThanOrEqualTo(m_contentView->trailingAnchor(), -inset),
            m_textLabel->centerYAnchor().equalTo(m_contentView->centerYAnchor()),
        });
    }
    return m_textLabel;
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    updateSelectionBackground(Animated::No);
}

void TableViewCell::setHighlighted(bool highlighted, Animated animated)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    updateSelectionBackground(animated);
}

void TableViewCell::setSelected(bool selected, Animated animated)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateSelectionBackground(animated);
    // Posted only when selection really changes, never for a highlight.
    AccessibilityNotifications::post(AccessibilityNotification::SelectionChanged, this);
}

bool TableViewCell::accessibilityActivate()
{
    // Keeps the cell alive while the table handles the selection.
    auto self = shared_from_this();
    // Walks up the ancestors to the nearest TableView; a cell that is not inside one returns
    // false.
    for (auto view = superview(); view; view = view->superview())
        if (auto table = std::dynamic_pointer_cast<TableView>(view))
            return table->selectRowOfCellByUser(*this);
    return false;
}

void TableViewCell::updateSelectionBackground(Animated animated)
{
    // Example: with the Default style and only m_highlighted set, alpha is 1; with the None style
    // it is 0 whatever the flags are.
    const bool shown = m_selectionStyle != TableViewCellSelectionStyle::None && (m_highlighted || m_selected);
    const double alpha = shown ? 1 : 0;
    if (m_selectionBackground->alpha() == alpha)
        return;
    if (animated == Animated::No) {
        View::performWithoutAnimation([&] { m_selectionBackground->setAlpha(alpha); });
        return;
    }
    View::animate(m_metrics.highlightFadeDuration,
        [background = m_selectionBackground, alpha] { background->setAlpha(alpha); });
}

void TableViewCell::prepareForReuse()
{
    m_highlighted = false;
    m_selected = false;
    setSwipeOffset(0);
    // Called directly because the flags were cleared without the setters, and unanimated so a
    // reused row shows no fade.
    updateSelectionBackground(Animated::No);
}

double TableViewCell::fittingHeight(double width)
{
    ensureSubviews();
    // Width is required while height shrinks to what the constraints allow. Content with no
    // constraints reports 0, which falls back to fallbackHeight (44 by default).
    const Size fitted = m_contentView->systemLayoutSizeFitting(
        { width, 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel);
    return fitted.height > 0 ? fitted.height : m_metrics.fallbackHeight;
}

void TableViewCell::setSwipeOffset(double offset)
{
    if (m_swipeOffset == offset)
        return;
    m_swipeOffset = offset;
    setNeedsLayout();
}

void TableViewCell::layoutSubviews()
{
    View::layoutSubviews();
    ensureSubviews();
    const Rect b = bounds();
    const bool rtl = effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
    // A positive offset moves the content towards the leading edge. Example: an offset of 80 gives
    // dx −80 left to right and +80 right to left.
    const double dx = rtl ? m_swipeOffset : -m_swipeOffset;
    // The background stays put, so a swipe uncovers it beside the moved content.
    m_selectionBackground->setFrame(b);
    m_contentView->setFrame(b.translated(dx, 0));
}

} // namespace velomi
