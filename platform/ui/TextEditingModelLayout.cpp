#include "platform/ui/TextEditingModelLayout.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/ui/TextEditingModel.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace velomi {

namespace {

// An unbounded line: wide enough for any text, small enough to keep float maths exact.
constexpr double kUnboundedWidth = 1.0e7;
// Characters laid out per chunk at most: a few lines of a message view. Shaping costs in
// proportion to the text shaped, so this bounds the cost of an edit at the end.
constexpr int kChunkCharacters = 256;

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
double lineHeight(const QTextLine& line)
{
    return line.ascent() + line.descent();
}

bool isBreakAt(const QString& text, int index)
{
    return index >= 0 && index < text.size() && text.at(index) == QChar::LineSeparator;
}

} // namespace

struct TextEditingModelLayout::Chunk {
    std::unique_ptr<QTextLayout> layout;
    int start = 0; // of its text in the whole
    int length = 0;
    double bottom = 0;
    double widest = 0;
};

struct TextEditingModelLayout::LineRef {
    const Chunk* chunk = nullptr;
    QTextLine line;
    [[nodiscard]] int start() const { return chunk->start + line.textStart(); }
    [[nodiscard]] int end() const { return start() + line.textLength(); }
    [[nodiscard]] double x(int index) const { return line.cursorToX(index - chunk->start); }
};

TextEditingModelLayout::TextEditingModelLayout() = default;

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
    // No marked text is the same wherever the caret is.
    if (markedEnd <= markedStart)
        markedStart = markedEnd = 0;
    QString text = source;
    // Paragraphs of the model are line feeds; QTextLayout breaks lines at U+2028 (same length).
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const bool rightToLeft = request.direction == TextDirection::Natural && text.isRightToLeft();
    const bool same = !m_chunks.empty() && request == m_request && markedStart == m_markedStart
        && markedEnd == m_markedEnd && rightToLeft == m_rightToLeft;
    int restart = 0;
    double top = 0;
    if (same) {
        // Lines before the edited one keep their breaks, except the one just before it, which
        // may now take the edited word back.
        const int shared
            = int(std::mismatch(text.begin(), text.end(), m_text.begin(), m_text.end()).first - text.begin());
        int lineIndex = 0;
        for (int i = 0, count = lineCount(); i < count; ++i) {
            if (lineAt(i).start() <= shared)
                lineIndex = i;
        }
        const int keepBefore = lineIndex > 0 ? lineAt(lineIndex - 1).start() : 0;
        std::size_t kept = 0;
        // An empty text's chunk holds the one empty line, which the new text replaces.
        while (kept < m_chunks.size() && m_chunks[kept].length > 0
            && m_chunks[kept].start + m_chunks[kept].length <= keepBefore)
            ++kept;
        m_chunks.resize(kept);
        if (kept > 0) {
            restart = m_chunks.back().start + m_chunks.back().length;
            top = m_chunks.back().bottom;
        }
    } else {
        m_chunks.clear();
    }
    m_text = text;
    m_request = request;
    m_markedStart = markedStart;
    m_markedEnd = markedEnd;
    m_rightToLeft = rightToLeft;
    layOutFrom(restart, top);
    double widest = 0;
    for (const Chunk& chunk : m_chunks)
        widest = std::max(widest, chunk.widest);
    m_usedSize = { widest, m_chunks.empty() ? 0.0 : m_chunks.back().bottom };
}

std::unique_ptr<QTextLayout> TextEditingModelLayout::layOutPiece(int start, int length, double top) const
{
    auto layout = std::make_unique<QTextLayout>(m_text.mid(start, length), m_request.font.toQFont());
    const bool wraps = m_request.wrapping == TextWrapping::WordWrap && m_request.width > 0;
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(qtAlignment(m_request.alignment, m_rightToLeft));
    option.setTextDirection(m_rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout->setTextOption(option);
    const int markedFrom = std::max(m_markedStart, start) - start;
    const int markedTo = std::min(m_markedEnd, start + length) - start;
    if (markedTo > markedFrom) {
        QTextLayout::FormatRange marked;
        marked.start = markedFrom;
        marked.length = markedTo - markedFrom;
        marked.format.setFontUnderline(true);
        layout->setFormats({ marked });
    }
    const double boxWidth = m_request.width > 0 ? m_request.width : 0;
    layout->beginLayout();
    double y = top;
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wraps ? boxWidth : kUnboundedWidth);
        if (!wraps) {
            // Aligned inside the box when the text fits, else as wide as the text (the owner scrolls).
            line.setLineWidth(std::max(boxWidth, double(line.naturalTextWidth())));
        }
        line.setPosition(QPointF(0, y));
        y += lineHeight(line);
    }
    layout->endLayout();
    return layout;
}

