/*
 * Builds the problem editor's window and menu and carries out its commands on one typed problem
 * held in the dialog. Cell texts reach that problem through ReadGrids, are checked by
 * FindInputFault, and then go to the table builder, the dual, a file writer or the picture;
 * changes come back through WriteGrids or WriteMatrixCells. A second copy, m_savedProblem, is what
 * SaveChangesFirst compares with, so opening and saving renew it. The graphical window is created
 * on first use and is fed from m_problem, not from the grids, so the problem has to be current
 * before ShowInPicture runs.
 */
#include "quarvex/editor/quarvex_dlg.h"

#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/editor/about_dlg.h"
#include "quarvex/editor/bounds_dlg.h"
#include "quarvex/editor/captions_dlg.h"
#include "quarvex/editor/settings_dlg.h"
#include "quarvex/editor/shipped_files.h"
#include "quarvex/engine/dual.h"
#include "quarvex/graphical/graphical_dlg.h"
#include "quarvex/platform/file_dialog.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/problem/lp_file.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/validation.h"
#include "quarvex/results/results_dlg.h"
#include "texts/texts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

using namespace platform;
using lp::texts::Tr;

namespace {

const QColor kCellBackground(255, 255, 224);

// A function and not a constant, so that Tr runs when a window is constructed and not during
// static initialisation. The control numbers given here are the ones DoDataExchange binds and the
// constructor attaches commands to; a control added here needs its line there too.
CDialogTemplate MainTemplate() {
    CDialogTemplate t;
    t.id = CQuarvexDlg::IDD;
    t.caption = QStringLiteral("Rovanta 3.1");
    t.cx = 350;
    t.cy = 223;
    t.style = kModalFrame;
    t.controls = {
        {CQuarvexDlg::IDC_GRID_MATRIX, ControlKind::Grid, {}, 7, 27, 336, 89},
        {CQuarvexDlg::IDC_GRID_FUNCTION, ControlKind::Grid, {}, 94, 150, 249, 40},
        {CQuarvexDlg::IDC_STATIC_MATRIX, ControlKind::Static, ToQ(Tr("Введите элементы &матрицы")),
         19, 8, 170, 12, kCenter},
        {CQuarvexDlg::IDC_STATIC_FUNCTION, ControlKind::Static,
         ToQ(Tr("Введите элементы ф&ункции")), 34, 126, 144, 11},
        {CQuarvexDlg::IDC_GOAL, ControlKind::ComboBox, {}, 17, 158, 39, 49, kSort},
        {CQuarvexDlg::IDC_STATIC_FX, ControlKind::Static, ToQ(Tr("&F(x)")), 65, 158, 20, 11},
        {CQuarvexDlg::IDC_COMPUTE, ControlKind::PushButton, ToQ(Tr("&Вычислить")), 32, 196, 68, 19},
    };
    // Every title and item has its access key; the file commands also their usual shortcuts.
    t.menu = {
        {ToQ(Tr("&Файл")),
         {{ToQ(Tr("&Открыть")), CQuarvexDlg::ID_FILE_OPEN, QKeySequence::Open},
          {ToQ(Tr("&Примеры…")), CQuarvexDlg::ID_FILE_EXAMPLES},
          {ToQ(Tr("&Сохранить как")), CQuarvexDlg::ID_FILE_SAVE_AS,
           QKeySequence(Qt::CTRL | Qt::Key_S)},
          {ToQ(Tr("&Выход")), CQuarvexDlg::ID_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q)}}},
        {ToQ(Tr("&Настройки")),
         {{ToQ(Tr("&Размер матрицы")), CQuarvexDlg::ID_MATRIX_SIZE},
          {ToQ(Tr("П&одписи столбцов")), CQuarvexDlg::ID_COLUMN_CAPTIONS},
          {ToQ(Tr("&Прочие")), CQuarvexDlg::ID_OTHER_SETTINGS}}},
        {ToQ(Tr("&Задача")),
         {{ToQ(Tr("&Составить двойственную")), CQuarvexDlg::ID_MAKE_DUAL},
          {ToQ(Tr("&Графический метод")), CQuarvexDlg::ID_GRAPHICAL}}},
        {ToQ(Tr("&Помощь")), {{ToQ(Tr("&О Программе")), CQuarvexDlg::ID_ABOUT}}},
    };
    return t;
}

