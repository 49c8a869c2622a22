// The handout of a run: the whole solution as a document to print or hand to students, written as
// a self-contained LaTeX file (for teachers who want to edit it) or a self-contained web page
// (for everyone: read on screen, printed from the browser).
//
// The handout is built from the run's record only (CResultsRun: the tables shown, the key
// elements that led to them, the log, the message boxes) and the problem as typed, never from a
// window, so the terminal program and the results window write the same file.
//
// It reads, in order:
//   "Задача"               the problem as typed: the goal, the constraint and objective grids with
//                          their captions, the signs of the variables
//   "Каноническая форма"   the starting table's rows as equations: own, added (slack) and
//                          artificial variables, the objective with -M for each artificial one
//   "Ход решения"          every tableau shown in the run, in order, the key element chosen on it
//                          marked (boxed in LaTeX, highlighted on the page) with its row and column
//                          named; the index row reads as in the window ("2M-1")
//   "Действия"             each line of the action log
//   "Ответ"                each message box of the run: caption and text
//   extra sections         whatever the caller adds (a later report, such as a sensitivity
//                          report, passes its sections here), each with paragraphs and tables
//
// Both writers lay a table that is too wide for a page out in parts of columns, each part
// repeating the first two columns ("Базис", "БП"), and let a table that is too long for a page
// run on over pages with its header row repeated.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/results_run.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/run/snapshot.h"

// One table of the handout. Row 0 of m_cells is its header row, repeated on every page.
struct CHandoutTable {
    std::string m_strCaption;  // "Таблица 2"
    CSnapshot m_cells;
    // The cell to mark (grid row, grid column), when there is one.
    std::optional<std::pair<int, int>> m_marked;
    // A line under the table: which key element was chosen on it, naming its row and column.
    std::string m_strNote;
    // Columns that every part of a table split by width repeats at its left (the row names).
    int m_nRepeatedColumns = 1;
    // A tableau of the run: printed on a page of its own where it fits.
    bool m_bTableau = false;
};

// A part of a section, in order: a paragraph of text (its line ends are kept) or a table.
struct CHandoutBlock {
    std::string m_strText;
    std::optional<CHandoutTable> m_table;
    // A paragraph printed in a fixed-width face, line by line (the log).
    bool m_bLines = false;
};

struct CHandoutSection {
    std::string m_strTitle;
    std::vector<CHandoutBlock> m_blocks;
};

struct CHandout {
    std::string m_strTitle;
    std::vector<CHandoutSection> m_sections;
};

// The canonical form of the starting table, taken from a freshly built store before the run
// opens (the run changes the table in place).
struct CCanonicalForm {
    std::vector<std::string> m_names;  // variable k at k-1: "x 1", "x 3", "z 1"
    int m_nOwn = 0;
    int m_nSlack = 0;
    // Row i-1: the texts of the coefficients of variables 1..N, then the right-hand side.
    std::vector<std::vector<std::string>> m_rows;
    // Objective coefficients of variables 1..N, "-M" for an artificial variable.
    std::vector<std::string> m_objective;
    bool m_bMin = false;  // the objective was negated for a Min problem
};
CCanonicalForm TakeCanonicalForm(const CProblemStore& freshStore);

// Everything a handout is made of.
struct CHandoutRun {
    const CTypedProblem* m_problem = nullptr;  // as typed; without it the problem section is left out
    CCanonicalForm m_canonical;
    // The grid texts each time the run showed the table, in order.
    std::vector<const CSnapshot*> m_shown;
    // Key elements: for each shown table, the steps taken since the table before it, and the steps
    // taken (or tried) after the last one (CResultsRun::ShownKeys, PendingKeys).
    std::vector<std::vector<CKeyElement>> m_shownKeys;
    std::vector<CKeyElement> m_pendingKeys;
    std::string m_strActions;
    CRunMessages m_messages;
    // Sections added after the answer, e.g. a sensitivity report.
    std::vector<CHandoutSection> m_extraSections;
};

CHandout MakeHandout(const CHandoutRun& run);

// The section "Анализ чувствительности" of a run that ended with an optimum: the constraints
// table, the variables table and the note of a degenerate optimum, as the window "Анализ" shows
// them.
CHandoutSection SensitivitySection(const CSensitivityTables& tables);
// The record of a run with its sensitivity section added when the run has an optimum.
CHandoutRun WithSensitivity(CHandoutRun record, const CResultsRun& run);

// The record of `run` so far: its key elements, log and the tables the caller kept from its show
// listener (SetShowListener), with the messages its commands returned.
CHandoutRun HandoutRunOf(const CTypedProblem* problem, CCanonicalForm canonical,
                         const CResultsRun& run, std::vector<const CSnapshot*> shown,
                         CRunMessages messages);

// The two documents, in UTF-8.
std::string HandoutLatex(const CHandout& handout);
std::string HandoutHtml(const CHandout& handout);

enum class CHandoutKind { Latex, Html };
// The kind a file name asks for by its extension (".tex"; ".html", ".htm"), in any case.
std::optional<CHandoutKind> HandoutKindOf(const std::string& path);
// Writes the handout in that kind through the program's output writer (output_file.h). Returns
// nothing, or why it could not: "Cannot write the handout PATH: the file is read-only."
std::optional<std::string> WriteHandout(const std::string& path, CHandoutKind kind,
                                        const CHandout& handout);

// User text made safe: every character that means something to LaTeX (\ { } $ & % # _ ^ ~ < > " '
// and the dash and quote ligatures) is written so that it prints as itself; line ends and tabs
// become blanks (the writers split a text into lines first); a character the document's fonts cannot show (outside Latin-1 and Cyrillic, apart
// from a few signs) is written as "?".
std::string LatexEscape(const std::string& text);
// & < > " ' as entities; control characters other than line ends dropped.
std::string HtmlEscape(const std::string& text);

// How the columns of a table are split into parts that fit a line `width` characters wide:
// each part lists its columns; the first `repeated` columns start every part.
std::vector<std::vector<int>> ColumnParts(const CSnapshot& cells, int repeated, int width);
