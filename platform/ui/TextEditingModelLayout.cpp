#include "platform/ui/TextEditingModelLayout.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/TextEditingModel.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace velomi {

namespace {

// An unbounded line: wide enough for any text, small enough to keep float maths exact.
constexpr double kUnboundedWidth = 1.0e7;

// QTextLayout aligns by AlignLeft, AlignRight and AlignHCenter only; leading is resolved here.
Qt::Alignment qtAlignment(TextAlignment alignment, bool rightToLeft)
{
    switch (alignment) {
    case TextAlignment::Natural:
        return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    case TextAlignment::Left:
        return Qt::AlignLeft;
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// QTextLine::height() rounds up to whole points; the font's own line height keeps n lines
// exactly n line heights tall, which fitting sizes rely on.
double lineHeight(const QTextLine& line) { return line.ascent() + line.descent(); }

bool isBreakAt(const QString& text, int index)
{
    return index >= 0 && index < text.size() && text.at(index) == QChar::LineSeparator;
}

} // namespace

TextEditingModelLayout::TextEditingModelLayout()
    : m_layout(std::make_unique<QTextLayout>())
{
}

TextEditingModelLayout::~TextEditingModelLayout() = default;

void TextEditingModelLayout::layout(const TextEditingModel& model, const TextEditingLayoutRequest& request)
{
    run(model.displayText(), request, model.markedDisplayStart(), model.markedDisplayEnd());
}

void TextEditingModelLayout::layout(const QString& text, const TextEditingLayoutRequest& request)
{
    run(text, request, 0, 0);
}

void TextEditingModelLayout::run(
    const QString& source, const TextEditingLayoutRequest& request, int markedStart, int markedEnd)
{
    QString text = source;
    // Paragraphs of the model are line feeds; QTextLayout breaks lines at U+2028 (same length).
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_rightToLeft = request.direction == TextDirection::Natural && text.isRightToLeft();

    m_layout = std::make_unique<QTextLayout>(text, request.font.toQFont());
    const bool wraps = request.wrapping == TextWrapping::WordWrap && request.width > 0;
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(qtAlignment(request.alignment, m_rightToLeft));
    option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    m_layout->setTextOption(option);
    if (markedEnd > markedStart) {
        QTextLayout::FormatRange marked;
        marked.start = markedStart;
        marked.length = markedEnd - markedStart;
        marked.format.setFontUnderline(true);
        m_layout->setFormats({ marked });
    }

    const double boxWidth = request.width > 0 ? request.width : 0;
    m_layout->beginLayout();
    double y = 0;
    double widest = 0;
    while (true) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wraps ? boxWidth : kUnboundedWidth);
        if (!wraps) {
            // Aligned inside the box when the text fits, else as wide as the text (the owner scrolls).
            line.setLineWidth(std::max(boxWidth, double(line.naturalTextWidth())));
        }
        line.setPosition(QPointF(0, y));
        y += lineHeight(line);
        widest = std::max(widest, double(line.naturalTextWidth()));
    }
    m_layout->endLayout();
    m_usedSize = { widest, y };
}

int TextEditingModelLayout::lineCount() const { return m_layout->lineCount(); }

int TextEditingModelLayout::length() const { return int(m_layout->text().size()); }

int TextEditingModelLayout::lineIndexOf(int index) const
{
    const int count = m_layout->lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (index < line.textStart() + line.textLength())
            return i;
    }
    return std::max(0, count - 1);
}

Rect TextEditingModelLayout::caretRect(int index, double caretWidth) const
{
    if (m_layout->lineCount() == 0)
        return {};
    index = std::clamp(index, 0, length());
    const QTextLine line = m_layout->lineAt(lineIndexOf(index));
    double x = line.cursorToX(index);
    // Keep a caret at the trailing edge of the box inside it.
    if (m_rightToLeft || x + caretWidth > line.x() + line.width())
        x -= caretWidth;
    return { std::max(0.0, x), line.y(), caretWidth, lineHeight(line) };
}

