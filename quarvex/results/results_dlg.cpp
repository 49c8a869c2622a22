#include "quarvex/results/results_dlg.h"

#include "quarvex/dialogs/size_dlg.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/outputs/excel_export.h"
#include "quarvex/outputs/handout_document.h"
#include "quarvex/outputs/output_formats.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/platform/controls.h"
#include "quarvex/platform/file_dialog.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal.h"
#include "quarvex/results/sensitivity_dlg.h"
#include "quarvex/run/results_run.h"
#include "quarvex/run/tableau_text.h"
#include "texts/texts.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <exception>

namespace {

using lp::texts::Fill;
using lp::texts::Tr;
using platform::FromQ;
using platform::ToQ;

QString& ExportFolderOverride() {
    static QString folder;
    return folder;
}

// Dialog resource 133, in dialog units of its font.
constexpr int kDialogWidth = 436;
constexpr int kDialogHeight = 198;

CDialogTemplate ResultsTemplate() {
    CDialogTemplate t;
    t.id = 133;
    t.caption = ToQ(Tr("Результаты"));
    t.cx = kDialogWidth;
    t.cy = kDialogHeight;
    t.style = kResizable | kMaximizeBox;
    t.controls = {
        {CResultsDlg::IDC_GRID, ControlKind::Grid, {}, 7, 7, 422, 103},
        {CResultsDlg::IDC_STEP_LABEL, ControlKind::Static, ToQ(Tr("&Шаг симплекс метода")), 16, 119,
         115, 15},
        {CResultsDlg::IDC_ACTIONS_LABEL, ControlKind::Static, ToQ(Tr("&Действия")), 147, 119, 60,
         13},
        {CResultsDlg::IDC_ACTIONS,
         ControlKind::Edit,
         {},
         119,
         137,
         196,
         54,
         kMultiLine | kReadOnly},
        {CResultsDlg::IDC_AUTO, ControlKind::PushButton, ToQ(Tr("&Авто")), 29, 154, 63, 13},
        {CResultsDlg::IDC_MANUAL, ControlKind::PushButton, ToQ(Tr("&Вручную")), 29, 172, 63, 13},
        {CResultsDlg::IDC_OUTPUT_LABEL, ControlKind::Static, ToQ(Tr("Вывод ре&зультатов")), 337,
         119, 88, 15},
        {CResultsDlg::IDC_EXCEL, ControlKind::PushButton, QStringLiteral("&Excel"), 346, 138, 63,
         18},
        {CResultsDlg::IDC_RESULT, ControlKind::PushButton, ToQ(Tr("&Результат")), 29, 136, 63, 13},
        // Under "Excel", the other outputs of the run: the sensitivity report of its optimum and
        // the whole run as a document.
        {CResultsDlg::IDC_ANALYSIS, ControlKind::PushButton,
         QString::fromUtf8(Tr(kAnalysisButtonText)).insert(1, QLatin1Char('&')), 346, 159, 63, 16,
         kDisabled},
        {CResultsDlg::IDC_HANDOUT, ControlKind::PushButton, ToQ(Tr("&Отчёт")), 346, 178, 63, 16},
    };
    return t;
}

platform::MsgIcon BoxIcon(CMessageIcon icon) {
    switch (icon) {
        case CMessageIcon::Information: return platform::MsgIcon::Information;
        case CMessageIcon::Warning: return platform::MsgIcon::Warning;
        case CMessageIcon::Exclamation: return platform::kExclamation;
    }
    return platform::MsgIcon::None;
}

}  // namespace

// The resizer's view of the dialog: its client area and its controls by identifier.
class CResultsDlg::CHost : public CResizeHost {
public:
    explicit CHost(CDialog& dialog) : m_dialog(dialog) {}

