/*
 * Asks for the sign of each variable in a grid and writes the answers into the problem of the
 * editor that owns the dialog. OnInitDialog fills one row per variable, and OnOK turns the texts
 * back into sign codes. Both compare or show the same two constants, kBoundNonnegative and
 * kBoundFree, so a changed wording must go through them.
 */
#include "quarvex/editor/bounds_dlg.h"

#include <array>

#include "quarvex/editor/quarvex_dlg.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/problem/validation.h"

using namespace platform;

namespace {

CDialogTemplate BoundsTemplate() {
    CDialogTemplate t;
    t.id = CBoundsDlg::IDD;
    t.caption = QStringLiteral("Ввод ограничений");
    t.cx = 139;
    t.cy = 151;
    t.controls = {
        {kOk, ControlKind::PushButton, QStringLiteral("OK"), 11, 130, 50, 14, kDefault},
        {kCancel, ControlKind::PushButton, QStringLiteral("Отмена"), 78, 130, 50, 14},
        {CBoundsDlg::IDC_GRID, ControlKind::Grid, {}, 7, 7, 125, 116},
    };
    return t;
}

}  // namespace

CBoundsDlg::CBoundsDlg(QWidget* parent) : CDialog(BoundsTemplate(), parent) {}

QString CBoundsDlg::BoundMessage(int variable) {
    return QStringLiteral("Введите корректное ограничение %1 переменной").arg(variable);
}

void CBoundsDlg::DoDataExchange(CDataExchange* dx) { BindControl(dx, IDC_GRID, m_gridBounds); }

bool CBoundsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CQuarvexDlg* editor = FindOwner<CQuarvexDlg>();
    // Without an owning editor the dialog falls back on an empty problem. It is a local of its own
    // because the reference must stay valid to the end of the function.
    const CTypedProblem empty;
    const CTypedProblem& problem = editor != nullptr ? editor->Problem() : empty;
    const int n = problem.m_nVariables;

    CGridCtrl& grid = *m_gridBounds;
    grid.SetNormalCellBackground(QColor(255, 255, 224));
    grid.EnableRowResize(false);
    grid.EnableColumnResize(false);
    grid.EnableSelection(false);
    grid.SetFixedColumnCount(1);
    grid.SetColumnCount(2);
    grid.SetRowCount(n);
    grid.SetColumnWidth(0, 20);
    grid.ExpandColumnsToFit(true);
    const QStringList options = {QString::fromUtf8(kBoundNonnegative),
                                 QString::fromUtf8(kBoundFree)};
    for (int r = 0; r < n; ++r) {
        QString name;
        // A dual's variables are always y1, y2 and so on. Otherwise the caption is used where the
        // list reaches: with 2 captions and n = 3, the third row is named x3.
        if (problem.m_bDual)
            name = QStringLiteral("y%1").arg(r + 1);
        else if (static_cast<std::size_t>(r) < problem.m_columnCaptions.size())
            name = ToQ(problem.m_columnCaptions[static_cast<std::size_t>(r)]);
        else
            name = QStringLiteral("x%1").arg(r + 1);
        grid.SetItemText(r, 0, name);
        grid.SetCellCombo(r, 1, options, CGridCtrl::kDropDown);
        // Rows start as non-negative, so OK on an untouched grid stores kVarSignNonnegative for
        // each variable.
        grid.SetItemText(r, 1, QString::fromUtf8(kBoundNonnegative));
    }
    return true;
}

void CBoundsDlg::OnOK() {
    CQuarvexDlg* editor = FindOwner<CQuarvexDlg>();
    const int n = editor != nullptr ? editor->Problem().m_nVariables : m_gridBounds->GetRowCount();
    // Read every row before storing any, so that a refused entry leaves the signs as they were.
    std::array<int, kMaxProblemSize + 1> signs{};
    // Variables count from 1 and grid rows from 0: variable 3 is read from row 2 and kept in
    // signs[3]. Slot 0 stays unused, and n must not exceed kMaxProblemSize, the last index of the
    // array.
    for (int i = 1; i <= n; ++i) {
        const QString text = m_gridBounds->GetItemText(i - 1, 1);
        if (text == QString::fromUtf8(kBoundNonnegative)) {
            signs[static_cast<std::size_t>(i)] = kVarSignNonnegative;
        } else if (text == QString::fromUtf8(kBoundFree)) {
            signs[static_cast<std::size_t>(i)] = kVarSignFree;
        } else {
            // Returning without EndDialog keeps the dialog open on the refused cell.
            MessageBox(BoundMessage(i), QString::fromUtf8(kInputFaultCaption), kExclamation);
            m_gridBounds->SetFocusCell(i - 1, 1);
            return;
        }
    }
    // Reached only when every row was accepted. Without an editor the answers are dropped, yet the
    // dialog still closes with kOk.
    if (editor != nullptr) {
        for (int i = 1; i <= n; ++i)
            editor->Problem().m_nVarSign[static_cast<std::size_t>(i)] =
                signs[static_cast<std::size_t>(i)];
    }
    EndDialog(kOk);
}
