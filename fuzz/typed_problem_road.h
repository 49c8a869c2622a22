// Typed problems of quarvex as the editor holds them, drawn from the fuzzer's bytes, and the check
// that prints the problem of the input being run when it fails. Shared by the quarvex fuzz
// targets; each target types its cells with its own alphabet.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "quarvex/problem/typed_problem.h"

namespace fuzz::typed {

// The problem of the input being run, printed when a check fails so that a finding can be
// reproduced by hand in the editor.
inline const CTypedProblem*& CurrentProblem() {
    static const CTypedProblem* problem = nullptr;
    return problem;
}

inline void PrintProblem(const CTypedProblem& p) {
    std::fprintf(stderr, "problem %d x %d, %s%s:\n", p.m_nEquations, p.m_nVariables,
                 p.m_strGoal.c_str(), p.m_bDual ? ", dual" : "");
    for (int i = 1; i <= p.m_nEquations; ++i) {
        for (int c = 0; c <= p.m_nVariables + 1; ++c)
            std::fprintf(stderr, " [%s]", p.MatrixCell(i, c).c_str());
        std::fprintf(stderr, "\n");
    }
    for (int c = 0; c < p.m_nVariables; ++c)
        std::fprintf(stderr, " [%s]", p.FunctionCell(c).c_str());
    std::fprintf(stderr, "\n");
    if (!p.m_columnCaptions.empty()) {
        std::fprintf(stderr, "captions:");
        for (const std::string& caption : p.m_columnCaptions)
            std::fprintf(stderr, " [%s]", caption.c_str());
        std::fprintf(stderr, "\n");
    }
}

inline void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what);
    if (const CTypedProblem* p = CurrentProblem()) PrintProblem(*p);
    std::abort();
}

// How a target types a problem: the text of a number cell and of a sign cell, and what it draws
// besides the cells (column captions, the dual mark) before or after them. Each target keeps the
// order it drew in, so that its committed seeds still draw the problems they were found with.
struct CTyping {
    std::string (*number)(FuzzedDataProvider&) = nullptr;
    std::string (*sign)(FuzzedDataProvider&) = nullptr;
    void (*beforeCells)(FuzzedDataProvider&, CTypedProblem&) = nullptr;
    void (*afterCells)(FuzzedDataProvider&, CTypedProblem&) = nullptr;
};

// 1 to 4 equations and variables, the goal, each row's coefficients, sign and right-hand side,
// then the objective's coefficients; the grids' headers follow the captions drawn. The problem
// becomes the one a failed check prints.
inline void DrawProblem(FuzzedDataProvider& in, const CTyping& typing, CTypedProblem& problem) {
    const int m = in.ConsumeIntegralInRange(1, 4);
    const int n = in.ConsumeIntegralInRange(1, 4);
    problem.SetSize(m, n);
    problem.m_strGoal = in.ConsumeBool() ? "Max" : "Min";
    if (typing.beforeCells) typing.beforeCells(in, problem);
    for (int i = 1; i <= m; ++i) {
        for (int j = 0; j < n; ++j) problem.MatrixCell(i, j) = typing.number(in);
        problem.MatrixCell(i, n) = typing.sign(in);
        problem.MatrixCell(i, n + 1) = typing.number(in);
    }
    for (int j = 0; j < n; ++j) problem.FunctionCell(j) = typing.number(in);
    if (typing.afterCells) typing.afterCells(in, problem);
    problem.RefreshHeaders();
    CurrentProblem() = &problem;
}

}  // namespace fuzz::typed
