#include "platform/graphics/LayerExtent.h"

#include "platform/graphics/Layer.h"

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

int backdropReach(double sigma)
{
    return int(std::ceil(sigma * kBlurReach)) + 1;
}

} // namespace velomi::detail