    ResizerRect ClientRect() const override {
        const QRect r = m_dialog.GetClientRect();
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    bool ControlRect(std::int32_t id, ResizerRect& rect) const override {
        if (m_dialog.GetDlgItem(id) == nullptr) {
            return false;
        }
        const QRect r = m_dialog.ItemRect(id);
        rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return true;
    }
    bool TakesPartInOverlapTest(std::int32_t id) const override {
        const QWidget* control = m_dialog.GetDlgItem(id);
        // Hidden means hidden on purpose: before the dialog is first shown no control is visible
        // yet, and they must still be tested.
        return control != nullptr && !control->isHidden() &&
               (m_dialog.ItemStyle(id) & kClipSiblings) == 0;
    }
    void MoveControl(std::int32_t id, const ResizerRect& rect) override {
        if (m_dialog.GetDlgItem(id) != nullptr) {
            m_dialog.MoveItem(id, QRect(rect.left, rect.top, std::max(0, rect.Width()),
                                        std::max(0, rect.Height())));
        }
    }

private:
    CDialog& m_dialog;
};

CResultsDlg::CResultsDlg(CProblemStore& store, const CRunSettings& settings, int columnWidth,
                         QWidget* parent)
    : CDialog(ResultsTemplate(), parent),
      m_hIcon(platform::ApplicationIcon()),
      m_store(store),
      m_nColumnWidth(columnWidth),
      m_run(std::make_unique<CResultsRun>(store, settings)) {
    OnCommand(IDC_AUTO, [this] { OnAuto(); });
    OnCommand(IDC_MANUAL, [this] { OnManual(); });
    OnCommand(IDC_RESULT, [this] { OnResult(); });
    OnCommand(IDC_EXCEL, [this] { OnExcel(); });
    OnCommand(IDC_ANALYSIS, [this] { OnAnalysis(); });
    OnCommand(IDC_HANDOUT, [this] { OnHandout(); });
}

CResultsDlg::~CResultsDlg() = default;

QString CResultsDlg::ExportFolder() {
    if (!ExportFolderOverride().isEmpty()) {
        return ExportFolderOverride();
    }
    // The documents folder of the desktop's folder settings (the one xdg-user-dir DOCUMENTS
    // names), else the home folder: a place the user looks in, never the temporary folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) {
        return documents;
    }
    return QDir::homePath();
}

void CResultsDlg::SetExportFolder(const QString& folder) { ExportFolderOverride() = folder; }

void CResultsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    platform::BindControl(dx, IDC_OUTPUT_LABEL, m_staticOutput);
    platform::BindControl(dx, IDC_ACTIONS, m_editActions);
    platform::BindControl(dx, IDC_AUTO, m_btnAuto);
    platform::BindControl(dx, IDC_STEP_LABEL, m_staticStep);
    platform::BindControl(dx, IDC_ACTIONS_LABEL, m_staticActions);
    platform::BindControl(dx, IDC_GRID, m_grid);
    platform::ExchangeText(dx, IDC_ACTIONS, m_strActions);
}

