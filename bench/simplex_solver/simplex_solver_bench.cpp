// Both searches of the classic solver at the data form's largest size (50 x 50, dense), the memory
// their tableaux hold, and the texts of their grids.
//   BM_EveryGridTextInPlace  every text of the first search's grid appended to one buffer, as
//                            simplex-solve writes its grids (AppendRow, WriteFloat). Target: at
//                            most 40 ms, against some 90 ms for the grid's texts as one
//                            std::string a cell (BM_EveryGridTextAsStrings), the way they were
//                            made before (32 ms measured).
//   The program as a whole: bench/simplex_solver/json_against_cat.sh (simplex-solve --json
//   --random 50 50 --presses 7 at most 3 x a cat of its output).

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/simp_table.h"
#include "simplex/solver/tableau_texts.h"
#include "simplex/solver/text_grid.h"
#include "simplex/solver/two_searches.h"

namespace {

using simplex::TDataTexts;
using simplex::TSimpTable;

// A dense feasible problem with 50 variables: A with entries 1..99, B = A * x0 for some x0 >= 0,
// C 1..99. With 50 equations the basic solution is the only one and the second search has
// nothing to do; with fewer the second search walks too.
TDataTexts DenseFeasible(int rows = simplex::kMaxEquations) {
    TDataTexts texts;
    texts.RowNum = rows;
    texts.ColNum = simplex::kMaxVariables;
    std::mt19937 random(50);
    std::uniform_int_distribution<int> entry(1, 99);
    std::uniform_int_distribution<int> value(0, 3);
    std::vector<int> x0(simplex::kMaxVariables);
    for (int& v : x0) v = value(random);
    for (int i = 0; i < texts.RowNum; ++i) {
        long long b = 0;
        for (int j = 0; j < texts.ColNum; ++j) {
            const int a = entry(random);
            texts.A[i][j] = std::to_string(a);
            b += static_cast<long long>(a) * x0[j];
        }
        texts.B[i] = std::to_string(b);
    }
    for (int j = 0; j < texts.ColNum; ++j) texts.C[j] = std::to_string(entry(random));
    return texts;
}

// What the "Случайные" button gives on a 50 x 50 form at its first press.
TDataTexts RandomPress() {
    TDataTexts texts;
    texts.RowNum = simplex::kMaxEquations;
    texts.ColNum = simplex::kMaxVariables;
    simplex::TRandomGenerator random;
    simplex::FillRandom(texts, random);
    return texts;
}

void Report(benchmark::State& state, const TSimpTable& table) {
    state.counters["tableaux"] = table.TableCount;
    state.counters["tableau_bytes"] = static_cast<double>(table.StorageBytes());
}

// One search timed: a fresh table filled by load, its search and its solution taken.
template <class Load>
void TimeSearch(benchmark::State& state, Load load, bool optimal) {
    for (auto _ : state) {
        TSimpTable table;
        load(table);
        table.RunSearch();
        table.TakeSolution(optimal);
        benchmark::DoNotOptimize(table.X.data());
        state.PauseTiming();
        Report(state, table);
        state.ResumeTiming();
    }
}

void BM_FirstSearch(benchmark::State& state) {
    const TDataTexts texts = DenseFeasible(static_cast<int>(state.range(0)));
    TimeSearch(
        state, [&](TSimpTable& table) { table.LoadData(texts); }, false);
}
BENCHMARK(BM_FirstSearch)->Arg(50)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_SecondSearch(benchmark::State& state) {
    const TSimpTable basic =
        simplex::RunTwoSearches(DenseFeasible(static_cast<int>(state.range(0)))).Basic;
    if (basic.Outcome() != simplex::TOutcome::Plan) {
        state.SkipWithError("the first search did not reach a basic solution");
        return;
    }
    TimeSearch(
        state, [&](TSimpTable& table) { table.LoadFromBasic(basic); }, true);
}
BENCHMARK(BM_SecondSearch)->Arg(50)->Arg(25)->Unit(benchmark::kMillisecond);

// The whole menu command without windows: both searches and both grids of texts.
void BM_BothSearchesWithOutput(benchmark::State& state) {
    const TDataTexts texts = state.range(0) == 0 ? DenseFeasible() : RandomPress();
    for (auto _ : state) {
        const simplex::TTwoSearches run = simplex::RunTwoSearches(texts);
        std::vector<std::string> log;
        std::string panel;
        simplex::TTextGrid basicGrid;
        run.Basic.ShowInGrid(basicGrid);
        run.Basic.Report(log, panel, false);
        double bytes = static_cast<double>(run.Basic.StorageBytes());
        double tableaux = run.Basic.TableCount;
        if (run.Optimal) {
            run.Optimal->Report(log, panel, true);
            simplex::TTextGrid optimalGrid;
            run.Optimal->ShowInGrid(optimalGrid);
            bytes += static_cast<double>(run.Optimal->StorageBytes());
            tableaux += run.Optimal->TableCount;
        }
        benchmark::DoNotOptimize(log.data());
        state.counters["tableaux"] = tableaux;
        state.counters["tableau_bytes"] = bytes;
    }
}
BENCHMARK(BM_BothSearchesWithOutput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a result window does with the first search's tableaux before it draws: takes over their
// numbers and finds each column's widest text (every character taken as 7 pixels wide).
void BM_ResultGridTexts(benchmark::State& state) {
    TSimpTable basic;
    basic.LoadData(DenseFeasible());
    basic.RunSearch();
    for (auto _ : state) {
        const simplex::TTableauTexts texts(basic);
        const std::vector<double> widest = texts.WidestTexts(
            texts.FixedRows(),
            [](std::string_view text) { return 7.0 * static_cast<double>(text.size()); });
        benchmark::DoNotOptimize(widest.data());
        state.counters["grid_rows"] = texts.RowCount();
    }
}
BENCHMARK(BM_ResultGridTexts)->Unit(benchmark::kMillisecond);

void BM_EveryGridTextInPlace(benchmark::State& state) {
    TSimpTable basic;
    basic.LoadData(DenseFeasible());
    basic.RunSearch();
    const simplex::TTableauTexts texts = simplex::TTableauTexts::InPlace(basic);
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (std::int32_t r = 0; r < texts.RowCount(); ++r)
            texts.AppendRow(out, r, [](std::string& written, std::size_t) { written += ','; });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MB"] = static_cast<double>(out.size()) / 1e6;
}
BENCHMARK(BM_EveryGridTextInPlace)->Unit(benchmark::kMillisecond);

void BM_EveryGridTextAsStrings(benchmark::State& state) {
    TSimpTable basic;
    basic.LoadData(DenseFeasible());
    basic.RunSearch();
    const simplex::TTableauTexts texts = simplex::TTableauTexts::InPlace(basic);
    for (auto _ : state) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(texts.RowCount()) *
                      static_cast<std::size_t>(texts.ColCount()));
        for (std::int32_t r = 0; r < texts.RowCount(); ++r)
            for (std::int32_t c = 0; c < texts.ColCount(); ++c) cells.push_back(texts.Cell(c, r));
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_EveryGridTextAsStrings)->Unit(benchmark::kMillisecond);

// One step on the largest tableau: 50 rows of 105 floats.
void BM_PivotLargest(benchmark::State& state) {
    TSimpTable table;
    table.LoadData(DenseFeasible());
    table.Evaluate();
    for (auto _ : state) {
        state.PauseTiming();
        TSimpTable copy = table;
        state.ResumeTiming();
        copy.ChooseRow();
        copy.NextTable();
        copy.Evaluate();
        benchmark::DoNotOptimize(copy.Rows.back().data());
    }
}
BENCHMARK(BM_PivotLargest)->Unit(benchmark::kMicrosecond);

}  // namespace
