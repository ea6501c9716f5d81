// Painting only the damage, with every picture the renderer keeps between frames, must give the
// very pixels a renderer that never painted before gives for the whole tree: over random layer
// trees and random sequences of changes, frame after frame.
//   VELOMI_FRAMES_SEED    (default 1)
//   VELOMI_FRAMES_TREES   (default 40) trees, each changed VELOMI_FRAMES_STEPS (default 50) times
#include "tests/platform/graphics/DamagePaintingHost.h"

#include <QtGlobal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace velomi {
namespace {

using test::DamagePaintingHost;

// Reads an integer from the environment and falls back when the variable is unset or not an
// integer. This lets a failing seed or a longer run be chosen without rebuilding.
int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Draws from a seeded engine with its own arithmetic, so a seed gives the same run everywhere.
class Dice {
public:
    explicit Dice(std::uint32_t seed)
        : m_engine(seed)
    {
    }
    // n must be positive; for example, below(4) gives 0 to 3.
    int below(int n) { return int(m_engine() % std::uint32_t(n)); }
    // chance(30) is true for draws 0 to 29 out of 100, so thirty times in a hundred.
    bool chance(int percent) { return below(100) < percent; }
    // A multiple of a quarter point, so edges fall between device pixels too.
    double quarters(int max) { return below(max * 4 + 1) / 4.0; }
    // Opacity is drawn from a fixed table. Opacity 1 comes up three times in eight, while 0 and
    // 0.001 give invisible and nearly invisible layers.
    double opacity()
    {
        static constexpr double kOpacities[] = { 0, 0.001, 0.2, 0.5, 0.83, 1, 1, 1 };
        return kOpacities[below(std::size(kOpacities))];
    }
    Color color()
    {
        // Alpha 1 comes up three times in six; alpha 0 gives a colour that paints nothing.
        static constexpr double kAlphas[] = { 1, 1, 1, 0.6, 0.3, 0 };
        return Color::fromRgb255(below(256), below(256), below(256), kAlphas[below(std::size(kAlphas))]);
    }

private:
    // This is the only state, and every draw advances it, so the order of calls fixes the whole
    // run.
    std::mt19937 m_engine;
};

// The canvas size is in points; at scale 2 it is 128 by 96 device pixels.
constexpr Size kSize { 64, 48 };

// Removed layers stay in the list and stay alive; attached() filters them out each time it is
// called.
struct Tree {
    std::shared_ptr<Layer> root = Layer::create();
    std::vector<std::shared_ptr<Layer>> layers; // all but the root

