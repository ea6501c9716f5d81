#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace velomi {

class GradientLayer;
class ImageView;

// The app icon on a blue gradient, in a square with continuous corners; the icon takes 0.66 of
// the side. A missing icon leaves the gradient alone.
class AppIconBadgeView : public View {
public:
    static std::shared_ptr<AppIconBadgeView> create(double size, double corner);

    const std::shared_ptr<ImageView> imageView;
    const std::shared_ptr<GradientLayer> gradient;
    [[nodiscard]] double corner() const { return m_corner; }

protected:
    explicit AppIconBadgeView(double corner);
    void layoutSubviews() override;

private:
    // Subviews join once the badge is owned.
    void build(double size);

    double m_corner = 0;
};

} // namespace velomi