// DoModal blocks until the results window closes, so all preparation comes before it: the run gets
// its problem, the picture is attached to the run, and only then is the place beside the picture
// arranged. Width and run settings are read here, so a later change of settings reaches the next
// results window.
void DefaultResultsRunner(CQuarvexDlg& owner, CProblemStore& store) {
    CResultsDlg results(store, owner.Settings().Run(), owner.Settings().m_nOutputWidth, &owner);
    results.SetProblem(owner.Problem());
    owner.FollowInPicture(results.Run());
    owner.PlaceBesidePicture(results);
    results.DoModal();
}

// The runner is shared by all editor windows of the process. As a local static it is set up on
// first use, so SetResultsRunner may be called before any window exists.
CQuarvexDlg::ResultsRunner& Runner() {
    static CQuarvexDlg::ResultsRunner runner = DefaultResultsRunner;
    return runner;
}

// The program's icon (icon resource 128 of the main window), also shown by the About box and the
// results window.
QIcon ProgramIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/quarvex/quarvex-48.png"));
    icon.addFile(QStringLiteral(":/quarvex/quarvex-128.png"));
    // An icon without sizes means that neither image could be loaded; the application's icon is
    // then returned and not replaced.
    if (icon.availableSizes().isEmpty()) return ApplicationIcon();
    SetApplicationIcon(icon);
    return icon;
}

// The user cannot drag rows or columns to another size, so the column widths come from the input
// width of the settings alone (ApplyInputWidth).
void SetupInputGrid(CGridCtrl& grid) {
    grid.SetNormalCellBackground(kCellBackground);
    grid.EnableRowResize(false);
    grid.EnableColumnResize(false);
    grid.EnableSelection(false);
}

}  // namespace

// An empty function puts the default back. The stored runner is therefore never empty, and
// OnCompute calls it without a check.
void CQuarvexDlg::SetResultsRunner(ResultsRunner runner) {
    Runner() = runner ? std::move(runner) : ResultsRunner(DefaultResultsRunner);
}

// The store is created once and reused by each build and dual of this window. The control pointers
// are still null here; the handlers only capture this and use the grids when a command arrives,
// after OnInitDialog.
CQuarvexDlg::CQuarvexDlg(QWidget* parent)
    : CDialog(MainTemplate(), parent),
      m_hIcon(ProgramIcon()),
      m_store(std::make_unique<CProblemStore>()) {
    OnCommand(IDC_COMPUTE, [this]() { OnCompute(); });
    OnCommand(ID_FILE_OPEN, [this]() { OnFileOpen(); });
    OnCommand(ID_FILE_EXAMPLES, [this]() { OnFileExamples(); });
    OnCommand(ID_FILE_SAVE_AS, [this]() { OnFileSaveAs(); });
    OnCommand(ID_EXIT, [this]() { OnExit(); });
    OnCommand(ID_MATRIX_SIZE, [this]() { OnMatrixSize(); });
    OnCommand(ID_COLUMN_CAPTIONS, [this]() { OnColumnCaptions(); });
    OnCommand(ID_OTHER_SETTINGS, [this]() { OnOtherSettings(); });
    OnCommand(ID_MAKE_DUAL, [this]() { OnMakeDual(); });
    OnCommand(ID_ABOUT, [this]() { OnAbout(); });
    OnCommand(ID_GRAPHICAL, [this]() { OnGraphical(); });
}

CQuarvexDlg::~CQuarvexDlg() = default;

void CQuarvexDlg::DoDataExchange(CDataExchange* dx) {
    BindControl(dx, IDC_STATIC_FX, m_staticFx);
    BindControl(dx, IDC_STATIC_MATRIX, m_staticMatrix);
    BindControl(dx, IDC_STATIC_FUNCTION, m_staticFunction);
    BindControl(dx, IDC_GOAL, m_comboGoal);
    BindControl(dx, IDC_GRID_MATRIX, m_gridMatrix);
    BindControl(dx, IDC_GRID_FUNCTION, m_gridFunction);
}

