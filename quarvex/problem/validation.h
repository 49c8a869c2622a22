// The guard of every editor command that uses the typed problem (compute, dual, save): it walks
// the cells of both grids in order and stops at the first one that is empty, unreadable or holds
// a wrong relation sign. The window shows the message in a box and moves its focus cell there. A
// number beyond what a cell holds (an integer of more than 32 bits, more than nine digits after
// the point) is told apart from a text of the wrong format: its message says the limit.
// Each number cell is read once, here; a problem that passes hands its numbers on, so that the
// build of the starting table does not read the texts again.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/numbers/fraction.h"
#include "quarvex/problem/typed_problem.h"
#include "texts/texts.h"

// Caption of every message box about a faulty cell.
inline constexpr const char* kInputFaultCaption = lp::texts::N_("Ошибка ввода");

// The message of a number beyond what a cell holds: the limits of its whole part, numerator and
// denominator. `cell` names the cell as every message of the check does ("для 2 переменной 1
// уравнения", "для правой части 1 уравнения").
std::string CellLimitText(const std::string& cell);
// The names of a cell that the messages of the check put in: variable `variable` of equation
// `equation` ("для 2 переменной 1 уравнения"), the right-hand side of an equation, an objective
// coefficient; 1-based numbers.
std::string MatrixCellName(int equation, int variable);
std::string RhsCellName(int equation);
std::string FunctionCellName(int variable);

// Which of the editor's two grids holds a cell.
enum class CInputGrid { Matrix, Function };

// The first fault found: the text of its message box and the cell to make the focus cell, in the
// grid's own coordinates (row 0 is the header row; the objective coefficients are in row 1).
struct CInputFault {
    std::string m_strMessage;
    CInputGrid m_grid = CInputGrid::Matrix;
    int m_nRow = 0;
    int m_nCol = 0;

    bool operator==(const CInputFault&) const = default;
};

// The numbers of a typed problem whose cells all passed, as ParseCell read them, in the typed
// problem's own coordinates.
struct CParsedProblem {
    int m_nEquations = 0;  // m
    int m_nVariables = 0;  // n
    // m + 1 rows of n + 2 numbers: row i = 1..m holds constraint i, column c as in the typed
    // problem; row 0 and the sign column n hold zeros.
    std::vector<std::vector<CFraction>> m_matrix;
    // The objective coefficients, column c for variable c + 1.
    std::vector<CFraction> m_function;

    CFraction& MatrixCell(int row, int col) { return m_matrix.at(Index(row)).at(Index(col)); }
    const CFraction& MatrixCell(int row, int col) const {
        return m_matrix.at(Index(row)).at(Index(col));
    }
    const CFraction& FunctionCell(int col) const { return m_function.at(Index(col)); }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

// Empty means a text of length 0; a text of blanks is not empty and fails as an unreadable number.
// Signs must be exactly "=", ">=" or "<=", with nothing around them. Returns no value when every
// cell passes.
std::optional<CInputFault> FindInputFault(const CTypedProblem& problem);

// The same check, cell by cell in the same order and with the same messages; when every cell
// passes, the number of each cell instead of no value.
std::variant<CParsedProblem, CInputFault> ReadInput(const CTypedProblem& problem);

// The check of one number cell of the constraint grid (row 1..m, a column other than the sign
// column), for a cell rewritten after the whole check: its fault, or no value and its number in
// `value`.
std::optional<CInputFault> ReadMatrixNumber(const CTypedProblem& problem, int row, int col,
                                            CFraction& value);

// Negates constraint row `row` in the typed problem and in its numbers alike, every cell but the
// sign cell, which is left to the caller: a cell's text becomes its negated number in
// common-fraction form, and its number what that new text reads as (the negated zero of "0.0"
// reads back as 0/1). Returns the fault of the first cell, in the order of the check, whose new
// text does not read: a negation can leave the range of a cell piece (-2147483648 becomes
// 2147483648). The row is then partly rewritten.
std::optional<CInputFault> NegateMatrixRow(CTypedProblem& problem, CParsedProblem& numbers,
                                           int row);
