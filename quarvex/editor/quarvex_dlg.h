// CQuarvexDlg: the main window, a modal dialog in which the user types a linear-programming problem
// into a constraint grid and an objective grid and picks the goal. It owns the problem for the
// whole run of the program: the typed problem (sizes, cell texts, goal, captions, dual flag, sign
// constraints of the variables) and the problem store of the big-M method (settings and the working
// table). The dialogs it opens find both through their owner window.
//
// The grid cells are what the user edits; every command first copies them into the typed problem
// (ReadGrids), works on that, and writes back what it changed (WriteGrids).
//
// Commands: "Вычислить" checks the cells, builds the starting table and opens the results window;
// the menu opens files (also the example problems; a file dropped on the window opens as well),
// saves, ends the program, opens the size, captions and settings dialogs,
// builds the dual and shows the About box. Enter does nothing; Esc and the close box end the
// program, after asking whether to save typed work that was not saved.
#pragma once

#include <QFont>
#include <QIcon>

#include <functional>
#include <memory>

#include "quarvex/editor/editor_settings.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/platform/controls.h"
#include "quarvex/platform/dialog.h"
#include "quarvex/problem/typed_problem.h"
#include "texts/texts.h"

class CGraphicalDlg;
class CGridCtrl;
struct CInputFault;
class CResultsRun;

class CQuarvexDlg : public CDialog {
public:
    static constexpr int IDD = 102;
    static constexpr int IDC_GRID_MATRIX = 1001;
    static constexpr int IDC_GRID_FUNCTION = 1002;
    static constexpr int IDC_GOAL = 1003;
    static constexpr int IDC_COMPUTE = 1004;
    static constexpr int IDC_STATIC_MATRIX = 1009;
    static constexpr int IDC_STATIC_FUNCTION = 1010;
    static constexpr int IDC_STATIC_FX = 1011;

    static constexpr int ID_FILE_OPEN = 32776;
    static constexpr int ID_FILE_SAVE_AS = 32777;
    static constexpr int ID_EXIT = 32771;
    static constexpr int ID_MATRIX_SIZE = 32772;
    static constexpr int ID_COLUMN_CAPTIONS = 32778;
    static constexpr int ID_OTHER_SETTINGS = 32773;
    static constexpr int ID_MAKE_DUAL = 32774;
    static constexpr int ID_ABOUT = 32775;
    static constexpr int ID_GRAPHICAL = 32779;
    static constexpr int ID_FILE_EXAMPLES = 32780;

    // The filters and default extension of the problem files: the text file first and the
    // default, then the formats of other solvers (quarvex/problem/lp_file.h). MPS files are opened
    // only: the MPS form has no goal, so "Max" could not be saved in it.
    static constexpr const char* kFileFilter =
        "Text files (*.txt)|*.txt|LP (*.lp)|*.lp|MPS (*.mps)|*.mps||";
    static constexpr const char* kSaveFileFilter = "Text files (*.txt)|*.txt|LP (*.lp)|*.lp||";
    static constexpr const char* kFileExtension = ".txt";

    explicit CQuarvexDlg(QWidget* parent = nullptr);
    ~CQuarvexDlg() override;

    CTypedProblem& Problem() { return m_problem; }
    // The session's settings ("Прочие настройки").
    const CEditorSettings& Settings() const { return m_settings; }
    // Takes new settings as "Прочие настройки" does after OK: the grids get the input width and
    // the graphical window the number mode; the next run gets the rest.
    void SetSettings(const CEditorSettings& settings);
    CGridCtrl* MatrixGrid() const { return m_gridMatrix; }
    CGridCtrl* FunctionGrid() const { return m_gridFunction; }
    CComboBox* GoalBox() const { return m_comboGoal; }
    // The window "Графический метод" once it has been opened (it is not modal), else null.
    CGraphicalDlg* GraphicalWindow() const { return m_graphical; }
    // The open window "Графический метод", if any, follows the run from its opening on.
    void FollowInPicture(CResultsRun& run);
    // A dialog opened while the graphical window is shown opens beside it, not over the path.
    void PlaceBesidePicture(CDialog& dialog);

