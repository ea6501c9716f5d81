#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

std::shared_ptr<Layer> addLayer(Layer& parent, const Rect& frame, std::optional<Color> background)
{
    auto layer = Layer::create();
    layer->setFrame(frame);
    layer->setBackgroundColor(background);
    parent.addSublayer(layer);
    return layer;
}

// A frosted bar keeps its blur between frames only while what it reads stays the same: every
// frame of a renderer that has painted before equals the frame of a renderer that never has.
TEST(BackdropBlur, AKeptBlurIsReusedOnlyForTheSameBackdrop)
{
    auto root = Layer::create();
    root->setFrame(Rect(0, 0, 120, 120));
    root->setBackgroundColor(Color::white());
    auto stripe = addLayer(*root, Rect(0, 70, 40, 20), Color::fromRgb255(200, 30, 30));
    auto bar = addLayer(*root, Rect(0, 80, 120, 40), Color::fromRgb255(255, 255, 255, 0.3));
    bar->setBackdropBlurRadius(6);
    auto above = addLayer(*root, Rect(10, 10, 20, 20), Color::black());

    Renderer kept;
    const auto frame = [&] { return kept.renderToImage(*root, { 120, 120 }, 2); };
    const auto fresh = [&] { return Renderer().renderToImage(*root, { 120, 120 }, 2); };
    EXPECT_EQ(frame(), fresh());
    above->setPosition({ 60, 20 }); // beside the bar: the blur is reused
    EXPECT_EQ(frame(), fresh());
    stripe->setPosition({ 80, 80 }); // beneath it: the blur is made again
    const QImage moved = frame();
    EXPECT_EQ(moved, fresh());
    stripe->setBackgroundColor(Color::fromRgb255(30, 30, 200)); // same place, other pixels
    const QImage recoloured = frame();
    EXPECT_EQ(recoloured, fresh());
    EXPECT_NE(recoloured, moved);
}

} // namespace
} // namespace velomi
