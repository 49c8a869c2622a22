// Benchmarks of the big-M engine.
//   BM_PivotLargestTable   one Pivot on a table of 98 equations and 198 variables (the most the
//                          store holds), every entry a small fraction; target at most 1.5 ms.
//   BM_ResultRun/...       the whole of "Результат" (build, opening, every step, the end of the
//                          run) on a problem file beside this source:
//     dense_30x30          30 rows of 30 coefficients 1 or 2 with mixed relations (56 steps);
//     dense_signed_30x30   30 x 30, coefficients -9..9, mixed relations, Max (57 steps, values
//                          far beyond 64 bits); target under 500 ms;
//     dense_signed_40x40   40 x 40 of the same kind (86 steps); target under 1 s.
//     dense_signed_98x98   98 x 98 of the same kind, numbers of a few hundred bits, whose rows'
//                          contents are of three limbs and more (an exact division that tests
//                          whether it divides, in integer_rows' MakePrimitive); target under
//                          150 ms (a truncated division's remainder for the test took 165 ms).
//   BM_BuildLargestProblem the build of the starting table (check of every cell, rewrite of the
//                          rows with a negative right-hand side, table) for 98 equations of 60
//                          variables typed in every written form.
//   BM_RowsForm/...        the steps of "Результат" on integer rows in each form (tableau,
//                          inverse) and of 20 "Авто" presses with a run control (one step on
//                          integer rows each), on Netlib instances and dense problems: the
//                          measurement behind the form the integer rows choose.
#include <benchmark/benchmark.h>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/integer_rows.h"
#include "quarvex/engine/key_element.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/problem_file.h"

