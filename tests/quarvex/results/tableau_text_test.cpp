#include <gtest/gtest.h>

#include <string>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/key_element.h"
#include "quarvex/run/tableau_text.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

using Row = CSnapshotRow;

TEST(TableauText, ArtificialExampleInBothNumberModes) {
    CProblemStore s = Started(ArtificialExample());
    EXPECT_EQ(ResultsGridRows(s), 4);
    EXPECT_EQ(ResultsGridColumns(s), 7);
    const CSnapshot fractions = TakeSnapshot(s, 0);
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_EQ(fractions[0], (Row{"Базис", "БП", "x 1", "x 2", "x 3", "x 4", "z 1"}));
    EXPECT_EQ(fractions[1], (Row{"z1", "4", "2", "1", "-1", "0", "1"}));
    EXPECT_EQ(fractions[2], (Row{"x4", "6", "1", "1", "0", "1", "0"}));
    EXPECT_EQ(fractions[3], (Row{"ИС", "-4M", "-2M-1", "-M-1", "M", "0", "0"}));

    const CSnapshot decimals = TakeSnapshot(s, 1);
    EXPECT_EQ(decimals[0], fractions[0]);
    EXPECT_EQ(decimals[1], (Row{"z1", "4.000", "2.000", "1.000", "-1.000", "0.000", "1.000"}));
    EXPECT_EQ(decimals[3],
              (Row{"ИС", "-4.000M", "-2.000M-1.000", "-M-1.000", "M", "0.000", "0.000"}));
}

// The index row's M and plain parts are read from the stored estimate once the run computed
// it; they must be, field for field, the sums over the rows that give them otherwise, on every
// table of runs to the end: typed forms of all kinds, Max and Min, equations with artificial
// variables, values that leave 64 bits.
TEST(TableauText, IndexPartsFromTheStoredEstimateAreTheSums) {
    int tables = 0;
    for (CTypedProblem& typed : RandomProblemsInEveryForm(150, 99)) {
        CProblemStore store;
        if (store.Build(typed).m_refusal) continue;
        CBigMRun run(store);
        auto compare = [&tables](const CProblemStore& shown) {
            if (!shown.m_bIndexRowComputed) return;
            CProblemStore summed = shown;
            summed.m_bIndexRowComputed = false;
            for (int c = 1; c <= shown.m_nColumns + 1; ++c) {
                CFraction p, q, pSum, qSum;
                IndexParts(shown, c, p, q);
                IndexParts(summed, c, pSum, qSum);
                EXPECT_EQ(StoredForm(p), StoredForm(pSum)) << c;
                EXPECT_EQ(StoredForm(q), StoredForm(qSum)) << c;
            }
            ++tables;
        };
        run.SetTableListener(compare);
        if (run.Start()) continue;
        run.ToEnd();
    }
    EXPECT_GT(tables, 300);  // tables of many runs were compared, not a handful
}

TEST(TableauText, IndexPartsAddUpToTheStoredNumber) {
    CProblemStore s = Started(ArtificialExample());
    const int expected[] = {-40000, -20001, -10001, 10000, 0, 0};
    for (int c = 1; c <= s.m_nColumns + 1; ++c) {
        CFraction p;
        CFraction q;
        IndexParts(s, c, p, q);
        EXPECT_TRUE((p * BIG_M + q) == CFraction(expected[c - 1])) << c;
        EXPECT_TRUE(s.m_table[s.IndexRow()][c] == CFraction(expected[c - 1])) << c;
    }
}

TEST(TableauText, CaptionsNameOwnVariablesOnlyAndDualUsesY) {
    CTypedProblem p = ArtificialExample();
    p.m_columnCaptions = {"a", "b", "rhs"};
    CProblemStore s = Started(p);
    Pivot(s, 1, 1);  // own variable 1 becomes basic in row 1
    CSnapshot grid = TakeSnapshot(s, 0);
    EXPECT_EQ(grid[0], (Row{"Базис", "БП", "a", "b", "x 3", "x 4", "z 1"}));
    EXPECT_EQ(grid[1][0], "a");
    EXPECT_EQ(grid[2][0], "x4");

    s.m_bDual = true;
    grid = TakeSnapshot(s, 0);
    EXPECT_EQ(grid[0], (Row{"Базис", "БП", "y 1", "y 2", "y 3", "y 4", "z 1"}));
    EXPECT_EQ(grid[1][0], "y1");
    EXPECT_EQ(RowLabel(s, 5), "z1");
}

TEST(TableauText, ArtificialVariablesCountFromOne) {
    CProblemStore s = Started(Typed(
        "Min", {{"1", "1", "=", "1"}, {"1", "2", ">=", "2"}, {"3", "1", "=", "3"}}, {"1", "1"}));
    // x1, x2 own; x3 slack of row 2; z1..z3 artificial of rows 1..3.
    EXPECT_EQ(TakeSnapshot(s, 0)[0],
              (Row{"Базис", "БП", "x 1", "x 2", "x 3", "z 1", "z 2", "z 3"}));
    EXPECT_EQ(HeaderName(s, 6), "z 3");
    EXPECT_EQ(RowLabel(s, 4), "z1");
}

TEST(TableauText, IndexTextForms) {
    struct Case {
        CFraction p;
        CFraction q;
        const char* fractions;
        const char* decimals;
    };
    const Case cases[] = {
        {0, 7, "7", "7.000"},
        {0, 0, "0", "0.000"},
        {1, 0, "M", "M"},
        {-1, 0, "-1M", "-1.000M"},
        {2, 0, "2M", "2.000M"},
        {1, 3, "M+3", "M+3.000"},
        {-1, 3, "-M+3", "-M+3.000"},
        {CFraction(0, 3, 2), 3, "3/2M+3", "1.500M+3.000"},
        {1, -3, "M-3", "M-3.000"},
        {-1, -1, "-M-1", "-M-1.000"},
        {CFraction(0, 1, 2), -3, "1/2M-3", "0.500M-3.000"},
        {-4, CFraction(0, -1, 3), "-4M-1/3", "-4.000M-0.333"},
    };
    for (const Case& c : cases) {
        // The parts of F: row 1's basic variable is artificial (P = -b_1), row 2's is own
        // variable 1 with cost 1 (Q = b_2).
        CProblemStore s;
        s.m_nEquations = 2;
        s.m_nVariables = 1;
        s.m_nSlack = 0;
        s.m_nColumns = 2;
        s.m_basis[1] = 2;
        s.m_basis[2] = 1;
        s.m_table[0][2] = CFraction(1);  // cost of x1
        s.m_table[1][1] = c.p * CFraction(-1);
        s.m_table[2][1] = c.q;
        for (int mode = 0; mode <= 1; ++mode) {
            EXPECT_EQ(IndexText(s, mode, 1), mode == 0 ? c.fractions : c.decimals) << c.fractions;
        }
    }
}

TEST(TableauText, NoArtificialVariableMeansPlainNumbers) {
    CProblemStore s = Started(TwoSlackExample());
    EXPECT_EQ(TakeSnapshot(s, 0)[3], (Row{"ИС", "0", "-3", "-2", "0", "0"}));
}

}  // namespace