bool CResultsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon);

    // The layout as the template gives it is what the rules keep distances to.
    m_host = std::make_unique<CHost>(*this);
    const QRect start = MapDialogRect(QRect(0, 0, kDialogWidth, kDialogHeight));
    const ResizerRect client{0, 0, start.width(), start.height()};
    m_resizer.Init(m_host.get(), &client, kResultsDlgWithAnalysisRules.data(),
                   static_cast<int>(kResultsDlgWithAnalysisRules.size()));
    m_nHandoutBelowExcel = ItemRect(IDC_HANDOUT).top() - ItemRect(IDC_EXCEL).top();
    if (QWidget* handout = GetDlgItem(IDC_HANDOUT)) {
        handout->setToolTip(ToQ(Tr("Всё решение в файл: LaTeX для печати или веб-страница")));
    }

    SetupGrid();
    SetupProgress();
    // Tab goes down the step buttons, through the log, down the outputs; "Шаг симплекс метода"
    // heads the step buttons, and its access key reaches the first of them.
    SetLabelBuddy(IDC_STEP_LABEL, IDC_RESULT);
    QWidget* previous = GetDlgItem(IDC_GRID);
    for (const int id :
         {IDC_RESULT, IDC_AUTO, IDC_MANUAL, IDC_ACTIONS, IDC_EXCEL, IDC_ANALYSIS, IDC_HANDOUT}) {
        QWidget* next = GetDlgItem(id);
        if (previous != nullptr && next != nullptr) setTabOrder(previous, next);
        if (next != nullptr) previous = next;
    }
    const CRunMessages messages = m_run->Open();
    ShowRun(messages);
    // "Авто" is what a user presses first (Enter presses it too). The grid shows no focus cell:
    // it is not edited, and a framed cell would read as the key element.
    if (m_grid != nullptr) {
        m_grid->setCurrentIndex(QModelIndex());
    }
    if (m_btnAuto != nullptr && m_btnAuto->isEnabled()) {
        m_btnAuto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool CResultsDlg::eventFilter(QObject* watched, QEvent* event) {
    if (m_grid != nullptr && watched == m_grid->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_grid->indexAt(help->pos());
        QString text;
        if (index.isValid()) {
            const int row = index.row() + m_grid->GetFixedRowCount();
            const int col = index.column() + m_grid->GetFixedColumnCount();
            const QString cell = m_grid->GetItemText(row, col);
            // Cell texts are drawn with a few pixels of margin on each side.
            const int needed = QFontMetrics(m_grid->font()).horizontalAdvance(cell) + 8;
            if (needed > m_grid->GetColumnWidth(col)) {
                text = cell;
            }
        }
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), text, m_grid->viewport());
        }
        return true;
    }
    return CDialog::eventFilter(watched, event);
}

void CResultsDlg::OnSize(int cx, int cy) {
    CDialog::OnSize(cx, cy);
    m_resizer.OnSize();
    if (GetDlgItem(IDC_HANDOUT) != nullptr && GetDlgItem(IDC_EXCEL) != nullptr) {
        MoveItem(IDC_HANDOUT,
                 ItemRect(IDC_HANDOUT)
                     .translated(ItemRect(IDC_EXCEL).topLeft() + QPoint(0, m_nHandoutBelowExcel) -
                                 ItemRect(IDC_HANDOUT).topLeft()));
    }
    PlaceProgress();
}

// The panel of a running command: what it has done, a busy bar and "Стоп", in the dialog's font,
// over the middle of the grid, which shows the table the command started from.
void CResultsDlg::SetupProgress() {
    QWidget* parent = m_grid != nullptr ? m_grid->parentWidget() : this;
    m_progress = new QFrame(parent);
    m_progress->setObjectName(QStringLiteral("progressPanel"));
    m_progress->setFrameShape(QFrame::StyledPanel);
    m_progress->setFrameShadow(QFrame::Raised);
    m_progress->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_progress);
    m_progressLabel = new QLabel(m_progress);
    m_progressLabel->setObjectName(QStringLiteral("progressText"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_progressLabel);
    auto* bar = new QProgressBar(m_progress);
    bar->setRange(0, 0);  // the number of steps a run takes is not known before it ends
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnStop = new QPushButton(ToQ(Tr("&Стоп")), m_progress);
    m_btnStop->setObjectName(QStringLiteral("stopButton"));
    m_btnStop->setAutoDefault(false);
    buttons->addWidget(m_btnStop);
    buttons->addStretch();
    layout->addLayout(buttons);
    QObject::connect(m_btnStop, &QPushButton::clicked, m_progress, [this] {
        m_stopAsked = true;
        m_btnStop->setEnabled(false);
        UpdateProgress();
    });
    m_progress->hide();
}

