/*
 * Draws read-only text through TextLayoutCache and reports its size to the layout engine. A change
 * that affects measurement goes through textDidChange, which clears the small width-keyed
 * measurement cache and the drawn block, invalidates the intrinsic size and asks for a redraw.
 * Colour and shrink settings drop only the drawn block. measure serves intrinsicContentSize and
 * sizeThatFits, and shrinkScale gives the scale used by draw, isTruncated and drawingScale. Two
 * layout hooks let a wrapping label measure again once the engine has solved its width.
 */
#include "platform/ui/Label.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/TextLayoutCache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

// Widths that differ by less than this measure the same.
constexpr double kWidthTolerance = 0.01;
// Enough to serve the widths of a pass and of a fitting without measuring again.
constexpr std::size_t kMeasurementCacheSize = 4;

// Subtracting 1e-6 first keeps a value a hair above a whole number from gaining a point:
// 20.0000004 gives 20, while 20.2 gives 21.
double ceilToPoints(double v)
{
    return std::ceil(v - 1e-6);
}

} // namespace

std::shared_ptr<Label> Label::create(const LabelStyle& style)
{
    auto label = std::shared_ptr<Label>(new Label(style));
    label->enableCustomDrawing();
    return label;
}

Label::Label(const LabelStyle& style)
    : m_font(Font::system(style.fontSize))
    , m_textColor(style.textColor)
{
    enableCustomDrawing();
    setUserInteractionEnabled(false);
    setIsAccessibilityElement(true);
    setAccessibilityTraits(AccessibilityTrait::StaticText);
}

void Label::setText(const QString& text)
{
    // Compared as attributed text, so setting the same plain string again invalidates nothing.
    if (m_text == AttributedText(text))
        return;
    m_text = AttributedText(text);
    textDidChange();
}

void Label::setAttributedText(const AttributedText& text)
{
    if (m_text == text)
        return;
    m_text = text;
    textDidChange();
}

void Label::setFont(const Font& font)
{
    if (m_font == font)
        return;
    m_font = font;
    textDidChange();
}

void Label::setTextColor(const Color& color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    // Colour does not change the size, so measurements and the intrinsic size stay valid; only the
    // drawn block is rebuilt.
    m_drawn.reset();
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    // Alignment is applied when drawing, so the cached block is kept and only a redraw is asked
    // for.
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, which means as many lines as needed.
    lines = std::max(0, lines);
    if (m_numberOfLines == lines)
        return;
    m_numberOfLines = lines;
    textDidChange();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (m_lineBreakMode == mode)
        return;
    m_lineBreakMode = mode;
    textDidChange();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    if (m_adjustsFontSizeToFitWidth == adjusts)
        return;
    m_adjustsFontSizeToFitWidth = adjusts;
    m_drawn.reset();
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor)
{
    // Clamped to [0, 1]; shrinkScale treats either end as no shrinking.
    factor = std::clamp(factor, 0.0, 1.0);
    if (m_minimumScaleFactor == factor)
        return;
    m_minimumScaleFactor = factor;
    m_drawn.reset();
    setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    if (m_preferredMaxLayoutWidth == width)
        return;
    m_preferredMaxLayoutWidth = width;
    invalidateIntrinsicContentSize();
}

void Label::setAdjustsFontForContentSizeCategory(bool adjusts, TextStyle style)
{
    m_textStyle = adjusts ? std::optional<TextStyle>(style) : std::nullopt;
    textDidChange();
}

