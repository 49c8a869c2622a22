// The road of one "Исходные данные" run of simplex without its windows, as the main form takes it:
// the first search from the form's texts, its grid and report, then, unless it ended infeasible or
// unbounded, the second search from the basis it reached. Shared by the simplex fuzz targets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/simp_table.h"
#include "simplex/solver/text_grid.h"
#include "simplex/solver/two_searches.h"

namespace fuzz {

// The problem of the input being run, printed when a check fails so that a finding can be
// reproduced by hand in the data form.
inline const simplex::TDataTexts*& CurrentProblem() {
    static const simplex::TDataTexts* problem = nullptr;
    return problem;
}

inline void PrintProblem(const simplex::TDataTexts& p) {
    std::fprintf(stderr, "problem %d x %d (A | B, then C):\n", p.RowNum, p.ColNum);
    for (std::int32_t i = 0; i < p.RowNum; ++i) {
        for (std::int32_t j = 0; j < p.ColNum; ++j)
            std::fprintf(stderr, " [%s]", p.A[i][j].c_str());
        std::fprintf(stderr, " | [%s]\n", p.B[i].c_str());
    }
    for (std::int32_t j = 0; j < p.ColNum; ++j) std::fprintf(stderr, " [%s]", p.C[j].c_str());
    std::fprintf(stderr, "\n");
}

inline void Check(bool condition, const char* what = "check") {
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what);
    if (const simplex::TDataTexts* p = CurrentProblem()) PrintProblem(*p);
    std::abort();
}

struct TSimplexRun {
    simplex::TTwoSearches searches;
    std::vector<std::string> log;
    // "Ошибка памяти": a search stopped when its storage ran out
    bool MemoryError() const { return searches.Outcome == simplex::TOutcome::OutOfMemory; }
};

// Floats one tableau of a first search of an m x n problem holds, as AddTable counts them.
inline std::size_t TableauFloats(std::int32_t m, std::int32_t n) {
    const auto rows = static_cast<std::size_t>(m);
    const auto cols = static_cast<std::size_t>(n + m);
    return rows * (cols + 5) + cols + 1;
}

// A search that never returns to a basis it had makes at most one tableau per basis, C(n+m, m),
// plus one per artificial variable driven out and the first. Capped so that a search that does
// return (and would go on until memory runs out) is stopped quickly.
inline std::size_t SearchTableauBound(std::int32_t m, std::int32_t n) {
    constexpr std::size_t cap = 2000;
    std::size_t bases = 1;
    for (std::int32_t k = 1; k <= m && bases <= cap; ++k)
        bases = bases * static_cast<std::size_t>(n + k) / static_cast<std::size_t>(k);
    return std::min(bases, cap) + static_cast<std::size_t>(m) + 2;
}

// Every outcome ends here with its texts made; anything else (an exception other than the
// memory fault, a crash, a sanitizer report) is a fault of the program.
inline void ShowSearch(const simplex::TSimpTable& table, std::vector<std::string>& log,
                       bool optimal) {
    simplex::TTextGrid grid;
    table.ShowInGrid(grid);
    Check(grid.RowCount >= 1 && grid.ColCount >= 1, "the grid has a row and a column");
    Check(grid.Cells.size() == static_cast<std::size_t>(grid.RowCount), "the grid's rows");
    for (const auto& row : grid.Cells)
        Check(row.size() == static_cast<std::size_t>(grid.ColCount), "the grid's columns");
    std::string panel;
    table.Report(log, panel, optimal);
}

inline void RunBothSearches(const simplex::TDataTexts& texts, TSimplexRun& run,
                            const simplex::TSearchSettings& settings = {}) {
    CurrentProblem() = &texts;
    static const bool show = std::getenv("LP_FUZZ_SHOW") != nullptr;  // to replay a finding by hand
    if (show) PrintProblem(texts);
    run.searches = simplex::RunTwoSearches(texts, settings);
    // A search that ran out of storage is shown too: what it made must still make its texts.
    ShowSearch(run.searches.Basic, run.log, false);
    if (run.searches.Optimal) ShowSearch(*run.searches.Optimal, run.log, true);
}

}  // namespace fuzz
