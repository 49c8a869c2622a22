// Sensitivity analysis at the optimum of a big-M run, in exact fractions: the shadow price of
// every constraint with the range of its right-hand side, and the reduced cost of every own
// variable with the range of its cost, each range the one over which the final basis stays
// feasible (right-hand sides) or optimal (costs) while everything else stays as it is.
//
// Everything is read from the final table and the starting table of the run, without a step on
// fractions:
//   B^-1      the final table's columns of the starting basis: variable startBasis[i] had the
//             unit column e_i at the start, so its final column is B^-1 e_i;
//   y         c_B B^-1 with the costs of the problem itself, M left out: an artificial variable
//             still basic (at 0) counts with cost 0. It is read from the index row: the estimate
//             of the unit column of row i is y_i minus its cost, the estimates being taken with
//             the costs M left out, which differ from the table's own only by M times the rows
//             of the artificial variables still basic. With no artificial in the basis they are
//             the table's (a "<=" slack's estimate is y_i, a ">=" slack's -y_i, an artificial's
//             y_i + M);
//   reduced   those estimates, for own and slack columns; artificial columns are no part of the
//   costs     problem and take no part in any range;
//   ranges    ratio tests on the final table's columns (right-hand sides) and rows (costs),
//             compared as cross products of integers; only the side a test keeps becomes a
//             fraction.
// An artificial variable basic at 0 whose row could still be pivoted on a column of the problem
// may leave that y with an estimate of the wrong sign. The report then moves, on a copy held as
// integer rows (integer_rows.h) with the index row of the costs M left out, to a basis of the
// same (degenerate) optimal plan without it: the artificial is exchanged for such a column, then
// Bland's rule takes steps on the problem's own columns, which at an optimal plan are all of
// length 0, until no estimate is negative. A row whose artificial cannot be exchanged is a
// combination of the other rows; it keeps its artificial at cost 0, which changes no estimate.
//
// The report speaks of the problem as typed, not of the table's maximisation form: a "Min"
// objective is minimised again (signs of y and of the reduced costs follow f* itself), and a row
// the build multiplied by -1 for its negative right-hand side is reported with the sense, the
// right-hand side and the shadow price of the row as the user typed it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"

enum class CRowSense { LessEqual, GreaterEqual, Equal };

// One side of a range; nothing when the side is unbounded (-inf for a low side, +inf for a high
// one).
using CRangeBound = std::optional<CFraction>;

struct CConstraintSensitivity {
    int m_nRow = 0;  // 1..m as typed
    CRowSense m_sense = CRowSense::LessEqual;
    // y_i = df*/db_i. For Max it is >= 0 on a "<=" row, <= 0 on a ">=" row, 0 on a row with slack;
    // for Min the other way round.
    CFraction m_shadowPrice;
    CFraction m_rhs;
    // b_i may take any value in [low, high], the other data fixed, and the final basis stays
    // feasible, so the shadow price holds there.
    CRangeBound m_rhsLow, m_rhsHigh;
};

struct CVariableSensitivity {
    int m_nColumn = 0;  // 1..n as typed
    bool m_bBasic = false;
    CFraction m_value;
    // c_j - y A_j: 0 when basic, <= 0 at a Max optimum, >= 0 at a Min optimum.
    CFraction m_reducedCost;
    CFraction m_cost;
    // c_j may take any value in [low, high], the other data fixed, and the final basis stays
    // optimal.
    CRangeBound m_costLow, m_costHigh;
};

struct CSensitivity {
    // The number of the table the report reads, among the run's tables: the starting table is 1
    // and every step taken makes the next one (set by the run's record; 0 when no run gave it).
    int m_nTable = 0;
    // Some basic variable of the final basis is 0: the plan has other bases too, and the ranges
    // belong to this basis only.
    bool m_bDegenerate = false;
    std::vector<CConstraintSensitivity> m_constraints;
    std::vector<CVariableSensitivity> m_variables;
};

// The report of the final table `final` of a run that started from the starting table `start`
// (the build's table with its basis, see CBigMRun::StartingTable). Nothing when the final table
// is no optimum of the problem: a basic variable negative, an artificial variable with a value,
// or a negative estimate. `goOn`, when given, is asked between the rows of the work and stops it
// by raising CStepInterrupted when it returns false. May raise CFractionMemory.
std::optional<CSensitivity> AnalyseSensitivity(const CProblemStore& start,
                                               const CProblemStore& final,
                                               const std::function<bool()>& goOn = {});

// The table holds an optimal plan of the problem: no basic variable negative, every artificial
// variable 0, no estimate negative. Reads the basic values and the index row only.
bool IsOptimalPlan(const CProblemStore& final);

// The run ended with an optimum (unique or many) and its table still is one: the test of
// SensitivityOf without the report, in a time of the table's size (no arithmetic).
bool HasSensitivity(const CBigMRun& run);

// The report of a run that ended with an optimum (unique or many) and whose table still is one;
// nothing for any other run (open, unbounded, "artificial", M too small, not a plan, fault), or
// when steps chosen by hand after the end left the optimum. `goOn` as for AnalyseSensitivity.
// May raise CFractionMemory.
std::optional<CSensitivity> SensitivityOf(const CBigMRun& run,
                                          const std::function<bool()>& goOn = {});
