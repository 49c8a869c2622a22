#include "simplex/solver/simp_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/text_grid.h"
#include "simplex/solver/two_searches.h"
#include "tests/support/scoped_language.h"
#include "tests/support/simplex_problem_fixture.h"

namespace simplex {
namespace {

using Texts = std::vector<std::string>;
using Grid = std::vector<Texts>;

// Both searches as the menu command runs them, with their output texts.
struct TwoSearches {
    TSimpTable basic;
    std::optional<TSimpTable> optimal;
    std::vector<std::string> log;
    std::string basicPanel;
    std::string optimalPanel;
    TTextGrid basicGrid;
    TTextGrid optimalGrid;
};

TwoSearches Solve(const TDataTexts& texts, const TSearchSettings& settings = {}) {
    TTwoSearches searches = RunTwoSearches(texts, settings);
    if (searches.Outcome == TOutcome::OutOfMemory) throw TMemoryError();
    TwoSearches run;
    run.basic = std::move(searches.Basic);
    run.optimal = std::move(searches.Optimal);
    run.basic.ShowInGrid(run.basicGrid);
    run.basic.Report(run.log, run.basicPanel, false);
    if (run.optimal) {
        run.optimal->Report(run.log, run.optimalPanel, true);
        run.optimal->ShowInGrid(run.optimalGrid);
    }
    return run;
}

Grid Cells(const TTextGrid& grid, std::int32_t firstRow = 0, std::int32_t rows = -1) {
    Grid out;
    const std::int32_t last = rows < 0 ? grid.RowCount : firstRow + rows;
    for (std::int32_t r = firstRow; r < last; ++r) out.push_back(grid.Cells[r]);
    return out;
}

// Basis variable numbers of tableau t.
std::vector<int> Basis(const TSimpTable& table, int t) {
    std::vector<int> basis;
    for (int i = 0; i < table.EqCount; ++i) {
        basis.push_back(static_cast<int>(table.Rows[t * (table.EqCount + 1) + i][0]));
    }
    return basis;
}

TEST(Example26, LogAndPanelsOfBothSearches) {
    const TwoSearches run = Solve(Sample(Example26()));
    EXPECT_EQ(run.log,
              (Texts{" Поиск опорного решения :", " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13",
                     " Поиск оптимального решения :", " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13"}));
    EXPECT_EQ(run.basicPanel, " X°=( 5 ;  2 ;  0 )   ,   F(X°)= 13");
    EXPECT_EQ(run.optimalPanel, " X°=( 5 ;  2 ;  0 )   ,   F(X°)= 13");
}

TEST(Example26, GridOfTheFirstSearch) {
    const TwoSearches run = Solve(Sample(Example26()));
    const TTextGrid& grid = run.basicGrid;
    EXPECT_EQ(grid.ColCount, 9);
    EXPECT_EQ(grid.RowCount, 12);
    EXPECT_EQ(grid.FixedRows, 1);
    EXPECT_EQ(grid.FixedCols, 0);
    EXPECT_EQ(grid.ColWidths, std::vector<std::int32_t>(9, 50));
    EXPECT_EQ(grid.RowHeights, std::vector<std::int32_t>(12, 20));
    const Texts blank(9, "");
    const Grid expected{
        {"B", "C", "A0", "A1", "A2", "A3", "A4", "A5", "O"},
        // variable 1 enters on row 2: its ratio 0 beats the 3 of row 1
        {"A4", "-1", "3", "1", "-1", "1", "1", "0", "3"},
        {"A5", "-1", "0", "2", "-5", "-1", "0", "1", "0"},
        {"D", "Z=", "-3", "-3", "6", "0", "0", "0", ""},
        blank,
        // variable 2 enters on row 1; row 2 has no ratio (its entry is negative)
        {"A4", "-1", "3", "0", "1.5", "1.5", "1", "-0.5", "2"},
        {"A1", "0", "0", "1", "-2.5", "-0.5", "0", "0.5", ""},
        {"D", "Z=", "-3", "0", "-1.5", "-1.5", "0", "1.5", ""},
        blank,
        // the last tableau: no row choice ran, so every ratio reads 0
        {"A2", "0", "2", "0", "1", "1", "0.666666666666667", "-0.333333333333333", "0"},
        {"A1", "0", "5", "1", "0", "2", "1.66666666666667", "-0.333333333333333", "0"},
        {"D", "Z=", "0", "0", "0", "0", "1", "1", ""}};
    EXPECT_EQ(Cells(grid), expected);
}

TEST(Example26, SecondSearchIsOptimalAtOnce) {
    const TwoSearches run = Solve(Sample(Example26()));
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.optimal->TableCount, 1);
    EXPECT_EQ(run.optimal->Goal.size(), 0u);
    EXPECT_EQ(Cells(run.optimalGrid), (Grid{{"B", "C", "A0", "A1", "A2", "A3", "O"},
                                            {"A2", "4", "2", "0", "1", "1", "0"},
                                            {"A1", "1", "5", "1", "0", "2", "0"},
                                            {"D", "Z=", "13", "0", "0", "5", ""}}));
    EXPECT_EQ(run.optimal->X, (std::vector<double>{13, 5, 2, 0}));
}

TEST(Task26, FinalTableauxOfBothSearches) {
    const TwoSearches run = Solve(Sample(Task26()));
    EXPECT_EQ(run.basic.TableCount, 6);
    EXPECT_EQ(run.basic.X, (std::vector<double>{4.5, 1.5, 0, 0.5, 1, 0, 0, 0}));
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.optimal->TableCount, 3);
    // exactly zero, not a rounding residue: each entry is rounded once from extended precision
    EXPECT_EQ(run.optimal->X, (std::vector<double>{12, 0, 3, 0, 0, 4, 0, 0}));
    EXPECT_EQ(run.log,
              (Texts{" Поиск опорного решения :", " X°=( 1.5 ;  0 ;  0.5 ;  1 ;  0 ;  0 ;  0 ) ",
                     " F(X°)= 4.5", " Поиск оптимального решения :",
                     " X°=( 0 ;  3 ;  0 ;  0 ;  4 ;  0 ;  0 ) ", " F(X°)= 12"}));

