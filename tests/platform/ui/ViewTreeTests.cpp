/*
 * Tests a view tree whose subview order keeps its layer tree in step and which refuses cycles.
 * They also check that children outliving their parent are detached, that inherited tint reaches
 * descendants with a change notice each time, and that views can be found by tag or identifier.
 * Hit tests are checked for skipping hidden, transparent and non-interactive views, for inverting
 * transforms and for honouring a widened pointInside, and control state must show up as
 * accessibility traits. Two small View subclasses feed the hit-test and tint cases, and viewAt
 * builds a view at a frame. Each test builds its own tree, so tests share no state.
 */
#include "platform/graphics/Layer.h"
#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/View.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace velomi {
namespace {

// Widens its touch area to 44 × 44 as small buttons do.
class WideTouchView : public View {
public:
    static std::shared_ptr<WideTouchView> create()
    {
        return std::shared_ptr<WideTouchView>(new WideTouchView());
    }
    // Pads each side shorter than 44 equally on both ends. A 30-wide view gets dx = (44 − 30) / 2
    // = 7. A side of 44 or more gets 0, since the max clamps the negative difference.
    bool pointInside(Point point) const override
    {
        const double dx = std::max(0.0, 44 - bounds().width()) / 2;
        const double dy = std::max(0.0, 44 - bounds().height()) / 2;
        return bounds().insetBy(-dx, -dy).contains(point);
    }
};

// Counts each tintColorDidChange call so a test can check how often a tint change reached this
// view.
class TintRecorder : public View {
public:
    static std::shared_ptr<TintRecorder> create()
    {
        return std::shared_ptr<TintRecorder>(new TintRecorder());
    }
    int changes = 0;

protected:
    void tintColorDidChange() override
    {
        // The base call comes first so the view's own tint handling still runs before counting.
        View::tintColorDidChange();
        ++changes;
    }
};

std::shared_ptr<View> viewAt(Rect frame)
{
    auto view = View::create();
    view->setFrame(frame);
    return view;
}

TEST(ViewTreeTest, SubviewsKeepOrderAndLayersFollow)
{
    auto root = View::create();
    auto a = View::create(), b = View::create(), c = View::create();
    root->addSubview(a);
    root->addSubview(c);
    // Index 1 places b between a and c, giving a, b, c.
    root->insertSubview(b, 1);
    ASSERT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>> { a, b, c }));
    // The view's own sublayers stay below its subviews' layers.
    auto own = Layer::create();
    // A sublayer added directly at index 0 is not tied to a subview. It must stay first after a is
    // brought to the front, whose layer moves to the end.
    root->layer()->insertSublayer(own, 0);
    root->bringSubviewToFront(a.get());
    const std::vector<std::shared_ptr<Layer>> expected { own, b->layer(), c->layer(), a->layer() };
    EXPECT_EQ(root->layer()->sublayers(), expected);

    // Moving a view to another parent takes it out of the first.
    auto other = View::create();
    // Adding b to another parent takes it out of root, so root drops from three subviews to two.
    other->addSubview(b);
    EXPECT_EQ(root->subviews().size(), 2u);
    EXPECT_EQ(b->superview(), other);
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    // Removing the view also takes its layer out of the parent layer.
    EXPECT_EQ(b->layer()->superlayer(), nullptr);
}

// A view never becomes its own ancestor: with checks on (the test build) that is a fault that
// stops the process, as for layers; without them the tree is left as it was.
TEST(ViewTreeDeathTest, AViewNeverBecomesItsOwnAncestor)
{
    // The threadsafe style starts a fresh process for each death check, so the child does not
    // inherit this process's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto root = View::create();
    auto child = View::create();
    auto grandchild = View::create();
    root->addSubview(child);
    child->addSubview(grandchild);
    // In each pair, adding the second as a subview of the first would make a view its own
    // ancestor; the first pair is a view added to itself.
    const std::pair<std::shared_ptr<View>, std::shared_ptr<View>> cycles[] = {
        { root, root },
        { child, root },
        { grandchild, root },
        { grandchild, child },
    };
    for (const auto& [parent, ancestor] : cycles) {
#if !defined(QT_NO_DEBUG) || defined(QT_FORCE_ASSERTS)
        // The death message must contain isDescendant, for both the view call and the layer call.
        EXPECT_DEATH(parent->addSubview(ancestor), "isDescendant");
        EXPECT_DEATH(parent->layer()->addSublayer(ancestor->layer()), "isDescendant");
#else
        parent->addSubview(ancestor);
        parent->layer()->addSublayer(ancestor->layer());
#endif
        // With either build, the original chain root → child → grandchild must be unchanged after
        // every attempt.
        EXPECT_EQ(root->superview(), nullptr);
        EXPECT_EQ(root->layer()->superlayer(), nullptr);
        EXPECT_EQ(child->superview(), root);
        EXPECT_EQ(grandchild->superview(), child);
    }
}

