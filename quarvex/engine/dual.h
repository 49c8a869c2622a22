// The dual problem: "Составить двойственную" replaces the problem in the editor by its dual.
//
// With the sign constraints of the variables entered beforehand (m_nVarSign: ">= 0" or "><"),
// the build runs in this order:
//   1. the typed problem is checked as for a computation, and its numbers read; a fault changes
//      nothing;
//   2. the dual flag is toggled;
//   3. AlignInequalities brings every inequality into the direction of the goal (a "<=" row of a
//      Min problem, a ">=" row of a Max problem is negated cell by cell and its sign turned); a
//      negated text that no cell holds (-2147483648 becomes 2147483648) is refused with the
//      check's message for that cell, and nothing changes;
//   4. the goal is noted and the working table cleared;
//   5. TransposeIntoTable writes the aligned numbers transposed into the table: the right-hand
//      sides become the objective (row 0), the objective becomes the right-hand sides (column 1),
//      coefficient a_kj goes to row j, column k+1;
//   6. the sizes are exchanged and the grids rebuilt empty for them;
//   7. the relation of dual constraint j is "=" for a free variable j, otherwise ">=" after a Max
//      goal and "<=" after a Min goal; the goal is reversed;
//   8. TableToGrids writes every number back as a common fraction (a typed 0.5 becomes 1/2).
// Doing it twice returns the aligned primal problem, with relations from the second signs.
#pragma once

#include <optional>
#include <string>

#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"

// Why no dual was built; the problem and the store are as they were.
struct CDualRefusal {
    std::string m_strCaption;
    std::string m_strText;
    // Set when a cell of the problem failed the check; the window makes it the focus cell.
    std::optional<CInputFault> m_fault;
};

// The whole build, steps 1 to 8, on the problem with its m_nVarSign already set. The working
// table of the store is the scratch area and holds the dual's numbers afterwards, and the store's
// sizes are the dual's. A problem whose dual would not fit the working table (a primal with 100
// variables gives 100 dual equations, one more than the table's rows hold) is refused.
std::optional<CDualRefusal> MakeDual(CTypedProblem& problem, CProblemStore& store);

// The steps, for the build above and for tests. They expect a problem that passed the check and
// its numbers (ReadInput).
// Negates, exactly and in common-fraction text, every row whose inequality points against the
// goal, and turns its sign; the numbers follow the new texts (NegateMatrixRow). Returns the fault
// of the first negated cell, in the order of the check, whose new text does not read; the problem
// and the numbers are then partly rewritten.
std::optional<CInputFault> AlignInequalities(CTypedProblem& problem, CParsedProblem& numbers);
// Writes the numbers (m rows, n variables) transposed into the cleared table of the store.
void TransposeIntoTable(const CParsedProblem& numbers, CProblemStore& store);
// Writes the table back into the grids of the problem, whose sizes have already been exchanged.
void TableToGrids(const CProblemStore& store, CTypedProblem& problem);
