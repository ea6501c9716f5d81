/*
 * Lays out attributed text with QTextLayout and paints it. build() joins the text's runs into one
 * string with format ranges whose fonts are scaled by one factor. runLines() breaks that into
 * lines at a width and line limit, recording line count and used size. layout() runs both and,
 * when the limit cut the text at a finite width, rebuilds the text shortened to fit an ellipsis on
 * the last line and lays it out again. layoutUnboundedKeepingShaping() may leave the layout open
 * (m_open), so that the next layout() at the same scale breaks the already shaped line instead of
 * building anew.
 */
#include "platform/ui/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <limits>

namespace velomi {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Zero, negative, NaN (which fails the comparison) and infinite widths all count as unconstrained.
bool isUnconstrained(double width)
{
    return !(width > 0) || std::isinf(width);
}

QFont qtFont(const Font& font, double scale, std::optional<double> kern)
{
    // Size and letter spacing scale together: 12 pt with kern 1 at scale 0.8 becomes 9.6 pt with
    // spacing 0.8.
    QFont qfont = font.withSize(font.pointSize() * scale).toQFont();
    if (kern && *kern != 0)
        qfont.setLetterSpacing(QFont::AbsoluteSpacing, *kern * scale);
    return qfont;
}

} // namespace

TextBlock::TextBlock(AttributedText text, Font defaultFont, Color defaultColor)
    : m_text(std::move(text))
    , m_defaultFont(std::move(defaultFont))
    , m_defaultColor(defaultColor)
{
}

TextBlock::~TextBlock() = default;

void TextBlock::build(const AttributedText& text, double fontScale)
{
    QString string;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : text.runs()) {
        QTextLayout::FormatRange range;
        // Each range starts at the total length of the runs before it; the later line-separator
        // swap is one for one, so the ranges stay aligned.
        range.start = int(string.size());
        range.length = int(run.text.size());
        const Font& font = run.attributes.font ? *run.attributes.font : m_defaultFont;
        range.format.setFont(
            qtFont(font, fontScale, run.attributes.kern), QTextCharFormat::FontPropertiesAll);
        // The default colour is the pen's at drawing time, so that one layout serves any colour.
        if (run.attributes.foregroundColor)
            range.format.setForeground(run.attributes.foregroundColor->toQColor());
        formats.append(range);
        string += run.text;
    }
    // Paragraph breaks of the label's model are line feeds; QTextLayout wants U+2028 for them.
    string.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // The default font is the layout's base; each run's range sets its own font over it.
    m_layout = std::make_unique<QTextLayout>(string, qtFont(m_defaultFont, fontScale, {}));
    m_layout->setFormats(formats);
    // Keeps the glyphs past endLayout(): each draw would otherwise shape the text again, and a
    // block shared through TextLayoutCache is drawn by many labels, frame after frame.
    m_layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    // Added only between lines, never above the first.
    m_lineSpacing = text.lineSpacing().value_or(0.0) * fontScale;
}

bool TextBlock::runLines(double width, int maxLines, bool keepOpen)
{
    const bool unconstrained = isUnconstrained(width);
    // A very large finite width stands in for no limit, so lines break only at paragraph
    // separators.
    const double lineWidth = unconstrained ? std::numeric_limits<float>::max() / 4 : width;
    double y = 0;
    double widest = 0;
    int count = 0;
    bool truncated = false;
    const int length = int(m_layout->text().size());
    // Resetting the width of the open layout's line breaks it again at that width; the loop below
    // then creates lines for the rest of the text.
    if (m_open) {
        // The open layout's one line holds all the text: break it again from the start.
        m_open = false;
        QTextLine first = m_layout->lineAt(0);
        first.setLineWidth(lineWidth);
        first.setPosition(QPointF(0, 0));
        y = first.height();
        widest = first.naturalTextWidth();
        count = 1;
    } else {
        m_layout->beginLayout();
    }
    while (true) {
        // At the limit the text counts as truncated only if the last line ends before the text
        // does: with a limit of 2 and 100 characters, lines ending at 60 are truncated.
        if (maxLines > 0 && count == maxLines) {
            truncated = count > 0 && [&] {
                const QTextLine last = m_layout->lineAt(count - 1);
                return last.textStart() + last.textLength() < length;
            }();
            break;
        }
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        // Line heights include leading, so y advances by the full line pitch.
        line.setLeadingIncluded(true);
        line.setLineWidth(lineWidth);
        if (count > 0)
            y += m_lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, double(line.naturalTextWidth()));
        ++count;
    }
    m_lineCount = count;
    // Empty text reports a zero size even though QTextLayout still made a line.
    m_usedSize = count == 0 || length == 0 ? Size {} : Size { widest, y };
    // The layout stays open only when one line holds all the text; any other outcome ends the
    // layout normally.
    if (keepOpen && count == 1 && length > 0 && m_layout->lineAt(0).textLength() == length)
        m_open = true;
    else
        m_layout->endLayout();
    return truncated;
}

