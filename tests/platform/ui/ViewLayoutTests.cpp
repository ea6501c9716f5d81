/*
 * Tests the constraint solver behind View layout in a 390×844 root: required and prioritised
 * constraints, hugging and compression resistance, constrained views inside views placed by code,
 * layoutSubviews passes, right-to-left, stack views, scroll content guides, removing views,
 * wrapping labels, fitting sizes and safe areas. Views given setPinnedToFrame(false) are placed by
 * constraints, while the others keep the frames code gives them. layoutIfNeeded runs a pass, and
 * expectFrame compares every edge to within 1e-6.
 */
#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutGuide.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// A view with a fixed natural size, to exercise hugging and compression resistance.
class SizedView : public View {
public:
    // Returns a fixed intrinsic size and is placed by constraints, so hugging and resistance apply
    // to that size.
    static std::shared_ptr<SizedView> create(LayoutSize size)
    {
        auto view = std::shared_ptr<SizedView>(new SizedView());
        view->m_size = size;
        view->setPinnedToFrame(false);
        return view;
    }
    LayoutSize intrinsicContentSize() const override { return m_size; }

private:
    LayoutSize m_size;
};

// Places one automatic child by code in layoutSubviews, adding it on the first pass, as a
// table adds its rows.
class ManualLayoutView : public View {
public:
    // Its row is placed by setFrame, while rowContent inside it follows constraints; passes counts
    // layoutSubviews calls so tests can tell whether a pass ran.
    static std::shared_ptr<ManualLayoutView> create()
    {
        return std::shared_ptr<ManualLayoutView>(new ManualLayoutView());
    }
    std::shared_ptr<View> row;
    std::shared_ptr<View> rowContent;
    int passes = 0;

protected:
    void layoutSubviews() override
    {
        // The base layout runs before the row is placed.
        View::layoutSubviews();
        ++passes;
        // The row and its constraints are created on the first pass only; later passes just place
        // it.
        if (!row) {
            row = View::create();
            rowContent = View::create();
            rowContent->setPinnedToFrame(false);
            row->addSubview(rowContent);
            addSubview(row);
            LayoutConstraint::activate({
                rowContent->leadingAnchor().equalTo(row->leadingAnchor(), 8),
                rowContent->trailingAnchor().equalTo(row->trailingAnchor(), -8),
                rowContent->topAnchor().equalTo(row->topAnchor()),
                rowContent->bottomAnchor().equalTo(row->bottomAnchor()),
            });
        }
        // The row's width is set again on every pass, so rowContent has to follow when the view's
        // width changes.
        row->setFrame({ 0, 10, bounds().width(), 44 });
    }
};

