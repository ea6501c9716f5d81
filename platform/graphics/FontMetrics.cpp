#include "platform/graphics/FontMetrics.h"

#include <array>

namespace velomi {

namespace {

constexpr std::size_t kCategoryCount = 12;
constexpr std::size_t kDefaultCategory = std::size_t(ContentSizeCategory::Large);

// Point sizes of each text style per content-size category, smallest to largest; the Large
// column is the phone's standard size.
using SizeRow = std::array<double, kCategoryCount>;
constexpr SizeRow kLargeTitle { 31, 32, 33, 34, 36, 38, 40, 44, 48, 52, 56, 60 };
constexpr SizeRow kTitle1 { 25, 26, 27, 28, 30, 32, 34, 38, 43, 48, 53, 58 };
constexpr SizeRow kTitle2 { 19, 20, 21, 22, 24, 26, 28, 34, 39, 44, 50, 56 };
constexpr SizeRow kTitle3 { 17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55 };
constexpr SizeRow kHeadline { 14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53 };
constexpr SizeRow kSubheadline { 12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49 };
constexpr SizeRow kBody { 14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53 };
constexpr SizeRow kCallout { 13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51 };
constexpr SizeRow kFootnote { 12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44 };
constexpr SizeRow kCaption1 { 11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43 };
constexpr SizeRow kCaption2 { 11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40 };

const SizeRow& rowFor(TextStyle style)
{
    switch (style) {
    case TextStyle::LargeTitle:
        return kLargeTitle;
    case TextStyle::Title1:
        return kTitle1;
    case TextStyle::Title2:
        return kTitle2;
    case TextStyle::Title3:
        return kTitle3;
    case TextStyle::Headline:
        return kHeadline;
    case TextStyle::Subheadline:
        return kSubheadline;
    case TextStyle::Body:
        return kBody;
    case TextStyle::Callout:
        return kCallout;
    case TextStyle::Footnote:
        return kFootnote;
    case TextStyle::Caption1:
        return kCaption1;
    case TextStyle::Caption2:
        return kCaption2;
    }
    return kBody;
}

} // namespace

double FontMetrics::defaultPointSize(TextStyle style)
{
    return rowFor(style)[kDefaultCategory];
}

double FontMetrics::pointSize() const
{
    return rowFor(m_style)[std::size_t(m_category)];
}

double FontMetrics::scaleFactor() const
{
    return pointSize() / defaultPointSize(m_style);
}

Font FontMetrics::scaledFont(const Font& font) const
{
    return font.withSize(font.pointSize() * scaleFactor());
}

double FontMetrics::scaledValue(double value) const
{
    return value * scaleFactor();
}

Font FontMetrics::preferredFont(TextStyle style, ContentSizeCategory category)
{
    const FontWeight weight = style == TextStyle::Headline ? FontWeight::Semibold : FontWeight::Regular;
    return Font::system(FontMetrics(style, category).pointSize(), weight);
}

void ContentSize::setCategory(ContentSizeCategory category)
{
    if (category == m_category)
        return;
    m_category = category;
    ++m_generation;
    m_observers.notify();
}

std::shared_ptr<void> ContentSize::observe(std::function<void()> callback) const
{
    return m_observers.add(std::move(callback));
}

} // namespace velomi
