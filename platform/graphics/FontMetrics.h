#pragma once

#include "platform/graphics/Font.h"

#include <functional>
#include <memory>

namespace velomi {

enum class TextStyle {
    LargeTitle,
    Title1,
    Title2,
    Title3,
    Headline,
    Subheadline,
    Body,
    Callout,
    Footnote,
    Caption1,
    Caption2,
};

// The user's preferred text size, process-wide. Large is the default.
enum class ContentSizeCategory {
    ExtraSmall,
    Small,
    Medium,
    Large,
    ExtraLarge,
    ExtraExtraLarge,
    ExtraExtraExtraLarge,
    AccessibilityMedium,
    AccessibilityLarge,
    AccessibilityExtraLarge,
    AccessibilityExtraExtraLarge,
    AccessibilityExtraExtraExtraLarge,
};

// Scales fonts and metrics of a text style for the current content-size category.
class FontMetrics {
public:
    explicit FontMetrics(TextStyle style)
        : m_style(style)
    {
    }

    // The style's size at the current category.
    [[nodiscard]] double pointSize() const;
    // `font` resized by the ratio between the style's size now and at the default category.
    [[nodiscard]] Font scaledFont(const Font& font) const;
    // `value` scaled by the same ratio (spacing that follows the text size).
    [[nodiscard]] double scaledValue(double value) const;
    [[nodiscard]] double scaleFactor() const;
    [[nodiscard]] TextStyle style() const { return m_style; }

    // The style's size at the default category (body 17, footnote 13, ...).
    static double defaultPointSize(TextStyle style);
    // The style's size and weight at the current category (headline is semibold).
    static Font preferredFont(TextStyle style);
    static double scaledValue(TextStyle style, double value) { return FontMetrics(style).scaledValue(value); }

    static ContentSizeCategory contentSizeCategory();
    // Tells the observers when the category actually changes.
    static void setContentSizeCategory(ContentSizeCategory category);
    // Counts the changes of category: what was measured at another count may be stale, even when
    // the category has come back to the one it was measured at.
    [[nodiscard]] static unsigned contentSizeCategoryGeneration();
    // The callback runs after each change for as long as the token is kept (each window keeps one
    // and relays the change to its tree).
    [[nodiscard]] static std::shared_ptr<void> observeContentSizeCategory(std::function<void()> callback);

private:
    TextStyle m_style = TextStyle::Body;
};

} // namespace velomi
