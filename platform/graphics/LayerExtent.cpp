#include "platform/graphics/LayerExtent.h"

#include "platform/graphics/Layer.h"

#include <cmath>

namespace velomi::detail {

namespace {

constexpr double kInvisibleOpacity = 1.0 / 512;
// Text drawn by a draw hook may overhang its bounds a little (italics, accents, antialiasing).
constexpr double kDrawHookOverhang = 4;
// A Gaussian is below one part in 255 beyond three standard deviations; the blurred shape's own
// antialiased edge adds a pixel.
constexpr double kBlurReach = 3;
constexpr int kEdgePixel = 1;

// How far a Gaussian of standard deviation `sigma` reaches, in its own units.
double blurSpread(double sigma)
{
    return sigma * kBlurReach + kEdgePixel;
}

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
    const double reach = blurSpread(layer.shadowRadius() * sigmaPerRadius);
    return caster.translated(layer.shadowOffset().width, layer.shadowOffset().height).insetBy(-reach, -reach);
}

int blurReach(double sigma)
{
    // blurSpread() in whole pixels: the edge pixel is whole already.
    return int(std::ceil(sigma * kBlurReach)) + kEdgePixel;
}

double backdropSigma(const Layer& layer, const QTransform& device)
{
    return layer.backdropBlurRadius() * std::sqrt(std::abs(device.determinant()));
}

bool livesIn(const std::weak_ptr<const Layer>& owner, const Layer& root)
{
    const auto layer = owner.lock();
    return layer && (layer.get() == &root || layer->isDescendant(&root));
}

} // namespace velomi::detail
