/*
 * Checks a fast column-width calculation against a brute-force one and pins down a few cell texts.
 * Random tableaux are built from a small pool of awkward numbers, turned into a grid of texts, and
 * each column's widest text is computed twice: by `WidestTexts` and by measuring the cells one at
 * a time. Both results come from the same texts object, so these runs prove agreement between the
 * two, not that the texts themselves are right. The number format follows the process-wide
 * `LC_NUMERIC` locale, so the comparison is repeated with a decimal comma. The last test reads
 * exact texts after their source table is gone.
 */
#include "simplex/solver/tableau_texts.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simplex/solver/simp_table.h"

namespace simplex {
namespace {

// Numbers whose texts take every form of the general format: whole numbers of one to fifteen
// digits, fractions of fifteen digits and of few, the leading zeros of 0.0001 .. 0.1, values that
// rounding to fifteen digits carries into the next decade, both kinds of exponent and the texts of
// infinities and NaN.
const std::vector<double> kNumbers = {
    0,
    -0.0,
    1,
    -1,
    7,
    12,
    -305,
    123456789012345,
    -999999999999999,
    999999999999999.9,
    1e15,
    2.5e20,
    1.23456789012345e20,
    -1.23456789012345e200,
    -1e100,
    9.999999999999999e98,
    0.5,
    -0.25,
    1.0 / 3,
    -2.0 / 3,
    1234.5,
    0.1,
    0.09999999999999999,
    0.01,
    -0.001,
    0.0001,
    0.0123456789012345,
    -0.00123456789012345,
    0.000123456789012345,
    1.23456789012345e-10,
    -4.56789012345678e-150,
    9.99999999999999912e-5,
    1e-5,
    -1.5e-10,
    1e-100,
    5e-324,
    2.9999999999999996,
    -123.456789012345678,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

// A search's tableaux made up of numbers drawn from a few of kNumbers, so that in one table the
// widest text of a column is of one kind and in the next of another.
TSimpTable MadeUpTableaux(std::mt19937& random) {
    std::uniform_int_distribution<int> size(1, 4);
    TSimpTable table;
    // May be 0, which gives tableaux made of a delta row alone. The column count must stay at
    // least 1, because `basis` below draws from 1 to `ColTotal`.
    table.EqCount = size(random) - 1;
    table.ColTotal = size(random);
    table.VarCount = table.ColTotal;
    table.TableCount = size(random);
    std::vector<double> pool;
    std::uniform_int_distribution<std::size_t> pick(0, kNumbers.size() - 1);
    const int poolSize = std::uniform_int_distribution<int>(2, 5)(random);
    // Drawn with replacement, so the pool can hold the same number twice.
    for (int k = 0; k < poolSize; ++k) pool.push_back(kNumbers[pick(random)]);
    std::uniform_int_distribution<std::size_t> fromPool(0, pool.size() - 1);
    std::uniform_int_distribution<int> basis(1, table.ColTotal);
    std::bernoulli_distribution noRatio(0.3);
    const int m = table.EqCount;
    const int N = table.ColTotal;
    for (int t = 0; t < table.TableCount; ++t) {
        for (int i = 0; i < m; ++i) {
            std::vector<double> row(static_cast<std::size_t>(N + 5));
            for (double& entry : row) entry = pool[fromPool(random)];
            row[0] = basis(random);
            // The first and last entries are not quantities, so they overwrite the pool numbers: a
            // basis index from 1 to N, and a 0 or 1 flag. With N = 2 a row has 7 entries, the flag
            // being entry 6.
            row[N + 4] = noRatio(random) ? 1 : 0;
            table.Rows.push_back(row);
        }
        std::vector<double> delta(static_cast<std::size_t>(N + 1));
        for (double& entry : delta) entry = pool[fromPool(random)];
        table.Rows.push_back(delta);
    }
    // These bound the last tableau, counting its delta row. With m = 2 and three tableaux there
    // are 9 rows, so `LastRow` is 8 and `FirstRow` is 6.
    table.LastRow = static_cast<std::int32_t>(table.Rows.size()) - 1;
    table.FirstRow = table.LastRow - m;
    return table;
}

// Each column's widest text, from every one of its texts.
std::vector<double> MeasureEveryCell(const TTableauTexts& texts, std::int32_t firstRow,
                                     const TTableauTexts::TMeasure& measure) {
    // Starting from 0 means a column whose texts are all empty gets width 0.
    std::vector<double> widest(static_cast<std::size_t>(texts.ColCount()), 0.0);
    for (std::int32_t col = 0; col < texts.ColCount(); ++col) {
        for (std::int32_t row = firstRow; row < texts.RowCount(); ++row) {
            widest[col] = std::max(widest[col], measure(texts.Cell(col, row)));
        }
    }
    return widest;
}

// An additive measure from the widths of single characters; those not listed are 5 wide.
TTableauTexts::TMeasure CharacterWidths(std::map<char, double> widths) {
    // The map is captured by value because the measure outlives this call. With the second set of
    // widths below, "-0.5" measures 4 + 9 + 2 + 7.25 = 22.25.
    return [widths](std::string_view text) {
        double sum = 0;
        for (char c : text) {
            const auto it = widths.find(c);
            sum += it == widths.end() ? 5.0 : it->second;
        }
        return sum;
    };
}

struct WidthCase {
    const char* name;
    TTableauTexts::TMeasure measure;
};

const std::vector<WidthCase>& WidthCases() {
    // Built once and shared by all runs. The empty map makes every character 5 wide, so the
    // longest text wins; in the last case "-0.25" is 26 wide and beats fifteen digits at 15. All
    // widths are multiples of a quarter, so sums are exact in any order of addition, which the
    // exact comparison of results relies on.
    static const std::vector<WidthCase> cases = {
        {"one per character", CharacterWidths({})},
        {"digits of their own widths", CharacterWidths({{'0', 9},
                                                        {'1', 3},
                                                        {'2', 7},
                                                        {'3', 7.5},
                                                        {'4', 8},
                                                        {'5', 7.25},
                                                        {'6', 7},
                                                        {'7', 6},
                                                        {'8', 8.5},
                                                        {'9', 8},
                                                        {'-', 4},
                                                        {'.', 2},
                                                        {',', 2.5},
                                                        {'E', 8},
                                                        {'A', 8},
                                                        {'D', 9},
                                                        {'Z', 7},
                                                        {'=', 6}})},
        {"narrow digits, wide marks", CharacterWidths({{'0', 1},
                                                       {'1', 1},
                                                       {'2', 1},
                                                       {'3', 1},
                                                       {'4', 1},
                                                       {'5', 1},
                                                       {'6', 1},
                                                       {'7', 1},
                                                       {'8', 1},
                                                       {'9', 1},
                                                       {'-', 12},
                                                       {'.', 11},
                                                       {',', 11},
                                                       {'E', 13}})},
    };
    return cases;
}

void ExpectWidestAsMeasuredCellByCell() {
    // The fixed seed makes a failing run number reproducible with the same standard library.
    std::mt19937 random(18);
    for (int run = 0; run < 2000; ++run) {
        const TSimpTable table = MadeUpTableaux(random);
        const TTableauTexts texts(table);
        for (const WidthCase& c : WidthCases()) {
            // Starting at row 1 leaves out row 0, which lies above the first tableau row, so a
            // column's widest text may change.
            for (const std::int32_t firstRow : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", run " << run << ", from row " << firstRow);
                EXPECT_EQ(texts.WidestTexts(firstRow, c.measure),
                          MeasureEveryCell(texts, firstRow, c.measure));
            }
        }
    }
}

TEST(TableauTexts, WidestTextOfEachColumnIsTheOneMeasuringEveryCellFinds) {
    ExpectWidestAsMeasuredCellByCell();
}

TEST(TableauTexts, WidestTextWithADecimalComma) {
    // Must come before the texts are made. On failure `setlocale` leaves the locale unchanged, so
    // skipping needs no restoring.
    if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale ru_RU.UTF-8 is not installed";
    }
    ExpectWidestAsMeasuredCellByCell();
    // The locale belongs to the whole process, and the next test expects "0.5" with a point. The
    // `EXPECT` checks above don't end the test on failure, so this line is still reached.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(TableauTexts, TextsOutliveTheTableTheyWereMadeFrom) {
    auto table = std::make_unique<TSimpTable>();
    table->EqCount = 1;
    table->ColTotal = 1;
    table->VarCount = 1;
    // With one column, a constraint row has N + 5 = 6 entries and the delta row N + 1 = 2.
    table->Rows = {{1, 2, 0.5, 1, 0.5, 0}, {-1, 0}};
    table->LastRow = 1;
    table->TableCount = 1;
    const TTableauTexts texts(*table);
    // Destroyed before the first cell is read, so the texts can't depend on the table's memory.
    table.reset();
    EXPECT_EQ(texts.Cell(0, 1), "A1");
    EXPECT_EQ(texts.Cell(3, 1), "1");
    EXPECT_EQ(texts.Cell(4, 1), "0.5");
    // `Cell` takes the column first. The delta row's first entry lands in column 2, and its column
    // 4 is inside the grid but blank.
    EXPECT_EQ(texts.Cell(2, 2), "-1");
    EXPECT_EQ(texts.Cell(4, 2), "");
    EXPECT_EQ(texts.Cell(5, 1), "") << "outside the grid";
    EXPECT_EQ(texts.Cell(0, 3), "") << "outside the grid";
}

}  // namespace
}  // namespace simplex
