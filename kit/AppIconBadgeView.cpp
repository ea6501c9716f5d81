/*
 * Builds the icon badge in two phases. create constructs the view with its image view and gradient
 * layer. build then clips it to a rounded square, adds the gradient and the icon, and fixes the
 * sizes with constraints. The gradient is a layer rather than a view and takes no constraints, so
 * layoutSubviews resizes it to the bounds on each pass.
 */
#include "kit/AppIconBadgeView.h"

#include "kit/AppImages.h"
#include "kit/Theme.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/ImageView.h"

namespace velomi {

namespace {

// The icon's side as a share of the badge's side: on a 60-point badge the icon is 39.6 points.
constexpr double kIconFraction = 0.66;

} // namespace

std::shared_ptr<AppIconBadgeView> AppIconBadgeView::create(double size, double corner)
{
    // The constructor is protected, which make_shared cannot reach, so the object is created with
    // new.
    std::shared_ptr<AppIconBadgeView> badge(new AppIconBadgeView(corner));
    badge->build(size);
    return badge;
}

AppIconBadgeView::AppIconBadgeView(double corner)
    : imageView(ImageView::create())
    , gradient(GradientLayer::create())
    , m_corner(corner)
{
}

void AppIconBadgeView::build(double size)
{
    const double corner = m_corner;
    setPinnedToFrame(false);
    // Clipping makes the corner radius cut both the gradient and the icon.
    setClipsToBounds(true);
    layer()->setCornerRadius(corner);
    layer()->setCornerCurve(CornerCurve::Continuous);

    gradient->setColors({ Theme::badgeTop(), Theme::badgeBottom() });
    gradient->setStartPoint({ 0.5, 0 });
    gradient->setEndPoint({ 0.5, 1 });
    layer()->addSublayer(gradient);

    imageView->setImage(appImageNamed(QStringLiteral("velomi-icon-512")));
    imageView->setContentMode(ContentMode::ScaleAspectFit);
    imageView->setIsAccessibilityElement(false);
    imageView->setPinnedToFrame(false);
    addSubview(imageView);

    LayoutConstraint::activate({
        widthAnchor().equalToConstant(size),
        heightAnchor().equalToConstant(size),
        imageView->centerXAnchor().equalTo(centerXAnchor()),
        imageView->centerYAnchor().equalTo(centerYAnchor()),
        imageView->widthAnchor().equalToConstant(size * kIconFraction),
        imageView->heightAnchor().equalToConstant(size * kIconFraction),
    });
}

void AppIconBadgeView::layoutSubviews()
{
    View::layoutSubviews();
    gradient->setFrame(bounds());
    gradient->setCornerRadius(m_corner);
}

} // namespace velomi
