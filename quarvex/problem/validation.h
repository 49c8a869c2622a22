// The guard of every editor command that uses the typed problem (compute, dual, save): it walks
// the cells of both grids in order and stops at the first one that is empty, unreadable or holds
// a wrong relation sign. The window shows the message in a box and moves its focus cell there. A
// number beyond what a cell holds (an integer of more than 32 bits, more than nine digits after
// the point) is told apart from a text of the wrong format: its message says the limit.
#pragma once

#include <optional>
#include <string>

#include "quarvex/problem/typed_problem.h"

// Caption of every message box about a faulty cell.
inline constexpr const char* kInputFaultCaption = "Ошибка ввода";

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

// Empty means a text of length 0; a text of blanks is not empty and fails as an unreadable number.
// Signs must be exactly "=", ">=" or "<=", with nothing around them. Returns no value when every
// cell passes.
std::optional<CInputFault> FindInputFault(const CTypedProblem& problem);
