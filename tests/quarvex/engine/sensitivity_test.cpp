// The sensitivity report of hand-worked problems: each row of the table is one problem as typed,
// the steps taken, and the report worked out on paper from its optimal basis.
#include "quarvex/engine/sensitivity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// An empty bound means there is no limit on that side. It carries no sign itself, so the caller
// passes the infinity text for the side it prints: "-inf" for a low end, "+inf" for a high one.
std::string Bound(const CRangeBound& bound, const char* infinity) {
    return bound ? bound->ToString() : infinity;
}

// Equal leaves the switch and shares the final return, so every path returns a text although the
// switch has no default.
const char* Sense(CRowSense sense) {
    switch (sense) {
        case CRowSense::LessEqual: return "<=";
        case CRowSense::GreaterEqual: return ">=";
        case CRowSense::Equal: break;
    }
    return "=";
}

// "sense y b [low, high]" per constraint.
std::vector<std::string> Constraints(const CSensitivity& report) {
    std::vector<std::string> rows;
    for (const CConstraintSensitivity& row : report.m_constraints)
        rows.push_back(std::string(Sense(row.m_sense)) + " y=" + row.m_shadowPrice.ToString() +
                       " b=" + row.m_rhs.ToString() + " [" + Bound(row.m_rhsLow, "-inf") + ", " +
                       Bound(row.m_rhsHigh, "+inf") + "]");
    return rows;
}

// "x=value d=reduced c=cost [low, high]" per variable.
std::vector<std::string> Variables(const CSensitivity& report) {
    std::vector<std::string> rows;
    // Nothing is filtered here: an entry for a slack or artificial variable would lengthen the
    // list and fail the comparison, which expects only the typed variables, in order.
    for (const CVariableSensitivity& v : report.m_variables)
        rows.push_back("x=" + v.m_value.ToString() + " d=" + v.m_reducedCost.ToString() +
                       " c=" + v.m_cost.ToString() + " [" + Bound(v.m_costLow, "-inf") + ", " +
                       Bound(v.m_costHigh, "+inf") + "]");
    return rows;
}

// Lives on the heap, so the store keeps its address when Solve hands the pair over. Members are
// destroyed in reverse order, so the run goes before the store it was built from; keep the store
// declared first.
struct CRun {
    CProblemStore store;
    std::unique_ptr<CBigMRun> run;
};

// Builds the problem, takes the hand steps (equation, variable) and then the automatic ones to
// the end.
std::unique_ptr<CRun> Solve(CTypedProblem problem, const std::vector<std::pair<int, int>>& manual) {
    // The problem comes by value because Build takes an lvalue, and the rows of the case tables
    // are const.
    auto out = std::make_unique<CRun>();
    // EXPECT, not ASSERT: a fatal assertion needs a function returning void. After a refusal the
    // steps below are therefore still taken.
    EXPECT_FALSE(out->store.Build(problem).m_refusal.has_value());
    out->run = std::make_unique<CBigMRun>(out->store);
    out->run->Start();
    for (const auto& [equation, variable] : manual) out->run->Manual(equation, variable);
    out->run->ToEnd();
    return out;
}

struct CCase {
    const char* name;
    CTypedProblem problem;
    // Variables are numbered from 1, the typed ones first and then the slacks. {2, 2} brings x2 in
    // on equation 2 at 6/3 = 2, which leaves the slack of row 1 at 4 - 2 = 2, still a plan.
    std::vector<std::pair<int, int>> manual;
    // True when a basic variable is 0. A range of b can then end at b itself: with x1 = x2 = 2 and
    // x1 + x2 <= 4 the third slack is 0, so raising either 2 would make it negative, hence [0, 2].
    bool degenerate;
    // The range of b is where the optimal basis stays a plan. In the first case x1 = b1 and the
    // slack of row 2 is 6 - b1; both are >= 0 for b1 in [0, 6].
    std::vector<std::string> constraints;
    // The range of a cost is where the basis stays optimal: d <= 0 for a Max, d >= 0 for a Min. In
    // the first case d2 = 2 - c1, so c1 may fall to 2 and rise without end.
    std::vector<std::string> variables;
};