// The base call comes first because the steps after it use the bound controls. InitInputControls
// fills the goal box before SetupGrids selects an entry in it.
bool CQuarvexDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon);
    m_problem.m_bDual = false;
    InitInputControls();
    SetupGrids();
    // The labels' access keys: the two grids under their titles, the goal beside "F(x)".
    SetLabelBuddy(IDC_STATIC_MATRIX, IDC_GRID_MATRIX);
    SetLabelBuddy(IDC_STATIC_FUNCTION, IDC_GRID_FUNCTION);
    SetLabelBuddy(IDC_STATIC_FX, IDC_GOAL);
    // The baseline is taken after SetupGrids, so what the setup itself puts into the problem does
    // not differ from it and is not taken for the user's work.
    m_savedProblem = m_problem;
    setAcceptDrops(true);
    if (!m_strStartFile.isEmpty()) {
        // Opened once the window is up, so that a refusal has its window to stand over.
        QTimer::singleShot(0, this, [this, path = m_strStartFile] { OpenProblemFile(path); });
    }
    return true;
}

void CQuarvexDlg::InitInputControls() {
    SetupInputGrid(*m_gridMatrix);
    SetupInputGrid(*m_gridFunction);
    m_fontLabels = TemplateFont(QStringLiteral("Times New Roman"), 12);
    for (CStatic* label : {m_staticFx, m_staticMatrix, m_staticFunction})
        label->setFont(m_fontLabels);
    // The positions matter: ReadGrids and WriteGrids take 0 as Max and 1 as Min. The box is
    // created with kSort, and alphabetical order gives the same positions; an entry sorting before
    // either of them would shift the meaning.
    m_comboGoal->AddString(QStringLiteral("Max"));
    m_comboGoal->AddString(QStringLiteral("Min"));
    m_comboGoal->SetCurSel(0);
}

void CQuarvexDlg::SetupGrids() {
    m_problem.SetupGrids();
    WriteGrids();
}

