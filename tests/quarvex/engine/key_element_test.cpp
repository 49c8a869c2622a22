#include <gtest/gtest.h>

#include "quarvex/engine/key_element.h"
#include "tests/quarvex/engine/store_fixture.h"
#include "tests/quarvex/engine/table_strings.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

TEST(KeyElement, WorkedExampleStep) {
    CProblemStore s = Started(TwoSlackExample());
    const int k = ChooseKeyColumn(s);
    ASSERT_EQ(k, 1);
    const int r = ChooseKeyRow(s, k);
    ASSERT_EQ(r, 1);
    Pivot(s, k, r);
    EXPECT_EQ(TableRowText(s, 1), (Row{"4", "1", "1", "1", "0"}));
    EXPECT_EQ(TableRowText(s, 2), (Row{"2", "0", "2", "-1", "1"}));
    EXPECT_EQ(TableRowText(s, 3), (Row{"12", "0", "1", "3", "0"}));
    EXPECT_EQ(Basis(s), (std::vector<int>{1, 4}));
    EXPECT_EQ(CostsText(s), (Row{"3", "2", "0", "0"}));  // row 0 untouched
}

TEST(KeyElement, ColumnChoice) {
    struct Case {
        const char* name;
        std::vector<CFraction> index;
        int expected;
    };
    const Case cases[] = {
        {"most negative", {0, -1, -3, 2, -2}, 2},
        {"tie goes to the lower number", {0, -3, 1, -3}, 1},
        {"none negative", {0, 0, 1, 0}, 0},
        // -2M + 5 = -19995 is below -M - 100 = -10100: the numbers decide.
        {"M counted as 10000", {0, -10100, -19995}, 2},
    };
    for (const Case& c : cases) {
        CProblemStore s =
            Table({std::vector<CFraction>(c.index.size(), CFraction(1))}, c.index, {1});
        EXPECT_EQ(ChooseKeyColumn(s), c.expected) << c.name;
    }
}

TEST(KeyElement, RowChoice) {
    struct Case {
        const char* name;
        std::vector<std::vector<CFraction>> rows;
        int expected;
    };
    // Column 1 is the key column; rows are [b, a].
    const Case cases[] = {
        {"smallest ratio", {{6, 2}, {4, 2}, {9, 3}}, 2},
        {"equal ratios: lower row", {{4, 2}, {2, 1}}, 1},
        {"zero ratio beats positive ones", {{5, 1}, {0, 7}}, 2},
        {"zero and negative entries not eligible", {{0, 0}, {1, -1}, {8, 2}}, 3},
        {"no positive entry", {{1, 0}, {3, -2}}, 0},
        {"negative right-hand side wins", {{3, 1}, {-1, 2}}, 2},
        {"fractions compared exactly", {{CFraction(0, 1, 3), 1}, {CFraction(0, 2, 7), 1}}, 2},
    };
    for (const Case& c : cases) {
        std::vector<int> basis(c.rows.size(), 2);
        CProblemStore s = Table(c.rows, {0, -1}, basis);
        EXPECT_EQ(ChooseKeyRow(s, 1), c.expected) << c.name;
    }
}

TEST(KeyElement, BlandChoosesLowestNumbers) {
    // Column: lowest-numbered negative estimate, not the most negative.
    CProblemStore s = Table({{0, 1, 1, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}}, {0, 0, -1, -5}, {7, 4, 5});
    EXPECT_EQ(ChooseKeyColumn(s), 3);
    EXPECT_EQ(ChooseBlandColumn(s), 2);
    // Rows 1 and 2 tie at ratio 0; row 2's basic variable (4) has the lower number.
    EXPECT_EQ(ChooseKeyRow(s, 2), 1);
    EXPECT_EQ(ChooseBlandRow(s, 2), 2);
    CProblemStore none = Table({{1, 1}}, {0, 0}, {1});
    EXPECT_EQ(ChooseBlandColumn(none), 0);
    CProblemStore unbounded = Table({{1, -1}}, {0, -1}, {2});
    EXPECT_EQ(ChooseBlandRow(unbounded, 1), 0);
}

