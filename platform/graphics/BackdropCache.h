#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <memory>
#include <unordered_map>

namespace velomi {

class Layer;

namespace detail {

// The last blurred backdrop of each frosted layer. A frame that repaints the layer over pixels
// that did not change (damage beside it, a toast's shadow falling on it) reuses the blur: the
// key holds the pixels read, so a picture is reused only for the very same input (comparing them
// costs a fraction of blurring them).
class BackdropCache {
public:
    struct Key {
        QImage pixels; // the backdrop pixels read
        QRect source;
        QPoint topLeft;
        QTransform device;
        double sigma = 0;
        [[nodiscard]] bool matches(const Key& other) const;
    };

    [[nodiscard]] const QImage* find(const Layer& layer, const Key& key) const;
    void store(const Layer& layer, const Key& key, const QImage& blurred);
    // Drops the pictures of layers that died or left `root`'s tree.
    void endFrame(const Layer& root);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::weak_ptr<const Layer> owner;
        Key key;
        QImage blurred;
    };
    std::unordered_map<const Layer*, Entry> m_entries;
};

} // namespace detail
} // namespace velomi
