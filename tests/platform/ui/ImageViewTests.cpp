#include "platform/graphics/Renderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <QImage>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// A tall opaque bitmap: only its alpha matters once it is a template.
Image tallTemplate()
{
    QImage bitmap(10, 20, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::black);
    return Image::fromQImage(bitmap).withRenderingMode(ImageRenderingMode::Template);
}

TEST(ImageViewTest, AspectFitTemplateDrawsInTheInheritedTint)
{
    auto parent = View::create();
    parent->setFrame({ 0, 0, 100, 100 });
    parent->setTintColor(Color(1, 0, 0));
    auto imageView = ImageView::create(tallTemplate());
    imageView->setContentMode(ContentMode::ScaleAspectFit);
    imageView->setFrame({ 0, 0, 100, 100 });
    parent->addSubview(imageView);
    EXPECT_EQ(imageView->intrinsicContentSize(), (LayoutSize { 10, 20 }));

    Renderer renderer;
    QImage image = renderer.renderToImage(*parent->layer(), { 100, 100 }, 1);
    // Fitted 50 wide and centred: ink from x 25 to 75, in the tint.
    EXPECT_EQ(qAlpha(image.pixel(10, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(90, 50)), 0);
    const QColor inside = image.pixelColor(50, 50);
    EXPECT_EQ(inside.alpha(), 255);
    EXPECT_GT(inside.red(), 250);
    EXPECT_LT(inside.green(), 5);

    // A tint change anywhere above reaches the drawing.
    parent->setTintColor(Color(0, 0, 1));
    image = renderer.renderToImage(*parent->layer(), { 100, 100 }, 1);
    EXPECT_GT(image.pixelColor(50, 50).blue(), 250);

    imageView->setImage(std::nullopt);
    EXPECT_LT(imageView->intrinsicContentSize().width, 0);
    image = renderer.renderToImage(*parent->layer(), { 100, 100 }, 1);
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0);
}

} // namespace
} // namespace velomi