void TextEditingModelLayout::layOutFrom(int start, double top)
{
    const int total = int(m_text.size());
    const bool wraps = m_request.wrapping == TextWrapping::WordWrap && m_request.width > 0;
    do {
        int length = wraps ? std::min(kChunkCharacters, total - start) : total - start;
        auto layout = layOutPiece(start, length, top);
        // A piece cut short of the text ends in a line broken by the cut: lay it out again up
        // to a line's start, where the whole text breaks too. Without one the piece grows.
        // A cut right after a line separator would leave an empty line behind it, so pieces end
        // where a line wraps.
        while (start + length < total) {
            int cut = 0;
            for (int i = layout->lineCount() - 1; i > 0 && cut == 0; --i) {
                const int lineStart = layout->lineAt(i).textStart();
                if (!isBreakAt(m_text, start + lineStart - 1))
                    cut = lineStart;
            }
            if (cut > 0) {
                length = cut;
                layout = layOutPiece(start, length, top);
                break;
            }
            length = std::min(total - start, length * 2);
            layout = layOutPiece(start, length, top);
        }
        Chunk chunk;
        chunk.start = start;
        chunk.length = length;
        chunk.bottom = top;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            chunk.bottom += lineHeight(line);
            chunk.widest = std::max(chunk.widest, double(line.naturalTextWidth()));
        }
        chunk.layout = std::move(layout);
        top = chunk.bottom;
        start += length;
        m_chunks.push_back(std::move(chunk));
    } while (start < total);
}

TextEditingModelLayout::LineRef TextEditingModelLayout::lineAt(int lineIndex) const
{
    for (const Chunk& chunk : m_chunks) {
        const int count = chunk.layout->lineCount();
        if (lineIndex < count)
            return { &chunk, chunk.layout->lineAt(lineIndex) };
        lineIndex -= count;
    }
    return {};
}

std::size_t TextEditingModelLayout::chunkOf(int index) const
{
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        if (index < m_chunks[i].start + m_chunks[i].length)
            return i;
    }
    return m_chunks.empty() ? 0 : m_chunks.size() - 1;
}

int TextEditingModelLayout::lineCount() const
{
    int count = 0;
    for (const Chunk& chunk : m_chunks)
        count += chunk.layout->lineCount();
    return count;
}

int TextEditingModelLayout::length() const
{
    return int(m_text.size());
}

int TextEditingModelLayout::lineIndexOf(int index) const
{
    // Whole chunks are skipped first, so a caret at the end of a long text is found at once.
    int before = 0;
    for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        const Chunk& chunk = m_chunks[c];
        const int count = chunk.layout->lineCount();
        if (index >= chunk.start + chunk.length && c + 1 < m_chunks.size()) {
            before += count;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = chunk.layout->lineAt(i);
            if (index < chunk.start + line.textStart() + line.textLength())
                return before + i;
        }
        before += count;
    }
    return std::max(0, before - 1);
}

Rect TextEditingModelLayout::caretRect(int index, double caretWidth) const
{
    if (lineCount() == 0)
        return {};
    index = std::clamp(index, 0, length());
    const LineRef ref = lineAt(lineIndexOf(index));
    double x = ref.x(index);
    // Keep a caret at the trailing edge of the box inside it.
    if (m_rightToLeft || x + caretWidth > ref.line.x() + ref.line.width())
        x -= caretWidth;
    return { std::max(0.0, x), ref.line.y(), caretWidth, lineHeight(ref.line) };
}

int TextEditingModelLayout::indexAt(Point point) const
{
    const int count = lineCount();
    if (count == 0)
        return 0;
    int chosen = count - 1;
    for (int i = 0; i < count; ++i) {
        const QTextLine line = lineAt(i).line;
        if (point.y < line.y() + lineHeight(line)) {
            chosen = i;
            break;
        }
    }
    const LineRef ref = lineAt(chosen);
    int index = ref.chunk->start + ref.line.xToCursor(point.x, QTextLine::CursorBetweenCharacters);
    // A click past the end of a line goes before its line break, not onto the next line.
    if (index == ref.end() && isBreakAt(m_text, index - 1))
        --index;
    return index;
}

