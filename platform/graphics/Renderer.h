#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <QImage>
#include <cstddef>
#include <memory>
#include <optional>

class QPainter;

namespace velomi {

class Layer;
class PictureDiskCache;
class ShadowCache;

namespace detail {
class BackdropCache;
class FramePlan;
class RasterCache;
} // namespace detail

struct RendererStyle {
    // Distinct shadow shapes kept; a screen of cards and tiles repeats a handful of them.
    std::size_t shadowCacheCapacity = 128;
    // A layer's shadow radius is the blur's reach; the Gaussian's standard deviation is half of it.
    double shadowSigmaPerRadius = 0.5;
    // Bitmaps of rasterized subtrees kept between frames: a full-window paper background at
    // 1280 x 1024 points and scale 2 takes about 21 MB.
    qint64 rasterCacheBytes = 96ll * 1024 * 1024;
};

// Paints a layer tree with QPainter. Keep one renderer per window: it caches blurred shadows.
// Painting reads the tree and never changes it.
//
// Per layer, bottom to top: shadow, backdrop blur, background (colour, pattern, gradient),
// contents image, custom drawing (a shape layer's path), sublayers, border. Opacity below 1
// composites the whole subtree as one picture; so do a rounded masksToBounds and a blend mode
// when they apply to more than one paint step.
class Renderer {
public:
    // Pictures that depend only on their parameters (shadows, keyed rasterized subtrees, the
    // first blur of a frosted layer) are kept in `pictures` too, for the next launch; none when null.
    explicit Renderer(const RendererStyle& style = {}, std::shared_ptr<PictureDiskCache> pictures = {});
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A premultiplied ARGB image of `size` points at `devicePixelRatio` (the image carries that
    // ratio), cleared to `background` (transparent when unset), with `root` drawn in it as if the
    // image were its superlayer. A null image when the size is empty.
    [[nodiscard]] QImage renderToImage(
        const Layer& root, Size size, double devicePixelRatio, std::optional<Color> background = {});
    // Whether a damage tracker has seen the tree as it is now (DamageTracker::isCurrent): only
    // then may pictures kept while nothing beneath a layer changed stand in for painting.
    enum class Damage { Untracked, Tracked };
    // Paints `root` into the painter's current coordinate space, taken as the root's superlayer
    // space (a window's backing store, an offscreen image). Backdrop blurs need a raster target.
    // Only layers that reach the painter's clip are painted (a repaint of a damaged region).
    void render(const Layer& root, QPainter& painter, Damage damage = Damage::Untracked);

    [[nodiscard]] const RendererStyle& style() const { return m_style; }

    // Shadow cache statistics, so a host or benchmark can see repeated shapes hit the cache.
    [[nodiscard]] std::size_t shadowCacheSize() const;
    [[nodiscard]] std::size_t shadowCacheHits() const;
    [[nodiscard]] std::size_t shadowCacheMisses() const;
    // Rasterized subtrees kept from the last frame.
    [[nodiscard]] std::size_t rasterCacheSize() const;
    [[nodiscard]] qint64 rasterCacheBytes() const;
    void clearCaches();
    // What the renderer knows of the layers it paints, shared with a damage tracker of its target.
    [[nodiscard]] const std::shared_ptr<detail::FramePlan>& plan() const { return m_plan; }

private:
    RendererStyle m_style;
    std::shared_ptr<PictureDiskCache> m_pictures;
    std::shared_ptr<detail::FramePlan> m_plan;
    std::unique_ptr<ShadowCache> m_shadowCache;
    std::unique_ptr<detail::RasterCache> m_rasterCache;
    std::unique_ptr<detail::BackdropCache> m_backdropCache;
};

} // namespace velomi
