#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/FontMetrics.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace velomi {

struct LabelStyle {
    double fontSize = 17;
    Color textColor = Color::black();
};

enum class LineBreakMode { TruncatingTail, WordWrapping, Clipping };

// Read-only text: plain or attributed, aligned, on a number of lines (0: as many as needed),
// cut at the end with an ellipsis when it does not fit, optionally shrunk to a minimum scale
// first. Its intrinsic size is the text's size; a wrapping label measures for the width the
// layout gives it.
class Label : public View {
public:
    static std::shared_ptr<Label> create(const LabelStyle& style = {});

    [[nodiscard]] QString text() const { return m_text.string(); }
    void setText(const QString& text);
    [[nodiscard]] const AttributedText& attributedText() const { return m_text; }
    // Runs without a font or colour use the label's.
    void setAttributedText(const AttributedText& text);
    [[nodiscard]] const Font& font() const { return m_font; }
    void setFont(const Font& font);
    [[nodiscard]] Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    [[nodiscard]] TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    [[nodiscard]] LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    [[nodiscard]] double minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);
    // The width a wrapping label measures for; 0 uses the width the layout gives it.
    [[nodiscard]] double preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(double width);
    // When on, the fonts (as given, for the default text size) are scaled to the text size of the
    // label's tree by the ratio of `style`'s sizes, and follow its changes.
    [[nodiscard]] bool adjustsFontForContentSizeCategory() const { return m_textStyle.has_value(); }
    void setAdjustsFontForContentSizeCategory(bool adjusts, TextStyle style = TextStyle::Body);

    // Whether the text drawn at the current size is cut short.
    [[nodiscard]] bool isTruncated() const;
    // The scale the text is drawn at (below 1 when shrunk to fit).
    [[nodiscard]] double drawingScale() const;

    [[nodiscard]] Size sizeThatFits(Size size) const override;
    [[nodiscard]] LayoutSize intrinsicContentSize() const override;
    [[nodiscard]] QString accessibilityLabel() const override;

protected:
    explicit Label(const LabelStyle& style);

    void draw(QPainter& painter, const Rect& rect) const override;
    void contentSizeCategoryDidChange() override;
    void userInterfaceLayoutDirectionDidChange() override;
    bool refreshIntrinsicSizeForSolvedWidth() override;
    void releaseIntrinsicWidthBeforeSolve() override;

private:
    [[nodiscard]] bool wraps() const { return m_numberOfLines != 1; }
    [[nodiscard]] int lineLimit() const;
    [[nodiscard]] double contentScale() const;
    [[nodiscard]] double shrinkScale(double width) const;
    // The text's size for a width limit (0: none), rounded up to whole points; cached.
    [[nodiscard]] Size measure(double width) const;
    [[nodiscard]] double measureBasisWidth() const;
    void textDidChange();

    struct Measurement {
        double width = 0;
        Size size;
    };

    AttributedText m_text;
    Font m_font;
    Color m_textColor;
    TextAlignment m_alignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncatingTail;
    bool m_adjustsFontSizeToFitWidth = false;
    double m_minimumScaleFactor = 0;
    double m_preferredMaxLayoutWidth = 0;
    std::optional<TextStyle> m_textStyle;
    mutable std::vector<Measurement> m_measurements;
    // The width the intrinsic size was last measured for; none until the engine first asks.
    mutable std::optional<double> m_intrinsicBasisWidth;
    // The next intrinsic size is measured with no width limit.
    mutable bool m_measureUnbounded = false;
    // The block drawn last (shared through TextLayoutCache), kept while text, fonts and width
    // stay the same.
    mutable std::shared_ptr<const TextBlock> m_drawn;
    mutable double m_drawnWidth = -1;
};

} // namespace velomi
