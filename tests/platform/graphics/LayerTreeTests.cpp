/*
 * Checks the layer tree's structure and geometry. It covers sublayer order under insertion and
 * moves between superlayers, and ownership: a superlayer holds its sublayers, while a sublayer's
 * link back is weak. It also covers lookup by name, the frame derived from bounds, position and
 * transform, point conversion across a scrolled and scaled subtree, display requests that bubble
 * up to the root's callback, and the clamping of property setters.
 */
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Layer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <numbers>

namespace velomi {
namespace {

// Collects the sublayers as raw pointers in drawing order so a whole ordering can be compared with
// one expected vector.
std::vector<Layer*> children(const Layer& layer)
{
    std::vector<Layer*> result;
    for (const auto& sublayer : layer.sublayers())
        result.push_back(sublayer.get());
    return result;
}

TEST(LayerTreeTest, InsertAtIndexAndMoveBetweenSuperlayers)
{
    auto root = Layer::create();
    auto a = Layer::create();
    auto b = Layer::create();
    auto c = Layer::create();
    root->addSublayer(a);
    root->addSublayer(b);
    // Index 0 puts c in front of the two appended layers.
    root->insertSublayer(c, 0);
    EXPECT_EQ(children(*root), (std::vector<Layer*> { c.get(), a.get(), b.get() }));
    // Re-inserting a sublayer moves it; the index counts the others.
    root->insertSublayer(c, 2);
    EXPECT_EQ(children(*root), (std::vector<Layer*> { a.get(), b.get(), c.get() }));
    // Moving b from position 1 to index 0 only reorders; the count stays at three.
    root->insertSublayer(b, 0);
    EXPECT_EQ(children(*root), (std::vector<Layer*> { b.get(), a.get(), c.get() }));
    // Adding to another superlayer takes it out of the first.
    auto other = Layer::create();
    other->addSublayer(a);
    EXPECT_EQ(children(*root), (std::vector<Layer*> { b.get(), c.get() }));
    EXPECT_EQ(a->superlayer(), other);
    // This places a directly before c and also takes it out of other, which ends up with no
    // sublayers.
    root->insertSublayerBelow(a, c.get());
    EXPECT_EQ(children(*root), (std::vector<Layer*> { b.get(), a.get(), c.get() }));
    EXPECT_TRUE(other->sublayers().empty());
}

TEST(LayerTreeTest, RemovingKeepsTheLayerForItsHolderAndParentsAreWeak)
{
    auto root = Layer::create();
    std::weak_ptr<Layer> weakChild;
    {
        auto child = Layer::create();
        weakChild = child;
        root->addSublayer(child);
    }
    ASSERT_FALSE(weakChild.expired()); // the superlayer holds it
    auto child = weakChild.lock();
    child->removeFromSuperlayer();
    EXPECT_TRUE(root->sublayers().empty());
    EXPECT_EQ(child->superlayer(), nullptr);
    root->addSublayer(child);
    // Only root's owner is dropped here; the child lives on through the local pointer and must not
    // report a dangling superlayer.
    root.reset();
    EXPECT_EQ(child->superlayer(), nullptr); // a sublayer never keeps its superlayer alive
}

TEST(LayerTreeTest, FindsTheFirstSublayerByName)
{
    auto host = Layer::create();
    host->addSublayer(Layer::create());
    auto gradient = GradientLayer::create();
    gradient->setName(QStringLiteral("signalGradient"));
    host->addSublayer(gradient);
    auto second = Layer::create();
    second->setName(QStringLiteral("signalGradient"));
    host->addSublayer(second);
    // Two sublayers share the name and the earlier one, a GradientLayer, is returned through the
    // base Layer lookup.
    EXPECT_EQ(host->sublayerNamed(QStringLiteral("signalGradient")), gradient);
    EXPECT_EQ(host->sublayerNamed(QStringLiteral("missing")), nullptr);
}

TEST(LayerGeometryTest, FrameIsBoundsPlacedAboutTheirCentre)
{
    auto layer = Layer::create();
    // The frame (10, 20, 100, 40) gives bounds at the origin with the same size, and a position at
    // its centre, (10 + 50, 20 + 20) = (60, 40).
    layer->setFrame(Rect(10, 20, 100, 40));
    EXPECT_EQ(layer->bounds(), Rect(0, 0, 100, 40));
    EXPECT_EQ(layer->position(), (Point { 60, 40 }));
    EXPECT_EQ(layer->frame(), Rect(10, 20, 100, 40));
    // Scaling happens about the centre; the frame is the transformed box.
    layer->setTransform(AffineTransform::scale(0.96, 0.96));
    // Scaling by 0.96 about the centre (60, 40) gives 96 × 38.4, with its origin at (60 − 48, 40 −
    // 19.2) = (12, 20.8).
    EXPECT_TRUE(fuzzyEqual(layer->frame(), Rect(12, 20.8, 96, 38.4), 1e-9));
    layer->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    // A quarter turn swaps the sides about the centre: 40 × 100 at (60 − 20, 40 − 50) = (40, −10).
    EXPECT_TRUE(fuzzyEqual(layer->frame(), Rect(40, -10, 40, 100), 1e-9));
    // A horizontal mirror keeps the frame where it was.
    layer->setTransform(AffineTransform::scale(-1, 1));
    EXPECT_TRUE(fuzzyEqual(layer->frame(), Rect(10, 20, 100, 40), 1e-9));
}

TEST(LayerGeometryTest, ConvertsPointsThroughBoundsOriginsAndTransforms)
{
    auto root = Layer::create();
    root->setFrame(Rect(0, 0, 400, 800));
    // A scrolled container: its bounds origin is the content offset.
    auto scroller = Layer::create();
    scroller->setFrame(Rect(0, 100, 400, 600));
    // With a bounds origin at y 250, content at y 250 shows at the scroller's top edge.
    scroller->setBounds(Rect(0, 250, 400, 600));
    root->addSublayer(scroller);
    auto card = Layer::create();
    card->setFrame(Rect(20, 300, 200, 100));
    card->setTransform(AffineTransform::scale(0.5, 0.5));
    scroller->addSublayer(card);

    const auto inRoot = card->convertPoint({ 0, 0 }, root.get());
    ASSERT_TRUE(inRoot);
    // Card's top left, scaled about (120, 350): (70, 325); then the scroll offset and frame.
    EXPECT_NEAR(inRoot->x, 70, 1e-9);
    // The card's point (70, 325) is in the scroller's bounds space: subtracting the 250 offset
    // gives 75, and adding the scroller's frame origin of 100 gives 175 in the root.
    EXPECT_NEAR(inRoot->y, 325 - 250 + 100, 1e-9);
    const auto back = root->convertPoint(*inRoot, card.get());
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 0, 1e-9);
    EXPECT_NEAR(back->y, 0, 1e-9);

