#include "quarvex/engine/big_m_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quarvex/engine/stopping_tests.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// A run started on the built starting table of a typed problem.
struct CStartedRun {
    explicit CStartedRun(CTypedProblem typed) : store(Built(std::move(typed))), run(store) {
        EXPECT_FALSE(run.Start().has_value());
    }
    CProblemStore store;
    CBigMRun run;
};

std::string Steps(const std::vector<CBigMStep>& steps) {
    std::string text;
    for (const CBigMStep& s : steps)
        text += "(" + std::to_string(s.m_nRow) + "," + std::to_string(s.m_nColumn) + ")" +
                (s.m_bBlandSwitch ? "B" : "");
    return text;
}

struct CEndCase {
    const char* name;
    CTypedProblem problem;
    CBigMEnd end;
    const char* steps;  // the steps ToEnd takes before the end
    int column;         // the ending's column (unbounded, M too small on a column), else 0
};

// Every way a run can end from its start, with the data the ending carries.
TEST(BigMRun, EndsFromTheStart) {
    const CEndCase cases[] = {
        {"unique", TwoSlackExample(), CBigMEnd::Unique, "(1,1)", 0},
        {"already optimal", Typed("Max", {{"1", "1", "<=", "4"}}, {"-1", "-2"}), CBigMEnd::Unique,
         "", 0},
        {"many", ManyOptimaExample(), CBigMEnd::Many, "(2,1)(1,2)", 0},
        {"unbounded column before any step",
         Typed("Max", {{"-1", "1", "<=", "1"}, {"-1", "0", "<=", "2"}}, {"1", "1"}),
         CBigMEnd::Unbounded, "", 1},
        {"key column without a positive entry",
         Typed("Max", {{"-1", "1", "<=", "1"}, {"0", "1", "<=", "2"}}, {"1", "0"}),
         CBigMEnd::Unbounded, "", 1},
        {"empty set of plans",
         Typed("Max", {{"1", "1", "=", "2"}, {"1", "1", "<=", "1"}}, {"1", "1"}),
         CBigMEnd::Artificial, "(2,1)", 0},
        {"unbounded column over an empty set of plans",
         Typed("Max", {{"0", ">=", "5"}, {"2", ">=", "2"}}, {"1"}), CBigMEnd::Artificial, "(2,1)",
         3},
        // The ray along x1 raises the basic artificial variable of row 1.
        {"ray that moves an artificial variable",
         Typed("Max", {{"-1", "1", "=", "1"}, {"0", "1", "<=", "5"}}, {"20000", "0"}),
         CBigMEnd::SmallM, "", 1},
        // Table 3 is the optimum (8, 5) with no artificial variable basic; the only negative
        // estimate, M - 20000, is that of the artificial z1 (variable 4), whose column has no
        // positive entry. Its ray only raises z1: M is too small, the objective is not unbounded.
        {"artificial column with a negative estimate and no positive entry",
         Typed("Max", {{"-1", "2", "=", "2"}, {"0", "1", "<=", "5"}}, {"20000", "0"}),
         CBigMEnd::SmallM, "(1,2)(2,1)", 4},
    };
    for (const CEndCase& c : cases) {
        CStartedRun r(c.problem);
        const CBigMResult result = r.run.ToEnd();
        ASSERT_TRUE(result.m_end.has_value()) << c.name;
        EXPECT_EQ(result.m_end->m_end, c.end) << c.name;
        EXPECT_EQ(Steps(result.m_steps), c.steps) << c.name;
        EXPECT_EQ(result.m_end->m_nColumn, c.column) << c.name;
        EXPECT_EQ(result.m_end->m_fault, CArithmeticFault::None) << c.name;
        EXPECT_EQ(r.run.Outcome(), OutcomeOf(c.end)) << c.name;
        ASSERT_TRUE(r.run.Ending().has_value()) << c.name;
        EXPECT_EQ(r.run.Ending()->m_end, c.end) << c.name;
    }
}