    // Copies the cell texts and the goal of the grids into the typed problem.
    void ReadGrids();
    // Shows the typed problem in the grids: sizes, headers, cells, sign cells, widths, goal.
    void WriteGrids();
    // Empties both grids for the current sizes and writes the headers (captions, dual mode).
    void SetupGrids();
    // Checks every cell (after ReadGrids); on a fault shows its message, makes the cell the focus
    // cell of its grid and returns false.
    bool ValidateInput();

    // How "Вычислить" opens the results window on the freshly built store. Replaceable so that a
    // test can see the store at that moment; by default it runs the results dialog modally.
    using ResultsRunner = std::function<void(CQuarvexDlg& owner, CProblemStore& store)>;
    static void SetResultsRunner(ResultsRunner runner);

    // "Сохранить изменения в задаче?", asked before an action replaces the problem (Esc, the close
    // box, "Выход", "Открыть", OK in "Размер матрицы") when it holds typed work not saved since it
    // was started, opened or saved. Returns whether the action may go on: "Да" saves as
    // "Сохранить как" does and goes on once the file is written, "Нет" goes on, "Отмена" (and Esc)
    // stops it. Nothing typed, nothing asked.
    bool SaveChangesFirst();
    static constexpr const char* kSaveChangesQuestion =
        lp::texts::N_("Сохранить изменения в задаче?");

    void OnCompute();
    void OnMatrixSize();
    void OnOtherSettings();
    void OnColumnCaptions();
    void OnMakeDual();
    void OnFileOpen();
    // "Примеры…": the open dialog of "Открыть", starting in the folder of the example problems.
    void OnFileExamples();
    // The example problems: PREFIX/share/quarvex/examples beside the installed program, else the
    // source tree's examples/ (a program run from its build). Empty when neither is there.
    static QString ExamplesFolder();

    // Reads a problem file into the editor as "Открыть" does once a file is chosen: a refused
    // file is reported in a box captioned "Открыть" and the editor keeps its problem. Asks
    // nothing (the caller asks about unsaved work first). Returns whether the file was opened.
    bool OpenProblemFile(const QString& path);
    // A problem file dropped on the window: asks about unsaved work as "Открыть" does, then opens.
    void OnDropFile(const QString& path);
    // A file to open as soon as the window is up (the program's command line).
    void SetStartFile(const QString& path) { m_strStartFile = path; }
    void OnFileSaveAs();
    void OnAbout();
    void OnExit();
    void OnGraphical();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // "Сохранить как": true once the file is written.
    bool SaveAs();
    void InitInputControls();
    void ApplyInputWidth();
    void WriteMatrixCells();
    // The open window "Графический метод", if any, shows the problem now in the grids, or the
    // line why it cannot; true when it shows a picture.
    bool ShowInPicture();
    // The editor's part the window "Графический метод" keeps clear, in screen pixels: from its
    // left edge to just past "Вычислить", all its height (the menu's first items with it).
    QRect KeepClearOfPicture() const;
    // Makes the cell of a fault the focus cell of its grid.
    void FocusFaultCell(const CInputFault& fault);

    CStatic* m_staticFx = nullptr;
    CStatic* m_staticMatrix = nullptr;
    CStatic* m_staticFunction = nullptr;
    CComboBox* m_comboGoal = nullptr;
    CGridCtrl* m_gridMatrix = nullptr;
    CGridCtrl* m_gridFunction = nullptr;
    QFont m_fontLabels;
    QIcon m_hIcon;

    CTypedProblem m_problem;
    // The problem as it was started, opened or last saved: what "unsaved" is measured against.
    CTypedProblem m_savedProblem;
    std::unique_ptr<CProblemStore> m_store;
    CEditorSettings m_settings;
    CGraphicalDlg* m_graphical = nullptr;  // a child window of this dialog
    QString m_strStartFile;
};
