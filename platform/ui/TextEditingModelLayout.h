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
    void run(const QString& text, const TextEditingLayoutRequest& request, int markedStart, int markedEnd);

    std::unique_ptr<QTextLayout> m_layout;
    Size m_usedSize;
    bool m_rightToLeft = false;
};

} // namespace velomi