// "Авто" pressed until the end takes the same steps and reaches the same end as "Результат".
TEST(BigMRun, AutoStepsAreThoseOfToEnd) {
    std::vector<CTypedProblem> problems = {TwoSlackExample(), ManyOptimaExample(),
                                           ArtificialExample()};
    // Small problems of every sign and goal from a fixed generator, degenerate ones among them.
    for (CTypedProblem& p : SmallRandomProblems(300, 12345)) problems.push_back(std::move(p));
    for (std::size_t p = 0; p < problems.size(); ++p) {
        CStartedRun whole(problems[p]);
        const CBigMResult toEnd = whole.run.ToEnd();
        CStartedRun stepped(problems[p]);
        std::vector<CBigMStep> steps;
        std::optional<CBigMEnding> end;
        for (int press = 0; !end && press < 1000; ++press) {
            CBigMResult one = stepped.run.Auto();
            ASSERT_LE(one.m_steps.size() + (one.m_end ? 1u : 0u), 1u) << p;
            steps.insert(steps.end(), one.m_steps.begin(), one.m_steps.end());
            end = one.m_end;
        }
        ASSERT_TRUE(end.has_value()) << p;
        EXPECT_EQ(Steps(steps), Steps(toEnd.m_steps)) << p;
        EXPECT_EQ(end->m_end, toEnd.m_end->m_end) << p;
        EXPECT_EQ(end->m_step, toEnd.m_end->m_step) << p;
        EXPECT_EQ(PlanText(stepped.store, 0, true), PlanText(whole.store, 0, true)) << p;
    }
}

TEST(BigMRun, ManyTakesTheStepToTheSecondVertexAndKeepsTheFirst) {
    CStartedRun r(ManyOptimaExample());
    int tables = 0;
    r.run.SetTableListener([&tables](const CProblemStore&) { ++tables; });
    const CBigMResult result = r.run.ToEnd();
    ASSERT_EQ(result.m_end->m_end, CBigMEnd::Many);
    const CBigMEnding& end = *result.m_end;
    EXPECT_NE(end.m_step.m_nRow, 0);
    EXPECT_TRUE(r.store.IsBasic(end.m_step.m_nColumn));
    EXPECT_EQ(PlanText(0, end.m_firstPlan), "(3, 1)");
    EXPECT_EQ(PlanText(r.store, 0, false), "(0, 4)");
    // Each step and the step to the second vertex change the table once.
    EXPECT_EQ(tables, static_cast<int>(result.m_steps.size()) + 1);
}

// A redundant equation leaves an artificial variable basic at 0 in the final table; the answer
// must be the one of the problem without it.
TEST(BigMRun, RedundantEquationKeepsTheSecondOptimum) {
    struct CRedundant {
        CTypedProblem with, without;
    };
    const CRedundant cases[] = {
        {Typed("Max", {{"1", "1", "<=", "4"}, {"1", "1", "=", "4"}}, {"1", "1"}),
         Typed("Max", {{"1", "1", "<=", "4"}}, {"1", "1"})},
        {Typed("Max", {{"1", "1", "=", "2"}, {"2", "2", "=", "4"}}, {"1", "1"}),
         Typed("Max", {{"1", "1", "=", "2"}}, {"1", "1"})},
    };
    for (const CRedundant& c : cases) {
        CStartedRun with(c.with), without(c.without);
        const CBigMResult a = with.run.ToEnd(), b = without.run.ToEnd();
        EXPECT_EQ(a.m_end->m_end, CBigMEnd::Many);
        EXPECT_EQ(b.m_end->m_end, CBigMEnd::Many);
        EXPECT_TRUE(HasArtificialBasic(with.store));
        // The same two optimal vertices, whichever the run meets first.
        const std::vector<std::string> first = {PlanText(0, a.m_end->m_firstPlan),
                                                PlanText(with.store, 0, false)};
        const std::vector<std::string> second = {PlanText(0, b.m_end->m_firstPlan),
                                                 PlanText(without.store, 0, false)};
        EXPECT_TRUE(first == second || (first[0] == second[1] && first[1] == second[0]))
            << first[0] << " " << first[1] << " against " << second[0] << " " << second[1];
        EXPECT_EQ(
            PlanText(with.store, 0, true).substr(PlanText(with.store, 0, false).size()),
            PlanText(without.store, 0, true).substr(PlanText(without.store, 0, false).size()));
    }
}

// A zero-estimate column that would raise an artificial variable basic at 0 leads out of the
// plans: it is no second optimum.
TEST(BigMRun, SecondVertexNeverGivesAnArtificialVariableAValue) {
    // x1 basic at 2, the artificial z (variable 3) basic at 0; x2 is non-basic with a zero
    // estimate, and its step on row 1 would reach (0, 2) but raise z to 2 on the way.
    CProblemStore store = Table({{CFraction(2), CFraction(1), CFraction(1), CFraction(0)},
                                 {CFraction(0), CFraction(0), CFraction(-1), CFraction(1)}},
                                {CFraction(2), CFraction(0), CFraction(0), CFraction(1)}, {1, 3});
    store.m_nVariables = 2;
    store.m_nSlack = 0;  // variable 3 is artificial
    ASSERT_TRUE(store.IsArtificial(3));
    EXPECT_EQ(FindAlternativeColumn(store), 0);
}

