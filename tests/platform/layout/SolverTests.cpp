/*
 * Checks the layout Solver against hand-derived answers and against freshly built solvers. It
 * covers two-variable cases, incremental edits on a chain, bulk removal, refusal of NaN and
 * infinite input, edit variables clamped by required bounds, and how contradictions are dropped
 * and reported. Some tests read results through valueOf, while others call updateVariables and
 * then read Variable::value. The conflict tests capture the dropped and the conflicting constraint
 * through a handler installed by a fixture. The last test relies on the warning given when no
 * handler is set.
 */
#include "platform/layout/Solver.h"
#include "tests/platform/layout/TestLayoutItem.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace velomi {
namespace {

constexpr double kTolerance = 1.0e-6;

// Constraints are built by a lambda from the test's own x and y, so they refer to variables that
// exist only inside the test body.
struct SolverCase {
    const char* name;
    std::function<std::vector<Constraint>(const Variable& x, const Variable& y)> constraints;
    double x;
    double y;
};

class SolverCases : public ::testing::TestWithParam<SolverCase> { };

TEST_P(SolverCases, SolvesToTheExpectedValues)
{
    const SolverCase& c = GetParam();
    Variable x("x");
    Variable y("y");
    Solver solver;
    for (const Constraint& constraint : c.constraints(x, y))
        ASSERT_TRUE(solver.addConstraint(constraint));
    // Solved values reach x.value() only after updateVariables.
    solver.updateVariables();
    EXPECT_NEAR(x.value(), c.x, kTolerance);
    EXPECT_NEAR(y.value(), c.y, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Layout, SolverCases,
    ::testing::Values(SolverCase { "equality",
                          [](auto& x, auto& y) {
                              return std::vector { x == 10.0, y == x + 5.0 };
                          },
                          10, 15 },
        SolverCase { "twoUnknowns",
            [](auto& x, auto& y) {
                // Putting x = 2y into x + y = 30 gives 3y = 30, so y = 10 and x = 20.
                return std::vector { x + y == 30.0, x == 2.0 * y };
            },
            20, 10 },
        SolverCase { "inequalityBindsAWeakPull",
            [](auto& x, auto& y) {
                // Required bounds keep x in [10, 20], so the weak pull toward 5 stops at the
                // nearer bound, 10.
                return std::vector { x >= 10.0, x <= 20.0, (x == 5.0) | 250.0, y == 0.0 };
            },
            10, 0 },
        SolverCase { "strongerPriorityWins",
            [](auto& x, auto& y) {
                // The cost 250|x - 10| + 750|x - 20| is lowest at x = 20.
                return std::vector { (x == 10.0) | 250.0, (x == 20.0) | 750.0, y == x };
            },
            20, 20 },
        SolverCase { "requiredCapsOptional",
            [](auto& x, auto& y) {
                // x stops at the required cap of 100 despite priority 999; y >= 101 then beats y's
                // weight-1 pull toward 0.
                return std::vector { x <= 100.0, (x == 150.0) | 999.0, y >= x + 1.0, (y == 0.0) | 1.0 };
            },
            100, 101 },
        SolverCase { "optionalInequalityYields",
            [](auto& x, auto& y) {
                // Between 20 and 50 the cost 600(x - 20) + 300(50 - x) grows with x, so x = 20;
                // the required y == 7 overrides the soft y <= 3.
                return std::vector { (x >= 50.0) | 300.0, (x == 20.0) | 600.0, (y <= 3.0) | 10.0, y == 7.0 };
            },
            20, 7 }),
    [](const auto& info) { return std::string(info.param.name); });

// Binary weights: no two subsets of targets weigh the same, so the optimum is unique
// and an incremental solver must land exactly where a fresh one does.
struct Chain {
    static constexpr int kSize = 8;
    std::vector<Variable> x = std::vector<Variable>(kSize);
    double origin = 0.0;
    std::vector<double> gaps = std::vector<double>(kSize, 10.0);
    // targets[0] is never used: x0 is tied to origin, and target and gap constraints exist only
    // for i >= 1.
    std::vector<double> targets { 5, 40, 20, 90, 60, 30, 150, 100 };
    // Mirrors which gap constraints the incremental solver currently holds, so solveFresh adds the
    // same set.
    std::vector<bool> gapActive = std::vector<bool>(kSize, true);

    Constraint originConstraint() const { return x[0] == origin; }
    // Needs i >= 1, since it refers to x[i - 1].
    Constraint gapConstraint(int i) const { return x[i] >= x[i - 1] + gaps[i]; }
    // Priority 1 << i gives weights 2 to 128 for i = 1..7.
    Constraint targetConstraint(int i) const { return (x[i] == targets[i]) | double(1 << i); }

    // Builds a solver from the chain's current state and reads results with valueOf, without
    // touching the Variables' stored values.
    std::vector<double> solveFresh() const
    {
        Solver solver;
        solver.addConstraint(originConstraint());
        for (int i = 1; i < kSize; ++i) {
            if (gapActive[i])
                solver.addConstraint(gapConstraint(i));
            solver.addConstraint(targetConstraint(i));
        }
        std::vector<double> values;
        for (const Variable& v : x)
            values.push_back(solver.valueOf(v));
        return values;
    }
};

TEST(SolverIncremental, AddRemoveAndConstantChangesMatchAFreshSolve)
{
    Chain chain;
    Solver solver;
    Constraint origin = chain.originConstraint();
    // Indexed like the chain, so gaps[i] and targets[i] match x[i]; entry 0 stays default.
    std::vector<Constraint> gaps(Chain::kSize);
    std::vector<Constraint> targets(Chain::kSize);
    solver.addConstraint(origin);
    for (int i = 1; i < Chain::kSize; ++i) {
        gaps[i] = chain.gapConstraint(i);
        targets[i] = chain.targetConstraint(i);
        solver.addConstraint(gaps[i]);
        solver.addConstraint(targets[i]);
    }

    // Each edit is made both to chain and to the solver, then the solver is checked against a
    // from-scratch solve of chain.
    auto expectMatchesFresh = [&](const char* step) {
        const std::vector<double> expected = chain.solveFresh();
        for (int i = 0; i < Chain::kSize; ++i)
            EXPECT_NEAR(solver.valueOf(chain.x[i]), expected[i], kTolerance) << step << ", x" << i;
    };
    expectMatchesFresh("initial");

    chain.origin = 35;
    ASSERT_TRUE(solver.setConstant(origin, -35.0)); // origin: x0 - 35 == 0
    expectMatchesFresh("origin moved");

    chain.gaps[3] = 70;
    // x3 >= x2 + 70 is held as x3 - x2 - 70 >= 0, hence -70.
    ASSERT_TRUE(solver.setConstant(gaps[3], -70.0));
    expectMatchesFresh("gap widened");

    chain.gapActive[5] = false;
    ASSERT_TRUE(solver.removeConstraint(gaps[5]));
    expectMatchesFresh("gap removed");

    chain.targets[6] = -40;
    // x6 == -40 is held as x6 + 40 == 0, hence +40.
    ASSERT_TRUE(solver.setConstant(targets[6], 40.0));
    expectMatchesFresh("target moved");

    chain.gapActive[5] = true;
    // A newly built Constraint is added in place of the removed one.
    gaps[5] = chain.gapConstraint(5);
    ASSERT_TRUE(solver.addConstraint(gaps[5]));
    expectMatchesFresh("gap back");

    chain.gaps[2] = 1;
    chain.origin = -10;
    // Two constant changes go in before a single check.
    ASSERT_TRUE(solver.setConstant(gaps[2], -1.0));
    ASSERT_TRUE(solver.setConstant(origin, 10.0));
    expectMatchesFresh("two edits");

    for (int i = 1; i < Chain::kSize; ++i) {
        chain.gapActive[i] = false;
        ASSERT_TRUE(solver.removeConstraint(gaps[i]));
    }
    expectMatchesFresh("all gaps removed");
    // Origin plus seven targets remain: 1 + 7 = 8.
    EXPECT_EQ(solver.constraintCount(), std::size_t(Chain::kSize));
}

// A subtree leaving takes many constraints at once; past a share of the tableau the
// solver rebuilds around what is left instead of unpicking each row.
TEST(SolverIncremental, RemovingManyAtOnceMatchesAFreshSolve)
{
    constexpr int kCount = 120;
    std::vector<Variable> x(kCount);
    std::vector<Constraint> gaps, targets;
    for (int i = 0; i < kCount; ++i) {
        // Targets scatter over 0..100 with weights 1 to 5, so the 3-unit gaps push against many of
        // them.
        targets.push_back((x[i] == double((i * 37) % 101)) | double(1 + i % 5));
        if (i > 0)
            gaps.push_back(x[i] >= x[i - 1] + 3.0);
    }
    // Removes a small and a large leading batch of gaps, so both a light and a heavy removal are
    // compared with a fresh solve.
    for (std::size_t split : { std::size_t(10), std::size_t(100) }) {
        Solver solver;
        for (const auto& c : targets)
            solver.addConstraint(c);
        for (const auto& c : gaps)
            solver.addConstraint(c);
        solver.addConstraint(x[0] == 0.0);
        solver.updateVariables();
        const std::vector<Constraint> removed(gaps.begin(), gaps.begin() + split);
        solver.removeConstraints(removed);

        Solver fresh;
        for (const auto& c : targets)
            fresh.addConstraint(c);
        for (std::size_t i = split; i < gaps.size(); ++i)
            fresh.addConstraint(gaps[i]);
        fresh.addConstraint(x[0] == 0.0);
        // For split 10 both hold 120 targets, 109 gaps and the origin, 230 in all.
        EXPECT_EQ(solver.constraintCount(), fresh.constraintCount());
        for (int i = 0; i < kCount; ++i)
            ASSERT_NEAR(solver.valueOf(x[i]), fresh.valueOf(x[i]), kTolerance)
                << "split " << split << ", x" << i;
    }
}

TEST(SolverInput, ValuesThatAreNotNumbersAreRefusedAndChangeNothing)
{
    // Each of the three refusals below is expected to add one message here.
    testing::LayoutWarnings warnings;
    Variable x("x");
    Solver solver;
    const Constraint origin = x == 10.0;
    ASSERT_TRUE(solver.addConstraint(origin));
    EXPECT_FALSE(solver.addConstraint(x == std::numeric_limits<double>::quiet_NaN()));
    // An infinite coefficient is refused just as a NaN constant is.
    EXPECT_FALSE(solver.addConstraint(std::numeric_limits<double>::infinity() * x >= 0.0));
    // A refused constant change leaves origin and x at 10.
    EXPECT_FALSE(solver.setConstant(origin, std::numeric_limits<double>::infinity()));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 10, kTolerance);
    EXPECT_EQ(warnings.messages().size(), 3);
}

TEST(SolverEditVariables, SuggestedValuesYieldToRequiredBounds)
{
    Variable x("x");
    Variable width("width");
    Solver solver;
    // With width fixed at 30, the required constraints limit x to [0, 70].
    solver.addConstraint(x >= 0.0);
    solver.addConstraint(x + width <= 100.0);
    solver.addConstraint(width == 30.0);
    ASSERT_TRUE(solver.addEditVariable(x, 999));
    // x is already an edit variable, so registering it again fails.
    EXPECT_FALSE(solver.addEditVariable(x, 999));

    for (auto [suggested, expected] :
        std::vector<std::pair<double, double>> { { 20, 20 }, { 90, 70 }, { -5, 0 }, { 50, 50 } }) {
        ASSERT_TRUE(solver.suggestValue(x, suggested));
        solver.updateVariables();
        EXPECT_NEAR(x.value(), expected, kTolerance) << "suggested " << suggested;
    }
    EXPECT_TRUE(solver.removeEditVariable(x));
    // Once x is no longer an edit variable, suggestions for it are refused.
    EXPECT_FALSE(solver.suggestValue(x, 10));
}

// Debug names of the dropped constraint and of the one it clashed with; conflicting is empty when
// the handler receives a null constraint.
struct Conflict {
    QString dropped;
    QString conflicting;
};

class SolverConflicts : public ::testing::Test {
protected:
    SolverConflicts()
    {
        // Installed in the constructor, so each test records conflicts from its first add on.
        solver.setConflictHandler([this](const Constraint& dropped, const Constraint& conflicting) {
            conflicts.push_back(
                Conflict { dropped.debugName(), conflicting.isNull() ? QString() : conflicting.debugName() });
        });
    }
    // The parameter is a copy, so naming it leaves the caller's constraint untouched.
    Constraint named(Constraint constraint, const char* name)
    {
        constraint.setDebugName(QString::fromLatin1(name));
        return constraint;
    }

