/*
 * Asks for the sign of each variable in a grid and turns the answers into sign codes. OnInitDialog
 * fills one row per name with the default choice, and OnOK reads the texts back, storing the codes
 * in m_signs if all rows pass. Both methods take the row count from m_variableNames, so grid and
 * answers keep the order of the names.
 */
#include "quarvex/editor/bounds_dlg.h"

#include <utility>

#include "quarvex/platform/controls.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"
#include "texts/texts.h"

using namespace platform;
using lp::texts::Tr;

namespace {

CDialogTemplate BoundsTemplate() {
    CDialogTemplate t;
    t.id = CBoundsDlg::IDD;
    t.caption = ToQ(Tr("Ввод ограничений"));
    t.cx = 139;
    t.cy = 151;
    t.controls = {
        {kOk, ControlKind::PushButton, QStringLiteral("&OK"), 11, 130, 50, 14, kDefault},
        {kCancel, ControlKind::PushButton, ToQ(Tr("&Отмена")), 78, 130, 50, 14},
        {CBoundsDlg::IDC_GRID, ControlKind::Grid, {}, 7, 7, 125, 116},
    };
    return t;
}

}  // namespace

CBoundsDlg::CBoundsDlg(std::vector<std::string> variableNames, QWidget* parent)
    : CDialog(BoundsTemplate(), parent), m_variableNames(std::move(variableNames)) {}

// The number shown counts from 1, unlike the grid's rows.
QString CBoundsDlg::BoundMessage(int variable) {
    return ToQ(lp::texts::Fill(Tr("Введите корректное ограничение %1 переменной"),
                               {std::to_string(variable)}));
}

void CBoundsDlg::DoDataExchange(CDataExchange* dx) { BindControl(dx, IDC_GRID, m_gridBounds); }

bool CBoundsDlg::OnInitDialog() {
    // The base call comes first: the grid pointer is null until DoDataExchange binds it, and it is
    // dereferenced just below.
    CDialog::OnInitDialog();
    const auto n = static_cast<int>(m_variableNames.size());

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
    // These are the same untranslated constants that OnOK compares with, so the answers are
    // recognised in any interface language.
    const QStringList options = {QString::fromUtf8(kBoundNonnegative),
                                 QString::fromUtf8(kBoundFree)};
    for (int r = 0; r < n; ++r) {
        grid.SetItemText(r, 0, ToQ(m_variableNames[static_cast<std::size_t>(r)]));
        grid.SetCellCombo(r, 1, options, CGridCtrl::kDropDown);
        grid.SetItemText(r, 1, QString::fromUtf8(kBoundNonnegative));
    }
    return true;
}

void CBoundsDlg::OnOK() {
    const auto n = static_cast<int>(m_variableNames.size());
    // Read every row before taking any, so that a refused entry leaves no answers behind.
    std::vector<int> signs;
    // Here i is the variable's number and i - 1 its row. If the third row holds another text, the
    // message names variable 3, cell (2, 1) gets the focus, the two signs already read are dropped
    // and the dialog stays open. With no variables the loop is skipped and OK gives an empty list.
    for (int i = 1; i <= n; ++i) {
        const QString text = m_gridBounds->GetItemText(i - 1, 1);
        if (text == QString::fromUtf8(kBoundNonnegative)) {
            signs.push_back(kVarSignNonnegative);
        } else if (text == QString::fromUtf8(kBoundFree)) {
            signs.push_back(kVarSignFree);
        } else {
            MessageBox(BoundMessage(i), QString::fromUtf8(Tr(kInputFaultCaption)), kExclamation);
            m_gridBounds->FocusCell(i - 1, 1);
            return;
        }
    }
    m_signs = std::move(signs);
    EndDialog(kOk);
}
