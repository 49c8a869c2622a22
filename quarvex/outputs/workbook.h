// The spreadsheet export of a results run: every recorded tableau of the run as one block of cells
// in the first worksheet of a new .xlsx workbook.
//
// Every text of the workbook is in the user's language (lp::texts); the layout is the same in all.
// The first worksheet is named "Симплекс-таблицы" (kTableauxSheetName).
// Sheet layout, for a table of m constraint rows and N variables (snapshots of m+2 rows by N+2
// texts):
//   block k (k = 0, 1, ...) starts in column A at row 2 + k*(m+4) (1-based sheet rows), so the
//   first block begins in A2 and consecutive blocks are separated by one empty row;
//   its first row holds the title "Шаг k" in column A and nothing else;
//   its next m+2 rows hold the snapshot's rows, column for column, each text stored as a text cell
//   in a text-formatted cell, so 7/2 is not read as a date and 3.500 keeps its zeros;
//   every cell edge of the block (title row included) has a thin border;
//   the columns the blocks span are as wide as their longest text.
// Each worksheet prints on A4 landscape, scaled to fit the page's width; on the first, page
// breaks between blocks keep every block that fits on a page whole, its title row with it.
// With a sensitivity report (a run that ended with an optimum), a last worksheet
// "Анализ чувствительности" holds its two tables in the same kind of blocks: the title
// "Ограничения" in A2 with the constraints table below it, one empty row, the title "Переменные"
// with the variables table, and, for a degenerate optimum, one empty row and the note in column A
// (without a border).
#pragma once

#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/run/snapshot.h"
#include "texts/texts.h"

#include <memory>
#include <string>
#include <vector>

// The outcome of writing a workbook: either the whole file is in place, or nothing was written and
// m_strError says why (English, fit for a message box).
struct CWorkbookResult {
    bool m_bOk = false;
    std::string m_strError;

    explicit operator bool() const { return m_bOk; }
};

// The name of the first worksheet, the tableaux (in Russian; written in the user's language).
inline constexpr const char* kTableauxSheetName = lp::texts::N_("Симплекс-таблицы");

// Title of block k: "Шаг k" in the user's language.
std::string SnapshotBlockTitle(int k);

// 1-based sheet row at which block k starts (its title row), for m constraint rows.
int SnapshotBlockFirstRow(int k, int m);

// Width, in the spreadsheet's character units, that shows text in one line without clipping.
double SpreadsheetTextWidth(const std::string& utf8);

// Writes all snapshots into a new workbook at path, treating what stands there as WriteOutputFile
// does: a link is followed, a device or a pipe is written into, a regular file is replaced only
// when the whole workbook has been written, and a folder, a read-only file or a file whose folder
// takes no new files is refused. Every snapshot must have m+2 rows of N+2 texts; a snapshot of
// another shape, sizes that do not fit a worksheet or a file that cannot be written are refused
// with a message, and then no file is created or changed. The library writes the workbook to a
// private file in the temporary folder first, which has no name where the system allows it, so that
// a killed program leaves nothing there. The library's own error lines are kept off standard
// error: the message says what went wrong. `sensitivity`, when given, adds the
// last worksheet.
// A workbook of snapshots (m constraint rows, N variables) written a block at a time, as
// WriteSnapshotsWorkbook writes it, in the library's constant-memory mode: each block's rows go to
// the library's working file as they come, and only the file's writing is done at the end.
class CSnapshotWorkbook {
public:
    CSnapshotWorkbook(std::string path, int m, int N);
    ~CSnapshotWorkbook();
    CSnapshotWorkbook(const CSnapshotWorkbook&) = delete;
    CSnapshotWorkbook& operator=(const CSnapshotWorkbook&) = delete;
    // The next block, "Шаг k" for the k-th snapshot added (from 0). A fault is kept for Finish.
    void Add(const CSnapshot& snapshot);
    // The sheet of the sensitivity report when given, then the file into its place.
    CWorkbookResult Finish(const CSensitivityTables* sensitivity = nullptr);

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};

CWorkbookResult WriteSnapshotsWorkbook(const std::string& path, const CSnapshotList& snapshots,
                                       int m, int N,
                                       const CSensitivityTables* sensitivity = nullptr);