    EXPECT_EQ(run.basicGrid.RowCount, 30);
    EXPECT_EQ(
        Cells(run.basicGrid, 26, 4),
        (Grid{{"A4", "0", "1", "0", "-5", "0", "1", "4", "-2", "-3", "4", "-2", "-3", "0"},
              {"A1", "0", "1.5", "1", "0.5", "0", "0", "0", "0.5", "0", "0", "0.5", "0", "0"},
              {"A3", "0", "0.5", "0", "1.5", "1", "0", "-1", "0.5", "1", "-1", "0.5", "1", "0"},
              {"D", "Z=", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", ""}}));
    EXPECT_EQ(run.optimalGrid.RowCount, 15);
    EXPECT_EQ(Cells(run.optimalGrid, 11, 4),
              (Grid{{"A5", "0", "4", "0", "0", "5", "1.5", "1", "-0.5", "0.5", "0"},
                    {"A1", "2", "0", "1", "0", "-2", "-0.5", "0", "0.5", "-0.5", "0"},
                    {"A2", "4", "3", "0", "1", "4", "1", "0", "0", "1", "0"},
                    {"D", "Z=", "12", "0", "0", "11", "2", "0", "1", "3", ""}}));
}

// Small problems of the method's edge cases: outcome of each search and its log.
struct OutcomeCase {
    const char* name;
    std::vector<Texts> a;
    Texts b;
    Texts c;
    Texts log;
    int basicTables;
    int optimalTables;  // 0: the second search does not run
};

class Outcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcome, LogAndTableaux) {
    const OutcomeCase& k = GetParam();
    const TwoSearches run = Solve(Problem(k.a, k.b, k.c));
    EXPECT_EQ(run.log, k.log);
    EXPECT_EQ(run.basic.TableCount, k.basicTables);
    EXPECT_EQ(run.optimal.has_value(), k.optimalTables != 0);
    if (run.optimal) {
        EXPECT_EQ(run.optimal->TableCount, k.optimalTables);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Outcome,
    ::testing::Values(
        // no delta is negative; the artificial variable keeps the value 3
        OutcomeCase{"ZeroRowInfeasible",
                    {{"0"}},
                    {"3"},
                    {"1"},
                    {" Поиск опорного решения :", "  Задача не допустима "},
                    1,
                    0},
        // second search: delta 2 is -8 and column 2 has no positive entry
        OutcomeCase{"Unbounded",
                    {{"1", "-2"}},
                    {"0"},
                    {"3", "2"},
                    {" Поиск опорного решения :", " X°=( 0 ;  0 ) ", " F(X°)= 0",
                     " Поиск оптимального решения :", "  Задача не разрешима "},
                    2,
                    1},
        // column 2 has a negative delta and no positive entry: passed over for column 3
        OutcomeCase{"ColumnPassedOver",
                    {{"1", "-1", "1"}},
                    {"1"},
                    {"0", "1", "1"},
                    {" Поиск опорного решения :", " X°=( 1 ;  0 ;  0 ) ", " F(X°)= 0",
                     " Поиск оптимального решения :", "  Задача не разрешима "},
                    2,
                    2},
        // one variable: the solution line has no separator
        OutcomeCase{"OneVariable",
                    {{"2"}},
                    {"6"},
                    {"1"},
                    {" Поиск опорного решения :", " X°=( 3 ) ", " F(X°)= 3",
                     " Поиск оптимального решения :", " X°=( 3 ) ", " F(X°)= 3"},
                    2,
                    1},
        // a negative right-hand side: the equation is taken multiplied by -1
        OutcomeCase{"NegativeRightHandSide",
                    {{"-1", "-1"}},
                    {"-2"},
                    {"1", "2"},
                    {" Поиск опорного решения :", " X°=( 2 ;  0 ) ", " F(X°)= 2",
                     " Поиск оптимального решения :", " X°=( 0 ;  2 ) ", " F(X°)= 4"},
                    2,
                    2},
        OutcomeCase{"NegativeRightHandSideInfeasible",
                    {{"1"}},
                    {"-1"},
                    {"1"},
                    {" Поиск опорного решения :", "  Задача не допустима "},
                    1,
                    0},
        // a redundant equation (twice the first) leaves a zero artificial variable basic
        OutcomeCase{"RedundantEquation",
                    {{"1", "1"}, {"2", "2"}},
                    {"2", "4"},
                    {"1", "3"},
                    {" Поиск опорного решения :", " X°=( 2 ;  0 ) ", " F(X°)= 2",
                     " Поиск оптимального решения :", " X°=( 0 ;  2 ) ", " F(X°)= 6"},
                    2,
                    2},
        // an equation with nothing in it and zero right-hand side
        OutcomeCase{"EmptyEquation",
                    {{"0"}},
                    {"0"},
                    {"1"},
                    {" Поиск опорного решения :", " X°=( 0 ) ", " F(X°)= 0",
                     " Поиск оптимального решения :", "  Задача не разрешима "},
                    1,
                    1},
        // a zero artificial variable with a non-zero entry is pivoted out: one more tableau
        OutcomeCase{"ZeroArtificialPivotedOut",
                    {{"1", "1"}, {"2", "1"}},
                    {"1", "2"},
                    {"1", "1"},
                    {" Поиск опорного решения :", " X°=( 1 ;  0 ) ", " F(X°)= 1",
                     " Поиск оптимального решения :", " X°=( 1 ;  0 ) ", " F(X°)= 1"},
                    3,
                    1},
        // 0.1 + 0.2 is not 0.3 in floats: the third equation's artificial variable is left
        // with a rounding residue, which the end of the first search counts as zero
        OutcomeCase{"ResidueArtificialIsZero",
                    {{"1", "0"}, {"0", "1"}, {"1", "1"}},
                    {"0.1", "0.2", "0.3"},
                    {"1", "1"},
                    {" Поиск опорного решения :", " X°=( 0.1 ;  0.2 ) ", " F(X°)= 0.3",
                     " Поиск оптимального решения :", " X°=( 0.1 ;  0.2 ) ", " F(X°)= 0.3"},
                    3,
                    1}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) {
        return std::string(param.param.name);
    });

TEST(NegativeRightHandSide, FirstTableauShowsTheEquationWithPositiveB) {
    const TDataTexts texts = Problem({{"-1", "3"}, {"1", "1"}}, {"-2", "4"}, {"1", "1"});
    const TwoSearches run = Solve(texts);
    EXPECT_EQ(Cells(run.basicGrid, 1, 2), (Grid{{"A3", "-1", "2", "1", "-3", "1", "0", "2"},
                                                {"A4", "-1", "4", "1", "1", "0", "1", "4"}}));
    EXPECT_EQ(texts.B[0], "-2");  // the form's cells stay as typed
    EXPECT_EQ(texts.A[0][0], "-1");
}

TEST(ZeroArtificial, PivotKeepsTheValueZeroAndDropsNoRow) {
    const TwoSearches run = Solve(Problem({{"1", "1"}, {"2", "1"}}, {"1", "2"}, {"1", "1"}));
    ASSERT_TRUE(run.optimal);
    EXPECT_TRUE(run.basic.RedundantRows.empty());
    EXPECT_EQ(Basis(run.basic, 1), (std::vector<int>{1, 4}));  // artificial 4 basic at the end
    EXPECT_EQ(Basis(run.basic, 2), (std::vector<int>{1, 2}));  // ... pivoted out on column 2
    // The value stays 0 (no negative zero from dividing by the entry -1), deltas are filled.
    EXPECT_EQ(Cells(run.basicGrid, 9, 3), (Grid{{"A1", "0", "1", "1", "0", "-1", "1", "0"},
                                                {"A2", "0", "0", "0", "1", "2", "-1", "0"},
                                                {"D", "Z=", "0", "0", "0", "1", "1", ""}}));
    EXPECT_EQ(run.optimal->EqCount, 2);
}

TEST(ZeroArtificial, RedundantRowIsLeftOutOfTheSecondSearch) {
    const TwoSearches run =
        Solve(Problem({{"1", "1"}, {"0", "1"}, {"1", "2"}}, {"2", "1", "3"}, {"1", "3"}));
    EXPECT_FALSE(run.basic.Infeasible);
    ASSERT_EQ(run.basic.RedundantRows.size(), 1u);
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.optimal->EqCount, 2);
    EXPECT_EQ(run.optimal->X, (std::vector<double>{4, 1, 1}));
    EXPECT_EQ(run.optimalGrid.RowCount,
              1 + 3 * run.optimal->TableCount + run.optimal->TableCount - 1);
}

TEST(ZeroArtificial, NonZeroArtificialStillMakesItInfeasible) {
    // x1 + x2 = 1 and x1 + x2 = 2: the search ends with an artificial variable at 1, and no
    // pivoting of another zero artificial variable is attempted.
    const TwoSearches run = Solve(Problem({{"1", "1"}, {"1", "1"}}, {"1", "2"}, {"1", "1"}));
    EXPECT_TRUE(run.basic.Infeasible);
    EXPECT_FALSE(run.optimal);
    EXPECT_EQ(run.basicPanel, "  Задача не допустима ");
}

TEST(Search, EqualRatiosTakeTheUpperRow) {
    TSimpTable table;
    table.LoadData(Problem({{"1", "1", "0"}, {"1", "0", "1"}}, {"2", "2"}, {"1", "0", "0"}));
    table.Evaluate();
    ASSERT_EQ(table.KeyCol, 1);
    table.ChooseRow();
    EXPECT_EQ(table.KeyRow, 0);
    EXPECT_EQ(table.Rows[0][3 + 5], 2.0);  // theta of both rows
    EXPECT_EQ(table.Rows[1][3 + 5], 2.0);
}

TEST(Search, TinyNegativeDeltaCountsAsNegative) {
    // The cost 1e-17 of variable 2 leaves delta 2 at -1e-17 in the second search's first tableau.
    // It is the problem's only cost, so the unit of C, not a residue: negative, so variable 2
    // enters and the search goes on.
    const TwoSearches run = Solve(Problem({{"1", "1"}}, {"1"}, {"0", "1e-17"}));
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.optimal->Rows[1][2], -1e-17);
    EXPECT_EQ(run.optimal->TableCount, 2);
    EXPECT_EQ(run.optimal->X, (std::vector<double>{1e-17, 0, 1}));
    EXPECT_EQ(run.optimalGrid.Cell(4, 2), "-1E-17");
}

TEST(Search, ResidueDeltaCountsAsZero) {
    // Among costs of unit 1 the same -1e-17 is of a rounding residue's size: zero, shown as 0, and
    // variable 3 enters instead of variable 2.
    const TwoSearches run = Solve(Problem({{"1", "1", "1"}}, {"1"}, {"0", "1e-17", "1"}));
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.optimalGrid.Cell(4, 2), "0");
    EXPECT_EQ(run.optimal->TableCount, 2);
    EXPECT_EQ(Basis(*run.optimal, 1), (std::vector<int>{3}));
    EXPECT_EQ(run.optimal->X, (std::vector<double>{1, 0, 0, 1}));
}

// Entries within the tolerance are stored as exact 0 after each step: without that this problem
// showed X°=( 1.35340163872703E-16 ;  1.5 ;  0 ;  -4.06020491618108E-16 ), a negative zero
// variable among them.
TEST(Search, ResiduesAreStoredAsZero) {
    const TwoSearches run =
        Solve(Problem({{"3", "0", "3", "1"}, {"0.5", "0.6", "0", "0"}, {"3", "2", "2", "0.9"}},
                      {"0", "0.9", "3"}, {"2", "1", "0", "1"}));
    EXPECT_EQ(
        run.log,
        (Texts{" Поиск опорного решения :", " X°=( 0 ;  1.5 ;  0 ;  0 ) ", " F(X°)= 1.5",
               " Поиск оптимального решения :", " X°=( 0 ;  1.5 ;  0 ;  0 ) ", " F(X°)= 1.5"}));
    ASSERT_TRUE(run.optimal);
    for (const TSimpTable* table : {&run.basic, &*run.optimal}) {
        const std::size_t first = static_cast<std::size_t>(table->EqCount) + 1;
        for (std::size_t r = first; r < table->Rows.size(); ++r) {
            for (double v : table->Rows[r]) {
                EXPECT_TRUE(v == 0 || std::fabs(v) > 1e-12) << v << " in row " << r;
                EXPECT_FALSE(std::signbit(v) && v == 0) << "negative zero in row " << r;
            }
        }
    }
}

TEST(Search, KeyColumnIsTheLowestEligibleNotTheMostNegative) {
    TSimpTable table;
    table.LoadData(Problem({{"1", "5"}}, {"1"}, {"0", "0"}));
    table.Evaluate();
    EXPECT_EQ(table.Rows[1][1], -1.0);
    EXPECT_EQ(table.Rows[1][2], -5.0);
    EXPECT_EQ(table.KeyCol, 1);
}

// A degenerate problem (B = 0) on which the lowest-numbered entering column with the upper row on
// ties cycles through six bases in the second search: 1 2 5, 1 2 6, 2 3 6, 2 3 4, 3 4 5, 1 4 5,
// 1 5 6 and back to 1 2 6.
TEST(Search, CyclingSwitchesTheTieBreakAndEnds) {
    const TwoSearches run = Solve(Problem({{"-2", "0", "-3", "-3", "1", "-2"},
                                           {"2", "1", "-1", "2", "-1", "-1"},
                                           {"-1", "-1", "-1", "-3", "1", "3"}},
                                          {"0", "0", "0"}, {"-4", "-2", "-4", "4", "0", "4"}));
    EXPECT_FALSE(run.basic.BlandRule);
    ASSERT_TRUE(run.optimal);
    const TSimpTable& table = *run.optimal;
    EXPECT_TRUE(table.BlandRule);
    EXPECT_EQ(table.BlandFrom, 6);
    EXPECT_TRUE(table.Unsolvable);  // the objective is unbounded along x4
    std::set<std::vector<int>> bases;
    for (int t = 0; t < table.TableCount; ++t) {
        std::vector<int> basis = Basis(table, t);
        std::sort(basis.begin(), basis.end());
        EXPECT_TRUE(bases.insert(basis).second) << "tableau " << t << " repeats a basis";
    }
    EXPECT_EQ(run.log, (Texts{" Поиск опорного решения :", " X°=( 0 ;  0 ;  0 ;  0 ;  0 ;  0 ) ",
                              " F(X°)= 0", " Поиск оптимального решения :", kCyclingLine,
                              "  Задача не разрешима "}));
}

// The bare exact-zero sign tests, under which rounding residues steer a search.
const TSearchSettings kExactZero{.ZeroTolerance = 0.0};

const TDataTexts kRoundingLoop = Problem({{"-6", "4", "4", "0", "-3", "0"},
                                          {"9", "9", "9", "9", "9", "9"},
                                          {"9", "9", "-9", "-9", "-9", "-1"},
                                          {"-1", "9", "9", "9", "9", "9"}},
                                         {"0", "9", "-1", "9"}, {"-7", "9", "9", "9", "9", "9"});

TEST(ExactZero, RoundingLoopUnderTheTieBreakStopsTheSearch) {
    // Deltas left a hair below zero by rounding keep two bases alternating even under the
    // lowest-number rule; the search must stop and say so instead of looping until memory runs out.
    // (With the tolerance the problem ends at its optimum: see RightAnswer.)
    const TwoSearches run = Solve(kRoundingLoop, kExactZero);
    ASSERT_TRUE(run.optimal);
    const TSimpTable& table = *run.optimal;
    EXPECT_TRUE(table.BlandRule);
    EXPECT_TRUE(table.Stalled);
    EXPECT_EQ(table.Outcome(), TOutcome::Stalled);  // neither unbounded nor infeasible
    EXPECT_FALSE(table.Unsolvable);
    EXPECT_LT(table.TableCount, 20);
    EXPECT_EQ(run.optimalPanel, kStalledLine);
    ASSERT_GE(run.log.size(), 2u);
    EXPECT_EQ(run.log[run.log.size() - 2], kCyclingLine);
    EXPECT_EQ(run.log.back(), kStalledLine);
}

const TDataTexts kRoundoffPivot =
    Problem({{"-2", "-3", "4", "-2"}, {"-7", "-3.36", "0", "8.62"}, {"6", "0", "0", "0"}},
            {"0", "-2", "2.85"}, {"0", "0", "0", "8"});
const TDataTexts kRoundoffNegative = Problem(
    {{"6", "6", "4", "-1", "6"}, {"6", "4.27", "6.66", "-2", "-8"}, {"6", "6", "6", "6", "6"}},
    {"6", "0", "6"}, {"6.34", "6", "6", "6", "6"});

// Problems on which the exact-zero sign tests went wrong, each checked against an exact solver:
// with the tolerance every one gets its right answer, with no warning and no residue in its texts.
struct RightAnswerCase {
    const char* name;
    TDataTexts problem;
    Texts optimalLog;  // the lines of the second search
};

class RightAnswer : public ::testing::TestWithParam<RightAnswerCase> {};

TEST_P(RightAnswer, SecondSearchEndsAsTheExactSolverSays) {
    const RightAnswerCase& k = GetParam();
    const TwoSearches run = Solve(k.problem);
    ASSERT_TRUE(run.optimal);
    EXPECT_FALSE(run.basic.Unreliable);
    EXPECT_FALSE(run.optimal->Unreliable);
    EXPECT_FALSE(run.optimal->Stalled);
    const auto second = std::find(run.log.begin(), run.log.end(), " Поиск оптимального решения :");
    ASSERT_NE(second, run.log.end());
    EXPECT_EQ(Texts(second + 1, run.log.end()), k.optimalLog);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RightAnswer,
    ::testing::Values(
        // rounding kept two bases alternating; the optimum is 9
        RightAnswerCase{
            "RoundingLoop", kRoundingLoop, {" X°=( 0 ;  0 ;  0 ;  0 ;  0 ;  1 ) ", " F(X°)= 9"}},
        // unbounded: the residue 2.7e-20 is zero, and column 4 has no positive entry left
        RightAnswerCase{"RoundoffPivot", kRoundoffPivot, {"  Задача не разрешима "}},
        // the optimum is 6.19428571428571 at a non-negative plan
        RightAnswerCase{"RoundoffNegative",
                        kRoundoffNegative,
                        {" X°=( 0.571428571428571 ;  0 ;  0 ;  0 ;  0.428571428571428 ) ",
                         " F(X°)= 6.19428571428571"}},
        // a user's problem: row 5 is twice row 2, row 6 repeats row 4; without the tolerance it
        // ended at 6.99999999999999
        RightAnswerCase{"DependentEquations",
                        Problem({{"2", "-1", "1", "2", "3", "0", "-2", "1", "-1", "2", "0", "3"},
                                 {"-1", "0", "-3", "-3", "3", "3", "-2", "1", "-2", "1", "3", "-2"},
                                 {"3", "-3", "2", "1", "1", "1", "-3", "-2", "2", "1", "3", "0"},
                                 {"-1", "2", "-3", "-3", "-2", "3", "2", "3", "0", "3", "0", "3"},
                                 {"-2", "0", "-6", "-6", "6", "6", "-4", "2", "-4", "2", "6", "-4"},
                                 {"-1", "2", "-3", "-3", "-2", "3", "2", "3", "0", "3", "0", "3"},
                                 {"-3", "0", "-3", "-3", "2", "2", "0", "-2", "1", "-2", "2", "-1"},
                                 {"-2", "0", "-1", "3", "-1", "3", "0", "3", "0", "0", "-2", "-1"}},
                                {"10", "1", "9", "7", "2", "7", "-12", "-4"},
                                {"5", "-5", "3", "4", "-9", "-4", "-8", "9", "1", "-1", "-9", "1"}),
                        {" X°=( 3.45325779036827 ;  0.811614730878188 ;  0 ;  0 ;  0 ;  0 ;  0 ;  "
                         "2.22804532577904 ;  0.46883852691218 ;  0 ;  1.53116147308782 ;  "
                         "0.71529745042493 ) ",
                         " F(X°)= 20.6643059490085"}}),
    [](const ::testing::TestParamInfo<RightAnswerCase>& param) {
        return std::string(param.param.name);
    });

// Each plan is checked against the problem as typed. Rounding residues read as signs lead some
// searches astray; their plans get two more log lines, the warning and which check failed by how
// much; the status panel keeps its text.
struct PlanCheckCase {
    const char* name;
    TDataTexts problem;
    bool basicUnreliable;
    bool optimalUnreliable;
    bool exactZero = false;  // with the bare exact-zero sign tests
    const char* doubt = "";  // the line after the warning of the optimal plan
};

class PlanCheck : public ::testing::TestWithParam<PlanCheckCase> {};

TEST_P(PlanCheck, WarningLineFollowsOnlyABrokenPlan) {
    const PlanCheckCase& k = GetParam();
    const TwoSearches run = Solve(k.problem, k.exactZero ? kExactZero : TSearchSettings{});
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.basic.Unreliable, k.basicUnreliable);
    EXPECT_EQ(run.optimal->Unreliable, k.optimalUnreliable);
    const auto warnings = std::count(run.log.begin(), run.log.end(), std::string(kUnreliableLine));
    EXPECT_EQ(warnings, int{k.basicUnreliable} + int{k.optimalUnreliable});
    if (k.optimalUnreliable) {
        ASSERT_GE(run.log.size(), 4u);
        EXPECT_EQ(run.log.back(), k.doubt);
        EXPECT_EQ(run.log[run.log.size() - 2], kUnreliableLine);
        EXPECT_EQ(run.log[run.log.size() - 3].rfind(" F(X°)= ", 0), 0u);  // right after the plan
    }
    EXPECT_EQ(run.optimalPanel.find("Внимание"), std::string::npos);
    EXPECT_EQ(run.optimalPanel.rfind(" X°=(", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanCheck,
    ::testing::Values(
        PlanCheckCase{"Example26", Sample(Example26()), false, false},
        PlanCheckCase{"Task26", Sample(Task26()), false, false},
        // the equation is loaded multiplied by -1; the plan is checked against that
        PlanCheckCase{"NegativeRightHandSide", Problem({{"-1", "-1"}}, {"-2"}, {"1", "2"}), false,
                      false},
        // the second equation is left out of the second search; the plan still solves it
        PlanCheckCase{"RedundantEquation",
                      Problem({{"1", "1"}, {"2", "2"}}, {"2", "4"}, {"1", "3"}), false, false},
        // 0.1 + 0.2 - 0.3 is a residue of 5.6e-17, well within the check
        PlanCheckCase{
            "ResidueWithinTolerance",
            Problem({{"1", "0"}, {"0", "1"}, {"1", "1"}}, {"0.1", "0.2", "0.3"}, {"1", "1"}), false,
            false},
        // With exact-zero sign tests: the residue 2.7e-20 (exactly 0) is taken as a key element:
        // the unbounded problem ends "optimal" at X = (0; 1.75E19; 1.66E19; 6.83E18), which breaks
        // 6 x1 = 2.85
        PlanCheckCase{"RoundoffPivotWrongOptimum", kRoundoffPivot, false, true, true,
                      "  Проверка плана: уравнение 3 не выполняется, невязка 1 от его масштаба при "
                      "допуске 1E-9 "},
        // With exact-zero sign tests: the first search leaves x4 at -4.2E-18 (within the check);
        // from there the second reaches x1 = -0.257
        PlanCheckCase{"RoundoffNegativePlan", kRoundoffNegative, false, true, true,
                      "  Проверка плана: x1 = -0.26 меньше нуля сверх допуска "}),
    [](const ::testing::TestParamInfo<PlanCheckCase>& param) {
        return std::string(param.param.name);
    });

TEST(PlanCheck, PlansSetByHand) {
    TSimpTable table;
    // x1 + x2 = 2 and -x1 + 2 x2 = -1, loaded as x1 - 2 x2 = 1
    table.LoadData(Problem({{"1", "1"}, {"-1", "2"}}, {"2", "-1"}, {"1", "0"}));
    table.X = {0, 5.0 / 3.0, 1.0 / 3.0};
    EXPECT_TRUE(table.CheckPlan());
    table.X = {0, 2, 0};  // non-negative, solves x1 + x2 = 2 but not the second equation
    EXPECT_FALSE(table.CheckPlan());
    table.X = {0, -5.0 / 3.0, -1.0 / 3.0};  // solves the equation as typed, not as loaded (flipped)
    EXPECT_FALSE(table.CheckPlan());

    table.LoadData(Problem({{"1", "-1"}}, {"1"}, {"1", "0"}));  // x1 - x2 = 1
    table.X = {0, 0, -1};                                       // solves the equation, x2 negative
    EXPECT_FALSE(table.CheckPlan());
    table.X = {0, 1, -1e-12};  // a rounding residue below zero
    EXPECT_TRUE(table.CheckPlan());
    table.X = {0, std::nan(""), 0};
    EXPECT_FALSE(table.CheckPlan());
    table.X = {0, 1};  // not one entry per variable
    EXPECT_FALSE(table.CheckPlan());
}

// Equations and columns in very different units. Each problem gets the answer of the same
// problem before scaling, with no warning line.
struct ScaledCase {
    const char* name;
    TDataTexts problem;
    Texts log;
};

class ScaledData : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(ScaledData, AnswerOfTheProblemBeforeScaling) {
    const ScaledCase& k = GetParam();
    EXPECT_EQ(Solve(k.problem).log, k.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledData,
    ::testing::Values(
        // A user's problem with the optimum X = (2, 1, 3, 1), F = -700, its equations multiplied
        // by 2e-6, 1, 5e3 and 3e6. The first search weighs each equation by its size: with the
        // other equations satisfied, the smallest one's part of the deltas (some 1e-5) was taken
        // for a rounding residue of the largest (1e-9 of 1.5e7), and the problem was called
        // infeasible.
        ScaledCase{"EquationsOfVeryDifferentSizes",
                   Problem({{"8e-6", "6e-6", "-2e-6", "-6e-6", "-6e-6", "8e-6"},
                            {"2", "0", "-1", "-1", "3", "-2"},
                            {"-5e3", "15e3", "10e3", "-5e3", "-15e3", "15e3"},
                            {"3e6", "-3e6", "12e6", "-3e6", "15e6", "12e6"}},
                           {"10e-6", "0", "30e3", "36e6"},
                           {"-50", "-200", "-100", "-100", "4100", "-3900"}),
                   {" Поиск опорного решения :", " X°=( 2 ;  1 ;  3 ;  1 ;  0 ;  0 ) ",
                    " F(X°)= -700", " Поиск оптимального решения :",
                    " X°=( 2 ;  1 ;  3 ;  1 ;  0 ;  0 ) ", " F(X°)= -700"}},
        // x3 is in no equation and pays 1e-6: unbounded. Its delta -1e-6 is exact, but was judged
        // in the unit of the largest column (2e6) and taken for zero.
        ScaledCase{"VariableInNoEquationWithATinyCost",
                   Problem({{"1e6", "2e6", "0"}, {"1e-6", "0", "0"}}, {"3e6", "1e-6"},
                           {"1e3", "2e3", "1e-6"}),
                   {" Поиск опорного решения :", " X°=( 1 ;  1 ;  0 ) ", " F(X°)= 3000",
                    " Поиск оптимального решения :", "  Задача не разрешима "}},
        // Two groups of equations that share no variable, with values 12 orders of magnitude
        // apart: each group's values are judged on its own scale, and x1 = 4e-6 is no residue
        // of x2 = 1e6.
        ScaledCase{"GroupsOfEquationsSharingNoVariable",
                   Problem({{"0", "2e-6"}, {"5e6", "0"}, {"2e6", "0"}, {"0", "1e-6"}},
                           {"2", "20", "8", "1"}, {"2e7", "6e-5"}),
                   {" Поиск опорного решения :", " X°=( 4E-6 ;  1000000 ) ", " F(X°)= 140",
                    " Поиск оптимального решения :", " X°=( 4E-6 ;  1000000 ) ", " F(X°)= 140"}},
        // x2 is in no equation and costs 2e7 per unit: it set the scale of F(X°), and the value
        // -3000 of the plan was shown as 0.
        ScaledCase{
            "VariableInNoEquationSetsNoScale",
            Problem({{"1e-5", "0"}, {"0", "0"}, {"1e-5", "0"}}, {"3", "0", "3"}, {"-0.01", "-2e7"}),
            {" Поиск опорного решения :", " X°=( 300000 ;  0 ) ", " F(X°)= -3000",
             " Поиск оптимального решения :", " X°=( 300000 ;  0 ) ", " F(X°)= -3000"}}),
    [](const ::testing::TestParamInfo<ScaledCase>& param) {
        return std::string(param.param.name);
    });

// Ill-conditioned problems that ended with a wrong answer and no warning. Each check that fails
// names itself and the figure it failed by, after the warning line; the rest of the log is as it
// was.
struct IllConditionedCase {
    const char* name;
    TDataTexts problem;
    Texts optimalLog;  // the log of the second search
    Texts englishEnd;  // its warning and its check's line in English
};

class IllConditioned : public ::testing::TestWithParam<IllConditionedCase> {};

TEST_P(IllConditioned, WarningSaysWhichCheckFailed) {
    const IllConditionedCase& k = GetParam();
    const TwoSearches run = Solve(k.problem);
    const auto from = std::find(run.log.begin(), run.log.end(), " Поиск оптимального решения :");
    ASSERT_NE(from, run.log.end());
    EXPECT_EQ(Texts(from, run.log.end()), k.optimalLog);
}

// The same lines in English, the figures as in Russian.
TEST_P(IllConditioned, WarningSaysWhichCheckFailedInEnglish) {
    const IllConditionedCase& k = GetParam();
    const lp_test::ScopedLanguage english("en");
    const TwoSearches run = Solve(k.problem);
    ASSERT_GE(run.log.size(), 2u);
    EXPECT_EQ(Texts(run.log.end() - 2, run.log.end()), k.englishEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IllConditioned,
    ::testing::Values(
        // Equations 2 and 3 differ in the eleventh digit: the first search drops equation 3 as
        // redundant, and the ray of x4 meets equations 1, 2 and 4 but leaves equation 3 by 3.6e-11
        // of its terms, which grows without bound along it. The exact optimum is 1041.88.
        IllConditionedCase{
            "UnboundedAlongARayThatANearlyRedundantEquationStops",
            Problem({{"-1", "-3", "4", "6", "-5", "-3", "-3", "1"},
                     {"7", "4", "6", "-2", "9", "-1", "7", "0"},
                     {"7", "3.99999999992", "5.99999999999", "-1.99999999993", "8.99999999998",
                      "-1.00000000009", "6.99999999997", "-9.9999999999999994e-12"},
                     {"1.000000008", "-1.9999999939999999", "-8.0000000060000005",
                      "7.0000000040000003", "-8.0000000000000005e-09", "-9.0000000050000004",
                      "-8.9999999979999998", "8.0000000080000007"}},
                    {"-1019", "1876", "1875.99999999595", "22.999998420000004"},
                    {"8", "-9", "-2", "-6", "5", "7", "-6", "7"}),
            {" Поиск оптимального решения :", "  Задача не разрешима ", kUnconfirmedLine,
             "  Проверка луча: уравнение 3 нарушается вдоль луча, невязка 3.6E-11 от его "
             "масштаба при допуске 1E-14 "},
            {"  Warning: because of rounding errors this answer is not confirmed by the check ",
             "  Ray check: equation 3 fails along the ray, residual 3.6E-11 of its scale at "
             "tolerance 1E-14 "}},
        // Row 2 is three times row 1 but for a part in 1e5: the plan misses equation 3 by 4.7e-9
        // of its terms, above the tolerance (the check at 1e-7 let it pass).
        IllConditionedCase{
            "PlanMissesAnEquationAboveTheTolerance",
            Problem({{"1", "-8", "-4", "-8", "-6", "-3"},
                     {"3.00007", "-23.999949999999998", "-11.999969999999999",
                      "-23.999970000000001", "-17.999949999999998", "0"},
                     {"-1", "8", "0", "5", "9", "-2"}},
                    {"-3568", "-10703.9733", "10"}, {"4", "-9", "6", "-6", "4", "3"}),
            {" Поиск оптимального решения :",
             " X°=( 0 ;  0 ;  888.000000014248 ;  1.99999998100233 ;  0 ;  0 ) ",
             " F(X°)= 5316.00000019948", kUnreliableLine,
             "  Проверка плана: уравнение 3 не выполняется, невязка 4.7E-9 от его масштаба при "
             "допуске 1E-9 "},
            {"  Warning: because of rounding errors the plan found does not satisfy the problem's "
             "constraints ",
             "  Plan check: equation 3 does not hold, residual 4.7E-9 of its scale at tolerance "
             "1E-9 "}}),
    [](const ::testing::TestParamInfo<IllConditionedCase>& param) {
        return std::string(param.param.name);
    });

// Each ending is checked on the data by its certificate before it is reported: the multipliers
// that prove no plan exists, the ray of an unbounded objective, the deltas of an optimal plan. An
// ending read off a tableau where the search had not ended fails its check and gets the warning
// line after the outcome; the status panel keeps its text. (Finished searches pass: every log
// asserted in these tests has no warning line.)
TEST(EndingCheck, EndingOfAnUnfinishedSearchIsNotConfirmed) {
    std::vector<std::string> log;
    std::string panel;
    {
        // the first tableau of "Пример 2.6": both artificial variables basic, but the deltas
        // -3 and 6 of x1 and x2 show the search was not over
        TSimpTable basic;
        basic.LoadData(Sample(Example26()));
        basic.Evaluate();
        basic.TakeSolution(false);
        EXPECT_EQ(basic.Outcome(), TOutcome::Infeasible);
        EXPECT_TRUE(basic.Unconfirmed);
        basic.Report(log, panel, false);
        EXPECT_EQ(log,
                  (Texts{" Поиск опорного решения :", "  Задача не допустима ", kUnconfirmedLine,
                         "  Проверка недопустимости: множители уравнений дают столбцу x1 "
                         "отрицательную сумму "}));
        EXPECT_EQ(panel, "  Задача не допустима ");
    }
    {
        // the first tableau of the second search of "Задание 2.6": a plan, not yet optimal
        TSimpTable basic;
        basic.LoadData(Sample(Task26()));
        basic.RunSearch();
        basic.TakeSolution(false);
        EXPECT_FALSE(basic.Unconfirmed);  // a basic plan is not claimed optimal
        TSimpTable optimal;
        optimal.LoadFromBasic(basic);
        optimal.Evaluate();
        optimal.TakeSolution(true);
        EXPECT_EQ(optimal.Outcome(), TOutcome::Plan);
        EXPECT_FALSE(optimal.Unreliable);
        EXPECT_TRUE(optimal.Unconfirmed);
        log.clear();
        optimal.Report(log, panel, true);
        EXPECT_EQ(
            log,
            (Texts{" Поиск оптимального решения :", " X°=( 1.5 ;  0 ;  0.5 ;  1 ;  0 ;  0 ;  0 ) ",
                   " F(X°)= 4.5", kUnconfirmedLine,
                   "  Проверка оптимальности: оценка столбца x2 отрицательна (-6.5) "}));
        EXPECT_EQ(panel, " X°=( 1.5 ;  0 ;  0.5 ;  1 ;  0 ;  0 ;  0 )   ,   F(X°)= 4.5");
    }
    {
        // the optimal second search of "Пример 2.6" said to be unbounded: it has no ray
        TTwoSearches run = RunTwoSearches(Sample(Example26()));
        ASSERT_TRUE(run.Optimal);
        EXPECT_FALSE(run.Optimal->Unconfirmed);
        run.Optimal->Unsolvable = true;
        run.Optimal->TakeSolution(true);
        EXPECT_TRUE(run.Optimal->Unconfirmed);
        log.clear();
        run.Optimal->Report(log, panel, true);
        EXPECT_EQ(
            log, (Texts{" Поиск оптимального решения :", "  Задача не разрешима ", kUnconfirmedLine,
                        "  Проверка луча: нет столбца с отрицательной оценкой без "
                        "положительных элементов "}));
    }
}

// The lines of an ending and of its check in English: the first tableau of "Пример 2.6" taken for
// the end of the first search.
TEST(EndingCheck, LinesInEnglish) {
    const lp_test::ScopedLanguage english("en");
    TSimpTable basic;
    basic.LoadData(Sample(Example26()));
    basic.Evaluate();
    basic.TakeSolution(false);
    std::vector<std::string> log;
    std::string panel;
    basic.Report(log, panel, false);
    EXPECT_EQ(log, (Texts{" Search for a basic solution :", "  The problem is infeasible ",
                          "  Warning: because of rounding errors this answer is not confirmed by "
                          "the check ",
                          "  Infeasibility check: the multipliers of the equations give column x1 "
                          "a negative sum "}));
    EXPECT_EQ(panel, "  The problem is infeasible ");
}

TEST(LoadData, FirstBadCellInTheOrderCThenBThenA) {
    struct Case {
        const char* name;
        std::vector<Texts> a;
        Texts b;
        Texts c;
        const char* message;
    };
    const std::vector<Case> cases{
        {"C before B and A",
         {{"x", "1"}},
         {"y"},
         {"1", "z"},
         "'z' is not a valid floating point value"},
        {"C left to right",
         {{"1", "1"}},
         {"1"},
         {"p", "q"},
         "'p' is not a valid floating point value"},
        {"B before A", {{"x"}, {"1"}}, {"1", ""}, {"1"}, "'' is not a valid floating point value"},
        {"A column by column",
         {{"1", "b"}, {"a", "1"}},
         {"1", "1"},
         {"1", "1"},
         "'a' is not a valid floating point value"},
        {"blanks are kept in the message",
         {{" 1,5 "}},
         {"1"},
         {"1"},
         "' 1,5 ' is not a valid floating point value"},
    };
    for (const Case& k : cases) {
        TSimpTable table;
        try {
            table.LoadData(Problem(k.a, k.b, k.c));
            ADD_FAILURE() << k.name << ": loaded";
        } catch (const TConvertError& error) {
            EXPECT_STREQ(error.what(), k.message) << k.name;
        }
    }
}

TEST(LoadData, HiddenCellsAreNotRead) {
    TDataTexts texts = Problem({{"2"}}, {"6"}, {"1"});
    texts.A[1][0] = "junk";  // outside the counts
    texts.A[0][1] = "junk";
    texts.B[1] = "junk";
    texts.C[1] = "junk";
    const TwoSearches run = Solve(texts);
    ASSERT_TRUE(run.optimal);
    EXPECT_EQ(run.optimal->X, (std::vector<double>{3, 3}));
}

TEST(StorageLimit, DefaultCapsASearchAtOneGibibyteOfFloats) {
    // A search that rounding kept from ending must stop with the memory message, not exhaust RAM.
    EXPECT_EQ(TSimpTable().Settings.StorageLimit, std::size_t{1} << 27);
    EXPECT_EQ(TSimpTable().Settings.ZeroTolerance, kZeroTolerance);
}

TEST(StorageLimit, AddTableWithoutStorageStopsTheSearchAndKeepsTheTableaux) {
    // Example 2.6: one tableau of the first search is 2 * (5 + 5) + 6 = 26 floats; allow two.
    TSimpTable table({.StorageLimit = 52});
    table.LoadData(Sample(Example26()));
    try {
        table.RunSearch();
        FAIL() << "the third tableau got storage";
    } catch (const TMemoryError& error) {
        EXPECT_STREQ(error.what(), "Ошибка памяти");
    }
    EXPECT_EQ(table.TableCount, 2);
    EXPECT_EQ(table.Rows.size(), 6u);
    EXPECT_EQ(table.LastRow, 5);
    EXPECT_EQ(table.FirstRow, 3);
    TTextGrid grid;
    table.ShowInGrid(grid);  // what was made can still be shown
    EXPECT_EQ(grid.RowCount, 8);
    EXPECT_EQ(grid.Cell(0, 5), "A4");
}

TEST(StorageLimit, FirstTableauWithoutStorage) {
    TSimpTable table({.StorageLimit = 10});
    EXPECT_THROW(table.LoadData(Sample(Example26())), TMemoryError);
    EXPECT_TRUE(table.Rows.empty());
    EXPECT_EQ(table.LastRow, -1);
}

TEST(StorageLimit, SecondSearchWithoutStorage) {
    TSimpTable basic;
    basic.LoadData(Sample(Task26()));
    basic.RunSearch();
    basic.TakeSolution(false);
    TSimpTable optimal({.StorageLimit = 1});
    EXPECT_THROW(optimal.LoadFromBasic(basic), TMemoryError);
}

// The settings belong to the search: a load keeps them, and two searches stepped in turn in one
// process each follow their own. Under the exact-zero tests the problem below stalls; under the
// tolerance it ends at its optimum 9.
TEST(Settings, EachSearchKeepsItsOwn) {
    TSimpTable loose;
    TSimpTable exact(kExactZero);
    for (TSimpTable* table : {&loose, &exact}) table->LoadData(kRoundingLoop);
    EXPECT_EQ(exact.Settings.ZeroTolerance, 0.0);
    EXPECT_EQ(loose.Settings.ZeroTolerance, kZeroTolerance);
    for (TSimpTable* table : {&loose, &exact}) {
        table->RunSearch();
        table->TakeSolution(false);
    }
    TSimpTable looseOptimal;
    TSimpTable exactOptimal(kExactZero);
    looseOptimal.LoadFromBasic(loose);
    exactOptimal.LoadFromBasic(exact);
    EXPECT_EQ(exactOptimal.Settings.ZeroTolerance, 0.0);
    // one step of each in turn, as RunSearch steps one
    auto running = [](const TSimpTable& table) { return table.KeyCol != 0 && !table.Stalled; };
    looseOptimal.Evaluate();
    exactOptimal.Evaluate();
    for (int step = 0; step < 100 && (running(looseOptimal) || running(exactOptimal)); ++step) {
        for (TSimpTable* table : {&looseOptimal, &exactOptimal}) {
            if (!running(*table)) continue;
            table->ChooseRow();
            if (table->Stalled) continue;
            table->NextTable();
            table->Evaluate();
        }
    }
    looseOptimal.TakeSolution(true);
    exactOptimal.TakeSolution(true);
    EXPECT_EQ(exactOptimal.Outcome(), TOutcome::Stalled);
    EXPECT_EQ(looseOptimal.Outcome(), TOutcome::Plan);
    EXPECT_EQ(looseOptimal.X[0], 9);
}

TEST(Storage, OneTableauOfTheLargestProblem) {
    TDataTexts texts;
    texts.RowNum = kMaxEquations;
    texts.ColNum = kMaxVariables;
    TRandomGenerator random;
    FillRandom(texts, random);
    TSimpTable table;
    table.LoadData(texts);
    std::size_t floats = 0;
    for (const auto& row : table.Rows) floats += row.size();
    EXPECT_EQ(floats, 5351u);
    EXPECT_GE(table.StorageBytes(), floats * sizeof(double));
}

TEST(Output, ReportOfAnInfeasibleSearchAndAnEmptyObject) {
    const TwoSearches run = Solve(Problem({{"0"}}, {"3"}, {"1"}));
    EXPECT_EQ(run.basicPanel, "  Задача не допустима ");
    EXPECT_EQ(Cells(run.basicGrid), (Grid{{"B", "C", "A0", "A1", "A2", "O"},
                                          {"A2", "-1", "3", "0", "1", "0"},
                                          {"D", "Z=", "-3", "0", "0", ""}}));
    TSimpTable empty;
    TTextGrid grid;
    empty.ShowInGrid(grid);
    EXPECT_EQ(grid.RowCount, 1);
    EXPECT_EQ(grid.ColCount, 4);
}

TEST(Output, ShowInGridReplacesAnEarlierRun) {
    TTextGrid grid;
    Solve(Sample(Task26())).basic.ShowInGrid(grid);
    const TwoSearches small = Solve(Problem({{"2"}}, {"6"}, {"1"}));
    small.basic.ShowInGrid(grid);
    EXPECT_EQ(grid.ColCount, 6);
    EXPECT_EQ(grid.RowCount, 6);
    for (const auto& row : grid.Cells) EXPECT_EQ(row.size(), 6u);
    EXPECT_EQ(Cells(grid, 4, 1), (Grid{{"A1", "0", "3", "1", "0.5", "0"}}));
}

}  // namespace
}  // namespace simplex
