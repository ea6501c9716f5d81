#include "platform/ui/TextLayoutCache.h"

#include "platform/ui/TextBlock.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>
#include <vector>

namespace velomi {

namespace {

// Measurements kept per text: a wrapping label asks for two or three widths (unbounded, then
// the width it is given, then the next window size's).
constexpr std::size_t kMeasurementsPerText = 8;

std::size_t combined(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// TextBlock treats these alike: no width limit.
double normalizedWidth(double width)
{
    return width > 0 && !std::isinf(width) ? width : 0.0;
}

// What a layout depends on besides width and line limit. The hash reads the strings and the
// main font; equality compares everything, attributes included.
struct TextKey {
    AttributedText text;
    Font font;
    double fontScale = 1.0;
    std::size_t hash = 0;

    TextKey(const AttributedText& t, const Font& f, double scale)
        : text(t)
        , font(f)
        , fontScale(scale)
    {
        hash = combined(qHash(font.familyName()), qHash(font.pointSize()));
        hash = combined(hash, std::size_t(font.weight()));
        hash = combined(hash, qHash(fontScale));
        for (const auto& run : text.runs())
            hash = combined(hash, qHash(run.text));
    }

    friend bool operator==(const TextKey& a, const TextKey& b)
    {
        return a.hash == b.hash && a.fontScale == b.fontScale && a.font == b.font && a.text == b.text;
    }
};

// A text laid out for a width and a line limit.
struct LaidOutKey {
    TextKey text;
    double width = 0;
    int maxLines = 0;
    std::size_t hash = 0;

    LaidOutKey(TextKey t, double w, int lines)
        : text(std::move(t))
        , width(w)
        , maxLines(lines)
    {
        hash = combined(combined(text.hash, qHash(width)), std::size_t(maxLines));
    }

    friend bool operator==(const LaidOutKey& a, const LaidOutKey& b)
    {
        return a.hash == b.hash && a.width == b.width && a.maxLines == b.maxLines && a.text == b.text;
    }
};

struct BlockKey {
    TextKey text;
    Color color;
    double width = 0;
    int maxLines = 0;
    std::size_t hash = 0;

    BlockKey(TextKey t, Color c, double w, int lines)
        : text(std::move(t))
        , color(c)
        , width(w)
        , maxLines(lines)
    {
        hash = combined(text.hash, qHash(width));
        hash = combined(hash, std::size_t(maxLines));
        hash = combined(hash, qHash(color.red() + 3 * color.green() + 7 * color.blue() + 11 * color.alpha()));
    }

    friend bool operator==(const BlockKey& a, const BlockKey& b)
    {
        return a.hash == b.hash && a.width == b.width && a.maxLines == b.maxLines && a.color == b.color
            && a.text == b.text;
    }
};

// Least recently used first out. The index points into the list, whose nodes never move.
template <typename Key, typename Value> class LruMap {
public:
    explicit LruMap(std::size_t capacity)
        : m_capacity(std::max<std::size_t>(1, capacity))
    {
    }

    Value* find(const Key& key)
    {
        auto it = m_index.find(&key);
        if (it == m_index.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->second;
    }

    // Replaces an entry with an equal key.
    Value& insert(Key key, Value value)
    {
        if (auto it = m_index.find(&key); it != m_index.end()) {
            const auto node = it->second;
            m_index.erase(it);
            m_order.erase(node);
        }
        if (m_order.size() >= m_capacity) {
            m_index.erase(&m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(std::move(key), std::move(value));
        m_index.emplace(&m_order.front().first, m_order.begin());
        return m_order.front().second;
    }

    // Removes the entry and hands its value over; an empty value when there is none.
    Value take(const Key& key)
    {
        auto it = m_index.find(&key);
        if (it == m_index.end())
            return Value();
        const auto node = it->second;
        m_index.erase(it);
        Value value = std::move(node->second);
        m_order.erase(node);
        return value;
    }

    void clear()
    {
        m_index.clear();
        m_order.clear();
    }

    std::size_t size() const { return m_order.size(); }

private:
    using Node = std::pair<Key, Value>;
    struct Hash {
        std::size_t operator()(const Key* key) const { return key->hash; }
    };
    struct Equal {
        bool operator()(const Key* a, const Key* b) const { return *a == *b; }
    };

    std::size_t m_capacity;
    std::list<Node> m_order;
    std::unordered_map<const Key*, typename std::list<Node>::iterator, Hash, Equal> m_index;
};

struct Measured {
    double width = 0;
    int maxLines = 0;
    TextMeasurement measurement;
};

// Only the numbers: QTextLayout shapes again whenever it lays out, so a block kept for the
// next width would save nothing, but for the one case below.
using Measurements = std::vector<Measured>;

// A wrapping label is measured unbounded first, then, once solved, at the width it was given:
// the text's first layout stays open for that second measurement. A few suffice: they are
// taken within the same layout pass.
constexpr std::size_t kOpenLayoutCapacity = 64;

// The last texts measured, laid out, wait here for the first draw of a label that measured them:
// drawing takes the layout over instead of laying the text out a second time. A window's labels
// fit.
constexpr std::size_t kMeasuredLayoutCapacity = 128;
// Qt breaks lines in 64ths of a pixel.
constexpr double kFitMargin = 1.0 / 32;

} // namespace

struct TextLayoutCache::Impl {
    Impl(std::size_t textCapacity, std::size_t blockCapacity)
        : texts(textCapacity)
        , open(kOpenLayoutCapacity)
        , measured(kMeasuredLayoutCapacity)
        , blocks(blockCapacity)
    {
    }

    LruMap<TextKey, Measurements> texts;
    LruMap<TextKey, std::unique_ptr<TextBlock>> open;
    LruMap<LaidOutKey, std::unique_ptr<TextBlock>> measured;
    LruMap<BlockKey, std::shared_ptr<const TextBlock>> blocks;
};

TextLayoutCache& TextLayoutCache::shared()
{
    static TextLayoutCache cache;
    // Laid-out text holds Qt's font engines: let go of them while the application that owns
    // the font cache still exists, not at static destruction.
    static const bool registered = [] {
        qAddPostRoutine([] { TextLayoutCache::shared().clear(); });
        return true;
    }();
    (void)registered;
    return cache;
}

TextLayoutCache::TextLayoutCache(std::size_t textCapacity, std::size_t blockCapacity)
    : m_impl(std::make_unique<Impl>(textCapacity, blockCapacity))
{
}

TextLayoutCache::~TextLayoutCache() = default;

TextMeasurement TextLayoutCache::measure(
    const AttributedText& text, const Font& font, double width, int maxLines, double fontScale)
{
    width = normalizedWidth(width);
    TextKey key(text, font, fontScale);
    Measurements* measurements = m_impl->texts.find(key);
    if (!measurements)
        measurements = &m_impl->texts.insert(key, Measurements());
    for (const Measured& m : *measurements) {
        if (m.width == width && m.maxLines == maxLines)
            return m.measurement;
    }
    // Colour does not move a glyph, so one measurement serves every colour.
    std::unique_ptr<TextBlock> block = width > 0 ? m_impl->open.take(key) : nullptr;
    bool drawable = false;
    if (block) {
        block->layout(width, maxLines, fontScale);
    } else {
        block = std::make_unique<TextBlock>(text, font, Color());
        if (width == 0 && maxLines != 1) {
            block->layoutUnboundedKeepingShaping(maxLines, fontScale);
        } else {
            block->layout(width, maxLines, fontScale);
            drawable = true;
        }
    }
    const TextMeasurement measurement { block->usedSize(), block->lineCount(), block->isTruncated() };
    if (block->keepsShaping())
        m_impl->open.insert(key, std::move(block));
    else if (drawable)
        m_impl->measured.insert(LaidOutKey(key, width, maxLines), std::move(block));
    if (measurements->size() >= kMeasurementsPerText)
        measurements->erase(measurements->begin());
    measurements->push_back(Measured { width, maxLines, measurement });
    return measurement;
}

std::shared_ptr<const TextBlock> TextLayoutCache::block(
    const AttributedText& text, const Font& font, Color color, double width, int maxLines, double fontScale)
{
    width = normalizedWidth(width);
    BlockKey key(TextKey(text, font, fontScale), color, width, maxLines);
    if (auto* found = m_impl->blocks.find(key))
        return *found;
    std::shared_ptr<TextBlock> block = m_impl->measured.take(LaidOutKey(key.text, width, maxLines));
    if (!block && maxLines == 1 && width > 0) {
        // One line measured unbounded is the same line at any width it fits in with room to spare.
        const LaidOutKey unbounded(key.text, 0, 1);
        if (const auto* line = m_impl->measured.find(unbounded); line && (*line)->lineCount() == 1
            && !(*line)->isTruncated() && (*line)->usedSize().width <= width - kFitMargin)
            block = m_impl->measured.take(unbounded);
    }
    if (block) {
        block->setDefaultColor(color);
    } else {
        block = std::make_shared<TextBlock>(text, font, color);
        block->layout(width, maxLines, fontScale);
    }
    return m_impl->blocks.insert(std::move(key), std::move(block));
}

void TextLayoutCache::clear()
{
    m_impl->open.clear();
    m_impl->measured.clear();
    m_impl->texts.clear();
    m_impl->blocks.clear();
}

std::size_t TextLayoutCache::textCount() const
{
    return m_impl->texts.size();
}

std::size_t TextLayoutCache::blockCount() const
{
    return m_impl->blocks.size();
}

} // namespace velomi
