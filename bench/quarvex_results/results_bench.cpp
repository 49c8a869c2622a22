// The results window's side of a run on the largest table the store accepts (98 equations and 100
// own variables, which with one slack variable per row make 198 variables): the build and the
// tableau texts without a window, one "Авто" step shown, and the workbook of ten such tableaux.
// The time from a press of "Вычислить" to the filled grid is measured from the editor, in
// bench/quarvex_windows.
#include "quarvex/engine/problem_store.h"
#include "quarvex/outputs/workbook.h"
#include "quarvex/platform/modal.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/results/results_dlg.h"
#include "quarvex/run/results_run.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kEquations = 98;
constexpr int kVariables = 100;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quarvex_results_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

// Every coefficient a small fraction or integer, so the texts have the lengths a user types.
CTypedProblem LargestProblem() {
    CTypedProblem problem;
    problem.SetSize(kEquations, kVariables);
    for (int i = 1; i <= kEquations; ++i) {
        for (int j = 0; j < kVariables; ++j) {
            const int v = (i * 7 + j * 13) % 11 + 1;
            problem.MatrixCell(i, j) =
                (j % 3 == 0) ? std::to_string(v) + "/" + std::to_string(v + 1) : std::to_string(v);
        }
        problem.MatrixCell(i, problem.SignColumn()) = "<=";
        problem.MatrixCell(i, problem.RhsColumn()) = std::to_string(100 + i);
    }
    for (int j = 0; j < kVariables; ++j) problem.FunctionCell(j) = std::to_string(j % 5 + 1);
    return problem;
}

void BM_ComputeToTableTexts(benchmark::State& state) {
    const CTypedProblem typed = LargestProblem();
    CProblemStore store;
    for (auto _ : state) {
        if (store.Build(typed).m_refusal) {
            state.SkipWithError("the build refused the problem");
            return;
        }
        CResultsRun run(store);
        benchmark::DoNotOptimize(run.Open());
        benchmark::DoNotOptimize(run.Grid().size());
    }
}
BENCHMARK(BM_ComputeToTableTexts)->Unit(benchmark::kMillisecond);

void BM_AutoStepShown(benchmark::State& state) {
    EnsureApplication();
    const CTypedProblem typed = LargestProblem();
    CProblemStore store;
    if (store.Build(typed).m_refusal) {
        state.SkipWithError("the build refused the problem");
        return;
    }
    platform::CModalScript script;
    int steps = 0;
    script.Dialog([&state, &steps](CDialog& dialog) {
        auto& results = static_cast<CResultsDlg&>(dialog);
        for (auto _ : state) {
            dialog.SendCommand(CResultsDlg::IDC_AUTO);
        }
        steps = results.Run().Tableaux() - 1;
    });
    CResultsDlg dialog(store);
    dialog.DoModal();
    // Every press must have been a step shown, not the end of the run.
    state.counters["steps"] = steps;
}
BENCHMARK(BM_AutoStepShown)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_WorkbookOfTenLargestTableaux(benchmark::State& state) {
    const CTypedProblem typed = LargestProblem();
    CProblemStore store;
    if (store.Build(typed).m_refusal) {
        state.SkipWithError("the build refused the problem");
        return;
    }
    CResultsRun run(store);
    run.Open();
    for (int k = 0; k < 9; ++k) run.OnAuto();
    const std::string path =
        (std::filesystem::temp_directory_path() / "quarvex_results_bench.xlsx").string();
    for (auto _ : state) {
        if (!WriteSnapshotsWorkbook(path, run.Snapshots(), store.m_nEquations, store.m_nColumns)) {
            state.SkipWithError("workbook not written");
            break;
        }
    }
    state.counters["tableaux"] = static_cast<double>(run.Snapshots().size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_WorkbookOfTenLargestTableaux)->Unit(benchmark::kMillisecond);

}  // namespace