TEST(ViewTreeTest, ASubviewOutlivingItsParentIsDetached)
{
    auto child = View::create();
    // Made before the parent exists, so this constraint outlives the inner scope.
    auto constraint = child->widthAnchor().equalToConstant(10);
    {
        auto parent = View::create();
        parent->addSubview(child);
        // Unpinned so that the constraints place the child rather than its frame.
        child->setPinnedToFrame(false);
        LayoutConstraint::activate({ constraint, child->topAnchor().equalTo(parent->topAnchor()) });
        parent->layoutIfNeeded();
    }
    // Once the parent is destroyed, both links are cleared rather than left pointing at it.
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->layoutParent(), nullptr);
    // It can join another tree and be laid out there.
    auto other = View::create();
    other->setFrame({ 0, 0, 100, 100 });
    other->addSubview(child);
    LayoutConstraint::activate({ child->topAnchor().equalTo(other->topAnchor(), 5),
        child->leftAnchor().equalTo(other->leftAnchor()), child->heightAnchor().equalToConstant(10) });
    other->layoutIfNeeded();
    // Left 0 and top 5 come from the new constraints and height 10 from the new height constraint.
    // The width of 10 matches the width constraint made before the first tree.
    EXPECT_EQ(child->frame(), Rect(0, 5, 10, 10));
}

TEST(ViewTreeTest, TintIsInheritedAndChangesAreReported)
{
    auto root = View::create();
    auto middle = TintRecorder::create();
    auto leaf = TintRecorder::create();
    root->addSubview(middle);
    middle->addSubview(leaf);
    EXPECT_EQ(leaf->tintColor(), View::defaultTintColor());
    // Reset because joining the tree may already have reported tint changes.
    middle->changes = leaf->changes = 0;

    const Color red(1, 0, 0);
    root->setTintColor(red);
    EXPECT_EQ(leaf->tintColor(), red);
    // One root change gives exactly one notice to each inheriting descendant.
    EXPECT_EQ(middle->changes, 1);
    EXPECT_EQ(leaf->changes, 1);

    // A view with its own tint shields its subtree.
    const Color green(0, 1, 0);
    middle->setTintColor(green);
    root->setTintColor(Color(0, 0, 1));
    EXPECT_EQ(leaf->tintColor(), green);
    // Middle's own green reached leaf as its second notice. Root's later blue stops at middle, so
    // the count stays 2.
    EXPECT_EQ(leaf->changes, 2);

    // Leaving the tree changes the inherited tint too.
    leaf->setTintColor(std::nullopt);
    // Leaf still inherits green from middle; leaving the tree falls back to the default, which is
    // the third notice.
    leaf->removeFromSuperview();
    EXPECT_EQ(leaf->tintColor(), View::defaultTintColor());
    EXPECT_EQ(leaf->changes, 3);
}

TEST(ViewTreeTest, FindsViewsByTagAndIdentifier)
{
    auto root = View::create();
    auto child = View::create();
    auto grandchild = View::create();
    root->addSubview(child);
    child->addSubview(grandchild);
    grandchild->setTag(7);
    grandchild->setAccessibilityIdentifier(QStringLiteral("main.phoneField"));
    // The search reaches the grandchild, two levels below the view asked.
    EXPECT_EQ(root->viewWithTag(7), grandchild);
    EXPECT_EQ(root->viewWithAccessibilityIdentifier(QStringLiteral("main.phoneField")), grandchild);
    EXPECT_EQ(root->viewWithAccessibilityIdentifier(QStringLiteral("missing")), nullptr);
}

