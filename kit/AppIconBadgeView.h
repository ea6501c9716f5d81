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

    [[nodiscard]] const std::shared_ptr<ImageView>& imageView() const { return m_imageView; }
    [[nodiscard]] const std::shared_ptr<GradientLayer>& gradient() const { return m_gradient; }
    [[nodiscard]] double corner() const { return m_corner; }

protected:
    explicit AppIconBadgeView(double corner);
    void layoutSubviews() override;

private:
    // Subviews join once the badge is owned.
    void build(double size);

    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<GradientLayer> m_gradient;
    double m_corner = 0;
};

} // namespace velomi
