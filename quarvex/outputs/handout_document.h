// The handout of a run: the whole solution as a document to print or hand to students, written as
// a self-contained LaTeX file (for teachers who want to edit it) or a self-contained web page
// (for everyone: read on screen, printed from the browser).
//
// Its own texts are in the user's language (lp::texts), the problem's captions as typed; the
// section titles below are the Russian ones.
//
// The handout is built from the run's record only (run_record.h: the problem as typed, the tables
// shown, the key elements that led to them, the log, the message boxes, the sensitivity report),
// never from a window, so the terminal program and the results window write the same file.
// This unit makes the document; handout_latex.h and handout_html.h write it.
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
//   "Ответ"                the run's last answer: its last message box that is not the refusal
//                          of a key element typed by hand (those stay in the log and in the
//                          record's boxes); printed on one page
//   "Анализ чувствительности"  at an optimum: the two tables of the report and its note
//   extra sections         whatever the caller adds, each with paragraphs and tables
//
// Both writers lay a table that is too wide for a page out in parts of columns, each part
// repeating the first two columns ("Базис", "БП"), and let a table that is too long for a page
// run on over pages with its header row repeated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quarvex/outputs/run_stream.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/run/run_record.h"
#include "quarvex/run/snapshot.h"
#include "texts/texts.h"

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
    // A tableau of the run: kept whole on one page where it fits.
    bool m_bTableau = false;
    // The header row's texts may break at their blanks where the table is too wide for the page
    // with each header on one line (the long names of the sensitivity report's columns).
    bool m_bWrapHeader = false;
};

// A part of a section, in order: a paragraph of text (its line ends are kept) or a table.
struct CHandoutBlock {
    std::string m_strText;
    std::optional<CHandoutTable> m_table;
    // A paragraph printed in a fixed-width face, line by line (the log).
    bool m_bLines = false;
};

// The title of the answer's section (in Russian; shown in the user's language).
inline constexpr const char* kAnswerSectionTitle = lp::texts::N_("Ответ");

struct CHandoutSection {
    std::string m_strTitle;
    std::vector<CHandoutBlock> m_blocks;
    // The answer's section, which a printed handout keeps on one page.
    bool m_bAnswer = false;
};

struct CHandout {
    std::string m_strTitle;
    std::vector<CHandoutSection> m_sections;
};

// Takes a handout a part at a time, in order: its title, then each section's title followed by
// its blocks, then the end. The writers (handout_latex.h, handout_html.h) are sinks, so that a
// handout can be written as the run is made, without holding it whole.
class CHandoutSink {
public:
    virtual ~CHandoutSink() = default;
    virtual void Title(const std::string& title) = 0;
    // `answer`: the section of the answer (CHandoutSection::m_bAnswer).
    virtual void Section(const std::string& title, bool answer) = 0;
    virtual void Block(const CHandoutBlock& block) = 0;
    virtual void Finish() = 0;
};

// A whole document into a sink.
void SendHandout(const CHandout& handout, CHandoutSink& sink);

// The handout of a run made as the run goes, into a sink: the problem and the canonical form at
// the start, each tableau once the key element chosen on it is known, the log, the answer and the
// report at the end, then `extra` sections.
class CHandoutMaker : public CRunStream {
public:
    CHandoutMaker(CHandoutSink& sink, std::vector<CHandoutSection> extra = {})
        : m_sink(sink), m_extra(std::move(extra)) {}
    void Begin(const CRunRecord& run) override;
    void Table(const CRunRecord& run, std::size_t t) override;
    void End(const CRunRecord& run) override;

private:
    CHandoutSink& m_sink;
    std::vector<CHandoutSection> m_extra;
    int m_nNumber = 0;  // of the tableaux printed
};

// The handout of a run so far, with `extra` sections after the answer and the report.
CHandout MakeHandout(const CRunRecord& run, const std::vector<CHandoutSection>& extra = {});

// The section "Анализ чувствительности" of a run that ended with an optimum: the constraints
// table, the variables table and the note of a degenerate optimum, as the window "Анализ" shows
// them.
CHandoutSection SensitivitySection(const CSensitivityTables& tables);

// The lines of a text with "\r\n", "\r" or "\n" line ends; a last line end makes no empty line.
std::vector<std::string> HandoutLines(const std::string& text);

// How the columns of a table are split into parts that fit a line `width` characters wide:
// each part lists its columns; the first `repeated` columns start every part. With
// `wrapHeader`, a header text takes the width of its longest word, as when it breaks at blanks.
std::vector<std::vector<int>> ColumnParts(const CSnapshot& cells, int repeated, int width,
                                          bool wrapHeader = false);

// The words of a header text, between its blanks: the lines it may break into.
std::vector<std::string_view> HeaderWords(std::string_view text);

// A relation sign as the handout prints it: "<=" as "≤", ">=" as "≥", anything else as typed.
std::string RelationText(const std::string& sign);
