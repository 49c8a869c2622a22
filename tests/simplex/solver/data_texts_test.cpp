/*
 * Checks how the texts of the data grids are filled, from the random generator, from the built-in
 * samples and as cell position labels. Writers are run through Recorded, which turns their calls
 * into a list, so the order of writes is compared as well as the texts that remain. The random
 * tests rely on a new generator starting from seed 0, and most use their own, so expected draws
 * can be replayed on a second one.
 */
#include "simplex/solver/data_texts.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "simplex/solver/text_grid.h"

namespace simplex {
namespace {

using Write = std::tuple<TGridId, std::int32_t, std::int32_t, std::string>;

// Keeps repeated writes to one cell as separate entries, which a filled grid would hide by showing
// the last one alone. The writer holds a reference to the local list, so run must not keep it for
// later use.
std::vector<Write> Recorded(const std::function<void(const TCellWriter&)>& run) {
    std::vector<Write> writes;
    run([&](TGridId grid, std::int32_t col, std::int32_t row, const std::string& text) {
        writes.emplace_back(grid, col, row, text);
    });
    return writes;
}

TEST(RandomGenerator, FirstPressOnOneByOneGivesZeroThreeEightySix) {
    TDataTexts texts;  // a new form: 1 x 1
    TRandomGenerator random;
    FillRandom(texts, random);
    // The seed goes 0, 1, 134775814, and a draw is seed * 100 / 2^32 rounded down: 1 gives 0, and
    // 134775814 gives 3. The cell's draws go to A, then B, then C.
    EXPECT_EQ(texts.A[0][0], "0");
    EXPECT_EQ(texts.B[0], "3");
    EXPECT_EQ(texts.C[0], "86");
}

TEST(RandomGenerator, IsTheLinearCongruentialSequence) {
    TRandomGenerator random;
    std::uint32_t seed = 0;
    for (int k = 0; k < 1000; ++k) {
        // Unsigned 32-bit arithmetic wraps, which supplies the modulus 2^32. The product below
        // needs 64 bits, since its upper half is the draw.
        seed = seed * 134775813u + 1u;
        const auto expected = static_cast<std::int32_t>((std::uint64_t{seed} * 100u) >> 32);
        ASSERT_EQ(random.Random(100), expected) << "draw " << k;
        ASSERT_EQ(random.RandSeed, seed);
    }
}

TEST(RandomGenerator, SkipMovesOnAsThatManyDraws) {
    // Zero draws must leave the seed as it was, and the larger counts wrap it many times.
    for (const std::uint64_t draws : {0ull, 1ull, 2ull, 3ull, 7500ull, 1234567ull}) {
        for (const std::uint32_t start : {0u, 1u, 0xDEADBEEFu}) {
            TRandomGenerator drawn;
            drawn.RandSeed = start;
            for (std::uint64_t k = 0; k < draws; ++k) drawn.Random(100);
            TRandomGenerator skipped;
            skipped.RandSeed = start;
            skipped.Skip(draws);
            EXPECT_EQ(skipped.RandSeed, drawn.RandSeed) << draws << " draws from " << start;
        }
    }
}

TEST(RandomGenerator, RangeHoldsForOtherBounds) {
    TRandomGenerator random;
    for (int k = 0; k < 10000; ++k) {
        const std::int32_t v = random.Random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}

TEST(RandomGenerator, ProgramGeneratorIsNeverReseeded) {
    TRandomGenerator& random = ProgramRandom();
    EXPECT_EQ(&random, &ProgramRandom());
    // The generator is shared by the whole process, so the test compares with the seed found here
    // and not with a fixed number.
    const std::uint32_t before = random.RandSeed;
    TDataTexts texts;
    FillRandom(texts, random);
    EXPECT_NE(ProgramRandom().RandSeed, before);  // a second press continues the sequence
}

TEST(WriteRandom, ColumnsOuterRowsInnerEachCellItsOwnDraw) {
    TRandomGenerator reference;
    std::vector<std::string> draws;
    // Three draws for each of the 2 x 2 cells make 12.
    for (int k = 0; k < 12; ++k) draws.push_back(std::to_string(reference.Random(100)));

    TRandomGenerator random;
    const auto writes = Recorded([&](const TCellWriter& w) { WriteRandom(2, 2, random, w); });
    // Each entry gives the column before the row. B has one column and C one row, so their cells
    // are written again for every cell of A that shares them.
    const std::vector<Write> expected{
        {TGridId::A, 0, 0, draws[0]}, {TGridId::B, 0, 0, draws[1]},  {TGridId::C, 0, 0, draws[2]},
        {TGridId::A, 0, 1, draws[3]}, {TGridId::B, 0, 1, draws[4]},  {TGridId::C, 0, 0, draws[5]},
        {TGridId::A, 1, 0, draws[6]}, {TGridId::B, 0, 0, draws[7]},  {TGridId::C, 1, 0, draws[8]},
        {TGridId::A, 1, 1, draws[9]}, {TGridId::B, 0, 1, draws[10]}, {TGridId::C, 1, 0, draws[11]}};
    EXPECT_EQ(writes, expected);

    // So B keeps the last column's draws and C the last row's.
    TDataTexts texts;
    texts.RowNum = 2;
    texts.ColNum = 2;
    TRandomGenerator again;
    FillRandom(texts, again);
    // B[0] receives draws 1 and then 7, C[0] draws 2 and then 5; the later one stays.
    EXPECT_EQ(texts.B[0], draws[7]);
    EXPECT_EQ(texts.B[1], draws[10]);
    EXPECT_EQ(texts.C[0], draws[5]);
    EXPECT_EQ(texts.C[1], draws[11]);
    // The texts are indexed row first, so A[1][0] is the write at column 0, row 1.
    EXPECT_EQ(texts.A[1][0], draws[3]);
}

TEST(FillRandom, KeepsCountsAndHiddenCells) {
    TDataTexts texts;
    texts.RowNum = 2;
    texts.ColNum = 3;
    // Row index 2 lies just past the two rows in use, as index 3 of C does past the three columns.
    texts.A[2][0] = "hidden";
    texts.C[3] = "hidden";
    TRandomGenerator random;
    FillRandom(texts, random);
    EXPECT_EQ(texts.RowNum, 2);
    EXPECT_EQ(texts.ColNum, 3);
    EXPECT_EQ(texts.A[2][0], "hidden");
    EXPECT_EQ(texts.C[3], "hidden");
    // 2 x 3 cells with three draws each make 18, so hidden cells must use up no draws.
    EXPECT_EQ(random.RandSeed, [] {
        TRandomGenerator r;
        for (int k = 0; k < 18; ++k) r.Random(100);
        return r.RandSeed;
    }());
}

TEST(Samples, ExampleWrittenRowByRowThenC) {
    const auto writes = Recorded([](const TCellWriter& w) { WriteSample(Example26(), w); });
    // Each row of A is followed by its B, unlike the random fill, which goes down the columns.
    const std::vector<Write> expected{
        {TGridId::A, 0, 0, "1"},  {TGridId::A, 1, 0, "-1"}, {TGridId::A, 2, 0, "1"},
        {TGridId::B, 0, 0, "3"},  {TGridId::A, 0, 1, "2"},  {TGridId::A, 1, 1, "-5"},
        {TGridId::A, 2, 1, "-1"}, {TGridId::B, 0, 1, "0"},  {TGridId::C, 0, 0, "1"},
        {TGridId::C, 1, 0, "4"},  {TGridId::C, 2, 0, "1"}};
    EXPECT_EQ(writes, expected);
}

TEST(Samples, LoadSampleSetsCountsAndTexts) {
    TDataTexts texts;
    // Column 6 is within the sample's seven columns, but row 3 is past its three rows.
    texts.A[3][6] = "kept";
    LoadSample(texts, Task26());
    EXPECT_EQ(texts.RowNum, 3);
    EXPECT_EQ(texts.ColNum, 7);
    EXPECT_EQ(texts.A[0][2], "3");
    EXPECT_EQ(texts.A[2][6], "1");
    EXPECT_EQ(texts.A[1][5], "1");
    EXPECT_EQ(texts.B[0], "4");
    EXPECT_EQ(texts.B[2], "3");
    EXPECT_EQ(texts.C[1], "4");
    EXPECT_EQ(texts.C[6], "0");
    EXPECT_EQ(texts.A[3][6], "kept");  // outside the sample's size nothing is cleared
    LoadSample(texts, Example26());
    EXPECT_EQ(texts.RowNum, 2);
    EXPECT_EQ(texts.ColNum, 3);
    EXPECT_EQ(texts.A[1][1], "-5");
}

TEST(CellPositionText, RowFirstThenColumnCountedFromOne) {
    // The arguments are column, then row, both from zero: column 2, row 0 reads as row 1, column
    // 3.
    EXPECT_EQ(CellPositionText(2, 0), " ( 1 , 3 ) ");
    EXPECT_EQ(CellPositionText(0, 49), " ( 50 , 1 ) ");
}

}  // namespace
}  // namespace simplex
