// The choice rules and stopping tests of the big-M method, written once over what they read of a
// table, so that the store's table of fractions and the integer rows of the fast engine
// (integer_rows.h) make exactly the same decisions. Every test is of values, never of stored
// forms. A table type T provides, for rows 1..m+1 (m+1: the index row) and table columns 1..N+1
// (1: the right-hand side, k+1: variable k):
//   int Equations(), Columns(), OwnAndSlack()   m, N, n + s
//   int Basic(int row)                           the basic variable of row 1..m
//   bool IsArtificial(int k)
//   int Sign(int row, int column)                -1, 0 or 1
//   int CompareInRow(int row, int c1, int c2)    sign of [row][c1] - [row][c2]
//   int CompareRatios(int i, int j, int k)       sign of [i][1]/[i][k+1] - [j][1]/[j][k+1], for
//                                                rows whose entries in column k are positive
//   CFraction Cell(int row, int column)          the value as the fraction engine holds it
// The callers' documentation is in key_element.h and stopping_tests.h.
#pragma once

#include <cstddef>
#include <vector>

#include "quarvex/numbers/fraction.h"

namespace choice {

// The values of variables 1..n in the table's plan: a variable takes the value of the row it is
// basic in, every other one 0. The values are as the table's Cell(row, column) gives them.
template <class T>
std::vector<CFraction> PlanOf(const T& t, int n) {
    std::vector<CFraction> plan(static_cast<std::size_t>(n));
    for (int i = 1; i <= t.Equations(); ++i) {
        const int k = t.Basic(i);
        if (k >= 1 && k <= n) plan[static_cast<std::size_t>(k - 1)] = t.Cell(i, 1);
    }
    return plan;
}

template <class T>
bool IsBasic(const T& t, int k) {
    for (int i = 1; i <= t.Equations(); ++i)
        if (t.Basic(i) == k) return true;
    return false;
}

// Most negative estimate, the lowest-numbered variable among equal ones; 0 when none is negative.
template <class T>
int KeyColumn(const T& t) {
    const int index = t.Equations() + 1;
    int result = 0;
    for (int k = 1; k <= t.Columns(); ++k) {
        // Only a negative estimate can be below the negative one found so far, and a sign
        // costs less than a comparison.
        if (t.Sign(index, k + 1) < 0 &&
            (result == 0 || t.CompareInRow(index, k + 1, result + 1) < 0))
            result = k;
    }
    return result;
}

// Rows with a positive entry in column k; the smallest ratio, the first row reaching it kept
// unless `better` prefers a later row with the same ratio.
template <class T, class TieBreak>
int SmallestRatioRow(const T& t, int k, TieBreak better) {
    int result = 0;
    for (int i = 1; i <= t.Equations(); ++i) {
        if (t.Sign(i, k + 1) <= 0) continue;
        if (result == 0) {
            result = i;
            continue;
        }
        const int order = t.CompareRatios(i, result, k);
        if (order < 0 || (order == 0 && better(i, result))) result = i;
    }
    return result;
}

template <class T>
int KeyRow(const T& t, int k) {
    return SmallestRatioRow(t, k, [](int, int) { return false; });
}

template <class T>
int BlandColumn(const T& t) {
    const int index = t.Equations() + 1;
    for (int k = 1; k <= t.Columns(); ++k)
        if (t.Sign(index, k + 1) < 0) return k;
    return 0;
}

template <class T>
int BlandRow(const T& t, int k) {
    return SmallestRatioRow(t, k, [&t](int row, int best) { return t.Basic(row) < t.Basic(best); });
}

template <class T>
int UnboundedColumn(const T& t) {
    const int m = t.Equations();
    for (int k = 1; k <= t.Columns(); ++k) {
        if (t.Sign(m + 1, k + 1) >= 0) continue;
        bool negative = true;
        for (int i = 1; i <= m && negative; ++i) negative = t.Sign(i, k + 1) < 0;
        if (negative) return k;
    }
    return 0;
}

template <class T>
bool HasArtificialWithValue(const T& t) {
    for (int i = 1; i <= t.Equations(); ++i)
        if (t.IsArtificial(t.Basic(i)) && t.Sign(i, 1) != 0) return true;
    return false;
}

template <class T>
bool HasArtificialBasic(const T& t) {
    for (int i = 1; i <= t.Equations(); ++i)
        if (t.IsArtificial(t.Basic(i))) return true;
    return false;
}

template <class T>
bool ArtificialMovesAlong(const T& t, int k) {
    for (int i = 1; i <= t.Equations(); ++i)
        if (t.IsArtificial(t.Basic(i)) && t.Sign(i, k + 1) != 0) return true;
    return false;
}

template <class T>
int NegativeValueRow(const T& t) {
    for (int i = 1; i <= t.Equations(); ++i)
        if (t.Sign(i, 1) < 0) return i;
    return 0;
}

template <class T>
int AlternativeColumn(const T& t) {
    const int m = t.Equations();
    for (int k = 1; k <= t.OwnAndSlack(); ++k) {
        if (t.Sign(m + 1, k + 1) != 0 || IsBasic(t, k)) continue;
        // An artificial variable basic at 0 in a row where the column is negative would grow
        // along the step: the new vertex would be no plan of the problem.
        bool leavesPlans = false;
        for (int i = 1; i <= m && !leavesPlans; ++i)
            leavesPlans = t.IsArtificial(t.Basic(i)) && t.Sign(i, k + 1) < 0;
        if (leavesPlans) continue;
        // The step on k takes its key row; with a zero right-hand side there the step is
        // degenerate and the plan stays the same, so it shows no second optimal plan.
        const int r = KeyRow(t, k);
        if (r != 0 && t.Sign(r, 1) != 0) return k;
    }
    return 0;
}

}  // namespace choice