    std::vector<std::shared_ptr<Layer>> attached() const
    {
        std::vector<std::shared_ptr<Layer>> result;
        for (const auto& layer : layers) {
            // A layer that was removed, or that sits under a removed layer, is not a descendant of
            // the root, so it is skipped.
            if (layer->isDescendant(root.get()))
                result.push_back(layer);
        }
        return result;
    }
};

Rect randomFrame(Dice& dice)
{
    // Origins run from -8 to 56 by -8 to 40 in quarter points, so frames may hang off the
    // top-left. Sizes run from 1 to 41 by 1 to 31 points.
    return Rect(dice.quarters(int(kSize.width)) - 8, dice.quarters(int(kSize.height)) - 8,
        dice.quarters(40) + 1, dice.quarters(30) + 1);
}

// Each optional property is set only on its own chance, so most layers are plain. The draws happen
// in a fixed order that every seed depends on.
std::shared_ptr<Layer> randomLayer(Dice& dice)
{
    auto layer = Layer::create();
    layer->setFrame(randomFrame(dice));
    if (dice.chance(80))
        layer->setBackgroundColor(dice.color());
    if (dice.chance(25))
        layer->setOpacity(dice.opacity());
    layer->setHidden(dice.chance(10));
    if (dice.chance(30))
        layer->setCornerRadius(dice.quarters(8));
    layer->setMasksToBounds(dice.chance(25));
    if (dice.chance(15))
        layer->setBackdropBlurRadius(1 + dice.below(4));
    layer->setKeepsPictureBelow(dice.chance(20));
    if (dice.chance(15)) {
        layer->setShadowOpacity(0.4);
        layer->setShadowRadius(dice.quarters(6));
        layer->setShadowOffset({ 0, dice.quarters(4) });
    }
    if (dice.chance(8))
        layer->setBorderWidth(1 + dice.below(2));
    layer->setShouldRasterize(dice.chance(8));
    if (dice.chance(5))
        layer->setBlendMode(BlendMode::Multiply);
    return layer;
}

void addRandomLayer(Tree& tree, Dice& dice)
{
    const auto parents = tree.attached();
    const auto& parent
        = parents.empty() || dice.chance(35) ? tree.root : parents[dice.below(int(parents.size()))];
    auto layer = randomLayer(dice);
    // The index runs from 0 to the sublayer count inclusive, so the new layer may land under,
    // between or over its siblings.
    parent->insertSublayer(layer, std::size_t(dice.below(int(parent->sublayers().size()) + 1)));
    tree.layers.push_back(layer);
}

Tree randomTree(Dice& dice)
{
    Tree tree;
    tree.root->setFrame(Rect(0, 0, kSize.width, kSize.height));
    tree.root->setBackgroundColor(Color::white());
    // This gives 3 to 12 layers.
    const int count = 3 + dice.below(10);
    for (int i = 0; i < count; ++i)
        addRandomLayer(tree, dice);
    return tree;
}

// The tree as text, one layer a line, for the report of a frame that differs.
void describe(const Layer& layer, int depth, std::string& out)
{
    const Rect f = layer.frame();
    out += std::string(std::size_t(depth) * 2, ' ') + "frame " + std::to_string(f.x()) + ","
        + std::to_string(f.y()) + " " + std::to_string(f.width()) + "x" + std::to_string(f.height());
    if (const auto c = layer.backgroundColor())
        out += " colour " + c->toQColor().name(QColor::HexArgb).toStdString();
    const struct {
        bool on;
        const char* text;
    } flags[] = { { layer.isHidden(), " hidden" }, { layer.masksToBounds(), " masks" },
        { layer.keepsPictureBelow(), " keepsPictureBelow" }, { layer.shouldRasterize(), " rasterized" },
        { layer.blendMode() == BlendMode::Multiply, " multiply" }, { layer.shadowOpacity() > 0, " shadow" } };
    // Each flag that is set appends its word; unset flags append nothing.
    for (const auto& flag : flags)
        out += flag.on ? flag.text : "";
    // Only the transform's ty is printed, since the slide change only ever translates vertically.
    out += " opacity " + std::to_string(layer.opacity()) + " corner " + std::to_string(layer.cornerRadius())
        + " blur " + std::to_string(layer.backdropBlurRadius()) + " border "
        + std::to_string(layer.borderWidth()) + " ty " + std::to_string(layer.transform().ty) + "\n";
    for (const auto& sublayer : layer.sublayers())
        describe(*sublayer, depth + 1, out);
}

struct Change {
    const char* name;
    // The change receives the dice so it can draw its own values, keeping the run reproducible.
    std::function<void(Layer&, Dice&)> apply;
};

const std::vector<Change>& changes()
{
    // The table is built once. Its order matters, because a change is picked by index from a
    // seeded draw.
    static const std::vector<Change> table = {
        { "hide", [](Layer& l, Dice&) { l.setHidden(true); } },
        { "show", [](Layer& l, Dice&) { l.setHidden(false); } },
        { "fade", [](Layer& l, Dice& d) { l.setOpacity(d.opacity()); } },
        { "move",
            [](Layer& l, Dice& d) {
                // Positions run from 0 to 64 by 0 to 48 points, in quarter points.
                l.setPosition({ d.quarters(int(kSize.width)), d.quarters(int(kSize.height)) });
            } },
        { "slide",
            [](Layer& l, Dice& d) { l.setTransform(AffineTransform::translation(0, d.quarters(20) - 10)); } },
        { "recolour", [](Layer& l, Dice& d) { l.setBackgroundColor(d.color()); } },
        { "resize",
            [](Layer& l, Dice& d) { l.setBounds(Rect(0, 0, d.quarters(40) + 1, d.quarters(30) + 1)); } },
        { "remove", [](Layer& l, Dice&) { l.removeFromSuperlayer(); } },
    };
    return table;
}

// One tree changed `steps` times; the description of the first frame that differs, or empty.
std::string firstWrongFrame(std::uint32_t seed, int steps)
{
    // Everything comes from this one Dice, so the tree, scale, format and every change follow from
    // the seed.
    Dice dice(seed);
    Tree tree = randomTree(dice);
    // Half the runs paint at scale 2, where a quarter point is half a device pixel.
    const double scale = dice.chance(50) ? 2 : 1;
    const QImage::Format format
        = dice.chance(50) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    DamagePaintingHost host(*tree.root, kSize, scale, format);
    std::string done = "first frame";
    std::string before;
    // Each pass compares the frame first, then records the tree and changes it. So the frame
    // compared at step n shows the changes made at step n − 1.
    for (int step = 0; step <= steps; ++step) {
        // A nonzero count of differing pixels ends the run. The report gives the changes made, the
        // tree before them and the tree after.
        if (const int wrong = host.paintDamageAndCompare())
            return "seed " + std::to_string(seed) + ", frame " + std::to_string(step) + ": "
                + std::to_string(wrong) + " pixels wrong after " + done + " to\n" + before + "giving\n" +
                [&] {
                    std::string out;
                    describe(*tree.root, 0, out);
                    return out;
                }();
        done.clear();
        before.clear();
        // The tree is described before it changes, so a report can show both sides of the frame
        // that differs.
        describe(*tree.root, 0, before);
        // Several changes may fall into one frame.
        const int count = 1 + (dice.chance(30) ? dice.below(3) : 0);
        for (int i = 0; i < count; ++i) {
            const auto layers = tree.attached();
            // An empty tree always grows; otherwise 8 changes in 100 add a layer.
            if (layers.empty() || dice.chance(8)) {
                addRandomLayer(tree, dice);
                done += " / add";
                continue;
            }
            // index counts only attached layers, not tree.layers, so #n in a report numbers the
            // attached layers.
            const int index = dice.below(int(layers.size()));
            const Change& change = changes()[dice.below(int(changes().size()))];
            change.apply(*layers[index], dice);
            done += std::string(" / ") + change.name + " #" + std::to_string(index);
        }
    }
    // An empty string means every compared frame matched.
    return {};
}

TEST(DamagePaintingProperty, RandomTreesAndChangesMatchAFreshFullPaintEveryFrame)
{
    // By default this runs 40 trees of 51 compared frames each.
    const int seed = setting("VELOMI_FRAMES_SEED", 1);
    const int trees = setting("VELOMI_FRAMES_TREES", 40);
    const int steps = setting("VELOMI_FRAMES_STEPS", 50);
    for (int tree = 0; tree < trees; ++tree) {
        // Tree i runs with seed × 7919 + i; with the default seed 1, the trees take seeds 7919 to
        // 7958.
        const std::string wrong = firstWrongFrame(std::uint32_t(seed) * 7919u + std::uint32_t(tree), steps);
        // ASSERT stops at the first tree that differs, and its message carries the seed to rerun.
        ASSERT_TRUE(wrong.empty()) << "tree " << tree << ": " << wrong;
    }
}

// Trees of longer runs that once differed, each for its own reason.
TEST(DamagePaintingProperty, TreesThatOnceDifferedMatchAFreshFullPaint)
{
    const struct {
        std::uint32_t seed;
        const char* fault;
    } cases[] = {
        { 277174, "a kept group drawn whole where a fresh one was cut at the target's edge" },
        { 158412, "a group's buffer cutting a kept group inside it, rounded half a pixel out" },
        { 23782, "a blur over a kept picture reading pixels skipped beneath an opaque layer" },
        { 261345, "the same beneath a blur inside a later sibling" },
        { 380151, "a frosted layer's picture below it trusted while a change outside its blur's reach" },
        { 87226, "a frosted layer's kept blur trusted while a frosted layer beneath it blurred anew" },
    };
    // Each seed runs the full 50 steps, and the trace names its case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(firstWrongFrame(c.seed, 50), "");
    }
}