int TextEditingModelLayout::indexLeftOf(int index) const
{
    if (m_chunks.empty())
        return index;
    std::size_t i = chunkOf(index);
    // The start of a chunk is the end of the one before it, where moves across the seam begin.
    if (i > 0 && index == m_chunks[i].start)
        --i;
    const Chunk& chunk = m_chunks[i];
    return chunk.start + chunk.layout->leftCursorPosition(index - chunk.start);
}

int TextEditingModelLayout::indexRightOf(int index) const
{
    if (m_chunks.empty())
        return index;
    const Chunk& chunk = m_chunks[chunkOf(index)];
    return chunk.start + chunk.layout->rightCursorPosition(index - chunk.start);
}

std::optional<int> TextEditingModelLayout::indexAbove(int index, double goalX) const
{
    const int current = lineIndexOf(index);
    if (current == 0)
        return std::nullopt;
    const QTextLine line = lineAt(current - 1).line;
    return indexAt({ goalX, line.y() + lineHeight(line) / 2 });
}

std::optional<int> TextEditingModelLayout::indexBelow(int index, double goalX) const
{
    const int current = lineIndexOf(index);
    if (current + 1 >= lineCount())
        return std::nullopt;
    const QTextLine line = lineAt(current + 1).line;
    return indexAt({ goalX, line.y() + lineHeight(line) / 2 });
}

int TextEditingModelLayout::lineStart(int index) const
{
    if (lineCount() == 0)
        return 0;
    return lineAt(lineIndexOf(index)).start();
}

int TextEditingModelLayout::lineEnd(int index) const
{
    if (lineCount() == 0)
        return 0;
    const int lineIndex = lineIndexOf(index);
    const LineRef ref = lineAt(lineIndex);
    int end = ref.end();
    const bool wrapped = lineIndex + 1 < lineCount() && !isBreakAt(m_text, end - 1);
    if (isBreakAt(m_text, end - 1) || (wrapped && end > ref.start() && m_text.at(end - 1).isSpace()))
        --end;
    return end;
}

std::vector<Rect> TextEditingModelLayout::selectionRects(int start, int end) const
{
    std::vector<Rect> rects;
    if (end <= start)
        return rects;
    for (int i = 0, count = lineCount(); i < count; ++i) {
        const LineRef ref = lineAt(i);
        const int from = std::max(start, ref.start());
        const int to = std::min(end, ref.end());
        if (from >= to)
            continue;
        const double x1 = ref.x(from);
        const double x2 = ref.x(to);
        rects.push_back({ std::min(x1, x2), ref.line.y(), std::abs(x2 - x1), lineHeight(ref.line) });
    }
    return rects;
}

void TextEditingModelLayout::draw(QPainter& painter, Point origin, const TextEditingPaint& paint,
    int selectionStart, int selectionEnd, std::optional<int> caretIndex) const
{
    PainterStateGuard guard(painter);
    painter.setPen(paint.textColor.toQColor());
    // Lines outside the clip (most of a long text in a scrolled view) are skipped.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    double top = 0;
    for (const Chunk& chunk : m_chunks) {
        const double chunkTop = std::exchange(top, chunk.bottom);
        if (clip.isValid() && (origin.y + chunk.bottom < clip.top() || origin.y + chunkTop > clip.bottom()))
            continue;
        QList<QTextLayout::FormatRange> selections;
        const int from = std::max(selectionStart, chunk.start) - chunk.start;
        const int to = std::min(selectionEnd, chunk.start + chunk.length) - chunk.start;
        if (paint.selectionColor && to > from) {
            QTextLayout::FormatRange range;
            range.start = from;
            range.length = to - from;
            range.format.setBackground(paint.selectionColor->toQColor());
            selections.append(range);
        }
        chunk.layout->draw(&painter, origin.toQPointF(), selections, clip);
    }
    if (caretIndex && paint.caretColor && !paint.caretColor->isTransparent()) {
        const Rect caret = caretRect(*caretIndex, paint.caretWidth).translated(origin.x, origin.y);
        painter.fillRect(caret.toQRectF(), paint.caretColor->toQColor());
    }
}

} // namespace velomi
