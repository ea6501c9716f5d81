/*
 * Shows an optional image by pushing it into the backing layer. Each setter that changes what is
 * drawn calls updateLayer, which reads displayedImage and sets the layer's contents, gravity and
 * tint, then marks the view for display. Setters return early when nothing changed. The
 * size-related setters also invalidate the intrinsic size, which, like sizeThatFits, comes from
 * the displayed image.
 */
#include "platform/ui/ImageView.h"

#include "platform/graphics/Layer.h"

namespace velomi {

namespace {

// Maps each content mode to the layer gravity that places contents the same way; the trailing
// return only covers values outside the enum.
ContentsGravity gravityFor(ContentMode mode)
{
    switch (mode) {
    case ContentMode::ScaleToFill:
        return ContentsGravity::Resize;
    case ContentMode::ScaleAspectFit:
        return ContentsGravity::ResizeAspect;
    case ContentMode::ScaleAspectFill:
        return ContentsGravity::ResizeAspectFill;
    case ContentMode::Center:
        return ContentsGravity::Center;
    }
    return ContentsGravity::Resize;
}

} // namespace

std::shared_ptr<ImageView> ImageView::create(std::optional<Image> image)
{
    // Built with new because the constructor is protected; the layer is filled once the object
    // exists.
    auto view = std::shared_ptr<ImageView>(new ImageView(std::move(image)));
    view->updateLayer();
    return view;
}

ImageView::ImageView(std::optional<Image> image)
    : m_image(std::move(image))
{
    setUserInteractionEnabled(false);
}

void ImageView::setImage(std::optional<Image> image)
{
    // Two images count as the same when both are absent, or when identity, template flag and
    // symbol configuration all match; the same image skips the layer update.
    const bool same = image.has_value() == m_image.has_value()
        && (!image
            || (image->identity() == m_image->identity() && image->isTemplate() == m_image->isTemplate()
                && image->symbolConfiguration() == m_image->symbolConfiguration()));
    if (same)
        return;
    const Size before = m_image ? m_image->size() : Size {};
    m_image = std::move(image);
    updateLayer();
    const Size after = m_image ? m_image->size() : Size {};
    // Only a change of size invalidates the intrinsic size, so swapping one 24×24 image for
    // another leaves layout alone.
    if (before != after)
        invalidateIntrinsicContentSize();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (m_contentMode == mode)
        return;
    m_contentMode = mode;
    updateLayer();
}

void ImageView::setPreferredSymbolConfiguration(std::optional<SymbolConfiguration> configuration)
{
    if (m_symbolConfiguration == configuration)
        return;
    m_symbolConfiguration = configuration;
    updateLayer();
    invalidateIntrinsicContentSize();
}

std::optional<Image> ImageView::displayedImage() const
{
    if (!m_image)
        return std::nullopt;
    // Only symbol images take the preferred configuration; other images are shown as set.
    if (m_symbolConfiguration && m_image->isSymbol())
        return m_image->withSymbolConfiguration(*m_symbolConfiguration);
    return m_image;
}

void ImageView::tintColorDidChange()
{
    View::tintColorDidChange();
    updateLayer();
}

void ImageView::updateLayer()
{
    const auto shown = displayedImage();
    layer()->setContents(shown.value_or(Image {}));
    layer()->setContentsGravity(gravityFor(m_contentMode));
    // An image's own tint wins over the view's, as for a template with a colour baked in.
    const bool tinted = shown && shown->isTemplate() && !shown->tintColor();
    layer()->setContentsTint(tinted ? std::optional<Color>(tintColor()) : std::nullopt);
    setNeedsDisplay();
}

LayoutSize ImageView::intrinsicContentSize() const
{
    const auto shown = displayedImage();
    // Without an image the view reports no intrinsic metric on either axis, while sizeThatFits
    // returns a zero size.
    if (!shown)
        return { kNoIntrinsicMetric, kNoIntrinsicMetric };
    const Size size = shown->size();
    return { size.width, size.height };
}

Size ImageView::sizeThatFits(Size) const
{
    const auto shown = displayedImage();
    return shown ? shown->size() : Size {};
}

} // namespace velomi
