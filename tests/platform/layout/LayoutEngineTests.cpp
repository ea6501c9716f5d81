/*
 * Tests LayoutEngine through TestLayoutItem: items join an engine, constraints between their
 * anchors are activated, and solve() writes each item's layoutRect in root coordinates, with
 * layoutFrameInParent giving the frame relative to its parent. LayoutEngineTest adds a 400 × 800
 * root in its constructor, and child() makes further items, owns them and adds them to the engine
 * straight away. The cases cover priorities, right-to-left mirroring, hugging and compression,
 * incremental edits against a fresh engine, items leaving and returning, and unsatisfiable
 * required constraints. They also cover fitting sizes, guides, automatic frames, solve requests,
 * and what happens when items or engines are destroyed.
 */
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/LayoutGuide.h"
#include "tests/platform/layout/TestLayoutItem.h"
#include "tests/support/LayoutConflictCheck.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace velomi {
namespace {

using testing::LayoutWarnings;
using testing::TestLayoutItem;

constexpr double kTolerance = 1.0e-6;

// Compares each of the four fields within kTolerance and labels any failure with what.
void expectRect(const LayoutRect& actual, const LayoutRect& expected, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

// A 400 × 800 root at (0, 0) whose children are added to the engine as they are made.
class LayoutEngineTest : public ::testing::Test {
protected:
    LayoutEngineTest()
    {
        engine->addItem(root);
        root.setAutomaticFrame(LayoutRect { 0, 0, 400, 800 });
    }

    // Each item is heap-allocated, so references returned earlier stay valid when the vector
    // grows; the parent defaults to the root.
    TestLayoutItem& child(const char* name, TestLayoutItem* parent = nullptr)
    {
        items.push_back(std::make_unique<TestLayoutItem>(QString::fromLatin1(name), parent ? parent : &root));
        engine->addItem(*items.back());
        return *items.back();
    }

    // Members are destroyed in reverse order: the items first, then the root, then the engine.
    std::shared_ptr<LayoutEngine> engine = LayoutEngine::create("test");
    TestLayoutItem root { "root" };
    std::vector<std::unique_ptr<TestLayoutItem>> items;
};

TEST_F(LayoutEngineTest, EqualitiesPlaceEdgesCentresAndProportions)
{
    auto& inset = child("inset");
    auto& centred = child("centred");
    auto& half = child("half");
    LayoutConstraint::activate({
        inset.leadingAnchor().equalTo(root.leadingAnchor(), 20),
        inset.trailingAnchor().equalTo(root.trailingAnchor(), -30),
        inset.topAnchor().equalTo(root.topAnchor(), 40),
        inset.bottomAnchor().equalTo(root.bottomAnchor(), -50),
        centred.centerXAnchor().equalTo(root.centerXAnchor()),
        centred.centerYAnchor().equalTo(inset.centerYAnchor(), 10),
        centred.widthAnchor().equalToConstant(100),
        centred.heightAnchor().equalToMultiple(centred.widthAnchor(), 0.5),
        half.widthAnchor().equalToMultiple(root.widthAnchor(), 0.5, -10),
        half.heightAnchor().equalToConstant(10),
        half.rightAnchor().equalTo(root.rightAnchor()),
        half.bottomAnchor().equalTo(root.bottomAnchor()),
    });
    engine->solve();
    // inset: 400 − 20 − 30 = 350 wide and 800 − 40 − 50 = 710 tall, at (20, 40).
    expectRect(inset.layoutRect(), { 20, 40, 350, 710 }, "inset");
    // centred: 100 × 50 centred on x 200 gives x 150; inset's centre y is 40 + 355 = 395, plus 10
    // is 405, less 25 gives 380.
    expectRect(centred.layoutRect(), { 150, 380, 100, 50 }, "centred");
    // half: 400 × 0.5 − 10 = 190 wide against the right edge gives x 210, and 10 tall against the
    // bottom gives y 790.
    expectRect(half.layoutRect(), { 210, 790, 190, 10 }, "half");
}

TEST_F(LayoutEngineTest, InequalitiesBoundWhatPrioritiesPull)
{
    auto& item = child("item");
    const LayoutConstraint pull = item.widthAnchor().equalToConstant(300).withPriority(750);
    LayoutConstraint::activate({
        item.leadingAnchor().greaterThanOrEqualTo(root.leadingAnchor(), 20),
        item.leadingAnchor().equalTo(root.leadingAnchor()).withPriority(500),
        item.trailingAnchor().lessThanOrEqualTo(root.trailingAnchor(), -20),
        item.widthAnchor().lessThanOrEqualToConstant(250),
        pull,
        item.topAnchor().equalTo(root.topAnchor()),
        item.heightAnchor().greaterThanOrEqualToConstant(30),
    });
    engine->solve();
    // The required leading ≥ 20 beats the 500 pull to 0, the required width ≤ 250 beats the 750
    // pull to 300, and the height takes its 30 minimum.
    expectRect(item.layoutRect(), { 20, 0, 250, 30 });

    // A weaker pull than the position's loses to it no more: still capped, still at 20.
    pull.setPriority(100);
    // At priority 100 the pull asks for 100, which the cap allows, so the width becomes 100 while
    // the required minimum keeps x at 20.
    pull.setConstant(100);
    engine->solve();
    expectRect(item.layoutRect(), { 20, 0, 100, 30 });
}

TEST_F(LayoutEngineTest, LeadingAndTrailingMirrorInRightToLeft)
{
    auto& first = child("first");
    auto& second = child("second");
    auto& inner = child("inner", &second);
    auto& pinned = child("pinned");
    LayoutConstraint::activate({
        first.leadingAnchor().equalTo(root.leadingAnchor(), 10),
        first.widthAnchor().equalToConstant(50),
        second.leadingAnchor().equalTo(first.trailingAnchor(), 8),
        second.trailingAnchor().lessThanOrEqualTo(root.trailingAnchor(), -100),
        second.widthAnchor().equalToConstant(400).withPriority(300),
        inner.leadingAnchor().equalTo(second.leadingAnchor(), 4),
        inner.widthAnchor().equalToConstant(10),
        pinned.leftAnchor().equalTo(root.leftAnchor(), 5),
        pinned.widthAnchor().equalToConstant(20),
    });
    engine->solve();
    EXPECT_NEAR(first.layoutRect().x, 10, kTolerance);
    // second starts at 10 + 50 + 8 = 68; a trailing edge of at most 400 − 100 = 300 caps the weak
    // 400 width at 232; with no vertical constraint it is 0 tall.
    expectRect(second.layoutRect(), { 68, 0, 232, 0 }, "ltr second");
    EXPECT_NEAR(inner.layoutRect().x, 72, kTolerance);

    // A direction change reaches every item whose direction changed, as a view tree
    // propagates it.
    for (TestLayoutItem* item : { &root, &first, &second, &inner, &pinned })
        item->setLayoutDirection(LayoutDirection::RightToLeft);
    engine->solve();
    // Mirrored, leading is the right edge: first ends at 400 − 10 = 390 and starts at 340; second
    // ends 8 before that at 332, is bounded on the left at 100, and so is 232 wide from x 100.
    EXPECT_NEAR(first.layoutRect().x, 340, kTolerance);
    expectRect(second.layoutRect(), { 100, 0, 232, 0 }, "rtl second");
    EXPECT_NEAR(inner.layoutRect().x, 318, kTolerance) << "4 inside the right edge";
    EXPECT_NEAR(pinned.layoutRect().x, 5, kTolerance) << "left stays left";

    // Forced left-to-right inside: ties to siblings follow the parent, ties inside
    // follow the item.
    second.setLayoutDirection(LayoutDirection::LeftToRight);
    inner.setLayoutDirection(LayoutDirection::LeftToRight);
    engine->solve();
    expectRect(second.layoutRect(), { 100, 0, 232, 0 }, "second still placed right to left");
    // second's ties to first and the root still read the root's right-to-left, so it stays at 100,
    // while inner ties to second's leading edge, now its left, giving 100 + 4 = 104.
    EXPECT_NEAR(inner.layoutRect().x, 104, kTolerance);
}

// Two labels share a row: the one with the lower priority stretches or shrinks.
struct RowCase {
    const char* name;
    double firstIntrinsic;
    double secondIntrinsic;
    LayoutPriority firstHugging;
    LayoutPriority firstCompression;
    double firstWidth;
    double secondWidth;
};

// The row fixture, parameterised by RowCase, with one instance per entry below.
class IntrinsicRow : public LayoutEngineTest, public ::testing::WithParamInterface<RowCase> { };

TEST_P(IntrinsicRow, HuggingAndCompressionShareTheRow)
{
    const RowCase& c = GetParam();
    auto& first = child("first");
    auto& second = child("second");
    first.setIntrinsicContentSize({ c.firstIntrinsic, 20 });
    second.setIntrinsicContentSize({ c.secondIntrinsic, 30 });
    first.setContentHuggingPriority(c.firstHugging, LayoutAxis::Horizontal);
    first.setCompressionResistancePriority(c.firstCompression, LayoutAxis::Horizontal);
    LayoutConstraint::activate({
        first.leadingAnchor().equalTo(root.leadingAnchor()),
        second.leadingAnchor().equalTo(first.trailingAnchor()),
        second.trailingAnchor().equalTo(root.trailingAnchor()),
        first.topAnchor().equalTo(root.topAnchor()),
        second.topAnchor().equalTo(root.topAnchor()),
    });
    // Both widths must add to 400: two 100s stretch by 200 and two 300s shrink by 200, all of it
    // taken by the label with the lower hugging or compression priority. The second keeps its
    // defaults, which the 249/251 and 749/751 cases place between those values.
    engine->solve();
    EXPECT_NEAR(first.layoutRect().width, c.firstWidth, kTolerance);
    EXPECT_NEAR(second.layoutRect().width, c.secondWidth, kTolerance);
    EXPECT_NEAR(first.layoutRect().height, 20, kTolerance) << "height hugs";
    EXPECT_NEAR(second.layoutRect().height, 30, kTolerance);
}

// Each instance is named after its RowCase name.
INSTANTIATE_TEST_SUITE_P(Layout, IntrinsicRow,
    ::testing::Values(RowCase { "firstHugsHarder", 100, 100, 251, 750, 100, 300 },
        RowCase { "firstHugsLess", 100, 100, 249, 750, 300, 100 },
        RowCase { "firstResistsHarder", 300, 300, 250, 751, 300, 100 },
        RowCase { "firstResistsLess", 300, 300, 250, 749, 100, 300 },
        RowCase { "requiredHuggingBeatsAll", 100, 100, 1000, 750, 100, 300 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutEngineTest, IntrinsicSizeChangesAreReadAtTheNextSolve)
{
    auto& label = child("label");
    label.setIntrinsicContentSize({ 120, 20 });
    LayoutConstraint::activate({
        label.leadingAnchor().equalTo(root.leadingAnchor(), 10),
        label.trailingAnchor().lessThanOrEqualTo(root.trailingAnchor(), -10),
        label.topAnchor().equalTo(root.topAnchor()),
    });
    engine->solve();
    expectRect(label.layoutRect(), { 10, 0, 120, 20 });

    label.setIntrinsicContentSize({ 900, 40 });
    // Changing an intrinsic size alone marks the engine as needing a solve.
    EXPECT_TRUE(engine->needsSolve());
    engine->solve();
    // The required trailing edge at 400 − 10 caps the 900 width at 380, over the compression
    // resistance.
    expectRect(label.layoutRect(), { 10, 0, 380, 40 }, "compressed by the required trailing edge");

    label.setIntrinsicContentSize({ kNoIntrinsicMetric, 40 });
    label.setContentHuggingPriority(1, LayoutAxis::Horizontal);
    LayoutConstraint::activate({ label.widthAnchor().equalToConstant(0).withPriority(2) });
    engine->solve();
    // With no intrinsic width there is no hugging or compression on that axis, so the priority-2
    // width of 0 is the only pull.
    EXPECT_NEAR(label.layoutRect().width, 0, kTolerance) << "no width metric any more";
}

// A stack of equal widths, as a fill-equally stack builds it.
TEST_F(LayoutEngineTest, EqualWidthsRedistributeWhenAnItemGoes)
{
    std::vector<TestLayoutItem*> row { &child("a"), &child("b"), &child("c"), &child("d") };
    auto chain = [&](const std::vector<TestLayoutItem*>& arranged) {
        std::vector<LayoutConstraint> constraints;
        constraints.push_back(arranged.front()->leadingAnchor().equalTo(root.leadingAnchor()));
        constraints.push_back(arranged.back()->trailingAnchor().equalTo(root.trailingAnchor()));
        for (std::size_t i = 0; i < arranged.size(); ++i) {
            constraints.push_back(arranged[i]->topAnchor().equalTo(root.topAnchor()));
            if (i == 0)
                continue;
            // Each item after the first follows 8 after the one before it and has the first item's
            // width.
            constraints.push_back(arranged[i]->leadingAnchor().equalTo(arranged[i - 1]->trailingAnchor(), 8));
            constraints.push_back(arranged[i]->widthAnchor().equalTo(arranged[0]->widthAnchor()));
        }
        LayoutConstraint::activate(constraints);
        return constraints;
    };
    std::vector<LayoutConstraint> constraints = chain(row);
    engine->solve();
    // Four equal widths and three 8-point gaps fill 400: 4w + 24 = 400 gives w = 94, with each x
    // 102 apart.
    for (std::size_t i = 0; i < row.size(); ++i)
        expectRect(row[i]->layoutRect(), { i * 102.0, 0, 94, 0 }, "four");

    // The old chain still ties b to a and c; it goes before b is taken out so the two chains never
    // compete.
    LayoutConstraint::deactivate(constraints);
    row.erase(row.begin() + 1);
    constraints = chain(row);
    engine->solve();
    // Three items: 3w + 16 = 400 gives w = 128, with each x 136 apart.
    for (std::size_t i = 0; i < row.size(); ++i)
        expectRect(row[i]->layoutRect(), { i * 136.0, 0, 128, 0 }, "three");
}

// Cards in a column, built fresh or reached by edits from another configuration.
struct ColumnShape {
    double width = 400;
    std::vector<double> titleWidths { 80, 500, 200 };
    std::vector<double> bodyHeights { 40, 60, 20 };
    double spacing = 12;
    bool hideMiddle = false;
};

// A column of cards built into a given engine, keeping each card's top constraint so tests can
// edit or replace it.
struct Column {
    TestLayoutItem root { "root" };
    std::vector<std::unique_ptr<TestLayoutItem>> cards, titles, bodies;
    std::vector<LayoutConstraint> cardTops;
    LayoutConstraint bridge;

    void build(LayoutEngine& engine, const ColumnShape& shape)
    {
        engine.addItem(root);
        root.setAutomaticFrame({ 0, 0, shape.width, 1000 });
        // Each card gets a title and a body as children, all added to the engine before their
        // constraints are activated; a card's height comes from its content: 12 + 20 + 8 + body +
        // 12.
        for (std::size_t i = 0; i < shape.titleWidths.size(); ++i) {
            cards.push_back(std::make_unique<TestLayoutItem>(QStringLiteral("card%1").arg(i), &root));
            titles.push_back(
                std::make_unique<TestLayoutItem>(QStringLiteral("title%1").arg(i), cards.back().get()));
            bodies.push_back(
                std::make_unique<TestLayoutItem>(QStringLiteral("body%1").arg(i), cards.back().get()));
            auto &card = *cards.back(), &title = *titles.back(), &body = *bodies.back();
            for (auto* item : { &card, &title, &body })
                engine.addItem(*item);
            title.setIntrinsicContentSize({ shape.titleWidths[i], 20 });
            // The body has no intrinsic width, so only its height comes from the shape; its width
            // comes from the card's edges.
            body.setIntrinsicContentSize({ kNoIntrinsicMetric, shape.bodyHeights[i] });
            // The first card sits 16 below the root; each later card follows the previous one's
            // bottom by the spacing.
            cardTops.push_back(i == 0
                    ? card.topAnchor().equalTo(root.topAnchor(), 16)
                    : card.topAnchor().equalTo(cards[i - 1]->bottomAnchor(), shape.spacing));
            LayoutConstraint::activate({
                cardTops.back(),
                card.leadingAnchor().equalTo(root.leadingAnchor(), 16),
                card.trailingAnchor().equalTo(root.trailingAnchor(), -16),
                title.leadingAnchor().equalTo(card.leadingAnchor(), 12),
                title.trailingAnchor().lessThanOrEqualTo(card.trailingAnchor(), -12),
                title.topAnchor().equalTo(card.topAnchor(), 12),
                body.topAnchor().equalTo(title.bottomAnchor(), 8),
                body.leadingAnchor().equalTo(card.leadingAnchor(), 12),
                body.trailingAnchor().equalTo(card.trailingAnchor(), -12),
                body.bottomAnchor().equalTo(card.bottomAnchor(), -12),
            });
        }
        if (shape.hideMiddle)
            hideMiddle(shape);
    }

    // The way a stack takes out an arranged item: the chain bridges over it.
    void hideMiddle(const ColumnShape& shape)
    {
        // Both old tops go first, so the new ones never compete with the chain they replace.
        cardTops[1].setActive(false);
        cardTops[2].setActive(false);
        // Card 1 is left pinned to the root's top, out of the chain, and card 2 follows card 0
        // directly.
        cardTops[1] = cards[1]->topAnchor().equalTo(root.topAnchor());
        cardTops[2] = cards[2]->topAnchor().equalTo(cards[0]->bottomAnchor(), shape.spacing);
        LayoutConstraint::activate({ cardTops[1], cardTops[2] });
    }
};

TEST(LayoutEngineIncremental, EditsReachTheSameFramesAsAFreshEngine)
{
    ColumnShape before;
    ColumnShape after;
    after.width = 320;
    after.titleWidths = { 400, 60, 200 };
    after.bodyHeights = { 40, 100, 20 };
    after.spacing = 20;
    after.hideMiddle = true;

    // Reaches the after shape in steps, with a solve after each: root width, then intrinsic sizes,
    // then spacing, then hiding the middle card.
    auto incrementalEngine = LayoutEngine::create();
    Column incremental;
    incremental.build(*incrementalEngine, before);
    incrementalEngine->solve();
    incremental.root.setAutomaticFrame({ 0, 0, after.width, 1000 });
    incrementalEngine->solve();
    for (std::size_t i = 0; i < 3; ++i) {
        incremental.titles[i]->setIntrinsicContentSize({ after.titleWidths[i], 20 });
        incremental.bodies[i]->setIntrinsicContentSize({ kNoIntrinsicMetric, after.bodyHeights[i] });
    }
    // The spacing edits reach cards 1 and 2 while their tops are still in the chain, just before
    // hideMiddle replaces them.
    incremental.cardTops[1].setConstant(after.spacing);
    incremental.cardTops[2].setConstant(after.spacing);
    incrementalEngine->solve();
    incremental.hideMiddle(after);
    incrementalEngine->solve();

    auto freshEngine = LayoutEngine::create();
    Column fresh;
    fresh.build(*freshEngine, after);
    freshEngine->solve();

    for (std::size_t i = 0; i < 3; ++i) {
        expectRect(incremental.cards[i]->layoutRect(), fresh.cards[i]->layoutRect(), "card");
        expectRect(incremental.titles[i]->layoutRect(), fresh.titles[i]->layoutRect(), "title");
        expectRect(incremental.bodies[i]->layoutRect(), fresh.bodies[i]->layoutRect(), "body");
    }
    // And the fresh frames are the intended ones.
    expectRect(fresh.titles[0]->layoutRect(), { 28, 28, 264, 20 }, "compressed title");
    // The title is capped at 288 − 24 = 264 wide at (28, 28); card 0 is 12 + 20 + 8 + 40 + 12 = 92
    // tall, so card 2 starts at 16 + 92 + 20 and is 12 + 20 + 8 + 20 + 12 = 72 tall and 320 − 32 =
    // 288 wide.
    expectRect(
        fresh.cards[2]->layoutRect(), { 16, 16 + 92 + 20, 288, 72 }, "third card after the hidden one");
}

TEST(LayoutEngineIncremental, ASubtreeLeavingAndComingBackRestoresTheFrames)
{
    ColumnShape shape;
    shape.titleWidths.clear();
    shape.bodyHeights.clear();
    for (int i = 0; i < 40; ++i) {
        // Titles range from 100 to 499 wide and bodies from 20 to 79 tall.
        shape.titleWidths.push_back(100 + (i * 53) % 400);
        shape.bodyHeights.push_back(20 + (i * 17) % 60);
    }
    auto engine = LayoutEngine::create();
    Column column;
    column.build(*engine, shape);
    engine->solve();
    std::vector<LayoutRect> before;
    for (const auto& body : column.bodies)
        before.push_back(body->layoutRect());

    // The last 25 cards leave at once: far more than a quarter of the solver goes.
    const std::size_t constraintsBefore = engine->solverConstraintCount();
    // Cards 15 to 39 go with their titles and bodies, 25 of the 40.
    for (std::size_t i = 15; i < column.cards.size(); ++i) {
        for (auto* item : { column.cards[i].get(), column.titles[i].get(), column.bodies[i].get() })
            engine->removeItem(*item);
    }
    engine->solve();
    // With most items gone their constraints leave the solver, and fewer than half must remain.
    EXPECT_LT(engine->solverConstraintCount(), constraintsBefore / 2);
    for (std::size_t i = 0; i < 15; ++i)
        expectRect(column.bodies[i]->layoutRect(), before[i], "kept card");

    // Adding them back is expected to restore the same count and the same frames, so the removed
    // items keep their constraints active while they are out.
    for (std::size_t i = 15; i < column.cards.size(); ++i) {
        for (auto* item : { column.cards[i].get(), column.titles[i].get(), column.bodies[i].get() })
            engine->addItem(*item);
    }
    engine->solve();
    EXPECT_EQ(engine->solverConstraintCount(), constraintsBefore);
    for (std::size_t i = 0; i < column.bodies.size(); ++i)
        expectRect(column.bodies[i]->layoutRect(), before[i], "restored card");
}

TEST_F(LayoutEngineTest, UnsatisfiableRequiredConstraintIsLoggedOnceAndDropped)
{
    LayoutWarnings warnings;
    auto& box = child("box");
    const LayoutConstraint narrow = box.widthAnchor().equalToConstant(100).withIdentifier("narrow");
    const LayoutConstraint wide = box.widthAnchor().equalToConstant(200).withIdentifier("wide");
    LayoutConstraint::activate({ narrow, box.heightAnchor().equalToConstant(10) });
    engine->solve();
    LayoutConstraint::activate({ wide });
    // wide is required like narrow, and 200 cannot equal 100, so the later wide stays active but
    // out of effect, and one warning names both by identifier.
    engine->solve();

    EXPECT_NEAR(box.layoutRect().width, 100, kTolerance);
    EXPECT_TRUE(wide.isActive());
    EXPECT_FALSE(wide.isInEffect());
    ASSERT_EQ(warnings.messages().size(), 1);
    const QString message = warnings.messages().front();
    EXPECT_TRUE(message.contains("box.width == 200 [wide]")) << message.toStdString();
    EXPECT_TRUE(message.contains("box.width == 100 [narrow]")) << message.toStdString();

    // Tried again on every activation, never logged again.
    wide.setActive(false);
    wide.setActive(true);
    engine->solve();
    EXPECT_EQ(warnings.messages().size(), 1);

    // Agreeing again puts it back in effect.
    wide.setConstant(100);
    // At 100, wide agrees with narrow and comes back into effect.
    engine->solve();
    EXPECT_TRUE(wide.isInEffect());
    narrow.setActive(false);
    wide.setConstant(150);
    // With narrow gone, wide is the only width, so 150 holds and no warning is added.
    engine->solve();
    EXPECT_NEAR(box.layoutRect().width, 150, kTolerance);
    EXPECT_EQ(warnings.messages().size(), 1);
}

TEST_F(LayoutEngineTest, ResizeThatBreaksRequiredConstraintsKeepsTheWindowSizeAndDropsTheLaterOne)
{
    LayoutWarnings warnings;
    auto& box = child("box");
    LayoutConstraint::activate({
        box.leadingAnchor().equalTo(root.leadingAnchor(), 20),
        box.trailingAnchor().equalTo(root.trailingAnchor(), -20),
        box.widthAnchor().greaterThanOrEqualToConstant(300).withIdentifier("minimum"),
    });
    engine->solve();
    root.setAutomaticFrame({ 0, 0, 200, 800 });
    // At 200 wide the required 20-point insets give 160, below the 300 minimum, so the window
    // keeps its size and the minimum is dropped with one warning.
    engine->solve();
    EXPECT_NEAR(root.layoutRect().width, 200, kTolerance);
    EXPECT_NEAR(box.layoutRect().width, 160, kTolerance);
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().front().contains("Dropped box.width >= 300 [minimum]"))
        << warnings.messages().front().toStdString();

    // Room again: the dropped one comes back when it changes.
    root.setAutomaticFrame({ 0, 0, 400, 800 });
    engine->solve();
    EXPECT_NEAR(box.layoutRect().width, 360, kTolerance);
    // back() is taken to be the minimum, the last one activated on box; at 360 wide a new 310
    // holds, and changing it is what brings it back.
    box.activeConstraints().back().setConstant(310);
    engine->solve();
    EXPECT_TRUE(box.activeConstraints().back().isInEffect());
}

TEST_F(LayoutEngineTest, FittingSizeSolvesTheSubtreeUnderTemporaryPriorities)
{
    auto& card = child("card");
    auto& title = child("title", &card);
    auto& body = child("body", &card);
    title.setIntrinsicContentSize({ 120, 20 });
    body.setIntrinsicContentSize({ 200, 60 });
    LayoutConstraint::activate({
        title.leadingAnchor().equalTo(card.leadingAnchor(), 16),
        title.trailingAnchor().lessThanOrEqualTo(card.trailingAnchor(), -16),
        title.topAnchor().equalTo(card.topAnchor(), 16),
        body.topAnchor().equalTo(title.bottomAnchor(), 8),
        body.leadingAnchor().equalTo(card.leadingAnchor(), 16),
        body.trailingAnchor().equalTo(card.trailingAnchor(), -16),
        body.bottomAnchor().equalTo(card.bottomAnchor(), -16),
        // Ties to the outside do not count when fitting.
        card.leadingAnchor().equalTo(root.leadingAnchor()),
        card.topAnchor().equalTo(root.topAnchor()),
        card.heightAnchor().equalTo(root.heightAnchor()),
    });
    engine->solve();
    const LayoutRect solved = body.layoutRect();

    // The width comes out at the 300 asked for, and the height comes from the content, not from
    // the root's 800 that the card's height is tied to: 16 + 20 + 8 + 60 + 16 = 120.
    const LayoutSize fitted = engine->fittingSize(card, { 300, 0 }, 1000, 50);
    EXPECT_NEAR(fitted.width, 300, kTolerance);
    EXPECT_NEAR(fitted.height, 16 + 20 + 8 + 60 + 16, kTolerance);

    const LayoutSize compressed = engine->fittingSize(card, kLayoutFittingCompressedSize, 50, 50);
    // The body is 200 wide plus 16 on each side, 232, while the title needs only 120 + 32 = 152.
    EXPECT_NEAR(compressed.width, 232, kTolerance) << "the body's compression resistance holds";

    // Its own automatic frame is ignored too; the engine's solution is untouched. The frame
    // conflicts with the constraints on purpose.
    const test::AllowLayoutConflicts conflicts;
    card.setAutomaticFrame({ 0, 0, 50, 50 });
    // The 50 × 50 automatic frame plays no part: the height is still 120, and the solved frames
    // stay as they were.
    EXPECT_NEAR(engine->fittingSize(card, { 300, 0 }, 1000, 50).height, 120, kTolerance);
    expectRect(body.layoutRect(), solved, "unchanged by fitting");

    TestLayoutItem stranger("stranger");
    // An item the engine does not hold fits to 0 × 0.
    EXPECT_EQ(engine->fittingSize(stranger, { 300, 0 }, 1000, 50), (LayoutSize { 0, 0 }));
}

TEST_F(LayoutEngineTest, GuidesFollowTheirOwnerAndFramesAreRelativeToTheParent)
{
    auto safeArea = LayoutGuide::create("safeArea");
    // Adding the guide to an item already in the engine puts the guide in the engine too.
    root.addLayoutGuide(safeArea);
    EXPECT_TRUE(engine->containsItem(*safeArea));
    safeArea->setAutomaticFrame({ 0, 44, 400, 722 });
    auto& panel = child("panel");
    auto& button = child("button", &panel);
    LayoutConstraint::activate({
        panel.topAnchor().equalTo(safeArea->topAnchor(), 10),
        panel.leadingAnchor().equalTo(safeArea->leadingAnchor(), 20),
        panel.trailingAnchor().equalTo(safeArea->trailingAnchor(), -20),
        panel.bottomAnchor().equalTo(safeArea->bottomAnchor()),
        button.centerXAnchor().equalTo(panel.centerXAnchor()),
        button.bottomAnchor().equalTo(panel.bottomAnchor(), -8),
        button.widthAnchor().equalToConstant(60),
        button.heightAnchor().equalToConstant(30),
    });
    engine->solve();
    // panel: 44 + 10 = 54 down and 20 in, 400 − 40 = 360 wide, reaching the guide's bottom at 44 +
    // 722 = 766, so 712 tall.
    expectRect(panel.layoutRect(), { 20, 54, 360, 712 }, "panel");
    // button: centred on x 200 gives 170, and a bottom 8 above 766 gives y 728; relative to the
    // panel at (20, 54) that is (150, 674).
    expectRect(button.layoutRect(), { 170, 728, 60, 30 }, "button in root space");
    expectRect(button.layoutFrameInParent(), { 150, 674, 60, 30 }, "button in panel");
    EXPECT_EQ(safeArea->layoutDebugName(), "root.safeArea");

    // Leaving the engine takes the guide along; coming back restores its constraints.
    engine->removeItem(root);
    EXPECT_FALSE(engine->containsItem(*safeArea));
    engine->addItem(root);
    safeArea->setAutomaticFrame({ 0, 20, 400, 760 });
    engine->solve();
    // The restored panel top is the new guide top plus 10: 20 + 10.
    EXPECT_NEAR(panel.layoutRect().y, 30, kTolerance);
}

TEST_F(LayoutEngineTest, AutomaticFramesPinRelativeToTheParentAndFollowAMove)
{
    auto& left = child("left");
    auto& right = child("right");
    auto& moving = child("moving", &left);
    left.setAutomaticFrame({ 10, 20, 100, 100 });
    LayoutConstraint::activate({
        right.leadingAnchor().equalTo(left.trailingAnchor(), 50),
        right.topAnchor().equalTo(left.bottomAnchor()),
        right.widthAnchor().equalToConstant(80),
        right.heightAnchor().equalToConstant(80),
    });
    moving.setAutomaticFrame({ 5, 6, 30, 40 });
    engine->solve();
    // moving is pinned at (5, 6) inside left at (10, 20), which is (15, 26) in root space.
    expectRect(moving.layoutRect(), { 15, 26, 30, 40 }, "in left");
    expectRect(moving.layoutFrameInParent(), { 5, 6, 30, 40 }, "relative to left");

    // The parent moves: the pinned child goes along without being touched.
    left.setAutomaticFrame({ 30, 20, 100, 100 });
    engine->solve();
    // Only left moved, by 20, and moving follows it: 15 + 20 = 35.
    expectRect(moving.layoutRect(), { 35, 26, 30, 40 }, "left moved");

    // A new parent: pinning again ties it to the new one.
    moving.setParent(&right);
    moving.setAutomaticFrame({ 5, 6, 30, 40 });
    engine->solve();
    // right starts 50 after left's new right edge, 130 + 50 = 180, and at left's bottom, 20 + 100
    // = 120, so the pin gives (185, 126).
    expectRect(moving.layoutRect(), { 185, 126, 30, 40 }, "in right");
    EXPECT_EQ(left.activeConstraints().size(), 6u) << "its own pins and its ties to right";

    moving.clearAutomaticFrame();
    // Clearing the automatic frame removes the pins, leaving moving with no active constraints.
    EXPECT_TRUE(moving.activeConstraints().empty());
}

TEST_F(LayoutEngineTest, ChangesAskForOneSolveAndWithdrawnActivationsNeverApply)
{
    int requests = 0;
    engine->setOnNeedsSolve([&requests] { ++requests; });
    engine->solve();
    auto& box = child("box");
    // Adding the box is the first request after the solve.
    EXPECT_EQ(requests, 1);
    const LayoutConstraint width = box.widthAnchor().equalToConstant(70);
    const LayoutConstraint withdrawn = box.widthAnchor().equalToConstant(500);
    LayoutConstraint::activate({ width, withdrawn, box.heightAnchor().equalToConstant(5) });
    // Withdrawn before the solve, the 500 width never meets the 70, so the width is 70.
    withdrawn.setActive(false);
    EXPECT_EQ(requests, 1) << "one request until the solve";
    engine->solve();
    EXPECT_FALSE(engine->needsSolve());
    EXPECT_NEAR(box.layoutRect().width, 70, kTolerance);

    width.setConstant(80);
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(engine->needsSolve());
    engine->solve();
    EXPECT_NEAR(box.layoutRect().width, 80, kTolerance);
    box.setIntrinsicContentSize({ 10, 10 });
    // A new intrinsic size after a solve asks again, once per change.
    EXPECT_EQ(requests, 3);
}

TEST_F(LayoutEngineTest, ConstraintsWaitForTheirItemsAndDieWithThem)
{
    // outsider is parented to the root but not added to the engine, and it is owned here so it can
    // be destroyed part way through.
    auto outsider = std::make_unique<TestLayoutItem>("outsider", &root);
    auto& anchor = child("anchor");
    const LayoutConstraint tie = outsider->leadingAnchor().equalTo(anchor.trailingAnchor(), 5);
    LayoutConstraint::activate({
        anchor.leadingAnchor().equalTo(root.leadingAnchor(), 10),
        anchor.widthAnchor().equalToConstant(40),
        tie,
    });
    engine->solve();
    EXPECT_TRUE(tie.isActive());
    EXPECT_FALSE(tie.isInEffect()) << "waits until the outsider is in the engine";

    engine->addItem(*outsider);
    engine->solve();
    EXPECT_TRUE(tie.isInEffect());
    // anchor ends at 10 + 40 = 50, and 5 more gives 55.
    EXPECT_NEAR(outsider->layoutRect().x, 55, kTolerance);

    // Moving to another engine takes the tie along once both are there.
    auto other = LayoutEngine::create("other");
    other->addItem(*outsider);
    // Once outsider is in other while anchor is still in engine, the tie is out of effect until
    // anchor and root follow it.
    EXPECT_FALSE(tie.isInEffect());
    other->addItem(anchor);
    other->addItem(root);
    other->solve();
    EXPECT_TRUE(tie.isInEffect());
    EXPECT_NEAR(outsider->layoutRect().x, 55, kTolerance);

    const std::size_t before = anchor.activeConstraints().size();
    // Destroying the outsider deactivates the tie, clears its first item and takes it off anchor's
    // list.
    outsider.reset();
    EXPECT_FALSE(tie.isActive());
    EXPECT_EQ(tie.firstItem(), nullptr);
    EXPECT_EQ(anchor.activeConstraints().size(), before - 1);
    other->solve();
    EXPECT_NEAR(anchor.layoutRect().x, 10, kTolerance);

    // An engine that goes first lets its items go.
    other.reset();
    // The engine's destruction leaves anchor with no engine, while its constraints stay active.
    EXPECT_EQ(anchor.layoutEngine(), nullptr);
    EXPECT_TRUE(anchor.activeConstraints().front().isActive());
}

} // namespace
} // namespace velomi
