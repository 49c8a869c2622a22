// From a press of "Вычислить" in the editor to the results window open with its grid filled, on
// the largest tables the working table accepts (198 variables):
//   shape 0: 98 ">=" rows of 2 own variables (98 slack and 98 artificial variables are added);
//   shape 1: 98 "<=" rows of 100 own variables (98 slack variables).
// The editor runs modally as in the program; each iteration presses the button, the results
// window opens on the freshly built table and is closed as soon as it shows. "Painted" also draws
// the results window once, as the screen would.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

#include "quarvex/editor/quarvex_dlg.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "quarvex/results/results_dlg.h"

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quarvex_windows_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

CTypedProblem LargestProblem(int shape) {
    const int m = 98;
    const int n = shape == 0 ? 2 : 100;
    CTypedProblem problem;
    problem.SetSize(m, n);
    for (int i = 1; i <= m; ++i) {
        for (int j = 0; j < n; ++j) {
            const int v = (i * 7 + j * 13) % 11 + 1;
            problem.MatrixCell(i, j) =
                j % 3 == 0 ? std::to_string(v) + "/" + std::to_string(v + 1) : std::to_string(v);
        }
        problem.MatrixCell(i, problem.SignColumn()) = shape == 0 ? ">=" : "<=";
        problem.MatrixCell(i, problem.RhsColumn()) = std::to_string(100 + i);
    }
    for (int j = 0; j < n; ++j) problem.FunctionCell(j) = std::to_string(j % 5 + 1);
    return problem;
}

void Run(benchmark::State& state, bool paint) {
    EnsureApplication();
    const int shape = static_cast<int>(state.range(0));
    platform::CModalScript script;
    CQuarvexDlg editor;
    int columns = 0;
    script.Dialog([&](CDialog& d) {
        auto& e = static_cast<CQuarvexDlg&>(d);
        e.Problem() = LargestProblem(shape);
        e.SetSettings(CEditorSettings{.m_nNumberMode = static_cast<int>(state.range(1))});
        e.WriteGrids();
        for (auto _ : state) {
            script.Dialog([&](CDialog& r) {
                auto& results = static_cast<CResultsDlg&>(r);
                columns = results.Grid()->GetColumnCount();
                benchmark::DoNotOptimize(results.Grid()->GetItemText(98, 199));
                if (paint) benchmark::DoNotOptimize(results.grab());
                r.EndDialog(platform::kCancel);
            });
            e.SendCommand(CQuarvexDlg::IDC_COMPUTE);
        }
        e.EndDialog(0);
    });
    editor.DoModal();
    if (columns != 200) state.SkipWithError("the results grid did not get 200 columns");
    if (script.Unscripted() != 0) state.SkipWithError("an unexpected modal run");
}

void BM_ComputeToResultsGrid(benchmark::State& state) { Run(state, false); }
void BM_ComputeToResultsGridPainted(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_ComputeToResultsGrid)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"shape", "decimal"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeToResultsGridPainted)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"shape", "decimal"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
