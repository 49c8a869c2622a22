#include <gtest/gtest.h>

#include "quarvex/engine/key_element.h"
#include "quarvex/engine/stopping_tests.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/quarvex/engine/table_strings.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

TEST(StoppingTests, UniqueOptimumTextsInBothNumberModes) {
    CProblemStore s = SteppedToOptimum(TwoSlackExample());
    EXPECT_EQ(FindAlternativeColumn(s), 0);
    EXPECT_EQ(PlanText(s, 0, false), "(4, 0)");
    EXPECT_EQ(UniqueOptimumBoxText(s, 0), "План оптимален x* = (4, 0)\r\nf(x*)= 12");
    EXPECT_EQ(UniqueOptimumLogText(s, 0), "Получен оптимальный план x* = (4, 0)\r\nf(x*)= 12\r\n");
    EXPECT_EQ(PlanText(s, 1, true), "(4.000, 0.000)\r\nf(x*)= 12.000");
    EXPECT_EQ(UniqueOptimumBoxText(s, 1), "План оптимален x* = (4.000, 0.000)\r\nf(x*)= 12.000");
    s.m_bDual = true;
    EXPECT_EQ(UniqueOptimumBoxText(s, 0), "План оптимален y* = (4, 0)\r\nf(x*)= 12");
    EXPECT_EQ(UniqueOptimumLogText(s, 0), "Получен оптимальный план y* = (4, 0)\r\nf(x*)= 12\r\n");
    EXPECT_EQ(FirstOptimumText(s, 0), "y* = k(4, 0)");
}

TEST(StoppingTests, MinimumIsReportedWithItsOwnSign) {
    CProblemStore s = SteppedToOptimum(
        Typed("Min", {{"1", "1", "<=", "4"}, {"1", "0", "<=", "3"}}, {"-1", "-1"}));
    EXPECT_EQ(PlanText(s, 0, true), "(3, 1)\r\nf(x*)= -4");
}

TEST(StoppingTests, AlternativeColumnOfManyOptimaExample) {
    CProblemStore s = SteppedToOptimum(ManyOptimaExample());
    EXPECT_EQ(TableRowText(s, 3), (Row{"4", "0", "0", "1", "0"}));
    EXPECT_EQ(PlanText(s, 0, false), "(3, 1)");
    ASSERT_EQ(FindAlternativeColumn(s), 4);
    EXPECT_EQ(ChooseKeyRow(s, 4), 2);
}

TEST(StoppingTests, AlternativeColumnNeedsZeroEstimateNonBasicOwnOrSlackAndPositiveEntry) {
    // Basis (1, 2); the zero estimates of the basic variables, of an artificial variable (5)
    // and of a column without a positive entry (3) do not count; column 4 does.
    CProblemStore s = Table({{1, 1, 0, -1, 0, 1}, {2, 0, 1, 0, 1, 1}}, {0, 0, 0, 0, 0, 0}, {1, 2},
                            {.variables = 2, .slack = 2});
    EXPECT_EQ(FindAlternativeColumn(s), 4);
    s.m_table[2][5] = CFraction(-1);  // column 4 has no positive entry any more
    EXPECT_EQ(FindAlternativeColumn(s), 0);
    s.m_table[3][4] = CFraction(0, 1, 2);  // column 3: positive estimate
    s.m_table[1][4] = CFraction(2);
    EXPECT_EQ(FindAlternativeColumn(s), 0);
}