// Row 0 holds the headers; columns 0 to n - 1 are the variables, n the sign and n + 1 the
// right-hand side. With 2 constraints and 3 variables the constraint grid is 3 by 5 with its sign
// boxes in column 3, and the objective grid is 2 by 3. Cells are overwritten from m_problem, so
// typed text not yet taken by ReadGrids is lost.
void CQuarvexDlg::WriteGrids() {
    const int m = m_problem.m_nEquations;
    const int n = m_problem.m_nVariables;
    const QStringList signs = {QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")};

    CGridCtrl& matrix = *m_gridMatrix;
    matrix.DeleteAllItems();
    matrix.SetFixedRowCount(1);
    matrix.SetRowCount(m + 1);
    matrix.SetColumnCount(n + 2);
    for (int r = 0; r <= m; ++r)
        for (int c = 0; c < n + 2; ++c) matrix.SetItemText(r, c, m_problem.MatrixCell(r, c));
    for (int r = 1; r <= m; ++r) matrix.SetCellCombo(r, n, signs, CGridCtrl::kDropDown);

    CGridCtrl& function = *m_gridFunction;
    function.DeleteAllItems();
    function.SetFixedRowCount(1);
    function.SetRowCount(2);
    function.SetColumnCount(n);
    // Row 0 of m_function is the header and row 1 the coefficients. The checked access throws if
    // the problem's tables are narrower than its variable count.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c < n; ++c)
            function.SetItemText(r, c,
                                 m_problem.m_function.at(static_cast<std::size_t>(r))
                                     .at(static_cast<std::size_t>(c)));

    m_comboGoal->SetCurSel(m_problem.IsMin() ? 1 : 0);
    // Widths are set column by column over the current column count, so this has to follow the
    // sizing of both grids.
    ApplyInputWidth();
    // The picture is drawn in a plane, so its command is offered for exactly two variables. Since
    // size changes, duals and opened files all pass through here, the menu item stays in step with
    // the problem.
    EnableMenuItem(ID_GRAPHICAL, n == 2);
}

// Rewrites the constraint rows only, leaving sizes, headers and sign boxes alone. It fits changes
// that keep the problem's size, such as the rows turned round by a build; after a change of size
// WriteGrids is needed.
void CQuarvexDlg::WriteMatrixCells() {
    for (int r = 1; r <= m_problem.m_nEquations; ++r)
        for (int c = 0; c < m_problem.m_nVariables + 2; ++c)
            m_gridMatrix->SetItemText(r, c, m_problem.MatrixCell(r, c));
    m_gridMatrix->Redraw();
}

void CQuarvexDlg::ApplyInputWidth() {
    for (int c = 0; c < m_gridMatrix->GetColumnCount(); ++c)
        m_gridMatrix->SetColumnWidth(c, m_settings.m_nInputWidth);
    for (int c = 0; c < m_gridFunction->GetColumnCount(); ++c)
        m_gridFunction->SetColumnWidth(c, m_settings.m_nInputWidth);
    m_gridMatrix->Redraw();
    m_gridFunction->Redraw();
}

// Ending the editing first lets text still in an open cell editor count. The loops run over the
// sizes in m_problem, not those of the grids, so after a change of size WriteGrids must run before
// the next read. Header rows are not read back.
void CQuarvexDlg::ReadGrids() {
    m_gridMatrix->EndEditing();
    m_gridFunction->EndEditing();
    const int m = m_problem.m_nEquations;
    const int n = m_problem.m_nVariables;
    for (int r = 1; r <= m; ++r)
        for (int c = 0; c < n + 2; ++c)
            m_problem.MatrixCell(r, c) = m_gridMatrix->GetItemString(r, c);
    for (int c = 0; c < n; ++c) m_problem.FunctionCell(c) = m_gridFunction->GetItemString(1, c);
    // Anything but position 1, no selection included, is read as Max.
    m_problem.m_strGoal = m_comboGoal->GetCurSel() == 1 ? "Min" : "Max";
}

// The problem has taken the cell texts even when this returns false, so a faulty entry is kept for
// the user to correct.
bool CQuarvexDlg::ValidateInput() {
    ReadGrids();
    const std::optional<CInputFault> fault = FindInputFault(m_problem);
    if (!fault) return true;
    MessageBox(ToQ(fault->m_strMessage), QString::fromUtf8(Tr(kInputFaultCaption)), kExclamation);
    FocusFaultCell(*fault);
    return false;
}

// The fault's row and column are used as grid positions without conversion, so the header row
// counts as row 0.
void CQuarvexDlg::FocusFaultCell(const CInputFault& fault) {
    CGridCtrl* grid = fault.m_grid == CInputGrid::Matrix ? m_gridMatrix : m_gridFunction;
    grid->FocusCell(fault.m_nRow, fault.m_nCol);
}

// A refusal returns before the problem or the grid is touched. Otherwise the turned rows are
// stored and shown before the runner is called, because the default runner stays inside a modal
// dialog and the picture it feeds reads m_problem.
void CQuarvexDlg::OnCompute() {
    if (!ValidateInput()) return;
    const CBuildResult built = m_store->Build(m_problem);
    if (const auto& refusal = built.m_refusal) {
        MessageBox(ToQ(refusal->m_strText), ToQ(refusal->m_strCaption), kExclamation);
        return;
    }
    // The build rewrote rows with a negative right-hand side; the problem and the user's grid
    // take them so.
    ApplyRewrittenRows(m_problem, built.m_rewrittenRows);
    WriteMatrixCells();
    Runner()(*this, *m_store);
}

// The question about unsaved work comes only after OK, so cancelling the size dialog asks nothing.
// Cancelling the question leaves the old size and cells as they were.
void CQuarvexDlg::OnMatrixSize() {
    CSizeDlg dialog(CSizeDlg::Mode::MatrixSize);
    dialog.m_nEqNumber = m_problem.m_nEquations;
    dialog.m_nVarNumber = m_problem.m_nVariables;
    if (dialog.DoModal() != kOk) return;
    // The new sizes empty every cell.
    if (!SaveChangesFirst()) return;
    ReadGrids();
    if (!m_problem.SetSize(dialog.m_nEqNumber, dialog.m_nVarNumber)) {
        // The dialog refuses such sizes already; keep the problem as it is all the same.
        MessageBox(CSizeDlg::SizeRangeMessage(), QString::fromUtf8(Tr(kInputFaultCaption)),
                   kExclamation);
        return;
    }
    WriteGrids();
    // The picture of the problem the grids held would now mislead.
    ShowInPicture();
}

void CQuarvexDlg::OnOtherSettings() {
    CSettingsDlg dialog(m_settings);
    if (dialog.DoModal() != kOk) return;
    SetSettings(dialog.Settings());
}

// The settings are stored first, since ApplyInputWidth takes the width from m_settings.
void CQuarvexDlg::SetSettings(const CEditorSettings& settings) {
    m_settings = settings;
    ApplyInputWidth();
    if (m_graphical != nullptr) m_graphical->SetNumberMode(m_settings.m_nNumberMode);
}

// Only row 0 of the two grids is rewritten, so the cells below keep their text. With 2 variables
// that is four header cells in the constraint grid and two in the objective grid.
void CQuarvexDlg::OnColumnCaptions() {
    ReadGrids();
    CCaptionsDlg dialog(m_problem.m_nVariables, m_problem.m_columnCaptions);
    if (dialog.DoModal() != kOk) return;
    m_problem.m_columnCaptions = dialog.Captions();
    // The captions name the columns again, in place of the names a split dual gave them.
    m_problem.m_splitNames.clear();
    m_problem.RefreshHeaders();
    for (int c = 0; c < m_problem.m_nVariables + 2; ++c)
        m_gridMatrix->SetItemText(0, c, m_problem.MatrixCell(0, c));
    for (int c = 0; c < m_problem.m_nVariables; ++c)
        m_gridFunction->SetItemText(0, c,
                                    m_problem.m_function.at(0).at(static_cast<std::size_t>(c)));
    m_gridMatrix->Redraw();
    m_gridFunction->Redraw();
}

void CQuarvexDlg::OnMakeDual() {
    if (!ValidateInput()) return;
    std::vector<std::string> names;
    for (int c = 0; c < m_problem.m_nVariables; ++c) names.push_back(m_problem.VariableHeader(c));
    CBoundsDlg bounds(std::move(names));
    if (bounds.DoModal() != kOk) return;
    const std::vector<int>& signs = bounds.Signs();
    // The sign table counts variables from 1 while the dialog's list counts from 0: the first
    // variable's sign goes to entry 1.
    for (std::size_t k = 0; k < signs.size(); ++k) m_problem.m_nVarSign.at(k + 1) = signs[k];
    if (const auto refusal = MakeDual(m_problem, *m_store)) {
        MessageBox(ToQ(refusal->m_strText), ToQ(refusal->m_strCaption), kExclamation);
        if (refusal->m_fault) FocusFaultCell(*refusal->m_fault);
        return;
    }
    // The dual replaces the problem in place and may have other sizes, since its variables come
    // from the old constraints. The grids are therefore rebuilt in full and not just refilled.
    WriteGrids();
    // The captions command is off while the flag marks a dual and comes back when the flag is
    // cleared, so it is set from the flag in both directions.
    EnableMenuItem(ID_COLUMN_CAPTIONS, !m_problem.m_bDual);
    ShowInPicture();
}

namespace {

// The open dialog of problem files, starting in folder (empty: where the toolkit starts).
CFileDialog OpenDialog(QWidget* owner, const QString& folder) {
    return CFileDialog(true, QString::fromUtf8(CQuarvexDlg::kFileExtension), folder,
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt,
                       QString::fromUtf8(CQuarvexDlg::kFileFilter), owner);
}

}  // namespace

// OpenProblemFile replaces the problem without asking, so the question has to come before it.
// Asked before the file dialog, it also spares the user choosing a file for nothing.
void CQuarvexDlg::OnFileOpen() {
    if (!SaveChangesFirst()) return;
    CFileDialog dialog = OpenDialog(this, QString());
    if (dialog.DoModal() != kOk) return;
    OpenProblemFile(dialog.GetPathName());
}

void CQuarvexDlg::OnFileExamples() {
    if (!SaveChangesFirst()) return;
    // An empty folder, when no examples are found, makes this the same dialog as that of
    // OnFileOpen.
    CFileDialog dialog = OpenDialog(this, ExamplesFolder());
    if (dialog.DoModal() != kOk) return;
    OpenProblemFile(dialog.GetPathName());
}

QString CQuarvexDlg::ExamplesFolder() {
    return ShippedPath(QStringLiteral("quarvex/examples"), QStringLiteral("examples"));
}

bool CQuarvexDlg::OpenProblemFile(const QString& path) {
    // An opened file is a new problem: what the file does not carry (captions it lacks, the dual
    // flag, the variables' sign constraints) starts afresh instead of staying from the problem
    // the editor held, so no y names or captions of another problem head its columns.
    auto read = ReadProblemFileOfAnyFormat(FromQ(path), CTypedProblem());
    // Up to here the file has been read into a separate problem; a refused file leaves m_problem,
    // the grids and the baseline untouched.
    if (const auto* fault = std::get_if<CProblemFileFault>(&read)) {
        // The dialog is constructed only for its title and is not shown, so the box has the same
        // caption for files that came by drop or from the command line.
        MessageBox(ToQ(fault->m_strMessage), OpenDialog(this, QString()).Title(), MsgIcon::Warning);
        return false;
    }
    m_problem = std::get<CTypedProblem>(std::move(read));
    // The problem just read becomes the baseline, so closing straight afterwards finds no
    // difference.
    m_savedProblem = m_problem;
    WriteGrids();
    EnableMenuItem(ID_COLUMN_CAPTIONS, !m_problem.m_bDual);
    ShowInPicture();
    return true;
}

void CQuarvexDlg::OnDropFile(const QString& path) {
    if (!SaveChangesFirst()) return;
    OpenProblemFile(path);
}

namespace {

// The one local file a drag carries, or an empty text (several files, or no file).
QString DraggedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return QString();
    const QList<QUrl> urls = data->urls();
    // Two files dragged together, or a single web link, give an empty path and so are not
    // accepted.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
    return urls.front().toLocalFile();
}

}  // namespace

