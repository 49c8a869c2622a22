// The terminal program's text of a run shown to its end: "Авто" pressed until the run ends on
// dense_signed_98x98 (beside this source: 98 rows of 98 coefficients -9..9, values of a few
// hundred bits), every tableau written as aligned text as it comes (181 tableaux, some 220 MB),
// as quarvex-solve writes it, into a sink that only counts the bytes.
//   BM_TextOfEveryTableau   the whole run with its text. Target: at most half of the time it
//                           took before the shown step ran on integer rows and the numbers were
//                           written in place (2.7-3.0 s on the machine of that change, so 1.4 s;
//                           1.2 s measured); peak memory at most 100 MB
//                           (bench/quarvex_results/stream_outputs.sh holds the program to it).
//   BM_TextOfLongTableau    the texts and the aligned block of one tableau of that run with
//                           numbers of about 150 digits (after 90 steps): the formatter's part of
//                           it. Target: at most 2.5 ms (2.9 ms with GMP's conversion of each
//                           number; 1.9 ms measured with the pieces of nineteen digits).
#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "quarvex/engine/problem_store.h"
#include "quarvex/outputs/run_stream.h"
#include "quarvex/outputs/run_text.h"
#include "quarvex/outputs/text_table.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/run/results_run.h"
#include "quarvex/run/tableau_text.h"

namespace {

const CTypedProblem* DenseProblem() {
    static const auto read = ReadProblemFile(
        std::string(LP_SOURCE_DIR "/bench/quarvex_engine/dense_signed_98x98.txt"), CTypedProblem());
    return std::get_if<CTypedProblem>(&read);
}

void BM_TextOfEveryTableau(benchmark::State& state) {
    const CTypedProblem* problem = DenseProblem();
    if (problem == nullptr) {
        state.SkipWithError("dense_signed_98x98.txt is not readable");
        return;
    }
    std::size_t bytes = 0;
    std::size_t tables = 0;
    for (auto _ : state) {
        CProblemStore store;
        if (store.Build(*problem).m_refusal) {
            state.SkipWithError("the build refused the problem");
            return;
        }
        CResultsRun run(store, CRunSettings{});
        bytes = 0;
        CRunTextStream text(false, [&bytes](std::string& piece) { bytes += piece.size(); });
        CRunStreamer streamer(run, {&text});
        run.Open();
        streamer.Follow();
        while (run.IsAutoEnabled()) {
            run.OnAuto();
            streamer.Follow();
        }
        streamer.Finish();
        tables = run.Record().Shown().size();
    }
    state.counters["tables"] = static_cast<double>(tables);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_TextOfEveryTableau)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_TextOfLongTableau(benchmark::State& state) {
    const CTypedProblem* problem = DenseProblem();
    if (problem == nullptr) {
        state.SkipWithError("dense_signed_98x98.txt is not readable");
        return;
    }
    CProblemStore store;
    if (store.Build(*problem).m_refusal) {
        state.SkipWithError("the build refused the problem");
        return;
    }
    CResultsRun run(store, CRunSettings{});
    run.Open();
    for (int step = 0; step < 90 && run.IsAutoEnabled(); ++step) run.OnAuto();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string block = AlignedColumns(TakeSnapshot(store, 0));
        bytes = block.size();
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_TextOfLongTableau)->Unit(benchmark::kMillisecond);

}  // namespace
