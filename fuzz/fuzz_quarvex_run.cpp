// A whole quarvex run as the results window carries it out, on small problems typed as a class
// types them (fuzz/class_problems.h): validation, the build of the starting table, then the
// window's buttons in any order: "Авто", "Результат" and "Вручную" on any key element, in range
// or not, and finally "Авто" until the run ends.
//
// Every command must end in the program's own outcomes: message boxes under "Результат",
// "Ошибка" or "Ошибка ввода" (an arithmetic fault included), never a crash, an exception or a
// sanitizer report; the grid keeps the shape of the table, "Авто" is off once the run has ended,
// and the run must end within a bounded number of presses. What the method computes (the plan at
// an optimum, the steps) is checked on the engine's own run, in fuzz_big_m_run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/class_problems.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/stopping_tests.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"
#include "quarvex/run/results_run.h"

namespace {

using fuzz::typed::Check;

void CheckMessages(const CRunMessages& messages) {
    for (const CRunMessage& m : messages) {
        const std::string& c = m.m_strCaption;
        Check(c == kResultCaption || c == kFailureCaption || c == kInputFaultCaption,
              "a known caption");
        Check(!m.m_strText.empty(), "a message has a text");
    }
}

void CheckRunState(const CResultsRun& run, const CProblemStore& store) {
    if (run.Outcome() != CRunOutcome::Open)
        Check(!run.IsAutoEnabled(), "\"Авто\" is off once the run has ended");
    const CSnapshot& grid = run.Grid();
    Check(grid.size() == static_cast<std::size_t>(store.m_nEquations + 2), "grid rows");
    for (const CSnapshotRowView row : grid)
        Check(row.size() == static_cast<std::size_t>(store.m_nColumns + 2), "grid columns");
    Check(run.Tableaux() >= 1, "a run shows a tableau");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CTypedProblem problem;
    if (!fuzz::typed::DrawValidProblem(in, problem)) return 0;

    CProblemStore store;
    CRunSettings settings;
    settings.m_nNumberMode = in.ConsumeBool() ? 1 : 0;
    settings.m_bExcelOutput = in.ConsumeBool();
    if (!fuzz::typed::BuildStart(store, problem)) return 0;

    CResultsRun run(store, settings);
    CheckMessages(run.Open());
    CheckRunState(run, store);
    const int presses = in.ConsumeIntegralInRange(0, 10);
    for (int p = 0; p < presses; ++p) {
        CRunMessages messages;
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
            case 1: messages = run.OnAuto(); break;
            case 2: messages = run.OnResult(); break;
            default: {
                const int r = in.ConsumeIntegralInRange(-1, store.m_nEquations + 2);
                const int k = in.ConsumeIntegralInRange(-1, store.m_nColumns + 2);
                messages = run.OnManual(r, k);
                break;
            }
        }
        CheckMessages(messages);
        CheckRunState(run, store);
    }

    // Every automatic step either ends the run or reaches a basis the run has not had; a 4 x 4
    // problem has far fewer bases than this.
    for (int pressed = 0; run.IsAutoEnabled(); ++pressed) {
        Check(pressed < 5000, "the run ends");
        CheckMessages(run.OnAuto());
        CheckRunState(run, store);
    }
    return 0;
}
