// The problem as the user typed it: the texts of the editor's two grids, the goal, the column
// captions, the dual-mode flag and the sign constraints of the variables. Nothing here is a number
// yet; cell texts become numbers only through ParseCell, in the check of validation.h.
//
// The grids are held exactly as the editor shows them, in the same coordinates (row, column):
//   constraint grid  rows 0..m, columns 0..n+1
//     row 0           fixed header row: variable headers, "Знак", the right-hand-side header
//     rows 1..m       one constraint each: coefficients of variables 1..n in columns 0..n-1,
//                     the relation sign (">=", "=", "<=" or whatever was typed) in column n,
//                     the right-hand side in column n+1
//   objective grid   rows 0..1, columns 0..n-1
//     row 0           fixed header row: the variable headers
//     row 1           the objective coefficients of variables 1..n
// A window copies these texts into its grid controls and back; the terminal program and the
// problem file read and write them directly.
#pragma once

#include <array>
#include <string>
#include <vector>

// Range of both sizes, as the size dialog admits them. Whether a problem of a given size also fits
// the working table is a separate test of the engine (the table holds at most 98 equations).
inline constexpr int kMinProblemSize = 1;
inline constexpr int kMaxProblemSize = 100;

// Sign constraint of a variable, as entered in the bounds dialog before a dual build.
inline constexpr int kVarSignNonnegative = 0;  // ">= 0"
inline constexpr int kVarSignFree = 1;         // "><"

struct CTypedProblem {
    int m_nEquations = 3;  // m, number of constraint rows
    int m_nVariables = 3;  // n, number of own variables

    // m + 1 rows of n + 2 texts; row 0 holds the headers.
    std::vector<std::vector<std::string>> m_matrix;
    // 2 rows of n texts; row 0 holds the headers.
    std::vector<std::vector<std::string>> m_function;

    // Text of the goal box: "Max" (item 0) or "Min" (item 1).
    std::string m_strGoal = "Max";

    // Captions of the own variables: entry k-1 for variable k, entry n for the right-hand-side
    // column. May hold fewer or more than n + 1 entries.
    std::vector<std::string> m_columnCaptions;

    // The editor holds a dual built by "Составить двойственную"; variables are then called y.
    bool m_bDual = false;

    // Names of the variables when a dual build split one or more of them (the dual variable of an
    // "=" row is free, and goes into the table as y2' - y2'', both >= 0): entry c names column c
    // and wins over the captions and the letter. Empty otherwise. Emptied by a size change and by
    // the captions dialog.
    std::vector<std::string> m_splitNames;

    // Sign constraint of variables 1..100 (entry 0 unused), kVarSignNonnegative or kVarSignFree,
    // as last entered in the bounds dialog. Not used by the build of the starting table.
    std::array<int, kMaxProblemSize + 1> m_nVarSign{};

    // An empty 3 x 3 problem with goal "Max", no captions, not in dual mode.
    CTypedProblem();

    // Column index of the relation sign and of the right-hand side in the constraint grid.
    int SignColumn() const { return m_nVariables; }
    int RhsColumn() const { return m_nVariables + 1; }

    // Cells by grid coordinates (row 0 is the header row). No bounds check beyond the vectors'.
    std::string& MatrixCell(int row, int col) { return m_matrix.at(Index(row)).at(Index(col)); }
    const std::string& MatrixCell(int row, int col) const {
        return m_matrix.at(Index(row)).at(Index(col));
    }
    std::string& FunctionCell(int col) { return m_function.at(1).at(Index(col)); }
    const std::string& FunctionCell(int col) const { return m_function.at(1).at(Index(col)); }

    bool IsMin() const { return m_strGoal == "Min"; }

    // Header text of variable column c (0 <= c < n) in both grids: its split name when there is
    // one, otherwise "y<c+1>" in dual mode, otherwise caption c when there is one, otherwise
    // "x<c+1>".
    std::string VariableHeader(int c) const;
    // Header text of the right-hand-side column: caption n when there is one and not in dual
    // mode, otherwise "b".
    std::string RhsHeader() const;

    // Rebuilds both grids for the current sizes: every cell empty, headers written from the
    // captions and the dual flag. Any size outside 1..100 is clamped into it first.
    void SetupGrids();

    // Writes the headers again from the captions and the dual flag, keeping every other cell
    // (after the captions dialog).
    void RefreshHeaders();

    // The size dialog's OK: takes the new sizes when both lie in 1..100 and returns true; empties
    // the captions when the number of variables changes; always empties every cell. Sizes outside
    // the range change nothing and return false.
    bool SetSize(int equations, int variables);

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

// Whether `now` holds typed work that would be lost if it were replaced: it differs from `saved`
// (the problem as it was started, opened or last saved) in a size, a cell, the goal, a caption or
// the dual flag, and it has something to lose: a cell that is not empty, or a caption typed since
// (neither its column's own name nor the caption `saved` has). Headers are not compared: they
// follow from the captions and the dual flag.
bool HasUnsavedWork(const CTypedProblem& now, const CTypedProblem& saved);
