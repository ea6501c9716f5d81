#include "platform/layout/LayoutConstraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

const QString kText
    = QStringLiteral("Numbers you send to are not saved anywhere: each one opens a chat and is gone again.");
constexpr double kInset = 16;

enum class Hold { Equal, AtMost, InStack };

struct WrapCase {
    const char* name;
    Hold hold;
};

std::shared_ptr<Label> wrappingLabel()
{
    auto label = Label::create();
    label->setFont(Font::system(17));
    label->setText(kText);
    label->setNumberOfLines(0);
    return label;
}

// Hangs `label` from the root's top, kInset from both sides: exactly, at most, or through a
// vertical stack that fills the width.
void place(View& root, const std::shared_ptr<Label>& label, Hold hold)
{
    std::shared_ptr<View> held = label;
    if (hold == Hold::InStack)
        held = StackView::create({ label });
    held->setPinnedToFrame(false);
    root.addSubview(held);
    LayoutConstraint::activate({
        held->topAnchor().equalTo(root.topAnchor(), 20),
        held->leadingAnchor().equalTo(root.leadingAnchor(), kInset),
        hold == Hold::AtMost ? held->trailingAnchor().lessThanOrEqualTo(root.trailingAnchor(), -kInset)
                             : held->trailingAnchor().equalTo(root.trailingAnchor(), -kInset),
    });
}

void expectSameSize(const View& actual, const View& expected)
{
    EXPECT_NEAR(actual.frame().width(), expected.frame().width(), 0.01);
    EXPECT_NEAR(actual.frame().height(), expected.frame().height(), 0.01);
}

class LabelWrapTest : public ::testing::TestWithParam<WrapCase> { };

// A wrapping label first laid out with no width must take the height (and, when only bounded,
// the width) of the width it gets later, as if it had been laid out at that width from the start.
TEST_P(LabelWrapTest, FollowsTheWidthItGetsAfterAFirstPassWithNone)
{
    const Hold hold = GetParam().hold;
    auto reference = View::create();
    reference->setFrame({ 0, 0, 390, 844 });
    auto expected = wrappingLabel();
    place(*reference, expected, hold);
    reference->layoutIfNeeded();
    const double oneLine = wrappingLabel()->sizeThatFits({}).height;
    ASSERT_GT(expected->frame().height(), oneLine * 1.5) << "the text should wrap at 390";

    auto root = View::create();
    root->setFrame({ 0, 0, 0, 844 });
    auto label = wrappingLabel();
    place(*root, label, hold);
    root->layoutIfNeeded();

    root->setFrame({ 0, 0, 390, 844 });
    root->layoutIfNeeded();
    expectSameSize(*label, *expected);
    EXPECT_LE(label->frame().width(), 390 - 2 * kInset + 0.5);

    // And back: narrower again, then wide again, with no stale measurement in between.
    root->setFrame({ 0, 0, 200, 844 });
    root->layoutIfNeeded();
    EXPECT_GT(label->frame().height(), expected->frame().height());
    EXPECT_LE(label->frame().width(), 200 - 2 * kInset + 0.5);
    root->setFrame({ 0, 0, 390, 844 });
    root->layoutIfNeeded();
    expectSameSize(*label, *expected);
}

INSTANTIATE_TEST_SUITE_P(Holds, LabelWrapTest,
    ::testing::Values(WrapCase { "Equal", Hold::Equal }, WrapCase { "AtMost", Hold::AtMost },
        WrapCase { "InStack", Hold::InStack }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velomi
