/*
 * Tests Solver::setConstants, which edits several constraint constants in one step, against
 * setConstant, which edits one at a time. It also tests a LayoutEngine that keeps required hugging
 * and compression constraints installed while an intrinsic width keeps changing. The fixture gives
 * the solver one variable and counts each conflict the solver reports through its handler.
 */
#include "platform/layout/LayoutEngine.h"
#include "platform/layout/Solver.h"
#include "tests/platform/layout/TestLayoutItem.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

using testing::LayoutWarnings;
using testing::TestLayoutItem;

constexpr double kTolerance = 1.0e-6;

// Constraints that agree only once all of them have moved: one edit moves them together.
class SolverConstantEdits : public ::testing::Test {
protected:
    SolverConstantEdits()
    {
        solver.setConflictHandler([this](const Constraint&, const Constraint&) { ++conflicts; });
    }

    Solver solver;
    Variable x { QStringLiteral("x") };
    int conflicts = 0;
};

TEST_F(SolverConstantEdits, RequiredBoundsOnBothSidesMoveWithoutConflict)
{
    const Constraint atMost = Expression(x) <= Expression(37.0);
    const Constraint atLeast = Expression(x) >= Expression(37.0);
    solver.addConstraints(std::vector<Constraint> { atMost, atLeast });
    for (const double value : { 30.0, 50.0, 49.5, 12.0 }) {
        // An edit sets the constant of x − c, so −value moves both bounds to value. Moved together
        // from 37 to 30 they never disagree, while moving x ≤ 30 alone would clash with x ≥ 37.
        const Solver::ConstantEdit edits[] = { { atMost, -value }, { atLeast, -value } };
        EXPECT_TRUE(solver.setConstants(edits)) << value;
        EXPECT_NEAR(solver.valueOf(x), value, kTolerance);
    }
    EXPECT_EQ(conflicts, 0);
    EXPECT_EQ(solver.constraintCount(), 2u);

    // One at a time the first edit alone cannot hold: the later constraint is dropped.
    EXPECT_TRUE(solver.setConstant(atMost, -5.0));
    // After the loop both bounds sit at 12, so the lone x ≤ 5 edit clashes with x ≥ 12; the call
    // still succeeds, reports one conflict and leaves x at 5.
    EXPECT_EQ(conflicts, 1);
    EXPECT_TRUE(solver.hasConstraint(atMost));
    EXPECT_FALSE(solver.hasConstraint(atLeast));
    EXPECT_NEAR(solver.valueOf(x), 5.0, kTolerance);
}

TEST_F(SolverConstantEdits, RedundantEqualitiesMovingTogetherStayConsistent)
{
    const Constraint first = Expression(x) == Expression(10.0);
    const Constraint second = Expression(x) == Expression(10.0);
    solver.addConstraints(std::vector<Constraint> { first, second });
    const Solver::ConstantEdit edits[] = { { first, -20.0 }, { second, -20.0 } };
    EXPECT_TRUE(solver.setConstants(edits));
    EXPECT_NEAR(solver.valueOf(x), 20.0, kTolerance);
    EXPECT_EQ(conflicts, 0);

    // 30 and 40 cannot both hold, so the call returns false with one conflict.
    const Solver::ConstantEdit apart[] = { { first, -30.0 }, { second, -40.0 } };
    EXPECT_FALSE(solver.setConstants(apart));
    EXPECT_EQ(conflicts, 1);
    EXPECT_NEAR(solver.valueOf(x), 30.0, kTolerance) << "the earlier one is kept";
}

TEST_F(SolverConstantEdits, UnknownAndNonFiniteEditsAreRefusedAndTheRestApplies)
{
    const Constraint pinned = Expression(x) == Expression(10.0);
    const Constraint stranger = Expression(x) == Expression(99.0);
    solver.addConstraint(pinned);
    // An edit for a constraint never added and one for a default Constraint make the result false,
    // yet the pinned edit between them still moves x to 15.
    const Solver::ConstantEdit edits[] = { { stranger, -1.0 }, { pinned, -15.0 }, { Constraint(), 0.0 } };
    EXPECT_FALSE(solver.setConstants(edits));
    EXPECT_NEAR(solver.valueOf(x), 15.0, kTolerance);
    // A NaN constant is refused: x stays at 15 and no conflict is counted.
    const Solver::ConstantEdit nan[] = { { pinned, std::nan("") } };
    EXPECT_FALSE(solver.setConstants(nan));
    EXPECT_NEAR(solver.valueOf(x), 15.0, kTolerance);
    EXPECT_EQ(conflicts, 0);
}

// A flag in a reused table row: hugging and compression resistance both required, its width
// changing with each country shown. Both move at once, so neither is ever reported or dropped.
TEST(IntrinsicSizeEdits, RequiredHuggingAndCompressionFollowEveryChange)
{
    LayoutWarnings warnings;
    auto engine = LayoutEngine::create("row");
    TestLayoutItem root("root");
    TestLayoutItem flag("flag", &root);
    TestLayoutItem name("name", &root);
    engine->addItem(root);
    engine->addItem(flag);
    engine->addItem(name);
    root.setAutomaticFrame({ 0, 0, 390, 52 });
    flag.setContentHuggingPriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    flag.setCompressionResistancePriority(kLayoutPriorityRequired, LayoutAxis::Horizontal);
    LayoutConstraint::activate({
        flag.leadingAnchor().equalTo(root.leadingAnchor(), 22),
        flag.centerYAnchor().equalTo(root.centerYAnchor()),
        name.leadingAnchor().equalTo(flag.trailingAnchor(), 12),
        name.trailingAnchor().lessThanOrEqualTo(root.trailingAnchor(), -22),
        name.topAnchor().equalTo(root.topAnchor()),
        name.heightAnchor().equalToConstant(20),
        name.widthAnchor().equalToConstant(100).withPriority(kLayoutPriorityDefaultLow),
    });
    flag.setIntrinsicContentSize({ 38, 28 });
    engine->solve();
    const std::size_t installed = engine->solverConstraintCount();
    // 30.5 twice checks an unchanged size, and the last 37 returns to an earlier one; each time
    // the name follows at 22 + width + 12, for example 64.5 for 30.5.
    for (const double width : { 37.0, 38.0, 30.5, 30.5, 44.0, 37.0 }) {
        flag.setIntrinsicContentSize({ width, 28 });
        engine->solve();
        EXPECT_NEAR(flag.layoutRect().width, width, kTolerance);
        EXPECT_NEAR(name.layoutRect().x, 22 + width + 12, kTolerance);
    }
    // The count never changes, so each width change edits the installed constraints instead of
    // adding new ones.
    EXPECT_EQ(engine->solverConstraintCount(), installed);

    // The required hugging is replaced (a new priority) as the size grows past it.
    flag.setContentHuggingPriority(kLayoutPriorityRequired - 1, LayoutAxis::Horizontal);
    // One below required makes the hugging a different constraint, yet the count after the next
    // solve stays the same.
    flag.setIntrinsicContentSize({ 50, 28 });
    engine->solve();
    EXPECT_NEAR(flag.layoutRect().width, 50, kTolerance);
    EXPECT_EQ(engine->solverConstraintCount(), installed);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace velomi
