/*
 * Builds a rounded card on the theme's surface colour, with a border of width 1, the theme's card
 * border colour and the card shadow; create is the only public way to make one.
 */
#include "kit/CardView.h"

#include "kit/KitStyle.h"
#include "kit/Theme.h"
#include "platform/graphics/Layer.h"

namespace velomi {

std::shared_ptr<CardView> CardView::create(double cornerRadius)
{
    return std::shared_ptr<CardView>(new CardView(cornerRadius));
}

CardView::CardView(double cornerRadius)
{
    setBackgroundColor(Theme::surface());
    layer()->setCornerRadius(cornerRadius);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(Theme::cardBorder());
    applyShadow(*layer(), KitStyle::cardShadow());
}

} // namespace velomi