namespace {

// A full table: 98 constraint rows, 100 own and 98 slack variables, the index row, and in every
// entry a small fraction p/q with |p| <= 9 and q <= 5 (never zero in the key column).
CProblemStore LargestTable() {
    CProblemStore store;
    store.m_nEquations = kMaxTableEquations;
    store.m_nVariables = 100;
    store.m_nSlack = kMaxTableVariables - 100;
    store.m_nColumns = kMaxTableVariables;
    for (int r = 0; r <= store.m_nEquations + 1; ++r) {
        for (int c = 1; c <= store.m_nColumns + 1; ++c) {
            std::int64_t num = (r * 7 + c * 13) % 19 - 9;
            if (num == 0) num = 1;
            const std::int64_t den = 1 + (r * 3 + c) % 5;
            CFraction value(0, num, den);
            value.Reduce();
            value.NormalizeSign();
            store.m_table[r][c] = value;
        }
    }
    for (int i = 1; i <= store.m_nEquations; ++i)
        store.m_basis[static_cast<std::size_t>(i)] = 100 + i;
    return store;
}

void BM_PivotLargestTable(benchmark::State& state) {
    const CProblemStore start = LargestTable();
    CProblemStore store = start;
    const int k = 1;
    const int r = 49;
    for (auto _ : state) {
        state.PauseTiming();
        store.m_table = start.m_table;
        store.m_basis = start.m_basis;
        state.ResumeTiming();
        Pivot(store, k, r);
        benchmark::DoNotOptimize(store.m_table[r][1]);
    }
    state.counters["entries"] =
        static_cast<double>((store.m_nEquations + 1) * (store.m_nColumns + 1));
}
BENCHMARK(BM_PivotLargestTable)->Unit(benchmark::kMillisecond);

void BM_ResultRun(benchmark::State& state, const char* file) {
    auto read = ReadProblemFile(std::string(LP_SOURCE_DIR "/bench/quarvex_engine/") + file,
                                CTypedProblem());
    if (auto* fault = std::get_if<CProblemFileFault>(&read)) {
        state.SkipWithError(fault->m_strMessage.c_str());
        return;
    }
    const CTypedProblem problem = std::get<CTypedProblem>(read);
    int steps = 0;
    for (auto _ : state) {
        CProblemStore store;
        if (store.Build(problem).m_refusal) {
            state.SkipWithError("the build refused the problem");
            return;
        }
        CBigMRun run(store);
        run.Start();
        const CBigMResult result = run.ToEnd();
        if (run.Outcome() != CRunOutcome::Unique) {
            state.SkipWithError("the run did not end with the unique optimum");
            return;
        }
        steps = static_cast<int>(result.m_steps.size());
        benchmark::DoNotOptimize(store.m_table[store.IndexRow()][1]);
    }
    state.counters["steps"] = steps;
}
// 98 "<=" rows of 60 coefficients in the written forms a class types (integers, common fractions,
// decimals, mixed numbers); every third row has a negative right-hand side, so that the build
// rewrites it into a ">=" row with an artificial variable (60 + 98 + 32 columns).
CTypedProblem LargestTypedProblem() {
    static const char* const forms[] = {"3", "-1/2", "0.25", "1 1/3", "-7", "0", "5/-6", "-2.5"};
    CTypedProblem p;
    p.SetSize(kMaxTableEquations, 60);
    for (int i = 1; i <= p.m_nEquations; ++i) {
        for (int c = 0; c < p.m_nVariables; ++c) p.MatrixCell(i, c) = forms[(i * 3 + c) % 8];
        p.MatrixCell(i, p.SignColumn()) = "<=";
        p.MatrixCell(i, p.RhsColumn()) = i % 3 == 0 ? "-4 1/2" : "12";
    }
    for (int c = 0; c < p.m_nVariables; ++c) p.FunctionCell(c) = forms[c % 8];
    return p;
}

void BM_BuildLargestProblem(benchmark::State& state) {
    const CTypedProblem problem = LargestTypedProblem();
    for (auto _ : state) {
        CProblemStore store;
        if (store.Build(problem).m_refusal) {
            state.SkipWithError("the build refused the problem");
            return;
        }
        benchmark::DoNotOptimize(store.m_table[1][1]);
    }
}
BENCHMARK(BM_BuildLargestProblem)->Unit(benchmark::kMicrosecond);

// `file` under the source tree; `autoPresses` 0 runs to the end, else that many "Авто" presses.
void BM_RowsForm(benchmark::State& state, const char* file, CRowsForm form, int autoPresses) {
    auto read = ReadProblemFile(std::string(LP_SOURCE_DIR "/") + file, CTypedProblem());
    if (auto* fault = std::get_if<CProblemFileFault>(&read)) {
        state.SkipWithError(fault->m_strMessage.c_str());
        return;
    }
    const CTypedProblem problem = std::get<CTypedProblem>(read);
    CProblemStore built;
    if (built.Build(problem).m_refusal) {
        state.SkipWithError("the build refused the problem");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        CProblemStore store = built;
        CBigMRun run(store);
        run.SetRowsForm(form);
        run.Start();
        state.ResumeTiming();
        if (autoPresses == 0) {
            run.ToEnd();
        } else {
            const CRunControl control{[](int) { return true; }, {}};
            for (int press = 0; press < autoPresses && run.Outcome() == CRunOutcome::Open; ++press)
                run.Auto(control);
        }
        benchmark::DoNotOptimize(store.m_table[store.IndexRow()][1]);
    }
}

#define LP_ROWS_FORM(name, file)                                                         \
    BENCHMARK_CAPTURE(BM_RowsForm, name##_tableau, file, CRowsForm::Tableau, 0)          \
        ->Unit(benchmark::kMillisecond);                                                 \
    BENCHMARK_CAPTURE(BM_RowsForm, name##_inverse, file, CRowsForm::Inverse, 0)          \
        ->Unit(benchmark::kMillisecond);                                                 \
    BENCHMARK_CAPTURE(BM_RowsForm, name##_20_auto_tableau, file, CRowsForm::Tableau, 20) \
        ->Unit(benchmark::kMillisecond);                                                 \
    BENCHMARK_CAPTURE(BM_RowsForm, name##_20_auto_inverse, file, CRowsForm::Inverse, 20) \
        ->Unit(benchmark::kMillisecond)
LP_ROWS_FORM(afiro, "tests/data/netlib/afiro.txt");
LP_ROWS_FORM(adlittle, "tests/data/netlib/adlittle.txt");
LP_ROWS_FORM(blend, "tests/data/netlib/blend.txt");
LP_ROWS_FORM(kb2, "tests/data/netlib/kb2.txt");
LP_ROWS_FORM(share2b, "tests/data/netlib/share2b.txt");
LP_ROWS_FORM(dense_signed_40x40, "bench/quarvex_engine/dense_signed_40x40.txt");
LP_ROWS_FORM(dense_signed_60x60, "bench/quarvex_engine/dense_signed_60x60.txt");

BENCHMARK_CAPTURE(BM_ResultRun, dense_30x30, "dense_30x30.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultRun, dense_signed_30x30, "dense_signed_30x30.txt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultRun, dense_signed_40x40, "dense_signed_40x40.txt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultRun, dense_signed_98x98, "dense_signed_98x98.txt")
    ->Unit(benchmark::kMillisecond);

}  // namespace
