// The pivot update of a big-M tableau, a - b·c/d, on the kind of values such tables hold: small
// fractions from the typed problem mixed with multiples of M = 10000 in the index row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "quarvex/numbers/fraction.h"

namespace {

constexpr std::int64_t kBigM = 10000;

struct Operands {
    std::vector<CFraction> a, b, c, d;
};

CFraction SmallFraction(std::mt19937_64& rng) {
    const auto num = static_cast<std::int64_t>(rng() % 41) - 20;
    const auto den = static_cast<std::int64_t>(rng() % 12) + 1;
    CFraction f(0, num, den);
    f.Reduce();
    f.NormalizeSign();
    return f;
}

// An index-row entry: k·M + small, as the big-M row accumulates it.
CFraction BigMEntry(std::mt19937_64& rng) {
    const auto k = static_cast<std::int64_t>(rng() % 9) - 4;
    CFraction m(k * kBigM);
    CFraction s = SmallFraction(rng);
    return m + s;
}

CFraction NonZero(std::mt19937_64& rng) {
    CFraction f = SmallFraction(rng);
    while (f.m_nNum == 0) f = SmallFraction(rng);
    return f;
}

Operands MakeOperands(bool bigM, std::size_t n) {
    std::mt19937_64 rng(42);
    Operands ops;
    for (std::size_t i = 0; i < n; ++i) {
        ops.a.push_back(bigM ? BigMEntry(rng) : SmallFraction(rng));
        ops.b.push_back(bigM ? BigMEntry(rng) : SmallFraction(rng));
        ops.c.push_back(SmallFraction(rng));
        ops.d.push_back(NonZero(rng));  // the key element
    }
    return ops;
}

void RunPivotUpdate(benchmark::State& state, bool bigM) {
    constexpr std::size_t kCount = 1024;
    const Operands ops = MakeOperands(bigM, kCount);
    std::size_t i = 0;
    for (auto _ : state) {
        const CFraction r = ops.a[i] - ops.b[i] * ops.c[i] / ops.d[i];
        benchmark::DoNotOptimize(r);
        i = (i + 1) % kCount;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PivotUpdateSmallFractions(benchmark::State& state) { RunPivotUpdate(state, false); }
void BM_PivotUpdateBigMRow(benchmark::State& state) { RunPivotUpdate(state, true); }

// One whole pivot on the largest table, 100 rows by 200 columns: every entry outside the key row
// and column gets a - b·c/d.
void BM_PivotWholeTable(benchmark::State& state) {
    constexpr std::size_t kRows = 100, kCols = 200;
    std::mt19937_64 rng(7);
    std::vector<CFraction> table(kRows * kCols);
    for (std::size_t r = 0; r < kRows; ++r)
        for (std::size_t k = 0; k < kCols; ++k)
            table[r * kCols + k] = r + 1 == kRows ? BigMEntry(rng) : SmallFraction(rng);
    const std::size_t keyRow = 3, keyCol = 5;
    table[keyRow * kCols + keyCol] = NonZero(rng);
    for (auto _ : state) {
        std::vector<CFraction> next = table;
        const CFraction key = table[keyRow * kCols + keyCol];
        for (std::size_t r = 0; r < kRows; ++r) {
            if (r == keyRow) continue;
            const CFraction factor = table[r * kCols + keyCol];
            for (std::size_t k = 0; k < kCols; ++k)
                next[r * kCols + k] =
                    table[r * kCols + k] - factor * table[keyRow * kCols + k] / key;
        }
        benchmark::DoNotOptimize(next.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>((kRows - 1) * kCols));
}

// The same update with values near the top of the 64-bit range, where every product leaves 64
// bits and only the 128-bit path with its reduction keeps the result.
void BM_PivotUpdateWideValues(benchmark::State& state) {
    const CFraction a(0, 4611686018427387903, 3), b(0, 3074457345618258602, 7),
        c(0, 7, 3074457345618258602), d(0, 5, 2305843009213693951);
    for (auto _ : state) {
        const CFraction r = a - b * c / d;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_PivotUpdateSmallFractions);
BENCHMARK(BM_PivotUpdateBigMRow);
BENCHMARK(BM_PivotWholeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PivotUpdateWideValues);