// Qt delivers the later moves and the drop only to a widget that accepted the drag on entry, so
// the test is made here already.
void CQuarvexDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CQuarvexDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CQuarvexDlg::dropEvent(QDropEvent* event) {
    // The path is copied out now because the mime data belongs to the drag and may be gone when
    // the timer fires. The timer is tied to this window, so nothing runs if the window is
    // destroyed first.
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // The question and the refusal are modal: they run once the drop has ended, not inside the
    // drag-and-drop exchange.
    QTimer::singleShot(0, this, [this, path] { OnDropFile(path); });
}

void CQuarvexDlg::OnFileSaveAs() { SaveAs(); }

// Returns false for a faulty cell, a cancelled dialog or a failed write; SaveChangesFirst relies
// on this to hold back the action that would discard the work.
bool CQuarvexDlg::SaveAs() {
    if (!ValidateInput()) return false;
    CFileDialog dialog(false, QString::fromUtf8(kFileExtension), QString(),
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt,
                       QString::fromUtf8(kSaveFileFilter), this);
    if (dialog.DoModal() != kOk) return false;
    const std::string path = FromQ(dialog.GetPathName());
    std::optional<CProblemFileFault> fault;
    // The format follows from the path alone, not from the filter picked in the dialog. A typed
    // path of the MPS kind is thus possible although the filter does not offer it; it is refused
    // before anything is written.
    switch (ProblemFormatOfPath(path)) {
        case CProblemFormat::Text: fault = WriteProblemFile(path, m_problem); break;
        case CProblemFormat::Lp: fault = WriteLpFile(path, m_problem); break;
        case CProblemFormat::Mps:
            fault = CProblemFileFault{
                Tr("Задача не записана: файлы MPS программа только открывает. Сохраните задачу в "
                   "файл LP (*.lp) или в текстовый файл (*.txt)")};
            break;
    }
    if (fault) {
        MessageBox(ToQ(fault->m_strMessage), dialog.Title(), MsgIcon::Warning);
        return false;
    }
    // Renewed only after a successful write, so after a failure the work still counts as unsaved.
    m_savedProblem = m_problem;
    return true;
}

