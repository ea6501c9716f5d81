#include "platform/graphics/FontMetrics.h"

#include <array>

namespace velomi {

namespace {

constexpr std::size_t kCategoryCount = 12;
constexpr std::size_t kDefaultCategory = std::size_t(ContentSizeCategory::Large);

// Point sizes of each text style (in the order TextStyle lists them) per content-size category,
// smallest to largest; the Large column is the phone's standard size.
using SizeRow = std::array<double, kCategoryCount>;
constexpr auto kSizes = std::to_array<SizeRow>({
    { 31, 32, 33, 34, 36, 38, 40, 44, 48, 52, 56, 60 }, // large title
    { 25, 26, 27, 28, 30, 32, 34, 38, 43, 48, 53, 58 }, // title 1
    { 19, 20, 21, 22, 24, 26, 28, 34, 39, 44, 50, 56 }, // title 2
    { 17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55 }, // title 3
    { 14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53 }, // headline
    { 12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49 }, // subheadline
    { 14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53 }, // body
    { 13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51 }, // callout
    { 12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44 }, // footnote
    { 11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43 }, // caption 1
    { 11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40 }, // caption 2
});
static_assert(kSizes.size() == std::size_t(TextStyle::Caption2) + 1);

} // namespace

double FontMetrics::pointSize() const
{
    return kSizes[std::size_t(m_style)][std::size_t(m_category)];
}

double FontMetrics::scaleFactor() const
{
    return pointSize() / kSizes[std::size_t(m_style)][kDefaultCategory];
}

Font FontMetrics::scaledFont(const Font& font) const
{
    return font.withSize(font.pointSize() * scaleFactor());
}

double FontMetrics::scaledValue(double value) const
{
    return value * scaleFactor();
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