void Label::textDidChange()
{
    m_measurements.clear();
    m_drawn.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void Label::contentSizeCategoryDidChange()
{
    // Only a label that follows a text style measures again; otherwise its font does not depend on
    // the category.
    View::contentSizeCategoryDidChange();
    if (m_textStyle)
        textDidChange();
}

void Label::userInterfaceLayoutDirectionDidChange()
{
    View::userInterfaceLayoutDirectionDidChange();
    // Direction only picks the alignment side at draw time, so nothing is measured again.
    setNeedsDisplay();
}

int Label::lineLimit() const
{
    return m_numberOfLines;
}

double Label::contentScale() const
{
    if (!m_textStyle)
        return 1.0;
    return FontMetrics(*m_textStyle, accessibilitySettings().textSize.category()).scaleFactor();
}

double Label::shrinkScale(double width) const
{
    // Shrinking applies only to a single line with a floor strictly between 0 and 1 and a positive
    // width.
    if (!m_adjustsFontSizeToFitWidth || m_minimumScaleFactor <= 0 || m_minimumScaleFactor >= 1 || wraps()
        || width <= 0)
        return 1.0;
    const double natural = measure(0).width;
    if (natural <= width + kWidthTolerance)
        return 1.0;
    // Font sizes do not scale text width exactly; step down until it fits or the floor is reached.
    double scale = std::max(m_minimumScaleFactor, width / natural);
    // The first guess is the width ratio floored at the minimum (200 wide in 150 with floor 0.5
    // starts at 0.75). Each of up to eight probes rescales by width over the probed width, less
    // 0.005, so the next try lands just under. The loop also stops at the floor, even if the text
    // still overflows there.
    for (int i = 0; i < 8 && scale > m_minimumScaleFactor; ++i) {
        const double probed
            = TextLayoutCache::shared().measure(m_text, m_font, 0, 1, contentScale() * scale).usedSize.width;
        if (probed <= width + kWidthTolerance)
            break;
        scale = std::max(m_minimumScaleFactor, scale * width / probed - 0.005);
    }
    return scale;
}

Size Label::measure(double width) const
{
    // A single-line label, or a width of 0 or less, measures with no limit, so all such calls
    // share the cache entry at width 0.
    const double limit = wraps() && width > 0 ? width : 0;
    for (const auto& m : m_measurements)
        if (std::abs(m.width - limit) < kWidthTolerance)
            return m.size;
    const Size used
        = TextLayoutCache::shared().measure(m_text, m_font, limit, lineLimit(), contentScale()).usedSize;
    const Size size { ceilToPoints(used.width), ceilToPoints(used.height) };
    // Evicts the oldest entry, so at most four widths are kept.
    if (m_measurements.size() >= kMeasurementCacheSize)
        m_measurements.erase(m_measurements.begin());
    m_measurements.push_back({ limit, size });
    return size;
}

Size Label::sizeThatFits(Size size) const
{
    if (m_text.isEmpty())
        return {};
    return measure(size.width);
}

double Label::measureBasisWidth() const
{
    // Priority: preferred maximum width, then the width the layout solved, then current bounds; 0
    // when none is positive, which measures with no limit.
    if (m_preferredMaxLayoutWidth > 0)
        return m_preferredMaxLayoutWidth;
    const double solved = layoutRect().width;
    if (solved > 0)
        return solved;
    return std::max(0.0, bounds().width());
}

LayoutSize Label::intrinsicContentSize() const
{
    if (m_text.isEmpty())
        return { 0, 0 };
    if (!wraps()) {
        const Size size = measure(0);
        return { size.width, size.height };
    }
    // The unbounded request from releaseIntrinsicWidthBeforeSolve covers only this one query and
    // is then cleared; the width used is remembered for refreshIntrinsicSizeForSolvedWidth.
    m_intrinsicBasisWidth = m_measureUnbounded ? 0.0 : measureBasisWidth();
    m_measureUnbounded = false;
    const Size size = measure(*m_intrinsicBasisWidth);
    return { size.width, size.height };
}

bool Label::refreshIntrinsicSizeForSolvedWidth()
{
    // Only a wrapping label that measures from its solved width, and has already been asked for
    // its intrinsic size, can need a refresh.
    if (!wraps() || m_preferredMaxLayoutWidth > 0 || m_text.isEmpty() || !m_intrinsicBasisWidth)
        return false;
    // A view squeezed to no width solves to zero or less; that measured with no limit, so the
    // basis stays a width to compare with once the view gets room.
    const double basis = measureBasisWidth();
    if (std::abs(basis - *m_intrinsicBasisWidth) < kWidthTolerance)
        return false;
    const Size before = measure(*m_intrinsicBasisWidth);
    const Size after = measure(basis);
    m_intrinsicBasisWidth = basis;
    if (before == after)
        return false;
    invalidateIntrinsicContentSize();
    return true;
}

void Label::releaseIntrinsicWidthBeforeSolve()
{
    if (!wraps() || m_preferredMaxLayoutWidth > 0 || m_text.isEmpty() || !m_intrinsicBasisWidth
        || *m_intrinsicBasisWidth <= 0)
        return;
    // Only a label as wide as its wrapped text may have been held narrow by its own size; one
    // whose width is set otherwise keeps its measurement and costs no extra solve.
    const Size measured = measure(*m_intrinsicBasisWidth);
    // Released only when the solved width equals the wrapped measurement and that differs from the
    // single-line size, that is, the text wraps at exactly its own width.
    if (std::abs(layoutRect().width - measured.width) >= kWidthTolerance || measured == measure(0))
        return;
    m_measureUnbounded = true;
    // The next intrinsicContentSize then measures with no limit, so the engine may give the label
    // more room.
    LayoutItem::invalidateIntrinsicContentSize();
}

bool Label::isTruncated() const
{
    // Measures at the current bounds and the same scale as drawing; a single line also counts as
    // truncated when its width overflows, even if the measurement reports no truncation.
    const double width = bounds().width();
    const TextMeasurement measured = TextLayoutCache::shared().measure(
        m_text, m_font, width, lineLimit(), contentScale() * shrinkScale(width));
    if (measured.truncated)
        return true;
    return !wraps() && measured.usedSize.width > width + kWidthTolerance;
}

double Label::drawingScale() const
{
    return contentScale() * shrinkScale(bounds().width());
}

void Label::draw(QPainter& painter, const Rect& rect) const
{
    if (m_text.isEmpty())
        return;
    const double width = rect.width();
    // The block is rebuilt only after it was dropped or when the width moved by at least the
    // tolerance.
    if (!m_drawn || std::abs(m_drawnWidth - width) >= kWidthTolerance) {
        // Clipping a single line lays it out whole and lets the clip cut it.
        const bool unbounded = m_lineBreakMode == LineBreakMode::Clipping && !wraps();
        m_drawn = TextLayoutCache::shared().block(m_text, m_font, m_textColor, unbounded ? 0 : width,
            lineLimit(), contentScale() * shrinkScale(width));
        m_drawnWidth = width;
    }
    PainterStateGuard guard(painter);
    // Intersected with any clip already set; the guard restores the painter state afterwards.
    painter.setClipRect(rect.toQRectF(), Qt::IntersectClip);
    m_drawn->draw(
        painter, rect, m_alignment, effectiveUserInterfaceLayoutDirection() == LayoutDirection::RightToLeft);
}

QString Label::accessibilityLabel() const
{
    const QString stored = View::accessibilityLabel();
    // Falls back to the text when no accessibility label was set.
    return stored.isEmpty() ? text() : stored;
}

} // namespace velomi
