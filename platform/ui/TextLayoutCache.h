#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/AttributedText.h"

#include <cstddef>
#include <memory>

namespace velomi {

class TextBlock;

// What a TextBlock laid out for a width and a line limit measures.
struct TextMeasurement {
    Size usedSize; // widest line and total height, not rounded
    int lineCount = 0;
    bool truncated = false;

    friend bool operator==(const TextMeasurement&, const TextMeasurement&) = default;
};

// Text laid out once for the whole process: labels showing the same text in the same font
// (table rows reloaded on every keystroke of a search, a reused cell showing a row seen before)
// share one measurement and one drawn block instead of laying the text out each time. Colour
// emoji are why this matters: Qt decodes a flag's bitmap again whenever a layout shapes it.
//
// Bounded: the least recently used texts and blocks go first. Interface thread only. Results
// depend on the installed fonts, so clear it after adding an application font.
class TextLayoutCache {
public:
    // Texts cost a few measurements each; blocks hold a laid-out QTextLayout.
    static constexpr std::size_t kDefaultTextCapacity = 4096;
    static constexpr std::size_t kDefaultBlockCapacity = 1024;

    // The one the toolkit's views use.
    static TextLayoutCache& shared();

    explicit TextLayoutCache(
        std::size_t textCapacity = kDefaultTextCapacity, std::size_t blockCapacity = kDefaultBlockCapacity);
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // What TextBlock(text, font, any colour).layout(width, maxLines, fontScale) measures. A width
    // that is not positive or is infinite means no limit, as for TextBlock.
    [[nodiscard]] TextMeasurement measure(
        const AttributedText& text, const Font& font, double width, int maxLines, double fontScale);
    // A block laid out as TextBlock(text, font, color).layout(width, maxLines, fontScale), shared
    // with every caller asking for the same: draw it, never lay it out again.
    [[nodiscard]] std::shared_ptr<const TextBlock> block(const AttributedText& text, const Font& font,
        Color color, double width, int maxLines, double fontScale);

    void clear();
    // Texts with measurements kept, and laid-out blocks kept.
    [[nodiscard]] std::size_t textCount() const;
    [[nodiscard]] std::size_t blockCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velomi
