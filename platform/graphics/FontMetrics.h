#pragma once

#include "platform/foundation/Observers.h"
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

// The user's preferred text size. Large is the default.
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

// The person's preferred text size, held by the accessibility settings a tree reads (the
// application's follows the desktop; a test makes its own).
class ContentSize {
public:
    [[nodiscard]] ContentSizeCategory category() const { return m_category; }
    // Tells the observers when the category actually changes.
    void setCategory(ContentSizeCategory category);
    // Counts the changes of category: what was measured at another count may be stale, even when
    // the category has come back to the one it was measured at.
    [[nodiscard]] unsigned generation() const { return m_generation; }
    // The callback runs after each change for as long as the token is kept (each window keeps one
    // and relays the change to its tree).
    [[nodiscard]] std::shared_ptr<void> observe(std::function<void()> callback) const;

private:
    ContentSizeCategory m_category = ContentSizeCategory::Large;
    unsigned m_generation = 0;
    mutable Observers<> m_observers;
};

// Scales fonts and metrics of a text style for a content-size category.
class FontMetrics {
public:
    explicit FontMetrics(TextStyle style, ContentSizeCategory category = ContentSizeCategory::Large)
        : m_style(style)
        , m_category(category)
    {
    }

    // The style's size at the category.
    [[nodiscard]] double pointSize() const;
    // `font` resized by the ratio between the style's size now and at the default category.
    [[nodiscard]] Font scaledFont(const Font& font) const;
    // `value` scaled by the same ratio (spacing that follows the text size).
    [[nodiscard]] double scaledValue(double value) const;
    [[nodiscard]] double scaleFactor() const;

private:
    TextStyle m_style = TextStyle::Body;
    ContentSizeCategory m_category = ContentSizeCategory::Large;
};

} // namespace velomi