int TextEditingModelLayout::indexAt(Point point) const
{
    const int count = m_layout->lineCount();
    if (count == 0)
        return 0;
    int chosen = count - 1;
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        if (point.y < line.y() + lineHeight(line)) {
            chosen = i;
            break;
        }
    }
    const QTextLine line = m_layout->lineAt(chosen);
    int index = line.xToCursor(point.x, QTextLine::CursorBetweenCharacters);
    // A click past the end of a line goes before its line break, not onto the next line.
    if (index == line.textStart() + line.textLength() && isBreakAt(m_layout->text(), index - 1))
        --index;
    return index;
}

int TextEditingModelLayout::indexLeftOf(int index) const { return m_layout->leftCursorPosition(index); }

int TextEditingModelLayout::indexRightOf(int index) const { return m_layout->rightCursorPosition(index); }

std::optional<int> TextEditingModelLayout::indexAbove(int index, double goalX) const
{
    const int current = lineIndexOf(index);
    if (current == 0)
        return std::nullopt;
    const QTextLine line = m_layout->lineAt(current - 1);
    return indexAt({ goalX, line.y() + lineHeight(line) / 2 });
}

std::optional<int> TextEditingModelLayout::indexBelow(int index, double goalX) const
{
    const int current = lineIndexOf(index);
    if (current + 1 >= m_layout->lineCount())
        return std::nullopt;
    const QTextLine line = m_layout->lineAt(current + 1);
    return indexAt({ goalX, line.y() + lineHeight(line) / 2 });
}

int TextEditingModelLayout::lineStart(int index) const
{
    if (m_layout->lineCount() == 0)
        return 0;
    return m_layout->lineAt(lineIndexOf(index)).textStart();
}

int TextEditingModelLayout::lineEnd(int index) const
{
    if (m_layout->lineCount() == 0)
        return 0;
    const int lineIndex = lineIndexOf(index);
    const QTextLine line = m_layout->lineAt(lineIndex);
    int end = line.textStart() + line.textLength();
    const QString& text = m_layout->text();
    const bool wrapped = lineIndex + 1 < m_layout->lineCount() && !isBreakAt(text, end - 1);
    if (isBreakAt(text, end - 1) || (wrapped && end > line.textStart() && text.at(end - 1).isSpace()))
        --end;
    return end;
}

std::vector<Rect> TextEditingModelLayout::selectionRects(int start, int end) const
{
    std::vector<Rect> rects;
    if (end <= start)
        return rects;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const double x1 = line.cursorToX(from);
        const double x2 = line.cursorToX(to);
        rects.push_back({ std::min(x1, x2), line.y(), std::abs(x2 - x1), lineHeight(line) });
    }
    return rects;
}

void TextEditingModelLayout::draw(QPainter& painter, Point origin, const TextEditingPaint& paint,
    int selectionStart, int selectionEnd, std::optional<int> caretIndex) const
{
    QList<QTextLayout::FormatRange> selections;
    if (paint.selectionColor && selectionEnd > selectionStart) {
        QTextLayout::FormatRange range;
        range.start = selectionStart;
        range.length = selectionEnd - selectionStart;
        range.format.setBackground(paint.selectionColor->toQColor());
        selections.append(range);
    }
    PainterStateGuard guard(painter);
    painter.setPen(paint.textColor.toQColor());
    // Lines outside the clip (most of a long text in a scrolled view) are skipped.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    m_layout->draw(&painter, origin.toQPointF(), selections, clip);
    if (caretIndex && paint.caretColor && !paint.caretColor->isTransparent()) {
        const Rect caret = caretRect(*caretIndex, paint.caretWidth).translated(origin.x, origin.y);
        painter.fillRect(caret.toQRectF(), paint.caretColor->toQColor());
    }
}

} // namespace velomi
