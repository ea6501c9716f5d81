#include "platform/graphics/LayerExtent.h"

#include "platform/graphics/Layer.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace velomi::detail {

namespace {

constexpr double kInvisibleOpacity = 1.0 / 512;
// Text drawn by a draw hook may overhang its bounds a little (italics, accents, antialiasing).
constexpr double kDrawHookOverhang = 4;
// A Gaussian is below one part in 255 beyond three standard deviations.
constexpr double kBlurReach = 3;

} // namespace

bool isVisible(const Layer& layer)
{
    return !layer.isHidden() && layer.opacity() > kInvisibleOpacity;
}

bool hasShadow(const Layer& layer)
{
    return layer.shadowOpacity() > 0 && !layer.shadowColor().isTransparent() && !layer.masksToBounds();
}

Rect ownDrawingRect(const Layer& layer)
{
    const Rect rect = layer.drawingBounds();
    return layer.hasCustomDrawing() ? rect.insetBy(-kDrawHookOverhang, -kDrawHookOverhang) : rect;
}

Rect shadowRect(const Layer& layer, double sigmaPerRadius)
{
    const auto shape = layer.shadowCasterShape();
    const Rect caster = shape ? shape->rect : layer.shadowCasterPath().bounds();
    const double reach = layer.shadowRadius() * sigmaPerRadius * kBlurReach + 1;
    return caster.translated(layer.shadowOffset().width, layer.shadowOffset().height).insetBy(-reach, -reach);
}

namespace {

const Layer::PaintExtent& paintExtentMemo(const Layer& layer, double sigmaPerRadius)
{
    Layer::PaintExtent& memo = layer.paintExtent();
    if (memo.version == layer.contentVersion() && memo.shadowSigmaPerRadius == sigmaPerRadius)
        return memo;
    Rect rect = layer.masksToBounds() ? layer.bounds() : ownDrawingRect(layer);
    if (!layer.masksToBounds() && hasShadow(layer))
        rect = rect.united(shadowRect(layer, sigmaPerRadius));
    bool readsBackdrop = layer.backdropBlurRadius() > 0;
    for (const auto& sublayer : layer.sublayers()) {
        if (!isVisible(*sublayer))
            continue;
        const auto& inner = paintExtentMemo(*sublayer, sigmaPerRadius);
        readsBackdrop = readsBackdrop || inner.readsBackdrop;
        if (!layer.masksToBounds())
            rect = rect.united(sublayer->transformToSuperlayer().map(inner.rect));
    }
    memo = { layer.contentVersion(), sigmaPerRadius, rect, readsBackdrop };
    return memo;
}

} // namespace

Rect paintExtent(const Layer& layer, double sigmaPerRadius)
{
    return paintExtentMemo(layer, sigmaPerRadius).rect;
}

bool readsBackdrop(const Layer& layer, double sigmaPerRadius)
{
    return paintExtentMemo(layer, sigmaPerRadius).readsBackdrop;
}

int blurReach(double sigma)
{
    return int(std::ceil(sigma * kBlurReach)) + 1;
}

double backdropSigma(const Layer& layer, const QTransform& device)
{
    return layer.backdropBlurRadius() * std::sqrt(std::abs(device.determinant()));
}

std::vector<const Layer*> pathFrom(const Layer* root, const Layer& layer)
{
    std::vector<const Layer*> path;
    for (const Layer* up = &layer; up; up = up->superlayer().get()) {
        path.push_back(up);
        if (up == root)
            break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool livesIn(const std::weak_ptr<const Layer>& owner, const Layer& root)
{
    const auto layer = owner.lock();
    return layer && (layer.get() == &root || layer->isDescendant(&root));
}

namespace {

// Larger rasterized subtrees cost more to keep than to repaint; a group painted whole is kept up
// to the same size, so a fade (a toast, an alert) composites the same picture at a new opacity.
constexpr qint64 kMaxKeptPixels = 4096 * 4096;

bool hasVisibleSublayers(const Layer& layer)
{
    const auto& sublayers = layer.sublayers();
    return std::any_of(sublayers.begin(), sublayers.end(), [](const auto& s) { return isVisible(*s); });
}

// Whether the layer's own drawing can leave its rounded shape (and so needs the mask).
bool drawsBeyondShape(const Layer& layer)
{
    return !layer.contents().isNull() || layer.hasCustomDrawing() || layer.drawingBounds() != layer.bounds();
}

} // namespace

PaintMode paintMode(const Layer& layer, const QTransform& device, double sigmaPerRadius)
{
    const bool masks = layer.masksToBounds();
    const bool sublayers = hasVisibleSublayers(layer);
    PaintMode mode;
    mode.rectClip = masks && device.type() <= QTransform::TxScale && layer.shape().isRectangular();
    mode.masked = masks && !mode.rectClip && (sublayers || drawsBeyondShape(layer));
    const bool overlapping
        = sublayers || hasShadow(layer) || layer.backdropBlurRadius() > 0 || layer.ownPaintCount() > 1;
    const bool reads = readsBackdrop(layer, sigmaPerRadius);
    const QRect pixels = device.mapRect(paintExtent(layer, sigmaPerRadius).toQRectF()).toAlignedRect();
    const bool small = qint64(pixels.width()) * pixels.height() <= kMaxKeptPixels;
    if (layer.shouldRasterize() && !reads && small)
        mode.kind = PaintMode::Kind::Rasterized;
    else if (mode.masked || (overlapping && (layer.opacity() < 1 || layer.blendMode() != BlendMode::Normal)))
        mode.kind = PaintMode::Kind::Group;
    else if (layer.shouldRasterize() && !reads)
        mode.kind = PaintMode::Kind::Group; // too large to keep: painted as a group each frame
    mode.keptWhole = mode.kind == PaintMode::Kind::Group && !reads && small;
    return mode;
}

} // namespace velomi::detail