TEST(StoppingTests, AlternativeColumnMustChangeThePlan) {
    // Basis (1, 2), every estimate 0. Column 3 has its key row in row 1, whose right-hand side
    // is 0: a step on it keeps the plan (0, 2) and is no second optimum. Column 4 moves the plan.
    CProblemStore s = Table({{0, 1, 0, 1, 0}, {2, 0, 1, 1, 1}}, {0, 0, 0, 0, 0}, {1, 2},
                            {.variables = 2, .slack = 2});
    EXPECT_EQ(FindAlternativeColumn(s), 4);
    s.m_table[2][5] = CFraction(0);  // column 4 now only a zero and no positive entry
    EXPECT_EQ(FindAlternativeColumn(s), 0);

    // Max x1 with x1 <= 1 and x1 + x2 <= 1: the optimum (1, 0) is unique although x2 ends
    // non-basic with estimate 0 (its step would be degenerate).
    CProblemStore d =
        SteppedToOptimum(Typed("Max", {{"1", "0", "<=", "1"}, {"1", "1", "<=", "1"}}, {"1", "0"}));
    EXPECT_EQ(PlanText(d, 0, false), "(1, 0)");
    EXPECT_TRUE(IsZero(d.Estimate(2)));
    EXPECT_FALSE(d.IsBasic(2));
    EXPECT_EQ(FindAlternativeColumn(d), 0);
}

TEST(StoppingTests, UnboundedColumnNeedsEveryEntryStrictlyNegative) {
    // Max x1 + x2 with -x1 + x2 <= 1, -x1 <= 2: x1 has estimate -1 and only negative entries.
    CProblemStore s =
        Started(Typed("Max", {{"-1", "1", "<=", "1"}, {"-1", "0", "<=", "2"}}, {"1", "1"}));
    EXPECT_EQ(FindUnboundedColumn(s), 1);
    // A zero entry keeps the column from counting (the key-row choice finds it later).
    s = Started(Typed("Max", {{"-1", "1", "<=", "1"}, {"0", "1", "<=", "2"}}, {"1", "0"}));
    EXPECT_EQ(FindUnboundedColumn(s), 0);
    EXPECT_EQ(ChooseKeyColumn(s), 1);
    EXPECT_EQ(ChooseKeyRow(s, 1), 0);
    EXPECT_EQ(FindUnboundedColumn(Started(TwoSlackExample())), 0);
}

TEST(StoppingTests, ArtificialBasicWithValueOnlyWhenNonZero) {
    // x1 + x2 = 2 and x1 + x2 <= 1 cannot both hold: the artificial variable stays basic with 1.
    CProblemStore s =
        SteppedToOptimum(Typed("Max", {{"1", "1", "=", "2"}, {"1", "1", "<=", "1"}}, {"1", "1"}));
    EXPECT_TRUE(HasArtificialBasic(s));
    EXPECT_TRUE(HasArtificialWithValue(s));

    // x1 + x2 = 0 forces the artificial variable's value to 0; it can stay basic at 0.
    const CProblemStore zero =
        Table({{CFraction(0, 0, 1), 0, 0}}, {0, 0, 0}, {2}, {.variables = 1, .slack = 0});
    EXPECT_TRUE(HasArtificialBasic(zero));
    EXPECT_FALSE(HasArtificialWithValue(zero));
}

TEST(StoppingTests, FeasiblePlanDecidedFromTheStartingTable) {
    struct Case {
        const char* name;
        CTypedProblem problem;
        bool feasible;
    };
    const Case cases[] = {
        {"slack basis only", TwoSlackExample(), true},
        {"artificial start, plans exist", ArtificialExample(), true},
        {"contradicting rows",
         Typed("Max", {{"1", "1", "=", "2"}, {"1", "1", "<=", "1"}}, {"1", "1"}), false},
        {"row without solution", Typed("Max", {{"0", ">=", "5"}, {"2", ">=", "2"}}, {"1"}), false},
        {"redundant equal rows",
         Typed("Min", {{"1", "1", "=", "2"}, {"2", "2", "=", "4"}}, {"1", "1"}), true},
        {"degenerate equal row",
         Typed("Max", {{"1", "-1", "=", "0"}, {"1", "1", ">=", "3"}}, {"1", "0"}), true},
        {"negative only after rewrite",
         Typed("Max", {{"1", "1", ">=", "-2"}, {"-1", "-1", "=", "3"}}, {"1", "1"}), false},
    };
    for (const Case& c : cases) {
        CTypedProblem p = c.problem;
        CProblemStore s;
        ASSERT_FALSE(s.Build(p).m_refusal.has_value()) << c.name;
        EXPECT_EQ(HasFeasiblePlan(s), c.feasible) << c.name;
    }
}

}  // namespace
