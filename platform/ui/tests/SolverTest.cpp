/*
 * Tests the linear constraint solver on its own, without views. Tests add constraints over
 * variables, call updateVariables() to bring the variables up to date and then read their values.
 * A table covers systems with known answers; the separate tests cover errors, removal, edit
 * variables and a long chain changed in steps. A constraint given without a strength is required,
 * and one that cannot be met throws.
 */
#include "platform/ui/layout/Solver.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavlo::ui::layout {
namespace {

using Op = RelationalOperator;

struct SystemCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Builds constraints over x, y, z and adds them to the solver.
    std::function<void(Solver&, Variable&, Variable&, Variable&)> build;
    double x, y, z;
};

class SolverSystems : public ::testing::TestWithParam<SystemCase> {};

// A failed comparison prints the solver's state, since the values alone rarely show which
// constraint went wrong.
TEST_P(SolverSystems, FindsTheKnownSolution)
{
    const auto& c = GetParam();
    Solver solver;
    Variable x("x"), y("y"), z("z");
    c.build(solver, x, y, z);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), c.x, 1e-6) << solver.dump();
    EXPECT_NEAR(y.value(), c.y, 1e-6) << solver.dump();
    EXPECT_NEAR(z.value(), c.z, 1e-6) << solver.dump();
}

