// One run of the big-M method as the results window carries it out, without the window: the
// action log, the counters, the tableaux shown and recorded, the enabled state of the buttons
// and the three step commands. The window forwards its buttons here, copies Grid() into its grid
// and Actions() into its log, and shows the returned message boxes in order.
//
// Button states over a run:
//   open             "Авто" on, "Вручную" on, "Результат" on,  "Excel" on when spreadsheet output is
//   stepping         after the first "Авто": "Результат" off for good
//   ended            any outcome, any unbounded report, any arithmetic fault, a table left
//                    without a plan by steps chosen by hand: "Авто" off
//   after Результат  "Авто", "Результат" and "Excel" off
// "Вручную" is never disabled: it also steps on the final table of an ended run.
// "Анализ" (the sensitivity report) is on while the run has ended with an optimum (unique or many)
// and the table still is one: a step by hand after the end may leave the optimum. That test reads
// the table's signs only; the report itself is computed when an output asks for it.
//
// A command or a report stopped by its control (the window's "Стоп") writes one line to the log,
// "Остановлено: …", saying what was stopped and which table stayed; nothing else changes.
//
// Every decision of the method (which step, how the run ended) is the engine's
// (quarvex/engine/big_m_run.h); this model turns them into texts and button states, and keeps
// the run's record (run_record.h), which every output reads.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quarvex/engine/big_m_run.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/sensitivity.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/run_record.h"
#include "quarvex/run/snapshot.h"
#include "texts/texts.h"

// Texts the window gives the size dialog when it asks for a key element.
inline constexpr const char* kKeyElementDialogTitle = lp::texts::N_("Ввод ключевого элемента");
inline constexpr const char* kKeyElementEquationLabel = lp::texts::N_("Введите уравнение");
inline constexpr const char* kKeyElementVariableLabel = lp::texts::N_("Введите переменную");

// How a run shows and records its tables: the editor's settings that reach the run.
struct CRunSettings {
    int m_nNumberMode = 0;       // 0 common fractions, 1 decimals
    bool m_bExcelOutput = true;  // record snapshots for the "Excel" button

    bool operator==(const CRunSettings&) const = default;
};

// "Выбран ключевой элемент (r,k)\r\n": equation r, variable k in the table's numbering.
std::string KeyElementLine(int r, int k);
// The box text that ends a run whose table has no plan: the basic variable of `row` is negative.
std::string NotAPlanText(const CProblemStore& store, int numberMode, int row);
// The log line written when the automatic choice switches to Bland's rule.
extern const char* const kBlandRuleLine;

class CResultsRun {
public:
    // The store must hold a freshly built starting table; the run works on it in place.
    // Without settings: common fractions, spreadsheet output on (the editor's defaults).
    explicit CResultsRun(CProblemStore& store, const CRunSettings& settings = {});
    CResultsRun(const CResultsRun&) = delete;
    CResultsRun& operator=(const CResultsRun&) = delete;

    // The problem as the user typed it, for the outputs that show it (the handout); give it
    // before Open().
    void SetTypedProblem(CTypedProblem problem) { m_record.m_typed = std::move(problem); }
    // Everything the run showed and said so far, for the outputs.
    const CRunRecord& Record() const { return m_record; }
    // Lets the texts of shown table t go, once every output that writes the run as it goes has
    // written it: the record keeps its key elements and whether "Excel" exports it, and no output
    // may read its grid again. The table the results grid shows is kept.
    void ReleaseTable(std::size_t t);

    // What the window does when it opens: computes the index row, shows the starting tableau,
    // starts the log with the added variables and, with spreadsheet output on, enables "Excel"
    // and records the first snapshot. Returns the message boxes raised (only an arithmetic
    // fault can raise one here).
    CRunMessages Open();

    // "Авто": one automatic step, or the end of the run. Does nothing while "Авто" is disabled.
    CRunMessages OnAuto();
    // "Вручную" with the key element the user typed: equation (row 1..m) and variable (1..N).
    // A row or variable out of range or a zero key element is refused with a message box, and
    // table, log and counters stay as they were. Runs no stopping test.
    CRunMessages OnManual(int equation, int variable);
    // The text of the box with which "Вручную" refuses that key element, or nothing when it steps.
    std::optional<std::string> ManualRefusal(int equation, int variable) const;
    // "Результат": every remaining step, then the end of the run; shows only the final table.
    // Does nothing while "Результат" is disabled.
    CRunMessages OnResult();