TEST(Sensitivity, HandWorkedProblems) {
    // To check a new row by hand, the sum of y*b must equal the sum of c*x, and each d is c minus
    // the column times y. With row 1 typed as -x1 - x2 >= -4: (-3)(-4) + 0*6 = 12 = 3*4 + 2*0, and
    // d2 = 2 - (-1)(-3) - 3*0 = -1.
    const CCase cases[] = {
        {"Max, two <= rows: y = (3, 0), c1 may rise without end",
         TwoSlackExample(),
         {},
         false,
         {"<= y=3 b=4 [0, 6]", "<= y=0 b=6 [4, +inf]"},
         {"x=4 d=0 c=3 [2, +inf]", "x=0 d=-1 c=2 [-inf, 3]"}},
        {"the same optimum reached after a step by hand",
         TwoSlackExample(),
         {{2, 2}},
         false,
         {"<= y=3 b=4 [0, 6]", "<= y=0 b=6 [4, +inf]"},
         {"x=4 d=0 c=3 [2, +inf]", "x=0 d=-1 c=2 [-inf, 3]"}},
        {"row 1 typed as -x1 - x2 >= -4: reported as typed, y and its range negated",
         Typed("Max", {{"-1", "-1", ">=", "-4"}, {"1", "3", "<=", "6"}}, {"3", "2"}),
         {},
         false,
         {">= y=-3 b=-4 [-6, 0]", "<= y=0 b=6 [4, +inf]"},
         {"x=4 d=0 c=3 [2, +inf]", "x=0 d=-1 c=2 [-inf, 3]"}},
        {"Min, two >= rows: y >= 0, the cost ranges of a Min",
         Typed("Min", {{"1", "1", ">=", "4"}, {"1", "3", ">=", "6"}}, {"2", "3"}),
         {},
         false,
         {">= y=3/2 b=4 [2, 6]", ">= y=1/2 b=6 [4, 12]"},
         {"x=3 d=0 c=2 [1, 3]", "x=1 d=0 c=3 [2, 6]"}},
        {"Min with a non-basic variable: its reduced cost is >= 0",
         Typed("Min", {{"1", "1", ">=", "2"}}, {"1", "3"}),
         {},
         false,
         {">= y=1 b=2 [0, +inf]"},
         {"x=2 d=0 c=1 [0, 3]", "x=0 d=2 c=3 [1, +inf]"}},
        {"an = row: its y is read through its artificial variable",
         Typed("Max", {{"1", "1", "=", "4"}, {"1", "0", "<=", "3"}}, {"1", "2"}),
         {},
         false,
         {"= y=2 b=4 [0, +inf]", "<= y=0 b=3 [0, +inf]"},
         {"x=0 d=-1 c=1 [-inf, 2]", "x=4 d=0 c=2 [1, +inf]"}},
        {"a negative y on an = row of a Max",
         Typed("Max", {{"1", "-1", "=", "1"}, {"1", "1", "<=", "5"}}, {"-1", "3"}),
         {},
         false,
         {"= y=-2 b=1 [-5, 5]", "<= y=1 b=5 [1, +inf]"},
         {"x=3 d=0 c=-1 [-3, +inf]", "x=2 d=0 c=3 [1, +inf]"}},
        {"fractions and mixed numbers as typed",
         Typed("Max", {{"1/2", "1", "<=", "3 1/2"}}, {"1", "1"}),
         {},
         false,
         {"<= y=2 b=7/2 [0, +inf]"},
         {"x=7 d=0 c=1 [1/2, +inf]", "x=0 d=-1 c=1 [-inf, 2]"}},
        {"many optima: the report of the second vertex, a cost range ends at the cost",
         ManyOptimaExample(),
         {},
         false,
         {"<= y=1 b=4 [0, +inf]", "<= y=0 b=3 [0, +inf]"},
         {"x=0 d=0 c=1 [-inf, 1]", "x=4 d=0 c=1 [1, +inf]"}},
        {"degenerate: three rows meet at (2, 2), a slack is basic at 0",
         Typed("Max", {{"1", "0", "<=", "2"}, {"0", "1", "<=", "2"}, {"1", "1", "<=", "4"}},
               {"1", "1"}),
         {},
         true,
         {"<= y=1 b=2 [0, 2]", "<= y=1 b=2 [0, 2]", "<= y=0 b=4 [4, +inf]"},
         {"x=2 d=0 c=1 [0, +inf]", "x=2 d=0 c=1 [0, +inf]"}},
        {"an artificial variable left basic at 0 is exchanged for x1: the plan is one point",
         Typed("Max", {{"3/2", "3", "=", "9"}, {"-3", "1/2", "=", "3/2"}}, {"1", "-3"}),
         {},
         true,
         {"= y=-34/39 b=9 [9, +inf]", "= y=-10/13 b=3/2 [-18, 3/2]"},
         {"x=0 d=0 c=1 [-inf, +inf]", "x=3 d=0 c=-3 [-inf, +inf]"}},
        {"a row that repeats another keeps its artificial variable: y = 0 there, b fixed",
         Typed("Max", {{"1", "1", "=", "2"}, {"2", "2", "=", "4"}, {"1", "0", "<=", "5"}},
               {"1", "2"}),
         {},
         true,
         {"= y=2 b=2 [2, 2]", "= y=0 b=4 [4, 4]", "<= y=0 b=5 [0, +inf]"},
         {"x=0 d=-1 c=1 [-inf, 2]", "x=2 d=0 c=2 [1, +inf]"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CRun> solved = Solve(c.problem, c.manual);
        const std::optional<CSensitivity> report = SensitivityOf(*solved->run);
        // Fatal because the report is dereferenced below; it also ends the test, so later rows of
        // the table are not tried.
        ASSERT_TRUE(report.has_value()) << OutcomeName(solved->run->Outcome());
        EXPECT_EQ(report->m_bDegenerate, c.degenerate);
        // Compared as exact text, so the form of a number counts too: a b typed as 3 1/2 is
        // expected as 7/2.
        EXPECT_EQ(Constraints(*report), c.constraints);
        EXPECT_EQ(Variables(*report), c.variables);
    }
}

TEST(Sensitivity, NoReportWithoutAnOptimum) {
    // In the last case x1 enters on equation 2 with the value 6, and row 1 is left with 4 - 6 =
    // -2, so the table holds no plan.
    const struct {
        const char* name;
        CTypedProblem problem;
        std::vector<std::pair<int, int>> manual;
    } cases[] = {
        {"unbounded", Typed("Max", {{"1", "-1", "<=", "1"}}, {"1", "1"}), {}},
        {"no plan (artificial)",
         Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}),
         {}},
        {"not a plan after a step by hand", TwoSlackExample(), {{2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CRun> solved = Solve(c.problem, c.manual);
        EXPECT_FALSE(SensitivityOf(*solved->run).has_value())
            << OutcomeName(solved->run->Outcome());
    }

    // Open: the run has not ended.
    CProblemStore store;
    CTypedProblem problem = TwoSlackExample();
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
    // Set up without Solve, which takes every run to its end.
    CBigMRun run(store);
    run.Start();
    EXPECT_FALSE(SensitivityOf(run).has_value());
}

// After the end, "Вручную" still steps: a step to another optimal vertex gets that vertex's
// report, a step off the optimum none.
TEST(Sensitivity, StepsByHandAfterTheEnd) {
    CProblemStore store;
    CTypedProblem problem = TwoSlackExample();
    ASSERT_FALSE(store.Build(problem).m_refusal.has_value());
    CBigMRun run(store);
    run.Start();
    run.ToEnd();
    ASSERT_EQ(run.Outcome(), CRunOutcome::Unique);
    // Shows that a report existed before the step, so its absence afterwards is due to the step
    // alone.
    ASSERT_TRUE(SensitivityOf(run).has_value());
    run.Manual(1, 3);  // the slack of row 1 back into the basis: the start, no optimum
    EXPECT_FALSE(SensitivityOf(run).has_value());

    CProblemStore many;
    CTypedProblem segment = ManyOptimaExample();
    ASSERT_FALSE(many.Build(segment).m_refusal.has_value());
    CBigMRun manyRun(many);
    manyRun.Start();
    manyRun.ToEnd();
    // The run ends on the second vertex (0, 4), where the slack of row 2 is basic at 3. That is
    // why x1 has to come back in on equation 2.
    ASSERT_EQ(manyRun.Outcome(), CRunOutcome::Many);
    manyRun.Manual(2, 1);  // back to the first optimal vertex (3, 1)
    const std::optional<CSensitivity> report = SensitivityOf(manyRun);
    ASSERT_TRUE(report.has_value());
    // Both ranges end at the present cost 1, since a lower c1 or a higher c2 makes (0, 4) better.
    // At (0, 4) the ends lie the other way round, as the many-optima row of the table has them.
    EXPECT_EQ(Variables(*report),
              (std::vector<std::string>{"x=3 d=0 c=1 [1, +inf]", "x=1 d=0 c=1 [0, 1]"}));
}

// The store notes the rows the build negated; a second build forgets those of the first.
TEST(Sensitivity, BuildNotesTheNegatedRows) {
    CProblemStore store;
    // Rows 1 and 3 have a negative right-hand side, one with each inequality sense; row 2 is the
    // contrast. The flags are indexed from 1, like the equations.
    CTypedProblem first =
        Typed("Max", {{"-1", "1", "<=", "-2"}, {"1", "1", "<=", "4"}, {"1", "0", ">=", "-1"}},
              {"1", "1"});
    ASSERT_FALSE(store.Build(first).m_refusal.has_value());
    EXPECT_TRUE(store.m_negatedRows[1]);
    EXPECT_FALSE(store.m_negatedRows[2]);
    EXPECT_TRUE(store.m_negatedRows[3]);
    CTypedProblem second = TwoSlackExample();
    ASSERT_FALSE(store.Build(second).m_refusal.has_value());
    EXPECT_FALSE(store.m_negatedRows[1]);
    // The second problem has only two rows, so this flag lies past its end: a build must clear the
    // old flags beyond its own row count as well.
    EXPECT_FALSE(store.m_negatedRows[3]);
}

}  // namespace