    Variable x { "x" };
    Variable y { "y" };
    Solver solver;
    std::vector<Conflict> conflicts;
};

TEST_F(SolverConflicts, ContradictoryEqualityIsDroppedAndNamesTheOther)
{
    ASSERT_TRUE(solver.addConstraint(named(x == 10.0, "ten")));
    // A second required equality on x cannot hold, so it is refused and only "ten" is counted.
    EXPECT_FALSE(solver.addConstraint(named(x == 20.0, "twenty")));
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 10, kTolerance);
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].dropped, "twenty");
    EXPECT_EQ(conflicts[0].conflicting, "ten");
    EXPECT_EQ(solver.constraintCount(), 1u);
}

TEST_F(SolverConflicts, ContradictoryInequalityIsDroppedAndTheRestStillSolves)
{
    ASSERT_TRUE(solver.addConstraint(named(x >= y + 10.0, "gap")));
    ASSERT_TRUE(solver.addConstraint(named(y == 0.0, "origin")));
    ASSERT_TRUE(solver.addConstraint(named((x == 0.0) | 500.0, "pull")));
    // gap and origin force x >= 10, so cap contradicts them; either may be reported as the
    // conflicting one.
    EXPECT_FALSE(solver.addConstraint(named(x <= 5.0, "cap")));
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].dropped, "cap");
    EXPECT_TRUE(conflicts[0].conflicting == "gap" || conflicts[0].conflicting == "origin")
        << conflicts[0].conflicting.toStdString();
    // Still incremental after the recovery.
    ASSERT_TRUE(solver.addConstraint(named(x >= 12.0, "floor")));
    solver.updateVariables();
    // The pull toward 0 holds x at the new floor, 12.
    EXPECT_NEAR(x.value(), 12, kTolerance);
    EXPECT_NEAR(y.value(), 0, kTolerance);
}

