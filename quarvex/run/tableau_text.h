// What each cell of the results grid reads for the current table of a store. The results window
// copies these texts into its grid; the terminal program prints them; the spreadsheet export
// writes the snapshots made from them.
//
// The grid has m+2 rows and N+2 columns, one fixed (header) row and no fixed column:
//   row 0          "Базис", "БП", then the header name of variable k in column k+1
//   rows 1..m      column 0 the row label of the row's basic variable, columns 1..N+1 the
//                  entries [r][c] of the table (right-hand side in column 1)
//   row m+1        "ИС", then F and the estimates, each split into an M part and a plain part
#pragma once

#include <string>

#include "quarvex/engine/problem_store.h"
#include "quarvex/run/snapshot.h"

inline constexpr int kResultsGridFixedRows = 1;
inline constexpr int kResultsGridFixedCols = 0;
// Background of the ordinary (non-fixed) cells, as red, green, blue.
inline constexpr int RESULTS_GRID_BACKGROUND_RGB[3] = {255, 255, 224};

int ResultsGridRows(const CProblemStore& store);     // m + 2
int ResultsGridColumns(const CProblemStore& store);  // N + 2

// Name of variable k in the header row, with a blank: "z 1" for the first artificial variable,
// "y 3" in dual mode, an own variable's caption, else "x 3".
std::string HeaderName(const CProblemStore& store, int k);
// The same name without the blank, for the row labels: "z1", "y3", the caption, "x3".
// Empty for 0 (no basic variable).
std::string RowLabel(const CProblemStore& store, int k);

// The two parts of index-row entry c (c = 1 for F, c = k+1 for variable k) with M symbolic:
// M part P and plain part Q, such that P * 10000 + Q is the stored number.
void IndexParts(const CProblemStore& store, int c, CFraction& mPart, CFraction& plainPart);
// The text of index-row entry c: "-4M", "-2M-1", "-M-1", "M", "M+3", "1/2M-3", "0", ...
// Numbers are shown by NumberText (quarvex/numbers/number_value.h) in the run's number mode (0
// common fractions, 1 decimals), as every text below.
std::string IndexText(const CProblemStore& store, int numberMode, int c);

// Row 0 of the grid.
CSnapshotRow HeaderRow(const CProblemStore& store);
// Rows 1..m+1 of the grid (row labels, numbers, index row), as after ShowTable and ShowIndexRow.
CSnapshotRow TableRow(const CProblemStore& store, int numberMode, int r);

// Every cell of the grid, rows 0..m+1 and columns 0..N+1, for the store's current table.
CSnapshot TakeSnapshot(const CProblemStore& store, int numberMode);