TEST(KeyElement, PivotOnNegativeElementMakesUnitColumn) {
    CProblemStore s = Started(TwoSlackExample());
    s.m_table[2][2] = CFraction(-2);  // x1 in row 2 now -2
    Pivot(s, 1, 2);
    EXPECT_EQ(TableRowText(s, 2), (Row{"-3", "1", "-3/2", "0", "-1/2"}));
    EXPECT_EQ(TableRowText(s, 1), (Row{"7", "0", "5/2", "1", "1/2"}));
    EXPECT_EQ(TableRowText(s, 3)[1], "0");
    EXPECT_EQ(Basis(s), (std::vector<int>{3, 1}));
}

TEST(KeyElement, PivotKeepsIndexRowEqualToRecomputedOne) {
    // Three steps on a problem with an artificial variable; after each step the index row the
    // step produced equals the one computed afresh from the new basis.
    CProblemStore s = Started(Typed(
        "Max", {{"2", "1", ">=", "4"}, {"1", "2", "=", "5"}, {"1", "1", "<=", "6"}}, {"3", "1"}));
    for (int step = 0; step < 3; ++step) {
        const int k = ChooseKeyColumn(s);
        if (k == 0) break;
        const int r = ChooseKeyRow(s, k);
        ASSERT_NE(r, 0);
        Pivot(s, k, r);
        const Row stepped = TableRowText(s, s.IndexRow());
        s.ComputeIndexRow();
        EXPECT_EQ(TableRowText(s, s.IndexRow()), stepped) << "step " << step;
    }
}

TEST(KeyElement, RowWithZeroInKeyColumnStaysFieldForField) {
    CProblemStore s = Started(TwoSlackExample());
    s.m_table[2][2] = CFraction(0, 0, 5);  // a zero in a form other than the all-zero triple
    s.m_table[2][1] = CFraction(0, 12, 2);
    Pivot(s, 1, 1);
    EXPECT_EQ(s.m_table[2][1].m_nNum, 12);
    EXPECT_EQ(s.m_table[2][1].m_nDen, 2);
}

// Entries near the 64-bit limit: the step's products leave 64 bits and stay exact, and the step
// back on the variable that left brings every entry back into the fields, as it was.
TEST(KeyElement, StepBeyond64BitsIsExactAndStepsBack) {
    const std::int64_t big = std::int64_t{1} << 62;
    CProblemStore s = Table({{CFraction(big), CFraction(0, 1, big - 1), 1},
                             {CFraction(big), CFraction(0, 1, big - 3), 0}},
                            {0, -1, 0}, {2, 3});
    const Row row1 = TableRowText(s, 1);
    const Row row2 = TableRowText(s, 2);
    const Row index = TableRowText(s, 3);
    Pivot(s, 1, 1);
    EXPECT_EQ(Basis(s), (std::vector<int>{1, 3}));
    // b_1 = 2^62 (2^62 - 1) is beyond 64 bits; b_2 = -2^63 / (2^62 - 3) just fits.
    EXPECT_TRUE(s.m_table[1][1].IsLarge());
    EXPECT_FALSE(s.m_table[2][1].IsLarge());
    EXPECT_EQ(TableRowText(s, 2), (Row{"-9223372036854775808/4611686018427387901", "0",
                                       "-4611686018427387903/4611686018427387901"}));
    EXPECT_EQ(TableRowText(s, 1),
              (Row{"21267647932558653961849226946058125312", "1", "4611686018427387903"}));
    Pivot(s, 2, 1);
    EXPECT_EQ(TableRowText(s, 1), row1);
    EXPECT_EQ(TableRowText(s, 2), row2);
    EXPECT_EQ(TableRowText(s, 3), index);
    EXPECT_EQ(Basis(s), (std::vector<int>{2, 3}));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_FALSE(s.m_table[r][c].IsLarge()) << r << "," << c;
}

}  // namespace