// A white root, a red stripe, and a dimming that keeps the picture below it inside a container.
struct DimmedScene {
    std::shared_ptr<Layer> root = Layer::create();
    std::shared_ptr<Layer> stripe = Layer::create();
    std::shared_ptr<Layer> container = Layer::create();
    std::shared_ptr<Layer> dimming = Layer::create();

    DimmedScene()
    {
        root->setFrame(Rect(0, 0, 100, 100));
        root->setBackgroundColor(Color::white());
        stripe->setFrame(Rect(0, 40, 100, 20));
        stripe->setBackgroundColor(Color::fromRgb255(220, 0, 0));
        container->setFrame(Rect(0, 0, 100, 100));
        dimming->setFrame(Rect(0, 0, 100, 100));
        // A 40% black overlay covers the whole root, so it tints both the stripe and the white.
        dimming->setBackgroundColor(Color(0, 0, 0, 0.4));
        // The dimming keeps the picture below it. The cases check that this picture is not painted
        // once the dimming no longer shows.
        dimming->setKeepsPictureBelow(true);
        root->addSublayer(stripe);
        root->addSublayer(container);
        container->addSublayer(dimming);
    }
};

TEST(DamagePaintingProperty, AKeptPictureBelowAnInvisibleLayerNeverStandsInForPainting)
{
    const struct {
        const char* name;
        std::function<void(DimmedScene&)> change;
    } cases[] = {
        { "dimming faded out", [](DimmedScene& s) { s.dimming->setOpacity(0); } },
        { "dimming hidden", [](DimmedScene& s) { s.dimming->setHidden(true); } },
        { "container hidden", [](DimmedScene& s) { s.container->setHidden(true); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DimmedScene scene;
        DamagePaintingHost host(*scene.root, { 100, 100 }, 1, QImage::Format_RGB32);
        // Two frames come before any change: the first paints everything, and the second, with
        // nothing changed, must still match.
        EXPECT_EQ(host.paintDamageAndCompare(), 0);
        EXPECT_EQ(host.paintDamageAndCompare(), 0);
        // Each case makes the dimming invisible in its own way: by its opacity, by its hidden
        // flag, or by hiding its container.
        c.change(scene);
        EXPECT_EQ(host.paintDamageAndCompare(), 0);
        // Changes beneath the now invisible dimming must show up, first in colour and then in
        // place.
        scene.stripe->setBackgroundColor(Color::fromRgb255(0, 0, 220));
        EXPECT_EQ(host.paintDamageAndCompare(), 0);
        scene.stripe->setPosition({ 50, 30 });
        EXPECT_EQ(host.paintDamageAndCompare(), 0);
    }
}

} // namespace
} // namespace velomi
