/*
 * Exercises the damage tracker on small layer trees at scale 2. Each collect returns the
 * device-pixel region to repaint since the previous call. A first collect returns the whole target
 * and an unchanged tree returns nothing, so each case collects once before it changes the scene.
 * Further tests cover a removal after a move, damage growing into a backdrop blur's reach, the
 * effect of a blur kept by the renderer, and full repaints on a scale change or invalidate.
 */
#include "platform/graphics/DamageTracker.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Renderer.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace velomi {
namespace {

// Together with kPixels: 200 by 200 points at scale 2 is 400 by 400 device pixels.
constexpr double kScale = 2;
const QRect kPixels(0, 0, 400, 400);

// chip sits inside card, so on screen it lies at card's origin plus its own: (15, 15).
struct Scene {
    std::shared_ptr<Layer> root = Layer::create();
    std::shared_ptr<Layer> card = Layer::create();
    std::shared_ptr<Layer> chip = Layer::create();
    std::shared_ptr<Layer> other = Layer::create();

    Scene()
    {
        root->setFrame(Rect(0, 0, 200, 200));
        root->setBackgroundColor(Color::white());
        card->setFrame(Rect(10, 10, 50, 40));
        card->setBackgroundColor(Color::black());
        chip->setFrame(Rect(5, 5, 10, 10));
        chip->setBackgroundColor(Color::fromRgb255(200, 0, 0));
        other->setFrame(Rect(120, 120, 40, 40));
        other->setBackgroundColor(Color::fromRgb255(0, 0, 200));
        card->addSublayer(chip);
        root->addSublayer(card);
        root->addSublayer(other);
    }
};

// Device pixels of a rect in points.
QRect px(double x, double y, double w, double h)
{
    // int() truncates, which is exact for the whole and half points used here.
    return QRect(int(x * kScale), int(y * kScale), int(w * kScale), int(h * kScale));
}

TEST(DamageTracker, RepaintsWhereAChangedSubtreeWasAndIsAndNothingElse)
{
    // Each case pairs a change with a region the damage must cover and a rect it must miss. The
    // scaled case expects 100 by 80 points centred on the card's centre (35, 30), so the scale
    // pivots there. That rect reaches negative x, so it is clipped to kPixels.
    const struct {
        const char* change;
        std::function<void(Scene&)> apply;
        QRegion covers;
        QRect untouched;
    } cases[] = {
        { "moved",
            [](Scene& s) {
                // setPosition places the card's centre: (100, 60) puts its origin at 100 − 50/2 =
                // 75 and 60 − 40/2 = 40.
                s.card->setPosition({ 100, 60 });
            },
            QRegion(px(10, 10, 50, 40)) + px(75, 40, 50, 40), px(120, 120, 40, 40) },
        { "hidden", [](Scene& s) { s.card->setHidden(true); }, QRegion(px(10, 10, 50, 40)),
            px(120, 120, 40, 40) },
        { "faded", [](Scene& s) { s.other->setOpacity(0.5); }, QRegion(px(120, 120, 40, 40)),
            px(10, 10, 50, 40) },
        { "scaled", [](Scene& s) { s.card->setTransform(AffineTransform::scale(2, 2)); },
            QRegion(px(-15, -10, 100, 80)) & kPixels, px(120, 120, 40, 40) },
        { "inner change", [](Scene& s) { s.chip->setBackgroundColor(Color::white()); },
            QRegion(px(15, 15, 10, 10)), px(120, 120, 40, 40) },
        { "removed", [](Scene& s) { s.chip->removeFromSuperlayer(); }, QRegion(px(15, 15, 10, 10)),
            px(120, 120, 40, 40) },
        { "added",
            [](Scene& s) {
                auto dot = Layer::create();
                dot->setFrame(Rect(1, 1, 4, 4));
                dot->setBackgroundColor(Color::black());
                // The dot's frame is in other's space, so on screen it sits at (121, 121).
                s.other->addSublayer(dot);
            },
            QRegion(px(121, 121, 4, 4)), px(10, 10, 50, 40) },
        { "shadow grown",
            [](Scene& s) {
                s.other->setShadowOpacity(1);
                // The expected region reaches 4 points past each edge of other, at (116, 116) and
                // 48 by 48; damage may reach further.
                s.other->setShadowRadius(8);
            },
            QRegion(px(116, 116, 48, 48)), px(10, 10, 50, 40) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Scene scene;
        DamageTracker tracker;
        // The first frame has nothing to compare with, so all of kPixels is damaged.
        EXPECT_EQ(tracker.collect(*scene.root, kScale, kPixels), QRegion(kPixels)); // the first frame
        EXPECT_TRUE(tracker.collect(*scene.root, kScale, kPixels).isEmpty()); // nothing changed
        c.apply(scene);
        const QRegion damage = tracker.collect(*scene.root, kScale, kPixels);
        // This checks coverage, not equality: the damage may be larger but must contain the
        // expected region.
        EXPECT_EQ(damage.intersected(c.covers), c.covers);
        EXPECT_FALSE(damage.intersects(c.untouched));
        // Collecting records the tree, so the same change is never reported twice.
        EXPECT_TRUE(tracker.collect(*scene.root, kScale, kPixels).isEmpty());
    }
}

TEST(DamageTracker, ARemovedSubtreeIsRepaintedWhereItWasAfterEarlierMoves)
{
    Scene scene;
    DamageTracker tracker;
    (void)tracker.collect(*scene.root, kScale, kPixels);
    // Centring the card at (100, 100) puts its origin at (75, 80) and the chip at (80, 85).
    scene.card->setPosition({ 100, 100 });
    (void)tracker.collect(*scene.root, kScale, kPixels);
    // The chip moved with its card without changing itself; where it went is what must go.
    scene.chip->removeFromSuperlayer();
    const QRegion damage = tracker.collect(*scene.root, kScale, kPixels);
    // A pixel more all round: a kept group's picture may sit half a pixel from its exact place.
    EXPECT_EQ(damage, QRegion(px(80, 85, 10, 10).adjusted(-1, -1, 1, 1)));
}

TEST(DamageTracker, DamageTouchingABackdropBlurGrowsToAllItReads)
{
    Scene scene;
    auto bar = Layer::create();
    bar->setFrame(Rect(0, 150, 200, 50));
    // The expected region starts 10 points above the bar, beyond the blur's radius of 4.
    bar->setBackdropBlurRadius(4);
    scene.root->addSublayer(bar);
    DamageTracker tracker;
    (void)tracker.collect(*scene.root, kScale, kPixels);

    // The card now spans 15 to 65 by 20 to 60, well above the bar at y 150.
    scene.card->setPosition({ 40, 40 }); // far above the bar
    EXPECT_FALSE(tracker.collect(*scene.root, kScale, kPixels).intersects(px(0, 150, 200, 50)));
    // other spans y 120 to 160, so it overlaps the bar from 150.
    scene.other->setOpacity(0.5); // under the bar's reach
    const QRegion damage = tracker.collect(*scene.root, kScale, kPixels);
    EXPECT_EQ(damage.intersected(px(0, 140, 200, 60)), QRegion(px(0, 140, 200, 60)));
}

// Damage falling on a frosted bar from above (a toast's shadow) repaints part of the bar with the
// blur the painter kept; damage beneath it always makes the blur anew, from all it reads.
TEST(DamageTracker, DamageFromAboveAFrostedBarGrowsOnlyWithoutAKeptBlur)
{
    struct Case {
        const char* name;
        bool kept;
        bool beneath; // the change lies beneath the bar, not above it
        bool grows;
    };
    const Case cases[] = {
        { "above, blur kept", true, false, false },
        { "above, no blur kept", false, false, true },
        { "beneath, blur kept", true, true, true },
        { "beneath, no blur kept", false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto bar = Layer::create();
        bar->setFrame(Rect(0, 150, 200, 50));
        bar->setBackdropBlurRadius(4);
        scene.root->insertSublayer(bar, 1); // over the card, under the other square
        scene.other->setFrame(Rect(120, 130, 40, 40)); // reaching into the bar
        // Moving other to index 0 puts it beneath the card and the bar.
        if (c.beneath)
            scene.root->insertSublayer(scene.other, 0);
        Renderer renderer;
        // The tracker is given the renderer, so what the renderer kept decides how far damage
        // grows, as the cases show.
        DamageTracker tracker(renderer);
        (void)tracker.collect(*scene.root, kScale, kPixels);
        (void)renderer.renderToImage(*scene.root, { 200, 200 }, kScale);
        if (!c.kept)
            renderer.clearCaches();

        scene.other->setOpacity(0.5);
        const QRegion damage = tracker.collect(*scene.root, kScale, kPixels);
        EXPECT_EQ(damage.intersected(px(0, 140, 200, 60)) == QRegion(px(0, 140, 200, 60)), c.grows);
        // In every case the overlap of other and the bar, y 150 to 170, must repaint.
        EXPECT_TRUE(damage.intersects(px(120, 150, 40, 20)));
        // Only a change beneath counts as one the bar reads.
        EXPECT_EQ(tracker.changedBelow(*bar), c.beneath);
    }
}

TEST(DamageTracker, AScaleChangeOrInvalidationRepaintsEverything)
{
    Scene scene;
    DamageTracker tracker;
    (void)tracker.collect(*scene.root, kScale, kPixels);
    // Changing the scale from 2 to 1 damages the whole new target, 200 by 200 pixels.
    EXPECT_EQ(tracker.collect(*scene.root, 1, QRect(0, 0, 200, 200)), QRegion(0, 0, 200, 200));
    tracker.invalidate();
    EXPECT_EQ(tracker.collect(*scene.root, 1, QRect(0, 0, 200, 200)), QRegion(0, 0, 200, 200));
    // After that repaint, with nothing changed, the damage is empty again.
    EXPECT_TRUE(tracker.collect(*scene.root, 1, QRect(0, 0, 200, 200)).isEmpty());
}

} // namespace
} // namespace velomi
