#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/AttributedText.h"

#include <memory>

class QPainter;
class QTextLayout;

namespace velomi {

enum class TextAlignment { Natural, Left, Center, Right };

// Lays out attributed text into lines with QTextLayout: word wrapping at a width, an optional
// line limit with the last line cut at the end with an ellipsis, and all fonts scaled by one factor
// (labels shrinking to fit). Used by labels and buttons; not a view.
class TextBlock {
public:
    TextBlock(AttributedText text, Font defaultFont, Color defaultColor);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // `width` <= 0 or infinite means unconstrained (one line per paragraph). `maxLines` 0 means
    // no limit. Fonts are multiplied by `fontScale`.
    void layout(double width, int maxLines, double fontScale = 1.0);
    // As layout(0, maxLines, fontScale). Text that fits one line keeps its layout open, so that
    // the next layout() at the same scale breaks the already shaped line at its width instead of
    // shaping again (QTextLayout shapes anew whenever it starts a layout). For measuring: draw
    // only after a layout().
    void layoutUnboundedKeepingShaping(int maxLines, double fontScale = 1.0);
    // Whether the next layout() at the same scale reuses the shaping.
    [[nodiscard]] bool keepsShaping() const { return m_open; }

    // The space the laid-out lines take (widest line, total height), not rounded.
    [[nodiscard]] Size usedSize() const { return m_usedSize; }
    [[nodiscard]] int lineCount() const { return m_lineCount; }
    [[nodiscard]] bool isTruncated() const { return m_truncated; }
    // Width of the text on one line at scale 1, ignoring any width limit.
    [[nodiscard]] double singleLineWidth() const;

    // The colour of text without one of its own. Only drawing reads it: a block laid out for
    // measuring can be drawn in any colour without laying it out again.
    void setDefaultColor(Color color) { m_defaultColor = color; }

    // Draws the lines into `rect`, each aligned horizontally, the block centred vertically.
    void draw(QPainter& painter, const Rect& rect, TextAlignment alignment, bool rightToLeft) const;

private:
    void build(const AttributedText& text, double fontScale);
    // Returns whether the line limit cut the text short.
    bool runLines(double width, int maxLines, bool keepOpen = false);

    AttributedText m_text;
    Font m_defaultFont;
    Color m_defaultColor;
    std::unique_ptr<QTextLayout> m_layout;
    // m_layout is still between beginLayout() and endLayout(), all its text on its first line.
    bool m_open = false;
    double m_openScale = 1.0;
    double m_width = 0;
    double m_lineSpacing = 0;
    Size m_usedSize;
    int m_lineCount = 0;
    bool m_truncated = false;
};

} // namespace velomi
