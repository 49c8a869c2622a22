/*
 * Supplies the data of a problem, either from fixed sample tables or from a pseudo-random
 * sequence. Both writers push cell texts through a callback, so one order of writes serves
 * whatever target the caller passes; loading and filling a TDataTexts pass one that stores into
 * its vectors. Random data depends on the seed carried from draw to draw, so changing the order of
 * the draws changes the problem.
 */
#include "simplex/solver/data_texts.h"

namespace simplex {

std::int32_t TRandomGenerator::Random(std::int32_t n) {
    RandSeed = RandSeed * 134775813u + 1u;  // wraps modulo 2^32
    // The 64-bit product keeps its high half, which scales the seed down to 0 .. n-1. From seed 0
    // with n = 100, the first draw gives 100 >> 32 = 0 and the second 13477581400 >> 32 = 3.
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(RandSeed) *
                                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(n))) >>
                                     32);
}

void TRandomGenerator::Skip(std::uint64_t draws) {
    // One draw is the map x -> a*x + c (mod 2^32); `draws` of them compose to x -> A*x + C, built by
    // squaring the map.
    std::uint32_t a = 134775813u, c = 1u;  // the map of 2^k draws
    std::uint32_t bigA = 1u, bigC = 0u;    // the map of the draws taken so far
    for (; draws != 0; draws >>= 1) {
        if ((draws & 1u) != 0) {
            bigA = a * bigA;
            bigC = a * bigC + c;
        }
        // c must change before a, because the squared map is a*(a*x + c) + c and needs the old a.
        c = a * c + c;
        a = a * a;
    }
    RandSeed = bigA * RandSeed + bigC;
}

TRandomGenerator& ProgramRandom() {
    static TRandomGenerator generator;
    return generator;
}

const TSampleProblem& Example26() {
    static const TSampleProblem sample{
        2, 3, {{"1", "-1", "1"}, {"2", "-5", "-1"}}, {"3", "0"}, {"1", "4", "1"}};
    return sample;
}

const TSampleProblem& Task26() {
    static const TSampleProblem sample{3,
                                       7,
                                       {{"1", "0", "3", "1", "1", "0", "0"},
                                        {"2", "1", "0", "0", "0", "1", "0"},
                                        {"0", "1", "4", "1", "0", "0", "1"}},
                                       {"4", "3", "3"},
                                       {"2", "4", "1", "1", "0", "0", "0"}};
    return sample;
}

void WriteSample(const TSampleProblem& sample, const TCellWriter& write) {
    for (std::int32_t i = 0; i < sample.Rows; ++i) {
        for (std::int32_t j = 0; j < sample.Cols; ++j) write(TGridId::A, j, i, sample.A[i][j]);
        write(TGridId::B, 0, i, sample.B[i]);
    }
    for (std::int32_t j = 0; j < sample.Cols; ++j) write(TGridId::C, j, 0, sample.C[j]);
}

void WriteRandom(std::int32_t rows, std::int32_t cols, TRandomGenerator& random,
                 const TCellWriter& write) {
    // B(i) and C(j) are rewritten on every pass, so B keeps the draws of the last column and C
    // those of the last row. The overwritten draws still advance the seed.
    for (std::int32_t j = 0; j < cols; ++j) {
        for (std::int32_t i = 0; i < rows; ++i) {
            write(TGridId::A, j, i, std::to_string(random.Random(100)));
            write(TGridId::B, 0, i, std::to_string(random.Random(100)));
            write(TGridId::C, j, 0, std::to_string(random.Random(100)));
        }
    }
}

namespace {

// The writer holds a reference, so it must not outlive `texts`.
TCellWriter WriterInto(TDataTexts& texts) {
    return [&texts](TGridId grid, std::int32_t col, std::int32_t row, const std::string& text) {
        switch (grid) {
            case TGridId::A: texts.A[row][col] = text; break;
            case TGridId::B: texts.B[row] = text; break;
            case TGridId::C: texts.C[col] = text; break;
        }
    };
}

}  // namespace

void LoadSample(TDataTexts& texts, const TSampleProblem& sample) {
    texts.RowNum = sample.Rows;
    texts.ColNum = sample.Cols;
    WriteSample(sample, WriterInto(texts));
}

void FillRandom(TDataTexts& texts, TRandomGenerator& random) {
    WriteRandom(texts.RowNum, texts.ColNum, random, WriterInto(texts));
}

}  // namespace simplex