void TextBlock::layout(double width, int maxLines, double fontScale)
{
    m_width = width;
    m_truncated = false;
    // The open layout is reused only at the scale it was shaped at; otherwise the text is built
    // again.
    if (!m_open || m_openScale != fontScale) {
        m_open = false;
        build(m_text, fontScale);
    }
    // Nothing more when the text fit; unconstrained layouts never get an ellipsis.
    if (!runLines(width, maxLines) || isUnconstrained(width))
        return;

    // Cut the last visible line so that it and an ellipsis fit, then lay out the shortened text.
    const QTextLine last = m_layout->lineAt(m_lineCount - 1);
    const int lastStart = last.textStart();
    const QString full = m_layout->text();
    const QList<QTextLayout::FormatRange> formats = m_layout->formats();
    // The ellipsis is measured in the font of the run the last line starts in, or the layout's
    // base font if no range covers that point.
    QFont lastFont = m_layout->font();
    for (const auto& range : formats)
        if (range.start <= lastStart && lastStart < range.start + range.length)
            lastFont = range.format.font();
    const double available = std::max(0.0, width - QFontMetricsF(lastFont).horizontalAdvance(kEllipsis));

    // The last line's text, shifted so it starts at 0, goes on one unwrapped line so xToCursor can
    // find how much fits before the ellipsis.
    QTextLayout probe(full.mid(lastStart), m_layout->font());
    QList<QTextLayout::FormatRange> shifted;
    for (auto range : formats) {
        const int end = range.start + range.length;
        if (end <= lastStart)
            continue;
        // For example, with lastStart 60 a range over 50 to 70 becomes 0 to 10, one over 62 to 70
        // becomes 2 to 10, and one ending at or before 60 is dropped.
        range.start = std::max(0, range.start - lastStart);
        range.length = end - lastStart - range.start;
        shifted.append(range);
    }
    probe.setFormats(shifted);
    QTextOption noWrap;
    noWrap.setWrapMode(QTextOption::NoWrap);
    probe.setTextOption(noWrap);
    probe.beginLayout();
    QTextLine probeLine = probe.createLine();
    probeLine.setLineWidth(std::numeric_limits<float>::max() / 4);
    probe.endLayout();
    int cut = probeLine.xToCursor(available, QTextLine::CursorOnCharacter);
    // The cursor found may start past the available width; stepping back one keeps the text inside
    // it, and the result is never below 0.
    if (probeLine.cursorToX(cut) > available)
        --cut;
    cut = std::max(0, cut);
    QString kept = full.left(lastStart + cut);
    // Trailing spaces are dropped, so the ellipsis follows the last visible character directly.
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);

    AttributedText shortened;
    int offset = 0;
    TextAttributes tailAttributes;
    // Each run gives up to what remains of the kept length: runs "Hello " and "world" with 8 kept
    // give "Hello " and "wo"; the ellipsis takes the attributes of the last run that contributed.
    for (const auto& run : m_text.runs()) {
        const int take = std::clamp(int(kept.size()) - offset, 0, int(run.text.size()));
        if (take > 0) {
            shortened.append(run.text.left(take), run.attributes);
            tailAttributes = run.attributes;
        }
        offset += int(run.text.size());
    }
    shortened.append(kEllipsis, tailAttributes);
    // The shortened text is laid out again with the same width and limit, and its lines replace
    // the first pass.
    build(shortened, fontScale);
    runLines(width, maxLines);
    m_truncated = true;
}

void TextBlock::layoutUnboundedKeepingShaping(int maxLines, double fontScale)
{
    m_width = 0;
    m_truncated = false;
    m_open = false;
    build(m_text, fontScale);
    // Unbounded, the line limit only stops paragraphs; no ellipsis, as in layout().
    runLines(0, maxLines, true);
    m_openScale = fontScale;
}

double TextBlock::singleLineWidth() const
{
    // A separate block at scale 1 and no width, so this block's layout and open state are
    // untouched.
    TextBlock probe(m_text, m_defaultFont, m_defaultColor);
    probe.layout(0, 0, 1.0);
    return probe.usedSize().width;
}

void TextBlock::draw(QPainter& painter, const Rect& rect, TextAlignment alignment, bool rightToLeft) const
{
    if (!m_layout || m_lineCount == 0)
        return;
    if (alignment == TextAlignment::Natural)
        alignment = rightToLeft ? TextAlignment::Right : TextAlignment::Left;
    // Centred vertically; text taller than the rect starts above its top.
    const double top = rect.y() + (rect.height() - m_usedSize.height) / 2;
    const QPen pen = painter.pen();
    // Runs without their own colour draw in the pen's colour, so the default is set here and the
    // caller's pen restored afterwards.
    painter.setPen(m_defaultColor.toQColor());
    for (int i = 0; i < m_lineCount; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        double x = rect.x();
        // A line wider than the rect gives negative slack, moving centred and right-aligned lines
        // left of rect.x().
        const double slack = rect.width() - line.naturalTextWidth();
        if (alignment == TextAlignment::Center)
            x += slack / 2;
        else if (alignment == TextAlignment::Right)
            x += slack;
        line.draw(&painter, QPointF(x, top));
    }
    painter.setPen(pen);
}

} // namespace velomi