    // "Авто" and "Результат" that a control can stop (big_m_run.h, CRunControl). A stopped
    // command changes nothing but the log, which gets the line "Остановлено: …": the table, the
    // counters, the snapshots and the buttons stay as they were before it, and the same command
    // can be given again. Unstopped, they do
    // exactly what OnAuto() and OnResult() do.
    CRunMessages OnAuto(const CRunControl& control);
    CRunMessages OnResult(const CRunControl& control);
    // The same two commands in two halves, for a window that runs the engine's half on a thread
    // of its own: AutoSteps and ResultSteps only step the engine (its store may change, nothing
    // of this model does); ShowAuto and ShowResult then turn what they returned into the log,
    // counters, buttons and boxes. OnAuto(control) is ShowAuto(AutoSteps(control)). A command
    // that is disabled returns a stopped result, which its Show half ignores.
    CBigMResult AutoSteps(const CRunControl& control);
    CRunMessages ShowAuto(const CBigMResult& result);
    CBigMResult ResultSteps(const CRunControl& control);
    CRunMessages ShowResult(const CBigMResult& result);

    // Text of the action log (lines end with "\r\n").
    const std::string& Actions() const { return m_record.m_strActions; }
    // Lines by which the log view stands scrolled from its top after the last change of the
    // text: a change moves the view to the top, and most changes are followed by a scroll of
    // m_nScrollLines lines.
    int LogScroll() const { return m_nLogScroll; }
    int ScrollLines() const { return m_nScrollLines; }
    // Number of tableaux of the run, the starting tableau counting 1.
    int Tableaux() const { return m_nTableaux; }
    // Recorded snapshots, oldest first; what "Excel" exports while it is enabled.
    CSnapshotList Snapshots() const { return m_record.ExportedSnapshots(); }
    // Texts the results grid shows now (rows 0..m+1, columns 0..N+1).
    const CSnapshot& Grid() const { return *m_grid; }
    // Index-row text of each table column c = 1..N+1 (element c), as last shown.
    const std::array<std::string, TABLE_COLS>& IndexTexts() const { return m_indexTexts; }

    bool IsAutoEnabled() const { return m_bAutoEnabled; }
    bool IsManualEnabled() const { return true; }
    bool IsResultEnabled() const { return m_bResultEnabled; }
    bool IsExcelEnabled() const { return m_record.m_bExportEnabled; }
    bool IsAnalysisEnabled() const { return m_record.HasSensitivity(); }
    // The report was asked for and its control stopped it (CRunRecord::ComputeSensitivity
    // returned false): writes the line "Остановлено: …" to the log.
    void ReportStopped();

    // The sensitivity report of the table, while "Анализ" is on; nothing otherwise. Computed when
    // first asked after a command, then kept until the next one.
    const std::optional<CSensitivity>& Sensitivity() const { return m_record.Sensitivity(); }

    CRunOutcome Outcome() const { return m_engine.Outcome(); }
    // The automatic choice has switched to Bland's rule.
    bool IsBlandRule() const { return m_engine.IsBlandRule(); }

    // Called with the grid texts each time the table is shown (at opening, after each shown
    // step, at the end of "Результат"), before the command returns, while the store still holds
    // the table shown. The record keeps every table shown; this is for a caller that watches the
    // store as each one is shown.
    using CShowListener = std::function<void(const std::shared_ptr<const CSnapshot>&)>;
    void SetShowListener(CShowListener listener) { m_onShow = std::move(listener); }

    // Called with the store each time the table changes: at opening, once the index row is
    // computed, and after every step, also the steps "Результат" takes without showing them.
    // A step's call comes on the thread that steps: AutoSteps and ResultSteps may run on a worker.
    void SetTableListener(std::function<void(const CProblemStore&)> listener) {
        m_engine.SetTableListener(std::move(listener));
    }

    const CProblemStore& Store() const { return m_store; }
    const CRunSettings& Settings() const { return m_settings; }
    // The run of the method this model shows.
    CBigMRun& Engine() { return m_engine; }
    const CBigMRun& Engine() const { return m_engine; }

private:
    static CBigMResult Stopped();
    void LogText(const std::string& text);
    // The boxes a command raised go into the record before the command returns them.
    CRunMessages Raised(CRunMessages out);
    void ScrollLog();
    void ShowTable();
    void RecordSnapshot();
    // The line that says the automatic choice has switched to Bland's rule.
    void LogBlandSwitch();
    // The log of a step: the switch to Bland's rule when it came with it, then the key element.
    void LogStep(const CBigMStep& step);
    // The line of a stop: what was stopped ("«Результат»") and the table that stayed.
    void LogStopped(const char* pattern);
    // Shows how the run ended: its box and log lines, "Авто" off, and "Результат" too when
    // the run ended without an answer by a fault.
    void ReportEnd(const CBigMEnding& ending, CRunMessages& out);
    void ReportFault(CRunMessages& out, const std::string& text);

    CProblemStore& m_store;
    const CRunSettings m_settings;
    CBigMRun m_engine;
    CRunRecord m_record{m_engine, m_settings.m_nNumberMode};
    int m_nScrollLines = 0;
    int m_nLogScroll = 0;
    int m_nTableaux = 1;
    std::shared_ptr<const CSnapshot> m_grid = std::make_shared<const CSnapshot>();
    std::array<std::string, TABLE_COLS> m_indexTexts{};
    bool m_bAutoEnabled = true;
    bool m_bResultEnabled = true;
    CShowListener m_onShow;
};