void CResultsDlg::PlaceProgress() {
    if (m_progress == nullptr) return;
    const QRect area = m_grid != nullptr ? m_grid->geometry() : rect();
    // As wide as the longest text the panel shows.
    m_progressLabel->setText(ToQ(Fill(Tr("Пройдено таблиц: %1, идёт шаг %2"), {"00000", "00000"})));
    const QSize wanted = m_progress->sizeHint().expandedTo(QSize(area.width() / 2, 0));
    const QSize size = wanted.boundedTo(area.size());
    m_progress->setGeometry(
        QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
    UpdateProgress();
}

QString CResultsDlg::ProgressText() const {
    return m_progressLabel != nullptr ? m_progressLabel->text() : QString();
}

void CResultsDlg::UpdateProgress() {
    if (m_progressLabel == nullptr) return;
    const int done = m_stepsDone.load();
    // A step is named only while it is being taken: the question before a step may still find
    // the end of the run instead.
    QString text;
    if (m_stopAsked)
        text = ToQ(Tr("Остановка…"));
    else if (m_bReportRunning)
        text = ToQ(Tr("Идёт анализ чувствительности"));
    else if (m_inStep)
        text = ToQ(Fill(Tr("Пройдено таблиц: %1, идёт шаг %2"),
                        {std::to_string(done), std::to_string(done + 1)}));
    else
        text = ToQ(Fill(Tr("Пройдено таблиц: %1"), {std::to_string(done)}));
    m_progressLabel->setText(text);
}

CBigMResult CResultsDlg::RunEngine(const std::function<CBigMResult(const CRunControl&)>& steps) {
    // The buttons go off while the command runs, which moves the focus off the pressed one; it
    // comes back to it afterwards, so that Enter presses it again.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    m_bCommandRunning = true;
    m_stopAsked = false;
    m_stepsDone = 0;
    m_inStep = false;
    for (int id : {IDC_AUTO, IDC_MANUAL, IDC_RESULT, IDC_EXCEL, IDC_ANALYSIS, IDC_HANDOUT})
        EnableItem(id, false);
    const CRunControl control{[this](int done) {
                                  m_stepsDone = done;
                                  m_inStep = false;
                                  return !m_stopAsked.load();
                              },
                              [this](int done) {
                                  m_stepsDone = done;
                                  m_inStep = true;
                                  return !m_stopAsked.load();
                              }};
    CBigMResult result;
    std::exception_ptr fault;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result = steps(control);
        } catch (...) {
            fault = std::current_exception();
        }
    }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    // The panel shows only for a command that takes long, and then follows it.
    QTimer shower;
    shower.setSingleShot(true);
    QObject::connect(&shower, &QTimer::timeout, &loop, [this] {
        m_btnStop->setEnabled(true);
        PlaceProgress();
        m_progress->raise();
        m_progress->show();
        m_btnStop->setFocus(Qt::OtherFocusReason);
    });
    QTimer updater;
    QObject::connect(&updater, &QTimer::timeout, &loop, [this] { UpdateProgress(); });
    shower.start(kProgressDelayMs);
    updater.start(100);
    worker->start();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    updater.stop();
    shower.stop();
    m_progress->hide();
    m_bCommandRunning = false;
    m_focusAfterRun = focused;
    if (fault) std::rethrow_exception(fault);
    return result;
}

void CResultsDlg::OnCancel() {
    if (m_bCommandRunning) {
        m_bCloseAfterRun = true;
        m_stopAsked = true;
        return;
    }
    CDialog::OnCancel();
}

bool CResultsDlg::CloseIfAsked() {
    if (!m_bCloseAfterRun) return false;
    m_bCloseAfterRun = false;
    CDialog::OnCancel();
    return true;
}

