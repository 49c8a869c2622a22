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
//   5. ShapeOfDual lays out the dual: one dual variable per row, except that the dual variable of
//      an "=" row is free, and the method solves only with variables >= 0: it goes in as
//      y_k = y_k' - y_k'', two columns, the second negated, named y2' and y2'' (m_splitNames).
//      One dual constraint per variable, except that two columns a split made (names p' and p'',
//      numbers still exact negatives) give one "=" constraint: their two rows say the same;
//   6. TransposeIntoTable writes the aligned numbers transposed into the table: the right-hand
//      sides become the objective (row 0), the objective becomes the right-hand sides (column 1),
//      coefficient a_kj goes to the row of variable j, the column of row k (negated in a y'');
//   7. the sizes become the dual's and the grids are rebuilt empty for them;
//   8. the relation of dual constraint j is "=" for a free variable j or a merged pair,
//      otherwise ">=" after a Max goal and "<=" after a Min goal; the goal is reversed;
//   9. TableToGrids writes every number back as a common fraction (a typed 0.5 becomes 1/2).
// The dual reaches the primal's optimum. Doing it twice returns the aligned primal problem, with
// relations from the second signs: the pairs of the first build merge back into their "=" rows.
// A free primal variable gives an "=" dual row, and so a split in the dual of the dual (x3' and
// x3'' for x3 = x3' - x3'').
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// variables gives 100 dual equations, one more than the table's rows hold) or the editor (more
// than 100 dual variables, counting two for an "=" row) is refused.
std::optional<CDualRefusal> MakeDual(CTypedProblem& problem, CProblemStore& store);

// The steps, for the build above and for tests. They expect a problem that passed the check and
// its numbers (ReadInput).
// Negates, exactly and in common-fraction text, every row whose inequality points against the
// goal, and turns its sign; the numbers follow the new texts (NegateMatrixRow). Returns the fault
// of the first negated cell, in the order of the check, whose new text does not read; the problem
// and the numbers are then partly rewritten.
std::optional<CInputFault> AlignInequalities(CTypedProblem& problem, CParsedProblem& numbers);
// Where the dual's columns and rows come from.
struct CDualShape {
    struct CColumn {
        int m_nRow = 0;           // the primal row of this dual variable
        bool m_bNegated = false;  // the y'' of a split "=" row: the row's numbers negated
    };
    struct CRow {
        int m_nVariable = 0;     // the primal variable of this dual constraint
        bool m_bMerged = false;  // with the next variable, a split pair: the constraint is "="
    };
    std::vector<CColumn> m_columns;
    std::vector<CRow> m_rows;
};
// The shape of the dual of an aligned problem (step 5); `names` are the headers of its variables
// as the problem showed them before the build.
CDualShape ShapeOfDual(const CTypedProblem& aligned, const CParsedProblem& numbers,
                       const std::vector<std::string>& names);
// Writes the numbers transposed, in the shape, into the cleared table of the store.
void TransposeIntoTable(const CParsedProblem& numbers, const CDualShape& shape,
                        CProblemStore& store);
// Writes the table back into the grids of the problem, whose sizes have already been exchanged.
void TableToGrids(const CProblemStore& store, CTypedProblem& problem);
