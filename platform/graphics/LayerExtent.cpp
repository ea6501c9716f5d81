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

Rect paintExtent(const Layer& layer, double sigmaPerRadius)
{
    Layer::PaintExtent& memo = layer.paintExtent();
    if (memo.version == layer.contentVersion() && memo.shadowSigmaPerRadius == sigmaPerRadius)
        return memo.rect;
    Rect rect;
    if (layer.masksToBounds()) {
        rect = layer.bounds();
    } else {
        rect = ownDrawingRect(layer);
        if (hasShadow(layer))
            rect = rect.united(shadowRect(layer, sigmaPerRadius));
        for (const auto& sublayer : layer.sublayers()) {
            if (isVisible(*sublayer))
                rect = rect.united(
                    sublayer->transformToSuperlayer().map(paintExtent(*sublayer, sigmaPerRadius)));
        }
    }
    memo = { layer.contentVersion(), sigmaPerRadius, rect };
    return rect;
}

int backdropReach(double sigma)
{
    return int(std::ceil(sigma * kBlurReach)) + 1;
}

} // namespace velomi::detail
