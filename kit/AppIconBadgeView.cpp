#include "kit/AppIconBadgeView.h"

#include "kit/AppImages.h"
#include "kit/Theme.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/ImageView.h"

namespace velomi {

namespace {

constexpr double kIconFraction = 0.66;

} // namespace

std::shared_ptr<AppIconBadgeView> AppIconBadgeView::create(double size, double corner)
{
    std::shared_ptr<AppIconBadgeView> badge(new AppIconBadgeView(corner));
    badge->build(size);
    return badge;
}

AppIconBadgeView::AppIconBadgeView(double corner)
    : m_imageView(ImageView::create())
    , m_gradient(GradientLayer::create())
    , m_corner(corner)
{
}

void AppIconBadgeView::build(double size)
{
    const double corner = m_corner;
    setPinnedToFrame(false);
    setClipsToBounds(true);
    layer()->setCornerRadius(corner);
    layer()->setCornerCurve(CornerCurve::Continuous);

    m_gradient->setColors({ Theme::badgeTop(), Theme::badgeBottom() });
    m_gradient->setStartPoint({ 0.5, 0 });
    m_gradient->setEndPoint({ 0.5, 1 });
    layer()->addSublayer(m_gradient);

    m_imageView->setImage(appImageNamed(QStringLiteral("velomi-icon-512")));
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_imageView->setIsAccessibilityElement(false);
    m_imageView->setPinnedToFrame(false);
    addSubview(m_imageView);

    LayoutConstraint::activate({
        widthAnchor().equalToConstant(size),
        heightAnchor().equalToConstant(size),
        m_imageView->centerXAnchor().equalTo(centerXAnchor()),
        m_imageView->centerYAnchor().equalTo(centerYAnchor()),
        m_imageView->widthAnchor().equalToConstant(size * kIconFraction),
        m_imageView->heightAnchor().equalToConstant(size * kIconFraction),
    });
}

void AppIconBadgeView::layoutSubviews()
{
    View::layoutSubviews();
    m_gradient->setFrame(bounds());
    m_gradient->setCornerRadius(m_corner);
}

} // namespace velomi