bool CQuarvexDlg::SaveChangesFirst() {
    ReadGrids();
    if (!HasUnsavedWork(m_problem, m_savedProblem)) return true;
    // Only the answer Yes with a faulty cell repeats the question; the continue belongs to this
    // loop, not to the switch. Yes with good cells returns what SaveAs returns, so cancelling its
    // file dialog also stops the waiting action.
    for (;;) {
        switch (MessageBox(QString::fromUtf8(Tr(kSaveChangesQuestion)), GetWindowText(),
                           MsgIcon::Question, MsgButtons::YesNoCancel)) {
            case kYes:
                // A problem with a cell not yet filled in cannot be written: the user is told
                // which cell, and chooses again (to give the work up, or to go back to it).
                if (!ValidateInput()) continue;
                return SaveAs();
            case kNo: return true;
            default: return false;
        }
    }
}

void CQuarvexDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

// The result 0 differs from the kCancel of Esc and the close box, but the application ignores it,
// so both ways end the program alike.
void CQuarvexDlg::OnExit() {
    if (SaveChangesFirst()) EndDialog(0);
}

void CQuarvexDlg::OnGraphical() {
    if (!ValidateInput()) return;
    const CPlaneReading reading = ReadPlaneProblem(m_problem);
    if (!reading.m_problem) {
        MessageBox(ToQ(reading.m_strRefusal), QString::fromUtf8(Tr(kPlaneCaption)), kExclamation);
        return;
    }
    // The window is created and placed once and then reused, so a second call does not move it
    // from where the user put it.
    if (m_graphical == nullptr) {
        m_graphical = new CGraphicalDlg(this);
        m_graphical->PlaceBeside(*this, KeepClearOfPicture());
    }
    // The problem is handed over before the window is shown, so a fault on first use gives a
    // message and no empty window.
    const std::string fault =
        m_graphical->ShowProblem(*reading.m_problem, m_settings.m_nNumberMode);
    if (!fault.empty()) {
        MessageBox(ToQ(fault), QString::fromUtf8(Tr(kPlaneCaption)), MsgIcon::Warning);
        return;
    }
    m_graphical->show();
    m_graphical->raise();
    m_graphical->activateWindow();
}

