#include "app/TabItemView.h"

#include "kit/Theme.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

struct TabItemStyle {
    double pillWidth = 54;
    double pillHeight = 32;
    double pillCornerRadius = 14;
    double pillTop = 4;
    double titleGap = 4;
    double titleBottom = 4;
    double iconPointSize = 17;
    double titleFontSize = 11;
};
constexpr TabItemStyle kStyle;

} // namespace

std::shared_ptr<TabItemView> TabItemView::create(const QString& title, const QString& imageName)
{
    auto item = std::shared_ptr<TabItemView>(new TabItemView());
    item->build(title, imageName);
    return item;
}

TabItemView::TabItemView()
    : m_pillView(View::create())
    , m_iconView(ImageView::create())
    , m_titleLabel(Label::create())
{
}

void TabItemView::build(const QString& title, const QString& imageName)
{
    setIsAccessibilityElement(true);
    setAccessibilityLabel(title);
    setAccessibilityTraits(AccessibilityTrait::Button);

    m_pillView->layer()->setCornerRadius(kStyle.pillCornerRadius);
    m_iconView->setImage(Image::systemNamed(imageName, { kStyle.iconPointSize, FontWeight::Medium }));
    m_iconView->setContentMode(ContentMode::ScaleAspectFit);
    m_titleLabel->setText(title);
    m_titleLabel->setFont(Theme::font(kStyle.titleFontSize, FontWeight::Semibold));
    m_titleLabel->setTextAlignment(TextAlignment::Center);

    // The whole item is the control.
    for (const auto& part :
        std::initializer_list<std::shared_ptr<View>> { m_pillView, m_iconView, m_titleLabel }) {
        part->setUserInteractionEnabled(false);
        part->setPinnedToFrame(false);
        addSubview(part);
    }

    LayoutConstraint::activate({
        m_pillView->widthAnchor().equalToConstant(kStyle.pillWidth),
        m_pillView->heightAnchor().equalToConstant(kStyle.pillHeight),
        m_pillView->topAnchor().equalTo(topAnchor(), kStyle.pillTop),
        m_pillView->centerXAnchor().equalTo(centerXAnchor()),
        m_iconView->centerXAnchor().equalTo(m_pillView->centerXAnchor()),
        m_iconView->centerYAnchor().equalTo(m_pillView->centerYAnchor()),
        m_titleLabel->topAnchor().equalTo(m_pillView->bottomAnchor(), kStyle.titleGap),
        m_titleLabel->leadingAnchor().equalTo(leadingAnchor()),
        m_titleLabel->trailingAnchor().equalTo(trailingAnchor()),
        m_titleLabel->bottomAnchor().equalTo(bottomAnchor(), -kStyle.titleBottom),
    });
}

void TabItemView::applySelected(bool selected)
{
    m_pillView->setBackgroundColor(selected ? Theme::accentSoft() : Color::clear());
    const Color& foreground = selected ? Theme::accentStrong() : Theme::textTertiary();
    m_iconView->setTintColor(foreground);
    m_titleLabel->setTextColor(foreground);
    setAccessibilityTraits(selected ? AccessibilityTrait::Button | AccessibilityTrait::Selected
                                    : AccessibilityTraits(AccessibilityTrait::Button));
}

} // namespace velomi
