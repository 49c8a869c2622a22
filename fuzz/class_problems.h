// Problems as a class types them, for the quarvex targets that run the method: cells as integers,
// common fractions, decimals, mixed numbers, now and then a slip or a number near the 32-bit edge;
// signs mostly "<=", now and then a slip; before the cells, now and then captions of the columns and
// the dual mark. Then validation and the build of the starting table, with what each must say when
// it refuses. The run targets share it, so that the seeds of one draw the same problems in the
// other.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <optional>
#include <string>

#include "fuzz/typed_problem_road.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"

namespace fuzz::typed {

inline std::string ClassNumber(FuzzedDataProvider& in) {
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

inline std::string ClassSign(FuzzedDataProvider& in) {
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

// Now and then captions of the columns (random texts), now and then the dual mark.
inline void ClassCaptionsAndDual(FuzzedDataProvider& in, CTypedProblem& problem) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        for (int c = 0; c <= problem.m_nVariables; ++c)
            problem.m_columnCaptions.push_back(in.ConsumeRandomLengthString(4));
    }
    problem.m_bDual = in.ConsumeIntegralInRange(0, 7) == 0;
}

inline constexpr CTyping kClassTyping{.number = ClassNumber,
                                      .sign = ClassSign,
                                      .beforeCells = ClassCaptionsAndDual,
                                      .afterCells = nullptr};

// Draws a problem typed as a class types it. False when validation finds a fault in it, once the
// fault is checked to name a cell of the problem.
inline bool DrawValidProblem(FuzzedDataProvider& in, CTypedProblem& problem) {
    DrawProblem(in, kClassTyping, problem);
    const std::optional<CInputFault> fault = FindInputFault(problem);
    if (!fault) return true;
    const int m = problem.m_nEquations;
    const int n = problem.m_nVariables;
    Check(!fault->m_strMessage.empty(), "an input fault has a message");
    if (fault->m_grid == CInputGrid::Matrix)
        Check(fault->m_nRow >= 1 && fault->m_nRow <= m && fault->m_nCol >= 0 &&
                  fault->m_nCol <= n + 1,
              "the faulty cell is in the constraint grid");
    else
        Check(fault->m_nRow == 1 && fault->m_nCol >= 0 && fault->m_nCol < n,
              "the faulty cell is in the objective grid");
    return false;
}

// Builds the starting table of `problem` into `store`. False when the build refuses, once the
// refusal is checked to say why and to rewrite no row; a build is checked to hand back exactly
// the rows it negated, each as wide as the row it replaces.
inline bool BuildStart(CProblemStore& store, const CTypedProblem& problem) {
    const CBuildResult built = store.Build(problem);
    if (built.m_refusal) {
        Check(!built.m_refusal->m_strText.empty(), "a refused build says why");
        Check(built.m_rewrittenRows.empty(), "a refused build rewrites no row");
        return false;
    }
    std::size_t negated = 0;
    for (int i = 1; i <= store.m_nEquations; ++i)
        negated += store.m_negatedRows[static_cast<std::size_t>(i)] ? 1 : 0;
    Check(built.m_rewrittenRows.size() == negated, "every negated row is handed back, once");
    for (const CRewrittenRow& row : built.m_rewrittenRows) {
        Check(row.m_nRow >= 1 && row.m_nRow <= problem.m_nEquations &&
                  store.m_negatedRows[static_cast<std::size_t>(row.m_nRow)],
              "a rewritten row is one the build negated");
        Check(row.m_cells.size() == problem.m_matrix.at(std::size_t(row.m_nRow)).size(),
              "a rewritten row is as wide as the row it replaces");
    }
    return true;
}

}  // namespace fuzz::typed
