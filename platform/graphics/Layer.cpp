/*
 * Implements the layer tree. Each layer owns its sublayers through shared pointers and reaches its
 * superlayer through a weak pointer. It places its bounds in the superlayer by centring them on
 * the origin, applying its transform and moving them to its position. A change marks the layer and
 * bumps the content version on it and on each ancestor, then calls the nearest needs-display hook.
 * Painting is split into background, contents, custom-draw and border methods; background and
 * border follow the rounded shape built from the bounds and corner settings.
 */
#include "platform/graphics/Layer.h"

#include "platform/graphics/PainterStateGuard.h"
#include "platform/graphics/RoundedRectFill.h"

#include <QPainter>
#include <algorithm>

namespace velomi {

std::shared_ptr<Layer> Layer::create()
{
    return std::shared_ptr<Layer>(new Layer());
}

Layer::Layer() = default;

Layer::~Layer()
{
    // A sublayer that survives through other references ends with an empty superlayer link.
    for (const auto& sublayer : m_sublayers)
        sublayer->m_superlayer.reset();
}

// --- Geometry

AffineTransform Layer::transformToSuperlayer() const
{
    // The bounds centre moves to the origin, the transform acts around it, and the result moves to
    // position. Bounds (0,0,100,50) at position (200,100) with an identity transform give a frame
    // of (150,75,100,50).
    const Point center = m_bounds.center();
    return AffineTransform::translation(-center.x, -center.y)
        .concatenated(m_transform)
        .concatenated(AffineTransform::translation(m_position.x, m_position.y));
}

Rect Layer::frame() const
{
    // This is the box around the transformed bounds, so it grows under rotation.
    return transformToSuperlayer().map(m_bounds);
}

void Layer::setFrame(const Rect& frame)
{
    // With the size unchanged only the position moves, through changePlacement. A new size also
    // repaints, since the picture depends on the bounds. The transform is not undone, so under a
    // rotation frame() afterwards differs from the argument.
    if (m_bounds.size == frame.size) {
        changePlacement(m_position, frame.center());
        return;
    }
    m_bounds.size = frame.size;
    m_position = frame.center();
    setNeedsDisplay();
}

std::optional<Point> Layer::convertPoint(Point point, const Layer* to) const
{
    // Up to the root's superlayer space from here, then down into `to`.
    const Layer* root = this;
    // Maps through every ancestor, ending in the space of the root's superlayer.
    for (const Layer* layer = this; layer; layer = layer->m_superlayer.lock().get()) {
        point = layer->transformToSuperlayer().map(point);
        root = layer;
    }
    // A null `to` returns the point in that root-superlayer space.
    if (!to)
        return point;
    AffineTransform toRoot;
    const Layer* toRootLayer = to;
    for (const Layer* layer = to; layer; layer = layer->m_superlayer.lock().get()) {
        // Builds to's own-to-root transform in application order: its own step first, then each
        // ancestor's.
        toRoot = toRoot.concatenated(layer->transformToSuperlayer());
        toRootLayer = layer;
    }
    // Layers in different trees share no space, so there is no answer.
    if (toRootLayer != root)
        return std::nullopt;
    const auto inverse = toRoot.inverted();
    // A singular step on the way down, such as a zero scale, gives no answer.
    if (!inverse)
        return std::nullopt;
    return inverse->map(point);
}

// --- Appearance

void Layer::changeImage(Image& field, const Image& image)
{
    // Images are shared bitmaps: the same one is the same picture.
    if (field.identity() == image.identity())
        return;
    field = image;
    setNeedsDisplay();
}

void Layer::setOnDraw(std::function<void(QPainter&, const Rect&)> draw)
{
    m_onDraw = std::move(draw);
    setNeedsDisplay();
}

// --- Tree

void Layer::addSublayer(const std::shared_ptr<Layer>& layer)
{
    insertSublayer(layer, m_sublayers.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index)
{
    // A cycle would keep the tree alive forever and recurse without end when painting.
    Q_ASSERT(layer && layer.get() != this && !isDescendant(layer.get()));
    // The assert stops debug builds on a null layer, self or ancestor. Other builds ignore the
    // call.
    if (!layer || layer.get() == this || isDescendant(layer.get()))
        return;
    // `layer` may refer to an element of m_sublayers. The copy keeps it alive while that element
    // is erased below.
    const auto keepAlive = layer;
    // Taken out first, so the index counts the other sublayers.
    if (layer->m_superlayer.lock().get() == this)
        m_sublayers.erase(std::find(m_sublayers.begin(), m_sublayers.end(), layer));
    else
        layer->removeFromSuperlayer();
    // An out-of-range index clamps to the end, which is how addSublayer appends.
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + std::ptrdiff_t(index), layer);
    layer->m_superlayer = weak_from_this();
    // Only the newcomer's pixels change, not the whole of this layer's.
    layer->setNeedsDisplay();
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling)
{
    const auto it = std::find_if(
        m_sublayers.begin(), m_sublayers.end(), [sibling](const auto& l) { return l.get() == sibling; });
    // A sibling that is not a direct sublayer puts the layer at index 0, the bottom.
    insertSublayer(layer, it == m_sublayers.end() ? 0 : std::size_t(it - m_sublayers.begin()));
}

void Layer::removeFromSuperlayer()
{
    const auto superlayer = m_superlayer.lock();
    if (!superlayer)
        return;
    // The superlayer may hold the last strong reference.
    const auto self = shared_from_this();
    m_superlayer.reset();
    std::erase_if(superlayer->m_sublayers, [this](const auto& l) { return l.get() == this; });
    // Only the former parent's picture changes, so its version and each ancestor's go up.
    propagateChange(*superlayer, true);
}

std::shared_ptr<Layer> Layer::sublayerNamed(const QString& name) const
{
    for (const auto& sublayer : m_sublayers) {
        // Only direct children are searched, and the first match in sublayer order wins.
        if (sublayer->m_name == name)
            return sublayer;
    }
    return nullptr;
}

bool Layer::isDescendant(const Layer* ancestor) const
{
    // The walk starts above this layer, so a layer is never its own descendant.
    for (auto layer = m_superlayer.lock(); layer; layer = layer->m_superlayer.lock()) {
        if (layer.get() == ancestor)
            return true;
    }
    return false;
}

// --- Display

void Layer::setNeedsDisplay()
{
    m_needsDisplay = true;
    propagateChange(*this, true);
}

void Layer::placementChanged()
{
    m_needsDisplay = true;
    // Passing false keeps this layer's own version: only how it sits in its ancestors' pictures
    // changed.
    propagateChange(*this, false);
}

void Layer::propagateChange(Layer& from, bool ownPicture)
{
    std::function<void()> hook;
    if (ownPicture)
        ++from.m_contentVersion;
    if (from.m_onNeedsDisplay)
        hook = from.m_onNeedsDisplay;
    // Every ancestor's version goes up, since its picture includes this layer. The hook called is
    // the nearest one from `from` upwards, and it runs once.
    for (auto layer = from.m_superlayer.lock(); layer; layer = layer->m_superlayer.lock()) {
        ++layer->m_contentVersion;
        if (!hook && layer->m_onNeedsDisplay)
            hook = layer->m_onNeedsDisplay;
    }
    if (hook)
        hook();
}

void Layer::clearNeedsDisplay()
{
    m_needsDisplay = false;
    // Clears the whole subtree, not only this layer.
    for (const auto& sublayer : m_sublayers)
        sublayer->clearNeedsDisplay();
}

// --- Drawing

RoundedRect Layer::shape() const
{
    return { m_bounds, m_cornerRadius, m_cornerCurve, m_maskedCorners };
}

BezierPath Layer::shapePath() const
{
    return shape().path();
}

void Layer::drawBackground(QPainter& painter) const
{
    const bool hasColor = paints(m_backgroundColor);
    if (!hasColor && m_backgroundPattern.isNull())
        return;
    const RoundedRect outline = shape();
    if (hasColor)
        detail::fillRoundedRect(painter, outline, m_backgroundColor->toQColor());
    if (!m_backgroundPattern.isNull()) {
        // The brush tiles in pixels: scale it down so one tile covers the image's point size.
        QBrush brush(m_backgroundPattern.bitmap());
        const double scale = m_backgroundPattern.scale();
        // A scale-2 pattern 64 pixels wide therefore repeats every 32 points.
        brush.setTransform(QTransform::fromScale(1 / scale, 1 / scale));
        // Pattern pixels stay crisp (a noise texture must not smear into its neighbours).
        PainterStateGuard guard(painter);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        detail::fillRoundedRect(painter, outline, brush);
    }
}

void Layer::drawContents(QPainter& painter) const
{
    if (m_contents.isNull() || m_bounds.isEmpty())
        return;
    const Size image = m_contents.size();
    if (image.isEmpty())
        return;
    Rect target = m_bounds;
    if (m_contentsGravity != ContentsGravity::Resize) {
        double k = 1;
        // ResizeAspect fits the whole image and ResizeAspectFill covers the bounds. A 100×50 image
        // in 50×50 bounds gets k 0.5 (50×25) or 1 (100×50). Any other gravity but Resize draws at
        // natural size, centred.
        if (m_contentsGravity == ContentsGravity::ResizeAspect)
            k = std::min(m_bounds.width() / image.width, m_bounds.height() / image.height);
        else if (m_contentsGravity == ContentsGravity::ResizeAspectFill)
            k = std::max(m_bounds.width() / image.width, m_bounds.height() / image.height);
        const Size placed = image.scaled(k);
        target = Rect({ m_bounds.midX() - placed.width / 2, m_bounds.midY() - placed.height / 2 }, placed);
    }
    PainterStateGuard guard(painter);
    // A clip is set only when the placed image overflows the bounds, as aspect fill or natural
    // size can.
    if (!m_bounds.contains(target))
        painter.setClipRect(m_bounds.toQRectF(), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_contents.draw(painter, target, m_contentsTint);
}

void Layer::drawInContext(QPainter& painter) const
{
    if (!m_onDraw)
        return;
    PainterStateGuard guard(painter);
    // Calling a copy lets the callback replace m_onDraw without destroying the function that is
    // running.
    const auto draw = m_onDraw;
    draw(painter, m_bounds);
}

void Layer::drawBorder(QPainter& painter) const
{
    if (m_borderWidth <= 0 || m_borderColor.isTransparent() || m_bounds.isEmpty())
        return;
    // Inside the outline, never wider than half the shorter side.
    const double width = std::min(m_borderWidth, std::min(m_bounds.width(), m_bounds.height()) / 2);
    detail::fillRoundedBorder(painter, shape(), width, m_borderColor.toQColor());
}

int Layer::ownPaintCount() const
{
    const bool border = m_borderWidth > 0 && !m_borderColor.isTransparent();
    // Counts one for each visible background colour, pattern, contents image, draw callback and
    // border.
    return int(paints(m_backgroundColor)) + int(!m_backgroundPattern.isNull()) + int(!m_contents.isNull())
        + int(bool(m_onDraw)) + int(border);
}

bool Layer::fillsShapeOpaquely() const
{
    // Only an opaque background colour counts. The pattern, contents, callback and border do not
    // change the answer.
    return m_backgroundColor && m_backgroundColor->alpha() >= 1;
}

} // namespace velomi