void CResultsDlg::SetupGrid() {
    m_font = platform::TemplateFont(QStringLiteral("Times New Roman"), 12);
    for (CStatic* label : {m_staticStep, m_staticActions, m_staticOutput}) {
        if (label != nullptr) {
            label->setFont(m_font);
        }
    }
    if (m_grid == nullptr) {
        return;
    }
    m_grid->SetNormalCellBackground(QColor(RESULTS_GRID_BACKGROUND_RGB[0],
                                           RESULTS_GRID_BACKGROUND_RGB[1],
                                           RESULTS_GRID_BACKGROUND_RGB[2]));
    m_grid->EnableColumnResize(false);
    m_grid->EnableRowResize(false);
    m_grid->EnableSelection(false);
    // The grid shows the run; what the user could type into it would only mislead.
    m_grid->SetEditable(false);
    m_grid->viewport()->installEventFilter(this);
    m_grid->SetColumnCount(ResultsGridColumns(m_store));
    m_grid->SetFixedRowCount(kResultsGridFixedRows);
    m_grid->SetRowCount(ResultsGridRows(m_store));
    const CSnapshotRow header = HeaderRow(m_store);
    for (std::size_t c = 0; c < header.size(); ++c) {
        m_grid->SetItemText(0, static_cast<int>(c), header[c]);
    }
    const int width = m_nColumnWidth;
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
        m_grid->SetColumnWidth(c, width);
    }
    m_grid->Redraw();
}

void CResultsDlg::ShowTable() {
    if (m_grid == nullptr) {
        return;
    }
    // Rows 1..m+1: the header row was written once by SetupGrid and does not change in a run.
    const CSnapshot& grid = m_run->Grid();
    for (std::size_t r = 1; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            m_grid->SetItemText(static_cast<int>(r), static_cast<int>(c), std::string(grid[r][c]));
        }
    }
    FitIndexRow();
    m_grid->Redraw();
}

void CResultsDlg::FitIndexRow() {
    const int row = m_grid->GetRowCount() - 1;
    if (row < m_grid->GetFixedRowCount()) {
        return;
    }
    const QFontMetrics metrics(m_grid->font());
    // A value of many digits would take the grid's whole width; beyond four times the output
    // width a text stays clipped and shows whole in its tool tip.
    const int widest = 4 * m_nColumnWidth;
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
        // Cell texts are drawn with a few pixels of margin on each side.
        const int needed =
            std::min(widest, metrics.horizontalAdvance(m_grid->GetItemText(row, c)) + 8);
        if (needed > m_grid->GetColumnWidth(c)) {
            m_grid->SetColumnWidth(c, needed);
        }
    }
}