const SystemCase kSystems[] = {
    {"Equalities",
     [](Solver& s, Variable& x, Variable& y, Variable& z) {
         s.addConstraint({Expression(x), Op::Equal, 10});
         s.addConstraint({y, Op::Equal, x * 2.0 + 5});
         s.addConstraint({z, Op::Equal, Expression(x) + y});
     },
     10, 25, 35},
    {"InequalityBoundsAWeakPreference",
     [](Solver& s, Variable& x, Variable& y, Variable& z) {
         s.addConstraint({Expression(x), Op::LessOrEqual, 100});
         // The weak wish for 300 is met as nearly as the required bound allows, which gives 100.
         s.addConstraint({Expression(x), Op::Equal, 300, strength::weak});
         s.addConstraint({Expression(y), Op::GreaterOrEqual, 50});
         s.addConstraint({Expression(y), Op::Equal, 0, strength::weak});
         s.addConstraint({Expression(z), Op::Equal, 7});
     },
     100, 50, 7},
    {"StrongerPreferenceWins",
     [](Solver& s, Variable& x, Variable& y, Variable& z) {
         s.addConstraint({Expression(x), Op::Equal, 10, strength::weak});
         // Added between the weaker ones, so that neither coming first nor coming last can explain
         // the win.
         s.addConstraint({Expression(x), Op::Equal, 20, strength::strong});
         s.addConstraint({Expression(x), Op::Equal, 30, strength::medium});
         s.addConstraint({Expression(y), Op::Equal, 1});
         s.addConstraint({Expression(z), Op::Equal, 2});
     },
     20, 1, 2},
    {"MidpointOfTwoEdges",
     [](Solver& s, Variable& x, Variable& y, Variable& z) {
         // x = left, y = right, z = middle
         s.addConstraint({z * 2.0, Op::Equal, Expression(x) + y});
         s.addConstraint({Expression(y), Op::Equal, Expression(x) + 10});
         s.addConstraint({Expression(x), Op::GreaterOrEqual, -10});
         s.addConstraint({Expression(y), Op::LessOrEqual, 100});
         // With y = x + 10 the middle is x + 5, so a middle of 90 gives x = 85 and y = 95, within
         // both bounds.
         s.addConstraint({Expression(z), Op::Equal, 90, strength::strong});
     },
     85, 95, 90},
    {"SameVariableTwiceInOneExpression",
     [](Solver& s, Variable& x, Variable& y, Variable& z) {
         // Both terms must be summed to 2x = 8; if one replaced the other, x would be 8.
         s.addConstraint({Expression(x) + x, Op::Equal, 8});
         s.addConstraint({Expression(y) - x, Op::Equal, 0});
         s.addConstraint({Expression(z), Op::Equal, Expression(y) * 0.5});
     },
     4, 4, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, SolverSystems, ::testing::ValuesIn(kSystems),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused constraint must leave no trace: it is not registered, the count stays at 1 and x still
// solves to 10. Both an equality and an inequality are tried.
TEST(Solver, RequiredConflictIsReportedAndLeavesTheSolverWorking)
{
    Solver s;
    Variable x("x");
    s.addConstraint({Expression(x), Op::Equal, 10});
    Constraint conflict(Expression(x), Op::Equal, 20);
    EXPECT_THROW(s.addConstraint(conflict), UnsatisfiableConstraint);
    EXPECT_FALSE(s.hasConstraint(conflict));
    Constraint inequality(Expression(x), Op::GreaterOrEqual, 11);
    EXPECT_THROW(s.addConstraint(inequality), UnsatisfiableConstraint);
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    EXPECT_EQ(s.constraintCount(), 1u);
}

// The weak wish for 42 is held back while x is required to be 10 and takes over once that is gone.
// The constraint is kept in a variable because removal has to name it.
TEST(Solver, RemovingAConstraintFreesItsVariable)
{
    Solver s;
    Variable x("x");
    Constraint hard(Expression(x), Op::Equal, 10);
    s.addConstraint(hard);
    s.addConstraint({Expression(x), Op::Equal, 42, strength::weak});
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    s.removeConstraint(hard);
    s.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 42);
    EXPECT_THROW(s.removeConstraint(hard), UnknownConstraint);
}

TEST(Solver, DuplicateConstraintThrows)
{
    Solver s;
    Variable x("x");
    Constraint c(Expression(x), Op::Equal, 1);
    s.addConstraint(c);
    EXPECT_THROW(s.addConstraint(c), DuplicateConstraint);
}

// Suggestions are strong but not required, so the bound of 500 wins: 800 gives a half of 250.
TEST(Solver, EditVariablesFollowSuggestionsWithinRequiredBounds)
{
    Solver s;
    Variable width("width"), half("half");
    s.addConstraint({half * 2.0, Op::Equal, width});
    s.addConstraint({Expression(width), Op::LessOrEqual, 500});
    s.addEditVariable(width, strength::strong);
    // The 0 comes after the capped 800 to show that an exceeded bound does not hold back later
    // suggestions.
    const std::vector<std::pair<double, double>> cases = {
        {100, 50}, {320, 160}, {800, 250}, {0, 0}};
    for (auto [suggested, expectedHalf] : cases) {
        s.suggestValue(width, suggested);
        s.updateVariables();
        EXPECT_NEAR(half.value(), expectedHalf, 1e-9) << "suggested " << suggested;
    }
    EXPECT_THROW(s.addEditVariable(width, strength::weak), DuplicateEditVariable);
    // half is not yet an edit variable, so only the required strength can cause this refusal.
    EXPECT_THROW(s.addEditVariable(half, strength::required), BadRequiredStrength);
    s.removeEditVariable(width);
    EXPECT_FALSE(s.hasEditVariable(width));
    EXPECT_THROW(s.suggestValue(width, 1), UnknownEditVariable);
}

// Edits a solved system in place and checks that the values match those worked out by hand for the
// final set of constraints.
TEST(Solver, IncrementalAddAndRemoveMatchAFreshSolve)
{
    // A chain of 50 boxes, each 10 wide after the previous one; then the first moves.
    Solver s;
    std::vector<Variable> left;
    // Avoids reallocation, so variables already used in links are not moved as the vector grows.
    left.reserve(50);
    std::vector<Constraint> links;
    for (int i = 0; i < 50; ++i) {
        left.emplace_back("l" + std::to_string(i));
        if (i > 0) {
            // links[k] ties box k + 1 to box k, because box 0 has no link.
            links.emplace_back(Expression(left[i]), Op::Equal, left[i - 1] * 1.0 + 10);
            s.addConstraint(links.back());
        }
    }
    Constraint anchor{Expression(left[0]), Op::Equal, 5};
    s.addConstraint(anchor);
    s.updateVariables();
    EXPECT_DOUBLE_EQ(left[49].value(), 5 + 490);
    // The old anchor has to go first: 5 and 100 are both required for the same variable, and
    // adding the second would throw.
    s.removeConstraint(anchor);
    s.addConstraint({Expression(left[0]), Op::Equal, 100});
    s.removeConstraint(links[24]); // boxes 25... now float: a weak pull decides
    s.addConstraint({Expression(left[25]), Op::Equal, 0, strength::weak});
    s.updateVariables();
    // The first 25 boxes follow the new anchor, 100 + 24 * 10 = 340. The rest restart from box 25
    // at 0, so box 49 is 24 links on, at 240.
    EXPECT_DOUBLE_EQ(left[24].value(), 100 + 240);
    EXPECT_DOUBLE_EQ(left[25].value(), 0);
    EXPECT_DOUBLE_EQ(left[49].value(), 240);
}

} // namespace
} // namespace tavlo::ui::layout
