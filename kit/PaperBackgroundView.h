#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace velomi {

class GradientLayer;

// The backdrop of the main screens: a soft vertical gradient, three faint radial glows and a fixed
// grain laid over them with a multiply blend. Takes no touches; every instance draws the same.
class PaperBackgroundView : public View {
public:
    // A glow in unit coordinates of the view; on a non-square view it is an ellipse whose radii are
    // `radius` times the width and times the height.
    struct Glow {
        Point center;
        double radius = 0;
        Color color;
    };

    static std::shared_ptr<PaperBackgroundView> create(const Rect& frame = {});

    // The grain tile, shared by all instances.
    [[nodiscard]] static const Image& noiseImage();

    const std::shared_ptr<GradientLayer> baseGradient;
    const std::shared_ptr<Layer> noiseLayer;
    [[nodiscard]] const std::vector<std::shared_ptr<GradientLayer>>& glowLayers() const
    {
        return m_glowLayers;
    }
    [[nodiscard]] const std::vector<Glow>& glows() const { return m_glows; }

protected:
    PaperBackgroundView();
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<GradientLayer>> m_glowLayers;
    std::vector<Glow> m_glows;
};

// Puts a paper background behind everything in `host`, pinned to its four edges. Callers set the
// host's background to the canvas colour first; the paper covers it.
std::shared_ptr<PaperBackgroundView> installPaperBackground(View& host);

} // namespace velomi
