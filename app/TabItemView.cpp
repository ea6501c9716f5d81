/*
 * Builds one tab item in two steps: create constructs the three parts, then build styles them,
 * adds them as subviews and ties them together with constraints. The item itself carries the
 * accessibility label and traits, so the parts only draw. applySelected later recolours the pill,
 * icon and title together and keeps the Selected trait in step with the look.
 */
#include "app/TabItemView.h"

#include "kit/Theme.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

// Fixed metrics in points; build uses every one of them.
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
    // The constructor is protected, so create allocates with new; build runs only once the item is
    // owned by the shared pointer.
    auto item = std::shared_ptr<TabItemView>(new TabItemView());
    item->build(title, imageName);
    return item;
}

TabItemView::TabItemView()
    : pillView(View::create())
    , iconView(ImageView::create())
    , titleLabel(Label::create())
{
}

void TabItemView::build(const QString& title, const QString& imageName)
{
    setIsAccessibilityElement(true);
    setAccessibilityLabel(title);
    setAccessibilityTraits(AccessibilityTrait::Button);

    pillView->layer()->setCornerRadius(kStyle.pillCornerRadius);
    iconView->setImage(Image::systemNamed(imageName, { kStyle.iconPointSize, FontWeight::Medium }));
    iconView->setContentMode(ContentMode::ScaleAspectFit);
    titleLabel->setText(title);
    titleLabel->setFont(Theme::font(kStyle.titleFontSize, FontWeight::Semibold));
    titleLabel->setTextAlignment(TextAlignment::Center);

    // The whole item is the control.
    for (const auto& part : std::initializer_list<std::shared_ptr<View>> { pillView, iconView, titleLabel }) {
        part->setUserInteractionEnabled(false);
        part->setPinnedToFrame(false);
        addSubview(part);
    }

    // Height adds up to 4 + 32 + 4 + title height + 4, so with a 13-point-tall title the item
    // wants 57 points; the width comes from outside, and the title spans all of it.
    LayoutConstraint::activate({
        pillView->widthAnchor().equalToConstant(kStyle.pillWidth),
        pillView->heightAnchor().equalToConstant(kStyle.pillHeight),
        pillView->topAnchor().equalTo(topAnchor(), kStyle.pillTop),
        pillView->centerXAnchor().equalTo(centerXAnchor()),
        iconView->centerXAnchor().equalTo(pillView->centerXAnchor()),
        iconView->centerYAnchor().equalTo(pillView->centerYAnchor()),
        titleLabel->topAnchor().equalTo(pillView->bottomAnchor(), kStyle.titleGap),
        titleLabel->leadingAnchor().equalTo(leadingAnchor()),
        titleLabel->trailingAnchor().equalTo(trailingAnchor()),
        titleLabel->bottomAnchor().equalTo(bottomAnchor(), -kStyle.titleBottom),
    });
}

void TabItemView::applySelected(bool selected)
{
    // The pill shows only when selected; icon and title always share one foreground colour.
    pillView->setBackgroundColor(selected ? Theme::accentSoft() : Color::clear());
    const Color& foreground = selected ? Theme::accentStrong() : Theme::textTertiary();
    iconView->setTintColor(foreground);
    titleLabel->setTextColor(foreground);
    // Traits are set in full on every call, so deselecting drops Selected.
    setAccessibilityTraits(selected ? AccessibilityTrait::Button | AccessibilityTrait::Selected
                                    : AccessibilityTraits(AccessibilityTrait::Button));
}

} // namespace velomi
