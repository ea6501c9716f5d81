/*
 * Drives one Solver through 400 random steps per seed. Each step adds, removes or re-gaps a
 * difference constraint between two of eight variables, which also carry soft targets and a
 * required origin. The test keeps its own Edge list in step with the solver, prunes edges the
 * solver no longer holds, and rebuilds a fresh Solver from that list every step. It then checks
 * required edges and the origin within tolerance. It also compares a hand-computed weighted
 * objective for both solvers, since the variable values alone need not agree.
 */
#include "platform/layout/Solver.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace velomi {
namespace {

constexpr int kVariables = 8;
constexpr double kTolerance = 1.0e-6;

// Keeps endpoints, relation and gap beside the constraint, so the test can rebuild it and score
// its violation without asking the solver.
struct Edge {
    Constraint constraint;
    int first;
    int second;
    LayoutRelation relation;
    double gap; // first - second relation gap
};

// Random edits of difference constraints against soft targets: after every step the
// incremental solver must satisfy what it kept and reach the optimum a fresh solver
// finds for the same set (values may differ where the optimum is not unique).
class SolverRandom : public ::testing::TestWithParam<unsigned> { };

TEST_P(SolverRandom, EveryEditStaysFeasibleAndOptimal)
{
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> pick(0, kVariables - 1);
    std::uniform_int_distribution<int> gapDistribution(-30, 30);
    std::uniform_int_distribution<int> operation(0, 9);

    std::vector<Variable> x(kVariables);
    std::vector<Constraint> targets;
    std::vector<double> targetValues, weights;
    for (int i = 0; i < kVariables; ++i) {
        // Targets are multiples of 3 in [-90, 90].
        targetValues.push_back(gapDistribution(random) * 3.0);
        // Weights run from 1 to 501 in steps of 50; for i = 1, (7 % 11) * 50 + 1 gives 351.
        weights.push_back(1.0 + (i * 7) % 11 * 50.0);
        targets.push_back((x[i] == targetValues[i]) | weights[i]);
    }
    const Constraint origin = x[0] == 0.0;

    std::vector<Edge> edges;
    // x0 is skipped because the origin fixes it in both solvers, and required edges are skipped
    // because they are asserted directly below.
    auto objective = [&](auto valueOf) {
        double sum = 0.0;
        for (int i = 1; i < kVariables; ++i)
            sum += weights[i] * std::abs(valueOf(i) - targetValues[i]);
        for (const Edge& e : edges) {
            if (e.constraint.isRequired())
                continue;
            const double difference = valueOf(e.first) - valueOf(e.second) - e.gap;
            // A GreaterOrEqual edge is violated when its difference is negative, hence the sign
            // flip; a difference of -4 at priority 91 adds 364.
            const double violation = e.relation == LayoutRelation::GreaterOrEqual ? -difference : difference;
            sum += e.constraint.priority() * std::max(0.0, violation);
        }
        return sum;
    };

    Solver solver;
    solver.addConstraint(origin);
    for (const auto& t : targets)
        solver.addConstraint(t);
    int conflicts = 0;
    solver.setConflictHandler([&conflicts](const Constraint&, const Constraint&) { ++conflicts; });

    for (int step = 0; step < 400; ++step) {
        const int op = operation(random);
        // An edge is also added when none exist, so remove and edit always have one to pick; op 0
        // gives a soft edge of priority 1 to 631, any other op a required one, and an odd op gives
        // GreaterOrEqual.
        if (op < 4 || edges.empty()) {
            const int a = pick(random);
            const int b = pick(random);
            if (a == b)
                continue;
            const double gap = gapDistribution(random);
            const LayoutRelation relation
                = op % 2 ? LayoutRelation::GreaterOrEqual : LayoutRelation::LessOrEqual;
            const double priority = op == 0 ? 1.0 + pick(random) * 90.0 : kLayoutPriorityRequired;
            Expression difference = Expression(x[a]) - Expression(x[b]) - gap;
            Edge edge { Constraint(difference, relation, priority), a, b, relation, gap };
            // A refused constraint is not tracked, so edges only mirrors what the solver accepted.
            if (solver.addConstraint(edge.constraint))
                edges.push_back(edge);
        } else if (op < 7) {
            const std::size_t index = std::uniform_int_distribution<std::size_t>(0, edges.size() - 1)(random);
            ASSERT_TRUE(solver.removeConstraint(edges[index].constraint));
            edges.erase(edges.begin() + index);
        } else {
            const std::size_t index = std::uniform_int_distribution<std::size_t>(0, edges.size() - 1)(random);
            edges[index].gap = gapDistribution(random);
            // The expression is x[a] - x[b] - gap, so its constant is the negated gap.
            solver.setConstant(edges[index].constraint, -edges[index].gap);
        }
        // An edit can make the solver drop a required constraint through the conflict handler, so
        // edges it lost are pruned before comparing.
        std::erase_if(edges, [&](const Edge& e) { return !solver.hasConstraint(e.constraint); });

        Solver fresh;
        fresh.addConstraint(origin);
        for (const auto& t : targets)
            fresh.addConstraint(t);
        // A fresh solver must accept every kept edge, which shows the incremental set is still
        // feasible.
        for (const Edge& e : edges)
            ASSERT_TRUE(fresh.addConstraint(
                Constraint(e.constraint.expression(), e.relation, e.constraint.priority())))
                << "step " << step;

        for (const Edge& e : edges) {
            if (!e.constraint.isRequired())
                continue;
            const double difference = solver.valueOf(x[e.first]) - solver.valueOf(x[e.second]) - e.gap;
            if (e.relation == LayoutRelation::GreaterOrEqual)
                ASSERT_GE(difference, -kTolerance) << "step " << step;
            else
                ASSERT_LE(difference, kTolerance) << "step " << step;
        }
        ASSERT_NEAR(solver.valueOf(x[0]), 0.0, kTolerance) << "step " << step;
        // The objective is compared rather than the values, because several points can share the
        // optimum.
        ASSERT_NEAR(objective([&](int i) { return solver.valueOf(x[i]); }),
            objective([&](int i) { return fresh.valueOf(x[i]); }), 1.0e-5)
            << "step " << step;
    }
    // Required edges in random directions are bound to contradict at least once over 400 steps.
    EXPECT_GT(conflicts, 0) << "the sequence should meet some contradictions";
}

// Runs seeds 1 to 8; the range end is exclusive.
INSTANTIATE_TEST_SUITE_P(Layout, SolverRandom, ::testing::Range(1u, 9u));

} // namespace
} // namespace velomi
