/*
 * Maps each blur style to a blur radius and a tint, and applies them to the layer's backdrop blur
 * and the background colour. The constructor applies them first, and they are applied again on
 * each real style change. create() adds the content view once a shared pointer owns the view.
 * Layout keeps that content view filling the bounds, so content sits above the material.
 */
#include "platform/ui/BlurEffectView.h"

#include "platform/graphics/Layer.h"

namespace velomi {

BlurMaterial BlurMaterial::forStyle(BlurEffectStyle style)
{
    // Blur strengths and white washes chosen to look like the platform's light materials: the
    // thinner the material, the more of the backdrop's colour shows through.
    switch (style) {
    case BlurEffectStyle::Light:
        return { 10, Color(1, 1, 1, 0.5) };
    case BlurEffectStyle::SystemUltraThinMaterialLight:
        return { 10, Color(1, 1, 1, 0.3) };
    case BlurEffectStyle::SystemThinMaterialLight:
        return { 12, Color(1, 1, 1, 0.5) };
    case BlurEffectStyle::SystemMaterialLight:
        return { 15, Color(1, 1, 1, 0.7) };
    }
    // Reached only for a value outside the listed enumerators. It gives the same material as
    // Light.
    return { 10, Color(1, 1, 1, 0.5) };
}

std::shared_ptr<BlurEffectView> BlurEffectView::create(BlurEffectStyle style)
{
    auto view = std::shared_ptr<BlurEffectView>(new BlurEffectView(style));
    // Added after the shared pointer exists rather than in the constructor, as Button does with
    // its own subviews.
    view->addSubview(view->m_contentView);
    return view;
}

BlurEffectView::BlurEffectView(BlurEffectStyle style)
    : m_effectStyle(style)
    , m_contentView(View::create())
{
    applyMaterial();
}

void BlurEffectView::setEffectStyle(BlurEffectStyle style)
{
    // Setting the current style again does not reapply the material.
    if (m_effectStyle == style)
        return;
    m_effectStyle = style;
    applyMaterial();
}

void BlurEffectView::applyMaterial()
{
    const BlurMaterial material = BlurMaterial::forStyle(m_effectStyle);
    layer()->setBackdropBlurRadius(material.blurRadius);
    setBackgroundColor(material.tint);
}

void BlurEffectView::layoutSubviews()
{
    View::layoutSubviews();
    // The content view always covers the whole material, whatever size the blur view is given.
    m_contentView->setFrame(bounds());
}

} // namespace velomi
