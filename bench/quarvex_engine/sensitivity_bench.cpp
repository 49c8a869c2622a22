// Benchmarks of the sensitivity report at the optimum of the dense problems beside this source
// (coefficients -9..9, mixed relations, values far beyond 64 bits):
//   BM_ResultRunOnly/...     "Результат" on the problem (build, opening, every step, the end);
//   BM_Report/...            the report of that run's final table (CRunRecord::Sensitivity on a
//                            fresh record); target: under 10 % of BM_ResultRunOnly of the same
//                            problem on the 98 x 98 one;
//   BM_SolveJson/...         what quarvex-solve --press result --json does after reading the file,
//                            without (ranges 0) and with (ranges 1) the report: --ranges within
//                            1.2 x the run without it.
#include <benchmark/benchmark.h>

#include <string>

#include "quarvex/engine/problem_store.h"
#include "quarvex/outputs/run_json.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/run/results_run.h"

namespace {

bool ReadProblem(benchmark::State& state, const char* file, CTypedProblem& problem) {
    auto read = ReadProblemFile(std::string(LP_SOURCE_DIR "/bench/quarvex_engine/") + file,
                                CTypedProblem());
    if (auto* fault = std::get_if<CProblemFileFault>(&read)) {
        state.SkipWithError(fault->m_strMessage.c_str());
        return false;
    }
    problem = std::get<CTypedProblem>(read);
    return true;
}

// `store` built from `problem` and the run taken to its end by "Результат".
bool RunToEnd(benchmark::State& state, const CTypedProblem& problem, CProblemStore& store,
              CResultsRun& run) {
    (void)problem;
    run.Open();
    run.OnResult();
    if (run.Outcome() != CRunOutcome::Unique && run.Outcome() != CRunOutcome::Many) {
        state.SkipWithError("the run did not end with an optimum");
        return false;
    }
    benchmark::DoNotOptimize(store.m_table[store.IndexRow()][1]);
    return true;
}

void BM_ResultRunOnly(benchmark::State& state, const char* file) {
    CTypedProblem problem;
    if (!ReadProblem(state, file, problem)) return;
    for (auto _ : state) {
        CProblemStore store;
        if (store.Build(problem).m_refusal) {
            state.SkipWithError("the build refused the problem");
            return;
        }
        CResultsRun run(store);
        if (!RunToEnd(state, problem, store, run)) return;
    }
}

void BM_Report(benchmark::State& state, const char* file) {
    CTypedProblem problem;
    if (!ReadProblem(state, file, problem)) return;
    CProblemStore built;
    if (built.Build(problem).m_refusal) {
        state.SkipWithError("the build refused the problem");
        return;
    }
    CProblemStore store = built;
    CResultsRun run(store);
    if (!RunToEnd(state, problem, store, run)) return;
    for (auto _ : state) {
        // A manual refusal is a command: it forgets the report, and changes nothing else.
        state.PauseTiming();
        run.OnManual(0, 0);
        state.ResumeTiming();
        if (!run.Record().Sensitivity()) {
            state.SkipWithError("no report");
            return;
        }
    }
}

void BM_SolveJson(benchmark::State& state, const char* file) {
    CTypedProblem problem;
    if (!ReadProblem(state, file, problem)) return;
    const bool ranges = state.range(0) != 0;
    std::size_t size = 0;
    for (auto _ : state) {
        CProblemStore store;
        if (store.Build(problem).m_refusal) {
            state.SkipWithError("the build refused the problem");
            return;
        }
        CResultsRun run(store);
        run.SetTypedProblem(problem);
        if (!RunToEnd(state, problem, store, run)) return;
        size = RunJson(run.Record(), ranges).size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

#define LP_SENSITIVITY(name, file)                                                  \
    BENCHMARK_CAPTURE(BM_ResultRunOnly, name, file)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Report, name, file)->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(BM_SolveJson, name, file)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
LP_SENSITIVITY(dense_signed_40x40, "dense_signed_40x40.txt");
LP_SENSITIVITY(dense_signed_80x80, "dense_signed_80x80.txt");
LP_SENSITIVITY(dense_signed_98x98, "dense_signed_98x98.txt");

}  // namespace