template <class Messages>
void CResultsDlg::ShowRun(const Messages& messages) {
    ShowTable();
    const QPointer<QWidget> focus = m_focusAfterRun;
    m_focusAfterRun = nullptr;
    if (m_editActions != nullptr) {
        const QString actions = ToQ(m_run->Actions());
        if (actions != m_editActions->GetWindowText()) {
            // Setting the text puts the view at the top; the run says how far down it stands.
            // Wherever that is, the newest line (the key element taken, the answer) is in view.
            m_editActions->SetWindowText(actions);
            m_editActions->LineScroll(m_run->LogScroll());
            m_editActions->EnsureLastLineVisible();
        }
    }
    EnableItem(IDC_AUTO, m_run->IsAutoEnabled());
    EnableItem(IDC_MANUAL, m_run->IsManualEnabled());
    EnableItem(IDC_RESULT, m_run->IsResultEnabled());
    EnableItem(IDC_EXCEL, m_run->IsExcelEnabled());
    EnableItem(IDC_ANALYSIS, m_run->IsAnalysisEnabled());
    EnableItem(IDC_HANDOUT, true);
    if (focus != nullptr && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
    for (const CRunMessage& message : messages) {
        platform::ShowMessage(this, ToQ(message.m_strText), ToQ(message.m_strCaption),
                              BoxIcon(message.m_icon));
    }
}

// A command closed during its run still brings the model up to what the engine did (it may have
// ended before it saw the stop), but shows no message box: the window is going.
void CResultsDlg::RunCommand(CBigMResult (CResultsRun::*steps)(const CRunControl&),
                             CRunMessages (CResultsRun::*showHalf)(const CBigMResult&)) {
    const CBigMResult result =
        RunEngine([this, steps](const CRunControl& control) { return (*m_run.*steps)(control); });
    const CRunMessages messages = (*m_run.*showHalf)(result);
    if (CloseIfAsked()) return;
    ShowRun(messages);
}

void CResultsDlg::OnAuto() { RunCommand(&CResultsRun::AutoSteps, &CResultsRun::ShowAuto); }

void CResultsDlg::OnManual() {
    CSizeDlg dialog(CSizeDlg::Mode::KeyElement);
    dialog.m_strTitle = QString::fromUtf8(Tr(kKeyElementDialogTitle));
    dialog.m_strEqLabel = QString::fromUtf8(Tr(kKeyElementEquationLabel));
    dialog.m_strVarLabel = QString::fromUtf8(Tr(kKeyElementVariableLabel));
    if (dialog.DoModal() != platform::kOk) {
        return;
    }
    // The run checks the key element and refuses one it cannot pivot on.
    ShowRun(m_run->OnManual(dialog.m_nEqNumber, dialog.m_nVarNumber));
}

void CResultsDlg::OnResult() { RunCommand(&CResultsRun::ResultSteps, &CResultsRun::ShowResult); }

bool CResultsDlg::ReportReady() {
    const CRunRecord& record = m_run->Record();
    if (!record.HasSensitivity() || record.IsSensitivityComputed()) return true;
    m_bReportRunning = true;
    const CBigMResult result = RunEngine([&record](const CRunControl& control) {
        CBigMResult done;
        done.m_bStopped = !record.ComputeSensitivity([&control] { return control.GoOn(0); });
        return done;
    });
    m_bReportRunning = false;
    if (result.m_bStopped) m_run->ReportStopped();
    if (CloseIfAsked()) return false;
    ShowRun(CRunMessages{});
    return !result.m_bStopped;
}

void CResultsDlg::OnAnalysis() {
    if (!ReportReady()) return;
    const std::optional<CSensitivity>& report = m_run->Sensitivity();
    if (!report) {
        return;
    }
    CSensitivityDlg dialog(SensitivityTables(m_store, m_run->Settings().m_nNumberMode, *report),
                           this);
    dialog.DoModal();
}

void CResultsDlg::OnExcel() {
    if (!ReportReady()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // At an optimum the workbook ends with the sheet of the sensitivity report.
    const CExcelExport result =
        ExportRun(FromQ(ExportFolder()), local, m_run->Record(), [](const std::string& path) {
            return platform::OpenUrl(QUrl::fromLocalFile(ToQ(path)).toString()) > 32;
        });
    if (!result.m_strMessage.empty()) {
        platform::ShowAppMessage(ToQ(result.m_strMessage), platform::MsgIcon::Warning);
    }
}

void CResultsDlg::OnHandout() {
    if (!ReportReady()) return;
    // The formats of the handout, a web page unless the name asks for another.
    CFileDialog dialog(false, QString::fromUtf8(DialogDefaultExtension()), QString(),
                       CFileDialog::kHideReadOnly | CFileDialog::kOverwritePrompt,
                       ToQ(DialogFilter()), this);
    if (dialog.DoModal() != platform::kOk) {
        return;
    }
    const std::string path = FromQ(dialog.GetPathName());
    const COutputFormat* format = DialogFormatOf(path);
    if (format == nullptr) {
        platform::ShowMessage(this, ToQ(DialogKindText()), dialog.Title(),
                              platform::MsgIcon::Warning);
        return;
    }
    if (const std::optional<COutputFault> fault = format->m_write(path, m_run->Record())) {
        platform::ShowMessage(this, ToQ(fault->m_strText), dialog.Title(),
                              platform::MsgIcon::Warning);
    }
}
