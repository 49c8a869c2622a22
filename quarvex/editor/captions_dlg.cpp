/*
 * Shows the captions of the variables and of the right-hand side in a grid and reads them back on
 * OK. OnInitDialog and OnOK share one row layout: headings in row 0, variable i in row i, the
 * right-hand side in row n + 1. The captions given stay untouched in m_captions until OnOK
 * replaces them as a whole.
 */
#include "quarvex/editor/captions_dlg.h"

#include <utility>

#include "quarvex/platform/controls.h"
#include "quarvex/platform/grid_ctrl.h"
#include "texts/texts.h"

using namespace platform;
using lp::texts::Tr;

namespace {

CDialogTemplate CaptionsTemplate() {
    CDialogTemplate t;
    t.id = CCaptionsDlg::IDD;
    t.caption = ToQ(Tr("Подписи столбцов"));
    t.cx = 152;
    t.cy = 156;
    t.controls = {
        {kOk, ControlKind::PushButton, QStringLiteral("&OK"), 18, 135, 50, 14, kDefault},
        {kCancel, ControlKind::PushButton, ToQ(Tr("&Отмена")), 83, 135, 50, 14},
        {CCaptionsDlg::IDC_GRID, ControlKind::Grid, {}, 7, 7, 138, 118},
    };
    return t;
}

}  // namespace

CCaptionsDlg::CCaptionsDlg(int variables, std::vector<std::string> captions, QWidget* parent)
    : CDialog(CaptionsTemplate(), parent),
      m_nVariables(variables),
      m_captions(std::move(captions)) {}

void CCaptionsDlg::DoDataExchange(CDataExchange* dx) { BindControl(dx, IDC_GRID, m_gridCaptions); }

bool CCaptionsDlg::OnInitDialog() {
    // The grid must be bound before it is dereferenced below, so the base call comes first.
    CDialog::OnInitDialog();
    const int n = m_nVariables;
    const auto& captions = m_captions;
    const auto count = static_cast<int>(captions.size());

    CGridCtrl& grid = *m_gridCaptions;
    grid.SetNormalCellBackground(QColor(255, 255, 224));
    grid.EnableRowResize(false);
    grid.EnableColumnResize(false);
    grid.EnableSelection(false);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(2);
    // Two rows more than variables, for the headings and the right-hand side: three variables take
    // five rows, 0 to 4.
    grid.SetRowCount(n + 2);
    grid.SetItemText(0, 0, ToQ(Tr("Переменная")));
    grid.SetItemText(0, 1, ToQ(Tr("Обозначение")));
    grid.SetColumnWidth(0, 90);
    grid.SetColumnWidth(1, 150);
    // Caption i sits at index i - 1, so it exists when count >= i. With n = 3 and two captions
    // given, row 3 shows "x3" and the last row "b".
    for (int i = 1; i <= n; ++i) {
        grid.SetItemText(i, 0, QString::number(i));
        grid.SetItemText(i, 1,
                         count >= i ? ToQ(captions[static_cast<std::size_t>(i - 1)])
                                    : QStringLiteral("x%1").arg(i));
    }
    grid.SetItemText(n + 1, 0, QStringLiteral("b"));
    grid.SetItemText(
        n + 1, 1,
        count >= n + 1 ? ToQ(captions[static_cast<std::size_t>(n)]) : QStringLiteral("b"));
    grid.ExpandColumnsToFit(true);
    return true;
}

void CCaptionsDlg::OnOK() {
    const int n = m_nVariables;
    std::vector<std::string> captions;
    for (int i = 1; i <= n; ++i) {
        const QString text = m_gridCaptions->GetItemText(i, 1);
        // An empty cell gets the default for its own row, so the list keeps one entry per
        // variable; spaces count as text and are kept.
        captions.push_back(text.isEmpty() ? "x" + std::to_string(i) : FromQ(text));
    }
    const QString rhs = m_gridCaptions->GetItemText(n + 1, 1);
    captions.push_back(rhs.isEmpty() ? std::string("b") : FromQ(rhs));
    // The new list is in place before the base OnOK ends the dialog.
    m_captions = std::move(captions);
    CDialog::OnOK();
}
