#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/TextBlock.h"

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

namespace velomi {

class TextEditingModel;

enum class TextWrapping { None, WordWrap };
enum class TextDirection { Natural, LeftToRight };

// What a text layout is asked to show.
struct TextEditingLayoutRequest {
    Font font = Font::system(17);
    // Lines wrap at this width; ignored without wrapping. A width of 0 or less wraps nothing.
    double width = 0;
    TextWrapping wrapping = TextWrapping::None;
    TextAlignment alignment = TextAlignment::Natural;
    TextDirection direction = TextDirection::Natural;
    bool operator==(const TextEditingLayoutRequest&) const = default;
};

// Colours for one paint of an editing layout.
struct TextEditingPaint {
    Color textColor = Color::black();
    std::optional<Color> selectionColor;
    // Nothing (or a clear colour) hides the caret.
    std::optional<Color> caretColor;
    double caretWidth = 2;
};

// The geometry of a text editing model's display text (its text with the input method's marked
// text spliced in), laid out with QTextLayout: caret rectangles, hit testing, visual and vertical
// caret moves (bidirectional text included), selection rectangles and painting. All indexes are
// display indexes; map them with TextEditingModel::displayIndex and modelPosition.
// Coordinates are the layout's own: the first line's top-left is (0, 0) for left-aligned text.
// The lines are kept in chunks of a few dozen, each its own QTextLayout: laying out the same
// request again after an edit keeps the chunks before the edited line, so a keystroke at the end
// of a long text costs what it costs in a short one.
class TextEditingModelLayout {
public:
    TextEditingModelLayout();
    ~TextEditingModelLayout();
    TextEditingModelLayout(const TextEditingModelLayout&) = delete;
    TextEditingModelLayout& operator=(const TextEditingModelLayout&) = delete;

    void layout(const TextEditingModel& model, const TextEditingLayoutRequest& request);
    // For measuring a text that is not being edited (a placeholder, a fitting size).
    void layout(const QString& text, const TextEditingLayoutRequest& request);

    // The extent of the lines: the widest line's natural width and the sum of the line heights.
    // An empty text still has one line of the font's height.
    [[nodiscard]] Size usedSize() const { return m_usedSize; }
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] bool isRightToLeft() const { return m_rightToLeft; }
    [[nodiscard]] int length() const;

    [[nodiscard]] Rect caretRect(int index, double caretWidth = 2) const;
    // The index nearest to `point`; points above the first line or below the last land on them.
    [[nodiscard]] int indexAt(Point point) const;
    [[nodiscard]] int lineIndexOf(int index) const;
    // Visual moves: the caret moves left or right on screen, whatever the text's direction.
    [[nodiscard]] int indexLeftOf(int index) const;
    [[nodiscard]] int indexRightOf(int index) const;
    // The index on the line above or below nearest to `goalX`; nothing on the first or last line.
    [[nodiscard]] std::optional<int> indexAbove(int index, double goalX) const;
    [[nodiscard]] std::optional<int> indexBelow(int index, double goalX) const;
    // Where the visual line holding `index` starts and ends (before a line break or a wrapping space).
    [[nodiscard]] int lineStart(int index) const;
    [[nodiscard]] int lineEnd(int index) const;
    // One rectangle per line touched by [start, end).
    [[nodiscard]] std::vector<Rect> selectionRects(int start, int end) const;

    // Paints the text at `origin` with the selection [selectionStart, selectionEnd) and, when
    // `caretIndex` is given and the paint has a visible caret colour, the caret.
    void draw(QPainter& painter, Point origin, const TextEditingPaint& paint, int selectionStart,
        int selectionEnd, std::optional<int> caretIndex) const;

private:
    struct Chunk;
    struct LineRef;

    void run(const QString& text, const TextEditingLayoutRequest& request, int markedStart, int markedEnd);
    // Lays out the text from `start` (a line start) to its end in new chunks from `top` down.
    void layOutFrom(int start, double top);
    [[nodiscard]] std::unique_ptr<QTextLayout> layOutPiece(int start, int length, double top) const;
    [[nodiscard]] LineRef lineAt(int lineIndex) const;
    // The chunk holding `index`; the last one for the end of the text.
    [[nodiscard]] std::size_t chunkOf(int index) const;

    std::vector<Chunk> m_chunks;
    QString m_text;
    TextEditingLayoutRequest m_request;
    int m_markedStart = 0;
    int m_markedEnd = 0;
    Size m_usedSize;
    bool m_rightToLeft = false;
};

} // namespace velomi
