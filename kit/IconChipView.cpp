/*
 * Builds a fixed-size rounded chip with an image view and an emoji label, both centred in it. Each
 * configure overload fills one of them and empties the other, so only one shows at a time. build
 * runs after the shared pointer owns the chip and fixes all sizes from the given side.
 */
#include "kit/IconChipView.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

// Example: a 40-point chip gets a 20-point image square and a 19.2-point emoji font.
constexpr double kImageFraction = 0.5;
constexpr double kEmojiFraction = 0.48;

} // namespace

std::shared_ptr<IconChipView> IconChipView::create(double size, double cornerRadius)
{
    std::shared_ptr<IconChipView> chip(new IconChipView());
    chip->build(size, cornerRadius);
    return chip;
}

IconChipView::IconChipView()
    : imageView(ImageView::create())
    , emojiLabel(Label::create())
{
}

void IconChipView::build(double size, double cornerRadius)
{
    layer()->setCornerRadius(cornerRadius);
    setPinnedToFrame(false);
    imageView->setPinnedToFrame(false);
    emojiLabel->setPinnedToFrame(false);
    imageView->setContentMode(ContentMode::ScaleAspectFit);
    emojiLabel->setTextAlignment(TextAlignment::Center);
    emojiLabel->setFont(Font::system(size * kEmojiFraction));
    addSubview(imageView);
    addSubview(emojiLabel);
    // The emoji label is only centred; its size comes from its text.
    LayoutConstraint::activate({
        widthAnchor().equalToConstant(size),
        heightAnchor().equalToConstant(size),
        imageView->centerXAnchor().equalTo(centerXAnchor()),
        imageView->centerYAnchor().equalTo(centerYAnchor()),
        imageView->widthAnchor().equalToConstant(size * kImageFraction),
        imageView->heightAnchor().equalToConstant(size * kImageFraction),
        emojiLabel->centerXAnchor().equalTo(centerXAnchor()),
        emojiLabel->centerYAnchor().equalTo(centerYAnchor()),
    });
}

void IconChipView::configure(const QString& symbol, const Color& tint, const Color& background)
{
    // No symbol configuration, so the symbol scales into the half-size image view.
    imageView->setImage(Image::systemNamed(symbol));
    imageView->setTintColor(tint);
    // Clears the emoji so it cannot show over the symbol.
    emojiLabel->setText({});
    setBackgroundColor(background);
}

void IconChipView::configure(const QString& emoji, const Color& background)
{
    emojiLabel->setText(emoji);
    // Clears the symbol image so only the emoji shows.
    imageView->setImage(std::nullopt);
    setBackgroundColor(background);
}

} // namespace velomi
