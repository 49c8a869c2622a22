// CResultsDlg: the modal dialog "Результаты" in which one run of the big-M method takes place.
//
// The "Вычислить" command of the main dialog builds the starting table in its problem store, then
// constructs this dialog on that store and runs it with DoModal(). The dialog shows the starting
// tableau and drives the run with its buttons: "Авто" (one automatic step), "Вручную" (one step on
// a key element the user types into the size dialog), "Результат" (all remaining steps at once) and
// "Excel" (the recorded tableaux into a new workbook, opened with the desktop's spreadsheet
// program), "Анализ" (the sensitivity report of the optimum in a window of its own, enabled
// once the run has ended with an optimum) and "Отчёт" (the handout of the run so far, as a LaTeX
// file or a web page the user names in a save dialog). The run itself, its log, counters, snapshots and button states, lives in CResultsRun;
// the dialog shows what the run says and puts its message boxes on the screen.
//
// The grid takes all the change in size when the dialog is resized; the other controls keep their
// size and their distance from the dialog's left and bottom edges ("Отчёт" keeps its place under
// "Excel").
//
// "Авто" and "Результат" step the engine on a thread of their own while the window waits in an
// event loop, so that it stays live; the other buttons are off meanwhile. A command that is not
// done within kProgressDelayMs shows a panel over the grid: the tables the command has finished,
// the step it is on, and "Стоп". "Стоп" ends the command at the next question the engine asks
// (before a step, or between the rows of one): a stopped command leaves the table, the log, the
// counters and the buttons as they were before it. Closing the window during a command stops it
// the same way, without a question, and closes the window once the engine's thread has ended;
// only then is the store given back to the code that opened the window.
//
// The sensitivity report is computed only when an output asks for it ("Анализ", the workbook's
// sheet of "Excel", the handout's section of "Отчёт"), the same way: on a thread of its own with
// the same panel and "Стоп". A stopped report leaves a line in the log, and the output that asked
// for it is not made.
#pragma once

#include "quarvex/layout/dlg_resizer.h"
#include "quarvex/platform/dialog.h"

#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quarvex/outputs/handout_document.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/results_run.h"

class CProblemStore;
class CGridCtrl;
class CMultiLineEdit;
class CButton;
class CStatic;
struct CBigMResult;
struct CRunControl;
struct CRunMessage;
class QFrame;
class QLabel;
class QPushButton;

class CResultsDlg : public CDialog {
public:
    // Control identifiers.
    static constexpr int IDC_GRID = 1012;
    static constexpr int IDC_STEP_LABEL = 1022;
    static constexpr int IDC_ACTIONS_LABEL = 1023;
    static constexpr int IDC_ACTIONS = 1024;
    static constexpr int IDC_AUTO = 1025;
    static constexpr int IDC_MANUAL = 1026;
    static constexpr int IDC_EXCEL = 1027;
    static constexpr int IDC_OUTPUT_LABEL = 1029;
    static constexpr int IDC_RESULT = 1031;
    static constexpr int IDC_ANALYSIS = 1032;
    static constexpr int IDC_HANDOUT = 1033;

    // How long a command runs before its progress panel shows.
    static constexpr int kProgressDelayMs = 300;

    // The store must hold a freshly built starting table; the run works on it in place, so after
    // the dialog closes the store keeps the last table of the run. The run shows and records its
    // tables by `settings`; every column of the grid is `columnWidth` pixels wide (the output
    // width of the editor's settings).
    explicit CResultsDlg(CProblemStore& store, const CRunSettings& settings = {},
                         int columnWidth = kDefaultColumnWidth, QWidget* parent = nullptr);
    static constexpr int kDefaultColumnWidth = 50;
    ~CResultsDlg() override;

    // The run the dialog carries out; it starts when the dialog opens.
    CResultsRun& Run() { return *m_run; }
    CGridCtrl* Grid() const { return m_grid; }

