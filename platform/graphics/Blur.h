#pragma once

class QImage;

namespace velomi::detail {

// What the blur reads beyond the image's edges.
enum class BlurEdges {
    Transparent, // a shadow mask fades out at its padding
    Extend, // a backdrop keeps its edge colours instead of darkening
};

// Approximates a Gaussian blur of standard deviation `sigma` pixels with three box passes per
// axis, in place. Takes Format_Alpha8 or Format_ARGB32_Premultiplied images; others are left
// as they are.
void gaussianBlur(QImage& image, double sigma, BlurEdges edges);

} // namespace velomi::detail
