// From the last step of "Результат" to its answer box, on the densest problem the editor takes
// (98 rows of 98 variables, signed coefficients, bench/quarvex_engine/dense_signed_98x98.txt), in
// the results window with its real event loop: the engine steps on its thread, then the window
// shows the final table, the log and the box. Target: within 1 s. The time runs from the table
// listener's call after the last step (on the engine's thread) to the box built for the screen.
// Each iteration opens a fresh window on a freshly built store; building it and the steps
// themselves are not timed.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <variant>

#include "quarvex/engine/problem_store.h"
#include "quarvex/platform/modal.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/results/results_dlg.h"

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quarvex_answer_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

using Clock = std::chrono::steady_clock;

void BM_LastStepToAnswerBox(benchmark::State& state) {
    EnsureApplication();
    auto read =
        ReadProblemFile(std::string(LP_SOURCE_DIR) + "/bench/quarvex_engine/dense_signed_98x98.txt",
                        CTypedProblem());
    if (!std::holds_alternative<CTypedProblem>(read)) {
        state.SkipWithError("the dense problem does not read");
        return;
    }
    const CTypedProblem problem = std::get<CTypedProblem>(read);
    CRunSettings settings;
    settings.m_nNumberMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CProblemStore store;
        if (store.Build(problem).m_refusal.has_value()) {
            state.SkipWithError("the dense problem is refused");
            return;
        }
        platform::CModalScript script;
        std::atomic<Clock::rep> lastStep{0};
        Clock::time_point boxShown{};
        script.SetMessageLook(
            [&boxShown](QWidget&, const platform::CModalRecord&) { boxShown = Clock::now(); });
        script.Dialog([&](CDialog& d) {
            auto& results = static_cast<CResultsDlg&>(d);
            results.Run().SetTableListener([&lastStep](const CProblemStore&) {
                lastStep = Clock::now().time_since_epoch().count();
            });
            results.SendCommand(CResultsDlg::IDC_RESULT);
            results.EndDialog(platform::kCancel);
        });
        script.Message();
        CResultsDlg dialog(store, settings);
        dialog.DoModal();
        if (script.Records(platform::CModalRecord::Kind::Message).size() != 1 ||
            script.Unscripted() != 0) {
            state.SkipWithError("no answer box, or an unexpected modal run");
            return;
        }
        const Clock::time_point last{Clock::duration(lastStep.load())};
        state.SetIterationTime(std::chrono::duration<double>(boxShown - last).count());
    }
}

BENCHMARK(BM_LastStepToAnswerBox)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("decimal")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
