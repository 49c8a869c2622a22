// Choice of the key element and the simplex step on the store's table.
//
// Every comparison is of the stored numbers, M counted as 10000: an estimate -2M + 5 is -19995.
#pragma once

#include "quarvex/engine/problem_store.h"

// Key column by the most negative estimate (Dantzig); among equal estimates the lowest-numbered
// variable. Own, slack and artificial variables all take part. 0 when no estimate is negative.
int ChooseKeyColumn(const CProblemStore& store);

// Key row for key column k by the smallest ratio b_i / a_ik over the rows with a_ik > 0; among
// equal ratios the lowest row number. The ratios are compared as they are, so a negative
// right-hand side (which steps by hand can produce) gives a negative ratio that wins.
// 0 when no entry of the column is positive. May raise CFractionMemory.
int ChooseKeyRow(const CProblemStore& store, int k);

// Bland's rule, used once the automatic choice would return to a basis already had: the
// lowest-numbered variable with a negative estimate, and among the rows with the smallest ratio
// the one whose basic variable has the lowest number. 0 as for the two choices above.
int ChooseBlandColumn(const CProblemStore& store);
int ChooseBlandRow(const CProblemStore& store, int k);

// One simplex step on the key element [r][k+1] (any non-zero value, negative ones included):
// every other row, the index row included, is eliminated with the factor -a_ik / a_rk, first the
// rows below the key row and then those above it; the key row is divided by the key element;
// variable k becomes basic in row r. Row 0 and column 0 are never touched.
// The step is computed aside and committed whole: when it raises std::bad_alloc (CFractionMemory
// among them) or CDivisionByZero for a zero key element, the table and the basis are as they
// were.
void Pivot(CProblemStore& store, int k, int r);