TEST_F(SolverConflicts, ConstantChangeThatBreaksARequiredConstraintDropsTheLaterOne)
{
    const Constraint floor = named(x >= 10.0, "floor");
    const Constraint cap = named(x <= 50.0, "cap");
    ASSERT_TRUE(solver.addConstraint(floor));
    ASSERT_TRUE(solver.addConstraint(cap));
    ASSERT_TRUE(solver.addConstraint(named((x == 100.0) | 250.0, "pull")));
    solver.updateVariables();
    // The pull toward 100 stops at the cap, 50.
    EXPECT_NEAR(x.value(), 50, kTolerance);

    EXPECT_FALSE(solver.setConstant(cap, -5.0)); // x - 5 <= 0
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].dropped, "cap");
    EXPECT_EQ(conflicts[0].conflicting, "floor");
    EXPECT_FALSE(solver.hasConstraint(cap));
    solver.updateVariables();
    // With cap dropped only floor bounds x, so the pull reaches 100.
    EXPECT_NEAR(x.value(), 100, kTolerance);
}

TEST(SolverConflictLog, DefaultReportIsOneWarningPerConstraint)
{
    testing::LayoutWarnings warnings;
    Variable x("x");
    Solver solver;
    Constraint ten = x == 10.0;
    ten.setDebugName("ten");
    Constraint twenty = x == 20.0;
    twenty.setDebugName("twenty");
    solver.addConstraint(ten);
    EXPECT_FALSE(solver.addConstraint(twenty));
    // Adding the same refused constraint again must not add a second warning.
    EXPECT_FALSE(solver.addConstraint(twenty));
    ASSERT_EQ(warnings.messages().size(), 1);
    // The single warning must name both the dropped and the conflicting constraint.
    EXPECT_TRUE(warnings.messages()[0].contains("twenty")) << warnings.messages()[0].toStdString();
    EXPECT_TRUE(warnings.messages()[0].contains("ten")) << warnings.messages()[0].toStdString();
}

} // namespace
} // namespace velomi