TEST(HitTestTest, SkipsHiddenTransparentAndNonInteractiveViews)
{
    auto root = viewAt({ 0, 0, 300, 300 });
    auto back = viewAt({ 0, 0, 100, 100 });
    auto front = viewAt({ 0, 0, 100, 100 });
    root->addSubview(back);
    root->addSubview(front);
    // Both children cover the point; front was added last, so it is on top and wins.
    EXPECT_EQ(root->hitTest({ 50, 50 }), front);

    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // Each case is undone before the next one, so every case starts with front hit-testable.
    const Case cases[] = {
        { "hidden", [&] { front->setHidden(true); }, [&] { front->setHidden(false); } },
        { "transparent", [&] { front->setAlpha(0.005); }, [&] { front->setAlpha(1); } },
        { "non-interactive", [&] { front->setUserInteractionEnabled(false); },
            [&] { front->setUserInteractionEnabled(true); } },
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(root->hitTest({ 50, 50 }), back) << c.name;
        c.undo();
    }
    // A nearly transparent view above the threshold still takes touches.
    front->setAlpha(0.02);
    EXPECT_EQ(root->hitTest({ 50, 50 }), front);
    EXPECT_EQ(root->hitTest({ 150, 150 }), root);
    // (300, 300) sits on root's max corner, which counts as outside, so even root is not hit.
    EXPECT_EQ(root->hitTest({ 300, 300 }), nullptr); // max edges are outside
}

TEST(HitTestTest, InvertsTransformsOnTheWayDown)
{
    auto root = viewAt({ 0, 0, 400, 400 });
    auto card = viewAt({ 100, 100, 200, 100 }); // centre (200, 150)
    root->addSubview(card);
    auto corner = viewAt({ 0, 0, 20, 20 });
    card->addSubview(corner);

    // Scaled to half about its centre, the card covers (150, 125)-(250, 175).
    card->setTransform(AffineTransform::scale(0.5, 0.5));
    EXPECT_EQ(root->hitTest({ 110, 110 }), root);
    EXPECT_EQ(root->hitTest({ 155, 130 }), corner);
    EXPECT_EQ(root->hitTest({ 200, 150 }), card);

    // A quarter turn: the card is 100 wide and 200 tall about the same centre.
    card->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    EXPECT_EQ(root->hitTest({ 200, 60 }), card);
    EXPECT_EQ(root->hitTest({ 120, 150 }), root);
    // Its top-left corner view now sits at the top right.
    EXPECT_EQ(root->hitTest({ 245, 55 }), corner);
    // Local (10, 10) is (−90, −40) from the centre; a quarter turn takes it to (40, −90), i.e.
    // (240, 60) in root.
    EXPECT_EQ(card->convert(Point { 10, 10 }, root.get()).x, 240);
}

TEST(HitTestTest, WidenedPointInsideAnswersOutsideTheBounds)
{
    auto root = viewAt({ 0, 0, 400, 400 });
    auto small = WideTouchView::create();
    small->setFrame({ 100, 100, 30, 30 });
    auto flat = WideTouchView::create();
    flat->setFrame({ 200, 200, 120, 20 });
    root->addSubview(small);
    root->addSubview(flat);
    // 30 × 30 answers 7 points outside its left edge, not 8.
    EXPECT_EQ(root->hitTest({ 93, 115 }), small);
    EXPECT_EQ(root->hitTest({ 92, 115 }), root);
    // 120 × 20 answers 12 points above, nothing beside.
    EXPECT_EQ(root->hitTest({ 250, 188 }), flat);
    EXPECT_EQ(root->hitTest({ 199, 210 }), root);
    EXPECT_EQ(root->hitTest({ 320, 210 }), root);
}

TEST(AccessibilityTest, ControlsReportStateInTraits)
{
    auto button = Button::create();
    button->setTitle(QStringLiteral("Send"));
    EXPECT_TRUE(button->isAccessibilityElement());
    // With no label set, the label follows the title; the explicit label below replaces it.
    EXPECT_EQ(button->accessibilityLabel(), QStringLiteral("Send"));
    EXPECT_TRUE(button->accessibilityTraits().contains(AccessibilityTrait::Button));
    button->setSelected(true);
    button->setEnabled(false);
    const auto traits = button->accessibilityTraits();
    EXPECT_TRUE(traits.contains(AccessibilityTrait::Selected));
    EXPECT_TRUE(traits.contains(AccessibilityTrait::NotEnabled));
    button->setAccessibilityLabel(QStringLiteral("Send message"));
    EXPECT_EQ(button->accessibilityLabel(), QStringLiteral("Send message"));

    auto title = View::create();
    // A plain view reports traits only when they are set explicitly.
    title->setAccessibilityTraits(AccessibilityTrait::Header);
    EXPECT_TRUE(title->accessibilityTraits().contains(AccessibilityTrait::Header));
}

} // namespace
} // namespace velomi