    auto stranger = Layer::create();
    // Layers in unrelated trees have no common ancestor, so the conversion gives no result.
    EXPECT_FALSE(card->convertPoint({ 0, 0 }, stranger.get()));
    card->setTransform(AffineTransform::scale(0, 1));
    // A zero horizontal scale cannot be inverted, so converting into the card fails instead of
    // producing infinities.
    EXPECT_FALSE(root->convertPoint({ 1, 1 }, card.get()));
}

TEST(LayerDisplayTest, ChangesAnywhereAskTheRootForAFrameOnce)
{
    auto root = Layer::create();
    int requests = 0;
    root->setOnNeedsDisplay([&requests] { ++requests; });
    auto child = Layer::create();
    root->addSublayer(child);
    auto leaf = GradientLayer::create();
    child->addSublayer(leaf);
    // Building the tree may already have asked for frames, so the counter and the flags are reset
    // before the changes that are counted.
    requests = 0;
    root->clearNeedsDisplay();

    leaf->setColors({ Color::white(), Color::black() });
    // One request reaches the root although the changed layer is two levels down.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(leaf->needsDisplay());
    leaf->setColors({ Color::white(), Color::black() }); // the same value changes nothing
    // Radius 0 and opacity 1 must be the current values here, since the count stays at 1 after
    // setting them.
    child->setCornerRadius(0);
    child->setOpacity(1);
    EXPECT_EQ(requests, 1);
    child->setMaskedCorners(RectCorners::top());
    child->setBlendMode(BlendMode::Multiply);
    // Each change to a new value adds a request, even while the earlier one has not been cleared:
    // 1 + 2 = 3.
    EXPECT_EQ(requests, 3);
    root->clearNeedsDisplay();
    // Clearing at the root also clears the flag of a layer two levels below.
    EXPECT_FALSE(leaf->needsDisplay());
}

TEST(LayerPropertyTest, ValuesAreKeptInRange)
{
    auto layer = Layer::create();
    // Opacity and shadow opacity are clamped to 0..1; corner radius and border width are only held
    // at 0 or above.
    layer->setOpacity(1.5);
    EXPECT_DOUBLE_EQ(layer->opacity(), 1);
    layer->setOpacity(-1);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0);
    layer->setShadowOpacity(2);
    EXPECT_DOUBLE_EQ(layer->shadowOpacity(), 1);
    layer->setCornerRadius(-3);
    EXPECT_DOUBLE_EQ(layer->cornerRadius(), 0);
    layer->setBorderWidth(-1);
    EXPECT_DOUBLE_EQ(layer->borderWidth(), 0);
}

} // namespace
} // namespace velomi
