#include <gtest/gtest.h>

#include <tuple>
#include <variant>

#include "quarvex/engine/problem_store.h"
#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/validation.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/quarvex/engine/table_strings.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

TEST(Build, TwoSlackRowsGiveTheSlackBasisAndIndexRow) {
    CProblemStore s = Built(TwoSlackExample());
    EXPECT_EQ(s.m_nColumns, 4);
    EXPECT_EQ(s.m_nSlack, 2);
    EXPECT_EQ(Basis(s), (std::vector<int>{3, 4}));
    EXPECT_EQ(CostsText(s), (Row{"3", "2", "0", "0"}));
    EXPECT_EQ(TableRowText(s, 1), (Row{"4", "1", "1", "1", "0"}));
    EXPECT_EQ(TableRowText(s, 2), (Row{"6", "1", "3", "0", "1"}));
    s.ComputeIndexRow();
    EXPECT_EQ(TableRowText(s, 3), (Row{"0", "-3", "-2", "0", "0"}));
    EXPECT_EQ(s.ShowAddedVariables(), "Добавлено 2 дополнительные переменные\r\n");
}

TEST(Build, GreaterRowGetsNegativeSlackAndArtificialColumn) {
    CProblemStore s = Built(ArtificialExample());
    EXPECT_EQ(s.m_nColumns, 5);
    EXPECT_EQ(s.m_nSlack, 2);
    EXPECT_EQ(Basis(s), (std::vector<int>{5, 4}));
    EXPECT_EQ(TableRowText(s, 1), (Row{"4", "2", "1", "-1", "0", "1"}));
    EXPECT_EQ(TableRowText(s, 2), (Row{"6", "1", "1", "0", "1", "0"}));
    EXPECT_EQ(CostsText(s), (Row{"1", "1", "0", "0", "-10000"}));
    s.ComputeIndexRow();
    EXPECT_EQ(TableRowText(s, 3), (Row{"-40000", "-20001", "-10001", "10000", "0", "0"}));
    EXPECT_EQ(s.ShowAddedVariables(),
              "Добавлено 2 дополнительные переменные\r\nДобавлен 1 искусственный базис\r\n");
}

TEST(Build, MinNegatesEveryCostSoArtificialsEndAtMinusM) {
    CTypedProblem p = ArtificialExample();
    p.m_strGoal = "Min";
    CProblemStore s = Built(p);
    EXPECT_EQ(CostsText(s), (Row{"-1", "-1", "0", "0", "-10000"}));

    // Before the negation the artificial cost is +M for Min and -M for Max.
    CProblemStore steps;
    CTypedProblem typed = ArtificialExample();
    typed.m_strGoal = "Min";
    steps.m_strGoal = "Min";
    steps.m_nEquations = 2;
    steps.m_nVariables = 2;
    steps.CountSlack(typed);
    steps.ClearTable();
    steps.m_nColumns = 2;
    steps.ReadTable(std::get<CParsedProblem>(ReadInput(typed)));
    steps.AddSlackColumns(typed);
    ASSERT_TRUE(steps.AddArtificialColumns(typed));
    EXPECT_EQ(steps.m_table[0][6].ToString(), "10000");
    steps.NegateForMin();
    EXPECT_EQ(steps.m_table[0][6].ToString(), "-10000");
}

