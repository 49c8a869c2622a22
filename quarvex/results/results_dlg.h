// CResultsDlg: the modal dialog "Результаты" in which one run of the big-M method takes place.
//
// The "Вычислить" command of the main dialog builds the starting table in its problem store, then
// constructs this dialog on that store and runs it with DoModal(). The dialog shows the starting
// tableau and drives the run with its buttons: "Авто" (one automatic step), "Вручную" (one step on
// a key element the user types into the size dialog), "Результат" (all remaining steps at once) and
// "Excel" (the recorded tableaux into a new workbook, opened with the desktop's spreadsheet
// program). The run itself, its log, counters, snapshots and button states, lives in CResultsRun;
// the dialog shows what the run says and puts its message boxes on the screen.
//
// The grid takes all the change in size when the dialog is resized; the other controls keep their
// size and their distance from the dialog's left and bottom edges.
#pragma once

#include "quarvex/platform/dialog.h"
#include "quarvex/results/dlg_resizer.h"

#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class CProblemStore;
class CResultsRun;
class CGridCtrl;
class CMultiLineEdit;
class CButton;
class CStatic;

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

    // The store must hold a freshly built starting table; the run works on it in place, so after
    // the dialog closes the store keeps the last table of the run.
    explicit CResultsDlg(CProblemStore& store, QWidget* parent = nullptr);
    ~CResultsDlg() override;

    // The run the dialog carries out; it starts when the dialog opens.
    const CResultsRun& Run() const { return *m_run; }
    CResultsRun& Run() { return *m_run; }
    CGridCtrl* Grid() const { return m_grid; }

    // The folder the "Excel" button writes its workbooks into: the user's documents folder, or the
    // home folder when there is none. A test may set another one (empty: back to the default).
    static QString ExportFolder();
    static void SetExportFolder(const QString& folder);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // The dialog has no OK button; Enter on a control that is not a button must not close it (the
    // close box and Esc do).
    void OnOK() override {}
    // Shows the whole text of a grid cell that its column is too narrow for, as a tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CHost;

    void OnAuto();
    void OnManual();
    void OnResult();
    void OnExcel();

    void SetupGrid();
    void ShowTable();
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

    CProblemStore& m_store;
    std::unique_ptr<CResultsRun> m_run;
};