TEST(BigMRun, BlandSwitchIsReportedOnTheStepItChose) {
    CStartedRun r(Typed("Max",
                        {{"1/4", "-8", "-1", "9", "<=", "0"},
                         {"1/2", "-12", "-1/2", "3", "<=", "0"},
                         {"0", "0", "1", "0", "<=", "1"}},
                        {"3/4", "-20", "1/2", "-6"}));
    const CBigMResult result = r.run.ToEnd();
    EXPECT_EQ(Steps(result.m_steps), "(1,1)(2,2)(1,3)(2,4)(1,5)(2,1)B(3,3)");
    EXPECT_FALSE(result.m_end->m_bBlandSwitch);
    EXPECT_EQ(result.m_end->m_end, CBigMEnd::Unique);
    EXPECT_TRUE(r.run.IsBlandRule());
}

TEST(BigMRun, ManualStepsAndRefusals) {
    CStartedRun r(TwoSlackExample());
    EXPECT_EQ(r.run.CheckManual(0, 1), CManualRefusal::EquationRange);
    EXPECT_EQ(r.run.CheckManual(3, 1), CManualRefusal::EquationRange);
    EXPECT_EQ(r.run.CheckManual(1, 0), CManualRefusal::VariableRange);
    EXPECT_EQ(r.run.CheckManual(1, 5), CManualRefusal::VariableRange);
    EXPECT_EQ(r.run.CheckManual(1, 4), CManualRefusal::ZeroKeyElement);
    const CProblemStore before = r.store;
    EXPECT_TRUE(r.run.Manual(1, 4).m_steps.empty());
    EXPECT_EQ(r.store.m_basis, before.m_basis);

    // The key element (2,1) is in the wrong row: x3 becomes -2 and the next automatic decision
    // is that the table is no plan.
    EXPECT_EQ(Steps(r.run.Manual(2, 1).m_steps), "(2,1)");
    EXPECT_EQ(r.run.Outcome(), CRunOutcome::Open);
    const CBigMResult end = r.run.Auto();
    ASSERT_TRUE(end.m_end.has_value());
    EXPECT_EQ(end.m_end->m_end, CBigMEnd::NotAPlan);
    EXPECT_EQ(end.m_end->m_nRow, 1);
    // A step by hand after the end changes the table, not the outcome.
    EXPECT_EQ(Steps(r.run.Manual(1, 3).m_steps), "(1,3)");
    EXPECT_EQ(r.run.Outcome(), CRunOutcome::NotAPlan);
    EXPECT_EQ(r.run.Ending()->m_end, CBigMEnd::NotAPlan);
}

TEST(BigMRun, OutcomesAsReported) {
    EXPECT_EQ(OutcomeOf(CBigMEnd::Unique), CRunOutcome::Unique);
    EXPECT_EQ(OutcomeOf(CBigMEnd::Many), CRunOutcome::Many);
    EXPECT_EQ(OutcomeOf(CBigMEnd::Unbounded), CRunOutcome::Unbounded);
    EXPECT_EQ(OutcomeOf(CBigMEnd::Artificial), CRunOutcome::Artificial);
    // The two ends of the method without an answer have names of their own, apart from an
    // arithmetic fault: a script tells them apart without reading the box.
    EXPECT_EQ(OutcomeOf(CBigMEnd::SmallM), CRunOutcome::SmallM);
    EXPECT_EQ(OutcomeOf(CBigMEnd::NotAPlan), CRunOutcome::NotAPlan);
    EXPECT_EQ(OutcomeOf(CBigMEnd::Fault), CRunOutcome::Fault);
    const std::pair<CBigMEnd, const char*> names[] = {
        {CBigMEnd::Unique, "unique"},       {CBigMEnd::Many, "many"},
        {CBigMEnd::Unbounded, "unbounded"}, {CBigMEnd::Artificial, "artificial"},
        {CBigMEnd::SmallM, "small_m"},      {CBigMEnd::NotAPlan, "not_a_plan"},
        {CBigMEnd::Fault, "fault"}};
    for (const auto& [end, name] : names) EXPECT_STREQ(OutcomeName(OutcomeOf(end)), name);
    EXPECT_STREQ(OutcomeName(CRunOutcome::Open), "open");
}

}  // namespace