TEST(Build, UnitColumnsServeAsBasisBeforeArtificials) {
    // Row 1: "=" with x1 a unit column of it: no artificial. Row 2: "<=" where x2 is a unit
    // column too, but its slack (highest-numbered) wins. Row 3: "=" with no unit column.
    CProblemStore s = Built(Typed(
        "Max", {{"1", "0", "1", "=", "2"}, {"0", "1", "1", "<=", "3"}, {"0", "0", "2", "=", "4"}},
        {"1", "1", "1"}));
    EXPECT_EQ(s.m_nSlack, 1);
    EXPECT_EQ(s.m_nColumns, 5);
    EXPECT_EQ(Basis(s), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(s.ShowAddedVariables(),
              "Добавленa 1 дополнительная переменная\r\nДобавлен 1 искусственный базис\r\n");
}

TEST(Build, MinusOneOfGreaterRowIsNoUnitColumnButOwnUnitColumnIs) {
    // x2 is 1 in the ">=" row and 0 elsewhere: it becomes basic, no artificial variable.
    CProblemStore s =
        Built(Typed("Max", {{"1", "1", ">=", "2"}, {"1", "0", "<=", "5"}}, {"1", "1"}));
    EXPECT_EQ(s.m_nColumns, 4);
    EXPECT_EQ(Basis(s), (std::vector<int>{2, 4}));
}

// The build reads the typed problem and leaves it as it was; the rows it negated come back, in
// row order, for the caller to write into the problem.
TEST(Build, NegativeRightHandSideRowsComeBackRewritten) {
    const CTypedProblem p = Typed("Max",
                                  {{"1/2", "-2", ">=", "-5"},
                                   {"0.25", "3", "<=", "-1 1/2"},
                                   {"1", "1", "=", "-3/-4"},
                                   {"2", "2", "<=", "0"}},
                                  {"1", "1"});
    const CTypedProblem before = p;
    CProblemStore s;
    const CBuildResult built = s.Build(p);
    ASSERT_FALSE(built.m_refusal.has_value());
    EXPECT_EQ(p.m_matrix, before.m_matrix);
    EXPECT_EQ(p.m_function, before.m_function);
    const std::vector<std::string> row1 = {"-1/2", "2", "<=", "5"};
    const std::vector<std::string> row2 = {"-1/4", "-3", ">=", "3/2"};
    EXPECT_EQ(built.m_rewrittenRows, (std::vector<CRewrittenRow>{{1, row1}, {2, row2}}));
    // The slack count is taken after the rewrite: row 1 became "<=" and gets +1.
    EXPECT_EQ(TableRowText(s, 1), (Row{"5", "-1/2", "2", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(TableRowText(s, 2)[0], "3/2");

    CTypedProblem applied = p;
    ApplyRewrittenRows(applied, built.m_rewrittenRows);
    EXPECT_EQ(applied.m_matrix[0], before.m_matrix[0]);  // the headers stay
    EXPECT_EQ(applied.m_matrix[1], row1);
    EXPECT_EQ(applied.m_matrix[2], row2);
    EXPECT_EQ(applied.m_matrix[3], before.m_matrix[3]);  // 3/4 is not negative
    EXPECT_EQ(applied.m_matrix[4], before.m_matrix[4]);  // zero is left alone
    EXPECT_EQ(applied.m_function, before.m_function);
    // The problem with its rows applied builds the same table and has nothing left to rewrite.
    CProblemStore again;
    const CBuildResult rebuilt = again.Build(applied);
    ASSERT_FALSE(rebuilt.m_refusal.has_value());
    EXPECT_TRUE(rebuilt.m_rewrittenRows.empty());
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(TableRowText(again, i), TableRowText(s, i)) << i;

    // No negative right-hand side: nothing comes back.
    EXPECT_TRUE(CProblemStore().Build(TwoSlackExample()).m_rewrittenRows.empty());
}

// The table holds each cell as the typed problem left by the build reads, to the stored form:
// the numbers read once by the check for the rows kept, the new texts for the rows rewritten
// (their zeros read back as 0/1, not as the all-zero triple the negation gives).
TEST(Build, TableHoldsWhatTheTypedTextsReadAs) {
    CTypedProblem p = Typed("Max",
                            {{"0.0", "-0", "-0 1/2", "=", "-3/-4"},
                             {"0.0", "-0", "1 1/2", "<=", "-2.50"},
                             {"3/-4", "0 0/5", "-1 1/4", ">=", "-0.5"},
                             {"0/0", ".25", "6/8", "<=", "0.0"}},
                            {"-0.0", "1.250", "-2 1/3"});
    CProblemStore s;
    const CBuildResult built = s.Build(p);
    ASSERT_FALSE(built.m_refusal.has_value());
    ApplyRewrittenRows(p, built.m_rewrittenRows);
    EXPECT_EQ(p.m_matrix[2], (std::vector<std::string>{"0", "0", "-3/2", ">=", "5/2"}));
    EXPECT_EQ(p.m_matrix[3], (std::vector<std::string>{"3/4", "0", "5/4", "<=", "1/2"}));
    auto fields = [](const CFraction& f) { return std::tuple(f.m_nWhole, f.m_nNum, f.m_nDen); };
    for (int i = 1; i <= 4; ++i) {
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(fields(s.m_table[i][k + 1]), fields(ParseCell(p.MatrixCell(i, k - 1))))
                << i << "," << k << " [" << p.MatrixCell(i, k - 1) << "]";
        EXPECT_EQ(fields(s.m_table[i][1]), fields(ParseCell(p.MatrixCell(i, 4))))
            << i << " [" << p.MatrixCell(i, 4) << "]";
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(fields(s.m_table[0][k + 1]), fields(ParseCell(p.FunctionCell(k - 1)))) << k;
    EXPECT_EQ(fields(s.m_table[2][2]), std::tuple(0, 0, 1));   // "0.0" negated reads as "0"
    EXPECT_EQ(fields(s.m_table[1][2]), std::tuple(0, 0, 10));  // "0.0" kept as typed
}

// A rewritten text that the cell reader cannot take is refused as the check refuses it: the
// first such cell in the check's order, nothing rewritten and nothing built. Each of these
// negations leaves the range of a cell, and the message says the range.
TEST(Build, RefusesARewrittenCellThatDoesNotRead) {
    struct Case {
        const char* name;
        CTypedProblem problem;
        std::string text;
    };
    const Case cases[] = {
        {"coefficient",
         Typed("Max", {{"1", "1", "<=", "4"}, {"1", "-2147483648", "<=", "-1"}}, {"1", "1"}),
         CellLimitText("для 2 переменной 2 уравнения")},
        {"right-hand side",  // -2147483648 1/2 is readable; its negation 4294967297/2 is not
         Typed("Max", {{"1", "1", ">=", "-2147483648 1/2"}}, {"1", "1"}),
         CellLimitText("для правой части 1 уравнения")},
        {"first of several, in row order",
         Typed("Max",
               {{"1", "1", "<=", "2"},
                {"2147483647 1/2", "-2147483648", "<=", "-1"},
                {"-2147483648", "1", "=", "-1"}},
               {"1", "1"}),
         CellLimitText("для 1 переменной 2 уравнения")},
    };
    for (const Case& c : cases) {
        CProblemStore s = Built(TwoSlackExample());
        CTypedProblem p = c.problem;
        const CTypedProblem before = p;
        const CBuildResult built = s.Build(p);
        const auto& refusal = built.m_refusal;
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->m_strCaption, "Ошибка ввода") << c.name;
        EXPECT_EQ(refusal->m_strText, c.text) << c.name;
        EXPECT_TRUE(built.m_rewrittenRows.empty()) << c.name;
        EXPECT_EQ(p.m_matrix, before.m_matrix) << c.name;
        EXPECT_EQ(Basis(s), (std::vector<int>{3, 4})) << c.name;
    }
}

TEST(Build, AddedVariableMessagesChooseTheirForm) {
    struct Case {
        int slack;
        int artificial;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "Добавленa 1 дополнительная переменная\r\n"},
        {4, 0, "Добавлено 4 дополнительные переменные\r\n"},
        {5, 0, "Добавлено 5 дополнительных переменных\r\n"},
        {21, 0, "Добавлено 21 дополнительных переменных\r\n"},
        {0, 2, "Добавлено 2 искусственных базиса\r\n"},
        {0, 5, "Добавлено 5 искусственных базисов\r\n"},
        {3, 1, "Добавлено 3 дополнительные переменные\r\nДобавлен 1 искусственный базис\r\n"},
    };
    for (const Case& c : cases) {
        CProblemStore s;
        s.m_nVariables = 2;
        s.m_nSlack = c.slack;
        s.m_nColumns = 2 + c.slack + c.artificial;
        EXPECT_EQ(s.ShowAddedVariables(), c.text) << c.slack << " " << c.artificial;
    }
}

TEST(Build, SecondBuildLeavesNothingOfTheFirst) {
    CProblemStore s;
    CTypedProblem big = Typed(
        "Max", {{"1", "2", "3", ">=", "1"}, {"1", "1", "1", "=", "2"}, {"4", "5", "6", "<=", "7"}},
        {"9", "9", "9"});
    ASSERT_FALSE(s.Build(big).m_refusal.has_value());
    s.ComputeIndexRow();
    CTypedProblem small = TwoSlackExample();
    ASSERT_FALSE(s.Build(small).m_refusal.has_value());
    EXPECT_EQ(s.m_nColumns, 4);
    EXPECT_EQ(s.m_nEquations, 2);
    EXPECT_EQ(Basis(s), (std::vector<int>{3, 4}));
    EXPECT_EQ(s.m_basis[3], 0);
    // The rows are as wide as the second problem can need; nothing lies past them.
    const CTable& table = s.m_table;
    EXPECT_LE(table.Width(), 2 + 2 + 2);  // own and slack variables, columns 0 and 1
    for (int r = 0; r < TABLE_ROWS; ++r)
        for (int c = 0; c < table.Width(); ++c)
            if (r > 2 || c > 5) {
                EXPECT_TRUE(IsZero(table[r][c])) << r << "," << c;
            }
    EXPECT_EQ(CostsText(s), (Row{"3", "2", "0", "0"}));
}

TEST(Build, RefusesInvalidCellsAndKeepsEverything) {
    CProblemStore s = Built(TwoSlackExample());
    CTypedProblem bad = Typed("Max", {{"1", "1", "<=", "-4"}, {"1", "", "<=", "6"}}, {"3", "2"});
    const CTypedProblem before = bad;
    auto refusal = s.Build(bad).m_refusal;
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->m_strCaption, "Ошибка ввода");
    EXPECT_EQ(refusal->m_strText, "Введите значение для 2 переменной 2 уравнения");
    EXPECT_EQ(bad.m_matrix, before.m_matrix);  // row 1 was not rewritten
    EXPECT_EQ(Basis(s), (std::vector<int>{3, 4}));
}

// m rows of n variables; `artificialRows` of them are "=" rows (one artificial variable each),
// the others "<=" rows with a negative right-hand side that the build turns into ">=" (a slack and
// an artificial variable each)... or plain "<=" rows (one slack each).
CTypedProblem Sized(int m, int n, int equalRows, int greaterRows) {
    CTypedProblem p;
    p.SetSize(m, n);
    for (int i = 1; i <= m; ++i) {
        for (int c = 0; c < n; ++c) p.MatrixCell(i, c) = "2";
        if (i <= equalRows) {
            p.MatrixCell(i, n) = "=";
            p.MatrixCell(i, n + 1) = "1";
        } else if (i <= equalRows + greaterRows) {
            p.MatrixCell(i, n) = "<=";
            p.MatrixCell(i, n + 1) = "-1";  // becomes ">=" 1
        } else {
            p.MatrixCell(i, n) = "<=";
            p.MatrixCell(i, n + 1) = "1";
        }
    }
    for (int c = 0; c < n; ++c) p.FunctionCell(c) = "1";
    return p;
}

TEST(BuildLimits, TableHoldsUpTo98EquationsAnd198Variables) {
    struct Case {
        int m, n, equal, greater;
        int columns;
    };  // columns < 0: refused
    const Case cases[] = {
        {98, 2, 0, 0, 100},                            // 98 equations fit
        {99, 2, 0, 0, -1},                             // 99 do not
        {100, 100, 100, 0, -1}, {98, 100, 0, 0, 198},  // 100 own + 98 slack = 198
        {98, 2, 0, 98, 198},                           // 2 own + 98 slack + 98 artificial = 198
        {98, 3, 0, 98, -1},                            // one more: 199
        {98, 100, 0, 1, -1},                           // 100 + 98 + 1 = 199
        {98, 100, 98, 0, 198},                         // 100 own + 98 artificial
        {97, 100, 0, 1, 198},                          // 100 + 97 + 1
        {97, 100, 0, 2, -1},                           // 100 + 97 + 2 = 199
    };
    for (const Case& c : cases) {
        CTypedProblem p = Sized(c.m, c.n, c.equal, c.greater);
        const CTypedProblem before = p;
        CProblemStore s = Built(TwoSlackExample());
        auto refusal = s.Build(p).m_refusal;
        if (c.columns < 0) {
            ASSERT_TRUE(refusal.has_value()) << c.m << " " << c.n;
            EXPECT_EQ(refusal->m_strCaption, "Ошибка ввода");
            EXPECT_NE(refusal->m_strText.find("98"), std::string::npos);
            EXPECT_NE(refusal->m_strText.find("198"), std::string::npos);
            EXPECT_EQ(p.m_matrix, before.m_matrix);         // no row rewritten
            EXPECT_EQ(Basis(s), (std::vector<int>{3, 4}));  // nothing built
        } else {
            ASSERT_FALSE(refusal.has_value()) << c.m << " " << c.n << ": " << refusal->m_strText;
            EXPECT_EQ(s.m_nColumns, c.columns);
            s.ComputeIndexRow();  // the index row m+1 and column N+1 lie inside the table
        }
    }
}

TEST(BuildLimits, RefusalNamesTheLimits) {
    EXPECT_EQ(
        TableLimitText(99, 3),
        "Задача не помещается в симплекс-таблицу: допускается не более 98 уравнений и не более "
        "198 переменных вместе с дополнительными и искусственными (в задаче 99 уравнений, 3 "
        "переменных)");
}

TEST(Build, TypedZeroFormsCountForUnitColumnsAsFractionEquality) {
    // "0" (0/1) equals zero; "0.0" (0/10) is not equal to zero by the stored numbers, so x1 is
    // not taken for a unit column of row 1 and that row gets an artificial variable.
    CProblemStore s =
        Built(Typed("Max", {{"1", "0", "=", "1"}, {"0.0", "1", "=", "1"}}, {"1", "1"}));
    EXPECT_EQ(Basis(s), (std::vector<int>{3, 2}));
}

}  // namespace