// Sizes its one row by fitting it in layoutSubviews, as a table sizes self-sizing rows.
class FittingContainer : public View {
public:
    // The row is fitted to the container's width (required) with its height left free (fitting
    // level), so the content decides the height.
    static std::shared_ptr<FittingContainer> create(std::shared_ptr<View> row)
    {
        auto view = std::shared_ptr<FittingContainer>(new FittingContainer());
        view->m_row = row;
        view->addSubview(row);
        return view;
    }

protected:
    void layoutSubviews() override
    {
        View::layoutSubviews();
        const Size size = m_row->systemLayoutSizeFitting(
            { bounds().width(), 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel);
        m_row->setFrame({ 0, 0, size.width, size.height });
    }

private:
    std::shared_ptr<View> m_row;
};

std::shared_ptr<View> constrainedView()
{
    auto view = View::create();
    view->setPinnedToFrame(false);
    return view;
}

// Each failing edge is reported together with the view's debug name.
void expectFrame(const std::shared_ptr<View>& view, Rect expected)
{
    const Rect frame = view->frame();
    EXPECT_NEAR(frame.x(), expected.x(), 1e-6) << view->layoutDebugName().toStdString();
    EXPECT_NEAR(frame.y(), expected.y(), 1e-6) << view->layoutDebugName().toStdString();
    EXPECT_NEAR(frame.width(), expected.width(), 1e-6) << view->layoutDebugName().toStdString();
    EXPECT_NEAR(frame.height(), expected.height(), 1e-6) << view->layoutDebugName().toStdString();
}

class ViewLayoutTest : public ::testing::Test {
protected:
    // The root frame is reset for every test to the 390×844 screen.
    void SetUp() override { root->setFrame({ 0, 0, 390, 844 }); }
    std::shared_ptr<View> root = View::create();
};

TEST_F(ViewLayoutTest, EqualitiesInequalitiesAndPrioritiesGiveFrames)
{
    // A toast-like pill: centred, bottom inset, kept 22 points from both sides.
    auto pill = constrainedView();
    root->addSubview(pill);
    // Centred, with 22 points kept on each side, the pill can be at most 390 − 44 = 346 wide, so
    // the 600-point wish at priority 500 is held to 346.
    LayoutConstraint::activate({
        pill->centerXAnchor().equalTo(root->centerXAnchor()),
        pill->bottomAnchor().equalTo(root->bottomAnchor(), -100),
        pill->leadingAnchor().greaterThanOrEqualTo(root->leadingAnchor(), 22),
        pill->trailingAnchor().lessThanOrEqualTo(root->trailingAnchor(), -22),
        pill->widthAnchor().equalToConstant(600).withPriority(500),
        pill->heightAnchor().equalToConstant(40),
    });
    root->layoutIfNeeded();
    // Left edge (390 − 346) / 2 = 22; bottom 844 − 100 = 744, so y = 744 − 40 = 704.
    expectFrame(pill, { 22, 704, 346, 40 });

    // A narrower wish at a lower priority than the inequality wins when it fits.
    auto narrow = pill->widthAnchor().equalToConstant(100).withPriority(750);
    narrow.setActive(true);
    root->layoutIfNeeded();
    // At priority 750 the 100-point width beats the 600 wish at 500; centred, x = (390 − 100) / 2
    // = 145.
    expectFrame(pill, { 145, 704, 100, 40 });
}

TEST_F(ViewLayoutTest, IntrinsicSizesHugAndResistCompression)
{
    auto chip = SizedView::create({ 44, 44 });
    auto title = SizedView::create({ 120, 20 });
    auto tail = SizedView::create({ 300, 20 });
    for (auto& v : { std::shared_ptr<View>(chip), std::shared_ptr<View>(title), std::shared_ptr<View>(tail) })
        root->addSubview(v);
    // chip | title | tail in a row 390 wide: the title hugs harder so tail grows; then the
    // row gets too narrow and the tail, less resistant, gives way.
    chip->setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    title->setContentHuggingPriority(260, LayoutAxis::Horizontal);
    tail->setCompressionResistancePriority(740, LayoutAxis::Horizontal);
    // The chip, title and tail are chained edge to edge from the root's leading edge to its
    // trailing edge, all at the top.
    LayoutConstraint::activate({
        chip->leadingAnchor().equalTo(root->leadingAnchor()),
        chip->topAnchor().equalTo(root->topAnchor()),
        title->leadingAnchor().equalTo(chip->trailingAnchor()),
        title->topAnchor().equalTo(root->topAnchor()),
        tail->leadingAnchor().equalTo(title->trailingAnchor()),
        tail->trailingAnchor().equalTo(root->trailingAnchor()),
        tail->topAnchor().equalTo(root->topAnchor()),
    });
    root->layoutIfNeeded();
    expectFrame(chip, { 0, 0, 44, 44 });
    expectFrame(title, { 44, 0, 120, 20 });
    // In 390 points the chip takes 44 and the title keeps its 120, so the tail, resisting at 740,
    // is squeezed from its 300 to 390 − 164 = 226.
    expectFrame(tail, { 164, 0, 226, 20 });

    root->setFrame({ 0, 0, 700, 844 });
    root->layoutIfNeeded();
    expectFrame(title, { 44, 0, 120, 20 });
    // At 700 the title, hugging at 260, stays at 120, and the tail stretches to 700 − 164 = 536.
    expectFrame(tail, { 164, 0, 536, 20 });
}

TEST_F(ViewLayoutTest, ConstrainedViewsInsideAutomaticOnesUseParentCoordinates)
{
    // The container is placed by code; the child's frame is in the container's coordinates, not
    // the root's.
    auto container = View::create();
    container->setFrame({ 30, 40, 200, 100 });
    root->addSubview(container);
    auto child = constrainedView();
    container->addSubview(child);
    LayoutConstraint::activate({
        child->leadingAnchor().equalTo(container->leadingAnchor(), 10),
        child->trailingAnchor().equalTo(container->trailingAnchor(), -10),
        child->topAnchor().equalTo(container->topAnchor(), 5),
        child->heightAnchor().equalToConstant(20),
    });
    root->layoutIfNeeded();
    // 200 − 10 − 10 = 180 wide, 10 in and 5 down inside the container.
    expectFrame(child, { 10, 5, 180, 20 });

    // Moving the automatic container by code moves nothing inside it, resizing does.
    container->setFrame({ 0, 0, 300, 100 });
    root->layoutIfNeeded();
    // Moving the container changes nothing in the child's frame, but the new 300-point width gives
    // it 280.
    expectFrame(child, { 10, 5, 280, 20 });
}

TEST_F(ViewLayoutTest, LayoutSubviewsPlacesAutomaticViewsThatConstraintsFollow)
{
    auto table = ManualLayoutView::create();
    table->setPinnedToFrame(false);
    root->addSubview(table);
    // Kept so its constant can be changed later in the test.
    auto width = table->widthAnchor().equalToConstant(200);
    LayoutConstraint::activate({
        table->leadingAnchor().equalTo(root->leadingAnchor()),
        table->topAnchor().equalTo(root->topAnchor()),
        table->heightAnchor().equalToConstant(300),
        width,
    });
    root->layoutIfNeeded();
    ASSERT_TRUE(table->row);
    expectFrame(table->row, { 0, 10, 200, 44 });
    // The row is 200 wide, so rowContent runs from 8 to 192, which is 184 wide.
    expectFrame(table->rowContent, { 8, 0, 184, 44 });
    EXPECT_EQ(table->passes, 1);

    // Nothing changed: no layoutSubviews.
    root->layoutIfNeeded();
    EXPECT_EQ(table->passes, 1);

    // A new width makes a second pass, in which the row is 300 wide and rowContent 284.
    width.setConstant(300);
    root->layoutIfNeeded();
    EXPECT_EQ(table->passes, 2);
    expectFrame(table->rowContent, { 8, 0, 284, 44 });
}

TEST_F(ViewLayoutTest, LeadingAndTrailingFollowTheLayoutDirection)
{
    auto child = constrainedView();
    root->addSubview(child);
    LayoutConstraint::activate({
        child->leadingAnchor().equalTo(root->leadingAnchor(), 10),
        child->widthAnchor().equalToConstant(50),
        child->topAnchor().equalTo(root->topAnchor()),
        child->heightAnchor().equalToConstant(10),
    });
    root->layoutIfNeeded();
    expectFrame(child, { 10, 0, 50, 10 });
    root->setSemanticContentAttribute(SemanticContentAttribute::ForceRightToLeft);
    root->layoutIfNeeded();
    // Right to left, the leading edge is the root's right edge: 390 − 10 − 50 = 330.
    expectFrame(child, { 330, 0, 50, 10 });
}

TEST_F(ViewLayoutTest, FillEquallyStackSkipsHiddenViews)
{
    std::vector<std::shared_ptr<View>> tiles;
    for (int i = 0; i < 3; ++i)
        tiles.push_back(SizedView::create({ 10 + 20.0 * i, 30 }));
    auto stack = StackView::create(tiles);
    stack->setPinnedToFrame(false);
    stack->setAxis(LayoutAxis::Horizontal);
    stack->setDistribution(StackDistribution::FillEqually);
    stack->setSpacing(10);
    root->addSubview(stack);
    LayoutConstraint::activate({
        stack->leadingAnchor().equalTo(root->leadingAnchor(), 20),
        stack->trailingAnchor().equalTo(root->trailingAnchor(), -20),
        stack->topAnchor().equalTo(root->topAnchor(), 100),
    });
    root->layoutIfNeeded();
    // The stack spans 390 − 40 = 350 and takes its height, 30, from the tiles.
    expectFrame(stack, { 20, 100, 350, 30 });
    // FillEqually ignores the intrinsic widths 10, 30 and 50: (350 − 2 × 10) / 3 = 110 each, at 0,
    // 120 and 240.
    expectFrame(tiles[0], { 0, 0, 110, 30 });
    expectFrame(tiles[1], { 120, 0, 110, 30 });
    expectFrame(tiles[2], { 240, 0, 110, 30 });

    tiles[1]->setHidden(true);
    root->layoutIfNeeded();
    // With one tile hidden there is one gap: (350 − 10) / 2 = 170, and the second tile starts at
    // 180.
    expectFrame(tiles[0], { 0, 0, 170, 30 });
    expectFrame(tiles[2], { 180, 0, 170, 30 });

    tiles[1]->setHidden(false);
    root->layoutIfNeeded();
    // Shown again, the middle tile gets back its 110-point slot at 120.
    expectFrame(tiles[1], { 120, 0, 110, 30 });
}

TEST_F(ViewLayoutTest, VerticalStackUsesCustomSpacingAndAlignment)
{
    auto a = SizedView::create({ 100, 20 });
    auto b = SizedView::create({ 60, 30 });
    auto c = SizedView::create({ 80, 10 });
    auto stack = StackView::create({ a, b, c });
    stack->setPinnedToFrame(false);
    stack->setAxis(LayoutAxis::Vertical);
    stack->setSpacing(8);
    stack->setCustomSpacing(2, a.get());
    stack->setAlignment(StackAlignment::Center);
    root->addSubview(stack);
    LayoutConstraint::activate({
        stack->leadingAnchor().equalTo(root->leadingAnchor()),
        stack->topAnchor().equalTo(root->topAnchor()),
    });
    root->layoutIfNeeded();
    // The stack hugs its widest view; the others centre in it.
    expectFrame(stack, { 0, 0, 100, 70 });
    expectFrame(a, { 0, 0, 100, 20 });
    // Centred in 100 points: b at (100 − 60) / 2 = 20 and y = 22, c at 10 and y = 22 + 30 + 8 =
    // 60.
    expectFrame(b, { 20, 22, 60, 30 });
    expectFrame(c, { 10, 60, 80, 10 });

    // Moved elsewhere, a view leaves the arrangement; the spacing after `a` still applies.
    root->addSubview(b);
    EXPECT_EQ(stack->arrangedSubviews().size(), 2u);
    root->layoutIfNeeded();
    expectFrame(stack, { 0, 0, 100, 20 + 2 + 10 });
    // c now follows a directly, at 20 + 2 = 22.
    expectFrame(c, { 10, 22, 80, 10 });
}

TEST_F(ViewLayoutTest, ScrollContentWidthFollowsTheFrame)
{
    auto scroll = ScrollView::create();
    scroll->setPinnedToFrame(false);
    root->addSubview(scroll);
    auto body = StackView::create();
    body->setAxis(LayoutAxis::Vertical);
    body->setSpacing(10);
    body->setPinnedToFrame(false);
    for (int i = 0; i < 10; ++i)
        body->addArrangedSubview(SizedView::create({ 50, 100 }));
    scroll->addSubview(body);
    const auto& content = scroll->contentLayoutGuide();
    const auto& frame = scroll->frameLayoutGuide();
    // The body is pinned to the content guide, with 20-point sides and 26 points below it, while
    // its width is tied to the frame guide, so the content width follows the scroll view's frame.
    LayoutConstraint::activate({
        scroll->leadingAnchor().equalTo(root->leadingAnchor()),
        scroll->trailingAnchor().equalTo(root->trailingAnchor()),
        scroll->topAnchor().equalTo(root->topAnchor(), 50),
        scroll->bottomAnchor().equalTo(root->bottomAnchor()),
        body->topAnchor().equalTo(content->topAnchor()),
        body->bottomAnchor().equalTo(content->bottomAnchor(), -26),
        body->leadingAnchor().equalTo(content->leadingAnchor(), 20),
        body->trailingAnchor().equalTo(content->trailingAnchor(), -20),
        body->widthAnchor().equalTo(frame->widthAnchor(), -40),
    });
    root->layoutIfNeeded();
    // Top at 50, down to the root's bottom: 844 − 50 = 794 high.
    expectFrame(scroll, { 0, 50, 390, 794 });
    // Width 390 − 40 = 350; height 10 × 100 + 9 × 10 = 1090.
    expectFrame(body, { 20, 0, 350, 1090 });
    EXPECT_DOUBLE_EQ(scroll->contentSize().width, 390);
    // Content width 20 + 350 + 20 = 390; content height 1090 + 26 = 1116.
    EXPECT_DOUBLE_EQ(scroll->contentSize().height, 1116);

    // Scrolling moves the bounds, not the content's frames, and needs no new solve.
    scroll->setContentOffset({ 0, 300 });
    root->layoutIfNeeded();
    expectFrame(body, { 20, 0, 350, 1090 });
    // In root coordinates the body's top is at 50 − 300 = −250.
    EXPECT_DOUBLE_EQ(body->convert(Point { 0, 0 }, root.get()).y, 50 - 300);

    root->setFrame({ 0, 0, 500, 844 });
    root->layoutIfNeeded();
    // A 500-wide root gives a 460-wide body and a content width of 500.
    expectFrame(body, { 20, 0, 460, 1090 });
    EXPECT_DOUBLE_EQ(scroll->contentSize().width, 500);
}

TEST_F(ViewLayoutTest, RemovingAViewDropsConstraintsToTheRestOfTheTree)
{
    auto card = constrainedView();
    auto inner = constrainedView();
    card->addSubview(inner);
    root->addSubview(card);
    auto outside = card->topAnchor().equalTo(root->topAnchor(), 10);
    auto internal = inner->topAnchor().equalTo(card->topAnchor(), 4);
    LayoutConstraint::activate({ outside, internal });
    root->layoutIfNeeded();
    // Removing the card turns off the constraint to the root, keeps the one inside the card, and
    // leaves the card with no layout engine.
    card->removeFromSuperview();
    EXPECT_FALSE(outside.isActive());
    EXPECT_TRUE(internal.isActive());
    EXPECT_EQ(card->layoutEngine(), nullptr);
}

TEST_F(ViewLayoutTest, WrappingLabelTakesTheHeightOfItsSolvedWidth)
{
    auto label = Label::create();
    label->setPinnedToFrame(false);
    label->setNumberOfLines(0);
    label->setText(QStringLiteral("A message long enough to need several lines when the label is narrow."));
    root->addSubview(label);
    auto width = label->widthAnchor().equalToConstant(120);
    LayoutConstraint::activate({
        label->leadingAnchor().equalTo(root->leadingAnchor()),
        label->topAnchor().equalTo(root->topAnchor()),
        width,
    });
    root->layoutIfNeeded();
    // Asked with width 0, the label gives its single-line height, which the test uses as the
    // one-line reference.
    const double oneLine = label->sizeThatFits({ 0, 0 }).height;
    const double narrow = label->frame().height();
    // The solved height is the label's fitted height at the 120-point width it was given.
    EXPECT_DOUBLE_EQ(narrow, label->sizeThatFits({ 120, 0 }).height);
    EXPECT_GT(narrow, 2 * oneLine);

    width.setConstant(2000);
    root->layoutIfNeeded();
    // At 2000 points the text fits on one line again.
    EXPECT_DOUBLE_EQ(label->frame().height(), oneLine);
}

TEST_F(ViewLayoutTest, FittingSizeCountsOnlyTheSubtree)
{
    auto body = StackView::create();
    body->setAxis(LayoutAxis::Vertical);
    body->setSpacing(10);
    body->setPinnedToFrame(false);
    auto label = Label::create();
    label->setNumberOfLines(0);
    label->setText(QStringLiteral("Text that wraps onto more lines in a narrow column than in a wide one."));
    body->addArrangedSubview(label);
    body->addArrangedSubview(SizedView::create({ 10, 50 }));
    root->addSubview(body);
    // Tied to the tree at a size that fitting must ignore.
    LayoutConstraint::activate({
        body->leadingAnchor().equalTo(root->leadingAnchor()),
        body->topAnchor().equalTo(root->topAnchor()),
        body->widthAnchor().equalTo(root->widthAnchor(), -90),
        body->heightAnchor().equalTo(root->heightAnchor(), -344),
    });
    root->layoutIfNeeded();

    const Size fitted
        = body->systemLayoutSizeFitting({ 150, 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel);
    EXPECT_DOUBLE_EQ(fitted.width, 150);
    // Fitted height is the label at 150 points, plus 10 of spacing, plus the 50-point view.
    EXPECT_DOUBLE_EQ(fitted.height, label->sizeThatFits({ 150, 0 }).height + 10 + 50);

    // The tree's own layout is unchanged afterwards.
    root->layoutIfNeeded();
    // Fitting left the tree's solved 300×500 frame as it was.
    expectFrame(body, { 0, 0, 300, 500 });

    // A view that is in no tree (a sheet measured before it is shown) fits the same way.
    body->removeFromSuperview();
    const Size detached
        = body->systemLayoutSizeFitting({ 150, 0 }, kLayoutPriorityRequired, kLayoutPriorityFittingSizeLevel);
    // Fitting a body that is in no tree gives the same size and creates no engine.
    EXPECT_EQ(detached, fitted);
    EXPECT_EQ(body->layoutEngine(), nullptr);
}

TEST_F(ViewLayoutTest, FittingDuringAPassSizesRowsThatConstraintsThenFill)
{
    // The row is placed by code, and its label by constraints with 20-point sides and 12-point top
    // and bottom.
    auto row = View::create();
    auto text = Label::create();
    text->setPinnedToFrame(false);
    text->setNumberOfLines(0);
    text->setText(QStringLiteral("A saved message long enough to wrap in a narrow row of the list."));
    row->addSubview(text);
    LayoutConstraint::activate({
        text->leadingAnchor().equalTo(row->leadingAnchor(), 20),
        text->trailingAnchor().equalTo(row->trailingAnchor(), -20),
        text->topAnchor().equalTo(row->topAnchor(), 12),
        text->bottomAnchor().equalTo(row->bottomAnchor(), -12),
    });
    auto list = FittingContainer::create(row);
    list->setFrame({ 0, 0, 200, 600 });
    root->addSubview(list);
    root->layoutIfNeeded();
    const double textHeight = text->sizeThatFits({ 160, 0 }).height;
    // In the 200-wide container the label is 200 − 40 = 160 wide, and the row is its height plus
    // 12 + 12.
    expectFrame(row, { 0, 0, 200, textHeight + 24 });
    expectFrame(text, { 20, 12, 160, textHeight });
}

TEST_F(ViewLayoutTest, SafeAreaGuideFollowsTheRootInsets)
{
    root->setRootSafeAreaInsets({ 47, 0, 34, 0 });
    auto bar = constrainedView();
    root->addSubview(bar);
    LayoutConstraint::activate({
        bar->leadingAnchor().equalTo(root->leadingAnchor(), 14),
        bar->trailingAnchor().equalTo(root->trailingAnchor(), -14),
        bar->bottomAnchor().equalTo(root->safeAreaLayoutGuide()->bottomAnchor(), -4),
        bar->heightAnchor().equalToConstant(60),
    });
    root->layoutIfNeeded();
    // Bottom 844 − 34 − 4 = 806, so y = 806 − 60 = 746; width 390 − 28 = 362.
    expectFrame(bar, { 14, 844 - 34 - 4 - 60, 362, 60 });
    // The bar lies above the unsafe strip, so none of the bottom inset reaches it.
    EXPECT_DOUBLE_EQ(bar->safeAreaInsets().bottom, 0);

    // Extra insets add to the root's own: the bottom becomes 34 + 50 = 84, which lifts the bar to
    // 844 − 84 − 4 − 60 = 696.
    root->setAdditionalSafeAreaInsets({ 0, 0, 50, 0 });
    root->layoutIfNeeded();
    expectFrame(bar, { 14, 844 - 84 - 4 - 60, 362, 60 });
}

} // namespace
} // namespace velomi
