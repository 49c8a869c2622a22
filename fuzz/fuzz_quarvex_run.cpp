// A whole quarvex run on small typed problems: cells as a class would type them (integers,
// common fractions, decimals, mixed numbers, now and then a slip or a number near the 32-bit
// edge), validation, the build of the starting table, then the results window's buttons in any
// order: "Авто", "Результат" and "Вручную" on any key element, in range or not, and finally
// "Авто" until the run ends.
//
// Every command must end in the program's own outcomes: message boxes under "Результат",
// "Ошибка" or "Ошибка ввода" (an arithmetic fault included), never a crash, an exception or a
// sanitizer report, and the run must end within a bounded number of presses. When only the
// automatic choice stepped and the run found an optimum, the plan is checked exactly against the
// typed problem: every constraint holds, every variable is non-negative, every estimate of the
// final table is non-negative and the objective value is the one the table shows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/typed_problem_road.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/stopping_tests.h"
#include "quarvex/numbers/fraction.h"
#include "quarvex/numbers/number_helpers.h"
#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"
#include "quarvex/results/results_run.h"

namespace {

using fuzz::typed::Check;

std::string TypedNumber(FuzzedDataProvider& in) {
    const int whole = in.ConsumeIntegralInRange(-12, 12);
    switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0:
            return std::to_string(whole) + "/" + std::to_string(in.ConsumeIntegralInRange(-9, 9));
        case 1:
            return std::to_string(whole) + "." + std::to_string(in.ConsumeIntegralInRange(0, 99));
        case 2:
            return std::to_string(in.ConsumeIntegralInRange(-3, 3)) + " " +
                   std::to_string(in.ConsumeIntegralInRange(0, 5)) + "/" +
                   std::to_string(in.ConsumeIntegralInRange(1, 7));
        case 3: return "0";
        case 4: return in.ConsumeRandomLengthString(6);  // a slip of the keyboard, or an empty cell
        case 5: {
            static const char* const edges[] = {"2147483647",   "-2147483648", "999999999",
                                                "1/2147483647", "0.000000001", "65536",
                                                "-46341"};
            return edges[in.ConsumeIntegralInRange<std::size_t>(0, 6)];
        }
        default: return std::to_string(whole);
    }
}

std::string TypedSign(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0: return in.ConsumeRandomLengthString(3);
        case 1:
        case 2:
        case 3: return "=";
        case 4:
        case 5:
        case 6:
        case 7: return ">=";
        default: return "<=";
    }
}

// Now and then captions of the columns (random texts), now and then the dual mark, drawn before
// the cells.
void CaptionsAndDual(FuzzedDataProvider& in, CTypedProblem& problem) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        for (int c = 0; c <= problem.m_nVariables; ++c)
            problem.m_columnCaptions.push_back(in.ConsumeRandomLengthString(4));
    }
    problem.m_bDual = in.ConsumeIntegralInRange(0, 7) == 0;
}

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
    for (const CSnapshotRow& row : grid)
        Check(row.size() == static_cast<std::size_t>(store.m_nColumns + 2), "grid columns");
    Check(run.Tableaux() >= 1, "a run shows a tableau");
}

// The optimum of a run stepped by the automatic choice only, checked against the typed problem.
void CheckOptimum(const CTypedProblem& typed, const CProblemStore& store) {
    const int m = store.m_nEquations;
    const int n = store.m_nVariables;
    const int columns = store.m_nColumns;
    std::vector<CFraction> value(static_cast<std::size_t>(columns) + 1, CFraction(0));
    for (int i = 1; i <= m; ++i) {
        const int k = store.m_basis[static_cast<std::size_t>(i)];
        Check(k >= 1 && k <= columns, "every row has a basic variable");
        const CFraction& v = store.m_table[i][1];
        Check(!(v < CFraction(0)), "the optimal plan is non-negative");
        if (store.IsArtificial(k))
            Check(IsZero(v), "no artificial variable has a value at the optimum");
        value[static_cast<std::size_t>(k)] = v;
    }
    for (int k = 1; k <= columns; ++k)
        Check(!(store.Estimate(k) < CFraction(0)), "no estimate is negative at the optimum");

    for (int i = 1; i <= m; ++i) {
        CFraction lhs(0);
        for (int j = 0; j < n; ++j)
            lhs = lhs + ParseCell(typed.MatrixCell(i, j)) * value[static_cast<std::size_t>(j) + 1];
        const CFraction rhs = ParseCell(typed.MatrixCell(i, n + 1));
        const std::string& sign = typed.MatrixCell(i, n);
        if (sign == "=")
            Check(SameValue(lhs, rhs), "the optimal plan keeps an equation");
        else if (sign == "<=")
            Check(!(rhs < lhs), "the optimal plan keeps a <= row");
        else
            Check(!(lhs < rhs), "the optimal plan keeps a >= row");
    }
    CFraction objective(0);
    for (int j = 0; j < n; ++j)
        objective =
            objective + ParseCell(typed.FunctionCell(j)) * value[static_cast<std::size_t>(j) + 1];
    const CFraction shown =
        store.IsMin() ? CFraction(0) - store.m_table[m + 1][1] : store.m_table[m + 1][1];
    Check(SameValue(objective, shown), "the objective value is c.x of the plan");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CTypedProblem problem;
    fuzz::typed::DrawProblem(in,
                             {.number = TypedNumber,
                              .sign = TypedSign,
                              .beforeCells = CaptionsAndDual,
                              .afterCells = nullptr},
                             problem);
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;

    if (const std::optional<CInputFault> fault = FindInputFault(problem)) {
        Check(!fault->m_strMessage.empty(), "an input fault has a message");
        if (fault->m_grid == CInputGrid::Matrix)
            Check(fault->m_nRow >= 1 && fault->m_nRow <= m && fault->m_nCol >= 0 &&
                      fault->m_nCol <= n + 1,
                  "the faulty cell is in the constraint grid");
        else
            Check(fault->m_nRow == 1 && fault->m_nCol >= 0 && fault->m_nCol < n,
                  "the faulty cell is in the objective grid");
        return 0;
    }

    const CTypedProblem typed = problem;
    CProblemStore store;
    store.m_settings.m_nNumberMode = in.ConsumeBool() ? 1 : 0;
    store.m_settings.m_bExcelOutput = in.ConsumeBool();
    if (const std::optional<CBuildRefusal> refusal = store.Build(problem)) {
        Check(!refusal->m_strText.empty(), "a refused build says why");
        Check(problem.m_matrix == typed.m_matrix,
              "a refused build leaves the typed problem as it was");
        return 0;
    }

    CResultsRun run(store);
    CheckMessages(run.Open());
    CheckRunState(run, store);
    bool manualStep = false;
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
                const int before = run.Tableaux();
                messages = run.OnManual(r, k);
                if (run.Tableaux() != before ||
                    (!messages.empty() && messages.back().m_strCaption != kInputFaultCaption))
                    manualStep = true;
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

    if (!manualStep &&
        (run.Outcome() == CRunOutcome::Unique || run.Outcome() == CRunOutcome::Many)) {
        CheckOptimum(typed, store);
    }
    return 0;
}