    // The problem as typed, for the handout ("Отчёт"); without it the handout starts at the
    // canonical form.
    void SetProblem(const CTypedProblem& problem) { m_run->SetTypedProblem(problem); }

    // The folder the "Excel" button writes its workbooks into: the user's documents folder, or the
    // home folder when there is none. A test may set another one (empty: back to the default).
    static QString ExportFolder();
    static void SetExportFolder(const QString& folder);

    // The progress panel of a running command, its text and its "Стоп" button.
    QFrame* ProgressPanel() const { return m_progress; }
    QString ProgressText() const;
    QPushButton* StopButton() const { return m_btnStop; }
    // A command is stepping the engine (or computing the report) on its thread.
    bool IsCommandRunning() const { return m_bCommandRunning; }
    // The steps the running command has finished, as it last said.
    int StepsDone() const { return m_stepsDone.load(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // The dialog has no OK button; Enter on a control that is not a button must not close it (the
    // close box and Esc do).
    void OnOK() override {}
    // Esc and the close box during a command stop it; the window closes when it has stopped.
    void OnCancel() override;
    // Shows the whole text of a grid cell that its column is too narrow for, as a tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CHost;

    void OnAuto();
    void OnManual();
    void OnResult();
    void OnExcel();
    void OnAnalysis();
    void OnHandout();

    void SetupGrid();
    void SetupProgress();
    void PlaceProgress();
    void UpdateProgress();
    // Runs the engine's half of a command on a thread of its own and waits for it in an event loop
    // of the window, with the progress panel after kProgressDelayMs. The store is the thread's
    // until this returns.
    CBigMResult RunEngine(const std::function<CBigMResult(const CRunControl&)>& steps);
    // After a command: closes the window when it was closed during the command (true).
    bool CloseIfAsked();
    // The sensitivity report for an output that shows it: computed on a thread of its own when
    // it is not yet (see RunEngine). False when the report was stopped or the window closed
    // meanwhile: the output is not made. True also when the run has no report.
    bool ReportReady();
    // "Авто" or "Результат": the engine's half on its thread, then the showing half.
    void RunCommand(CBigMResult (CResultsRun::*steps)(const CRunControl&),
                    std::vector<CRunMessage> (CResultsRun::*showHalf)(const CBigMResult&));
    void ShowTable();
    // Widens the columns whose index-row text is wider than the column, so that the index row
    // reads whole (up to four times the output width); a column never gets narrower than the
    // output width.
    void FitIndexRow();
    // Brings the log, the grid and the buttons up to the run's state, then shows the messages the
    // last command raised, in order.
    template <class Messages>
    void ShowRun(const Messages& messages);

    CDlgResizer m_resizer;
    std::unique_ptr<CHost> m_host;
    QIcon m_hIcon;
    CStatic* m_staticOutput = nullptr;
    CMultiLineEdit* m_editActions = nullptr;
    CButton* m_btnAuto = nullptr;
    CStatic* m_staticStep = nullptr;
    CStatic* m_staticActions = nullptr;
    QString m_strActions;
    QFont m_font;
    CGridCtrl* m_grid = nullptr;

    QFrame* m_progress = nullptr;
    QLabel* m_progressLabel = nullptr;
    QPushButton* m_btnStop = nullptr;
    bool m_bCommandRunning = false;
    bool m_bCloseAfterRun = false;
    QPointer<QWidget> m_focusAfterRun;
    std::atomic<bool> m_stopAsked{false};
    std::atomic<int> m_stepsDone{0};
    // The engine asked from within a step (between its rows): the step after m_stepsDone is
    // being taken, not only looked for.
    std::atomic<bool> m_inStep{false};
    bool m_bReportRunning = false;  // the running work is the sensitivity report

    CProblemStore& m_store;
    const int m_nColumnWidth;
    // The run and its record, which the handout and the workbook read.
    std::unique_ptr<CResultsRun> m_run;
    // Distance of "Отчёт" below "Excel", in pixels.
    int m_nHandoutBelowExcel = 0;
};