void CQuarvexDlg::FollowInPicture(CResultsRun& run) {
    // The picture shows the problem being computed, as the build left it in the grids, and the
    // run's path on it; a problem it cannot draw is said in the window instead.
    if (ShowInPicture()) m_graphical->FollowRun(run);
}

void CQuarvexDlg::PlaceBesidePicture(CDialog& dialog) {
    if (m_graphical == nullptr || !m_graphical->isVisible()) return;
    // The placing happens later, when the dialog appears. The guarded pointer turns null if the
    // graphical window is destroyed in between, and the dialog is then left where it is.
    dialog.PlaceOnShow([graphical = QPointer<CGraphicalDlg>(m_graphical)](CDialog& d) {
        if (graphical != nullptr) graphical->PlaceWindowBeside(d);
    });
}

// A hidden window is not updated; OnGraphical draws the problem afresh when it is opened again.
// Unlike there, a problem that cannot be drawn is explained inside the window, so commands that
// merely refresh the picture raise no message box.
bool CQuarvexDlg::ShowInPicture() {
    if (m_graphical == nullptr || !m_graphical->isVisible()) return false;
    const CPlaneReading reading = ReadPlaneProblem(m_problem);
    if (!reading.m_problem) {
        m_graphical->ShowNoPicture(reading.m_strRefusal);
        return false;
    }
    const std::string fault =
        m_graphical->ShowProblem(*reading.m_problem, m_settings.m_nNumberMode);
    if (!fault.empty()) {
        m_graphical->ShowNoPicture(fault);
        return false;
    }
    return true;
}

QRect CQuarvexDlg::KeepClearOfPicture() const {
    const QRect frame = frameGeometry();
    const QWidget* compute = GetDlgItem(IDC_COMPUTE);
    if (compute == nullptr) return frame;
    // Takes the button's right edge in screen pixels plus a margin of 8, but no more than the
    // frame's own edge. With the button ending at 300 and the frame at 699 the strip ends at 308;
    // without the button the whole frame is kept clear.
    const int right = compute->mapToGlobal(QPoint(compute->width(), 0)).x() + 8;
    return {frame.topLeft(), QPoint(std::min(frame.right(), right), frame.bottom())};
}

// Enter in the editor does nothing.
void CQuarvexDlg::OnOK() {}

// Esc and the close box end the program: the modal run ends and start-up returns, once typed
// work has been saved or given up.
void CQuarvexDlg::OnCancel() {
    if (SaveChangesFirst()) EndDialog(kCancel);
}
