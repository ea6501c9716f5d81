#include "kit/IconChipView.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velomi {

namespace {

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
    : m_imageView(ImageView::create())
    , m_emojiLabel(Label::create())
{
}

void IconChipView::build(double size, double cornerRadius)
{
    layer()->setCornerRadius(cornerRadius);
    setPinnedToFrame(false);
    m_imageView->setPinnedToFrame(false);
    m_emojiLabel->setPinnedToFrame(false);
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_emojiLabel->setTextAlignment(TextAlignment::Center);
    m_emojiLabel->setFont(Font::system(size * kEmojiFraction));
    addSubview(m_imageView);
    addSubview(m_emojiLabel);
    LayoutConstraint::activate({
        widthAnchor().equalToConstant(size),
        heightAnchor().equalToConstant(size),
        m_imageView->centerXAnchor().equalTo(centerXAnchor()),
        m_imageView->centerYAnchor().equalTo(centerYAnchor()),
        m_imageView->widthAnchor().equalToConstant(size * kImageFraction),
        m_imageView->heightAnchor().equalToConstant(size * kImageFraction),
        m_emojiLabel->centerXAnchor().equalTo(centerXAnchor()),
        m_emojiLabel->centerYAnchor().equalTo(centerYAnchor()),
    });
}

void IconChipView::configure(const QString& symbol, const Color& tint, const Color& background)
{
    // No symbol configuration, so the symbol scales into the half-size image view.
    m_imageView->setImage(Image::systemNamed(symbol));
    m_imageView->setTintColor(tint);
    m_emojiLabel->setText({});
    setBackgroundColor(background);
}

void IconChipView::configure(const QString& emoji, const Color& background)
{
    m_emojiLabel->setText(emoji);
    m_imageView->setImage(std::nullopt);
    setBackgroundColor(background);
}

} // namespace velomi
