// The record of one run of the results window: what the run showed and said, in order. It is
// the one place a run is gathered: the results window, the terminal programs and every output
// (workbook, handout, text, JSON, sensitivity tables) read it, never window state.
//
// It holds
//   - the problem as typed, when the caller gave it (SetTypedProblem);
//   - its canonical form, made from the run's starting table when first asked for;
//   - every table shown (at opening, after each shown step, at the end of "Результат"), each with
//     the key elements of the steps that led to it and whether the "Excel" button exports it;
//   - the key elements of the steps taken (or tried) since the last table shown;
//   - the action log and every message box, in order;
//   - how the run stands (Outcome) and, at an optimum, the sensitivity report, computed when
//     first asked for after a command.
// A table is held as its grid texts, shared with the results grid: a table shown is never
// changed, so the grid, the exported snapshots and any output keep one copy of it.
//
// CResultsRun (results_run.h) keeps the record up to date; nothing else changes it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/sensitivity.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/snapshot.h"

enum class CMessageIcon { Information, Warning, Exclamation };
// "information", "warning", "exclamation". Exclamation is the icon of the refusals of typed input
// alone (a refused key element), which outputs leave out of the answer.
const char* IconName(CMessageIcon icon);

// A message box a command raised: caption, icon, text; every one has the single button OK.
struct CRunMessage {
    std::string m_strCaption;
    CMessageIcon m_icon = CMessageIcon::Information;
    std::string m_strText;

    bool operator==(const CRunMessage&) const = default;
};
using CRunMessages = std::vector<CRunMessage>;

// A key element of a step: equation (row 1..m) and variable (1..N) in the table's numbering.
struct CKeyElement {
    int m_nRow = 0;
    int m_nColumn = 0;

    bool operator==(const CKeyElement&) const = default;
};

// The canonical form of the starting table: the rows as equations with the added variables.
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

// The canonical form of a freshly built store (or of a run's starting table), numbers in the
// number mode (0 common fractions, 1 decimals).
CCanonicalForm TakeCanonicalForm(const CProblemStore& freshStore, int numberMode);

// One table the run showed.
struct CShownTable {
    std::shared_ptr<const CSnapshot> m_grid;  // the results grid's texts; null once let go
    // The steps taken between the table shown before and this one, in order (empty for the
    // starting table). The first of them was chosen on the table shown before: that is the key
    // element to mark on it.
    std::vector<CKeyElement> m_ledTo;
    // A snapshot the "Excel" button exports (with spreadsheet output on: the starting table and
    // each table after a step shown by "Авто" or "Вручную").
    bool m_bExported = false;
};

// The answer of an optimum as the run reported it when it ended: the plan of the own variables
// 1..n and the objective value for the problem's own goal. For a segment of optimal plans, its
// second vertex (the first one is in the ending). Kept apart from the table, which steps by hand
// after the end may change.
struct CRunAnswer {
    std::vector<CFraction> m_plan;
    CFraction m_objective;
};

class CRunRecord {
public:
    CRunRecord(const CRunRecord&) = delete;
    CRunRecord& operator=(const CRunRecord&) = delete;

    // The problem as typed, when the caller gave it; outputs leave its section out otherwise.
    const CTypedProblem* TypedProblem() const { return m_typed ? &*m_typed : nullptr; }
    // The canonical form of the run's starting table; empty before the run opened.
    const CCanonicalForm& CanonicalForm() const;

    const std::vector<CShownTable>& Shown() const { return m_shown; }
    // The steps taken, or tried and failed, since the last table shown.
    const std::vector<CKeyElement>& PendingKeys() const { return m_pendingKeys; }
    // Text of the action log (lines end with "\r\n").
    const std::string& Actions() const { return m_strActions; }
    // Every message box the run raised, in order, refusals of a key element included.
    const CRunMessages& Messages() const { return m_messages; }

    // The snapshots recorded for the "Excel" button, oldest first; it exports them while it is
    // enabled. Only while every table is held (CResultsRun::ReleaseTable).
    CSnapshotList ExportedSnapshots() const;
    // How many there are.
    std::size_t ExportedCount() const;
    bool IsExportEnabled() const { return m_bExportEnabled; }

    CRunOutcome Outcome() const { return m_engine.Outcome(); }
    // How the run ended (the first vertex of a segment, the unbounded column, the row that is no
    // plan), or nothing while it is open.
    const std::optional<CBigMEnding>& Ending() const { return m_engine.Ending(); }
    // The answer the last end with an optimum (unique or many) reported; nothing before one.
    // Read it only while Outcome() is such an optimum: a later end without one leaves it.
    const std::optional<CRunAnswer>& Answer() const { return m_answer; }
    // The sensitivity report of the table while the run has ended with an optimum (unique or
    // many) and the table still is one; nothing otherwise, or when the report's exact values
    // found no memory. Computed when first asked after a command, then kept until the next.
    const std::optional<CSensitivity>& Sensitivity() const;
    // The test behind Sensitivity() without the report: the run ended with an optimum and the
    // table still is one. Reads the table's signs only.
    bool HasSensitivity() const { return ::HasSensitivity(m_engine); }
    // The report has been computed since the last command (Sensitivity() then costs nothing).
    bool IsSensitivityComputed() const { return m_sensitivity.has_value(); }
    // Computes the report as Sensitivity() does, asking `goOn` between the rows of the work:
    // false when it stopped the work, which leaves the report to compute. For a caller that
    // computes it on a thread of its own while nothing else reads the record.
    bool ComputeSensitivity(const std::function<bool()>& goOn) const;
    // The number of the table shown last among the run's tables: the starting table is 1, and
    // every step taken (by any command, the step to a second optimal vertex included) makes the
    // next one.
    int TableNumber() const { return m_nTable; }

    // The store of the run: its table as it stands and its captions.
    const CProblemStore& Store() const { return m_engine.Store(); }
    // The number mode the run shows its numbers in (0 common fractions, 1 decimals).
    int NumberMode() const { return m_nNumberMode; }

private:
    friend class CResultsRun;
    CRunRecord(const CBigMRun& engine, int numberMode)
        : m_engine(engine), m_nNumberMode(numberMode) {}

    const CBigMRun& m_engine;
    const int m_nNumberMode;
    bool m_bOpened = false;  // the run has started: its starting table is kept
    std::optional<CTypedProblem> m_typed;
    mutable std::optional<CCanonicalForm> m_canonical;
    std::vector<CShownTable> m_shown;
    std::vector<CKeyElement> m_pendingKeys;
    std::string m_strActions;
    CRunMessages m_messages;
    std::optional<CRunAnswer> m_answer;
    bool m_bExportEnabled = false;
    int m_nTable = 1;
    // The report of the table as it stands, once computed; reset by every command.
    mutable std::optional<std::optional<CSensitivity>> m_sensitivity;
};
