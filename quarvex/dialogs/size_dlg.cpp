#include "quarvex/dialogs/size_dlg.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "quarvex/platform/grid_ctrl.h"

#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"

using namespace platform;
using lp::texts::Tr;

namespace {

CDialogTemplate SizeTemplate() {
    CDialogTemplate t;
    t.id = CSizeDlg::IDD;
    t.caption = QString::fromUtf8(Tr(kMatrixSizeTitle));
    t.cx = 172;
    t.cy = 78;
    t.controls = {
        {kOk, ControlKind::PushButton, QStringLiteral("&OK"), 29, 57, 50, 14, kDefault},
        {kCancel, ControlKind::PushButton, ToQ(Tr("&Отмена")), 92, 57, 50, 14},
        {CSizeDlg::IDC_EQ_LABEL, ControlKind::Static, ToQ(Tr("Количество уравнений")), 11, 14, 78,
         8},
        {CSizeDlg::IDC_VAR_LABEL, ControlKind::Static, ToQ(Tr("Количество переменных")), 11, 35, 84,
         8},
        {CSizeDlg::IDC_EQ_EDIT, ControlKind::Edit, {}, 113, 12, 31, 12},
        {CSizeDlg::IDC_VAR_EDIT, ControlKind::Edit, {}, 113, 33, 31, 12},
        {CSizeDlg::IDC_EQ_SPIN, ControlKind::Spin, {}, 144, 11, 11, 14, kArrowKeys},
        {CSizeDlg::IDC_VAR_SPIN, ControlKind::Spin, {}, 144, 32, 11, 14, kArrowKeys},
    };
    return t;
}

}  // namespace

CSizeDlg::CSizeDlg(Mode mode, QWidget* parent)
    : CDialog(SizeTemplate(), parent),
      m_strVarLabel(ToQ(Tr("Количество переменных"))),
      m_strEqLabel(ToQ(Tr("Количество уравнений"))),
      m_strTitle(QString::fromUtf8(Tr(kMatrixSizeTitle))),
      m_mode(mode) {}

QString CSizeDlg::SizeRangeMessage() {
    return ToQ(
        lp::texts::Fill(Tr("Количество уравнений и количество переменных должны быть от %1 до %2"),
                        {std::to_string(kMinProblemSize), std::to_string(kMaxProblemSize)}));
}

void CSizeDlg::DoDataExchange(CDataExchange* dx) {
    BindControl(dx, IDC_EQ_SPIN, m_spinEquations);
    BindControl(dx, IDC_VAR_SPIN, m_spinVariables);
    ExchangeInt(dx, IDC_VAR_EDIT, m_nVarNumber);
    ExchangeInt(dx, IDC_EQ_EDIT, m_nEqNumber);
    ExchangeText(dx, IDC_VAR_LABEL, m_strVarLabel);
    ExchangeText(dx, IDC_EQ_LABEL, m_strEqLabel);
}

bool CSizeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    // Each label's access key is the first letter of its last word ("Количество &уравнений",
    // "Введите &переменную", "Number of &equations"), unless the caller marked one; it gives the
    // focus to the edit beside.
    for (const int label : {IDC_EQ_LABEL, IDC_VAR_LABEL}) {
        QString text = GetDlgItemText(label);
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
        if (!text.contains(QLatin1Char('&')) && space >= 0)
            text.insert(space + 1, QLatin1Char('&'));
        SetDlgItemText(label, text);
    }
    SetLabelBuddy(IDC_EQ_LABEL, IDC_EQ_EDIT);
    SetLabelBuddy(IDC_VAR_LABEL, IDC_VAR_EDIT);
    m_spinEquations->SetBuddy(GetDlgItem(IDC_EQ_EDIT));
    m_spinEquations->SetRange(kMinProblemSize, kMaxProblemSize);
    m_spinEquations->SetBase(10);
    m_spinVariables->SetBuddy(GetDlgItem(IDC_VAR_EDIT));
    m_spinVariables->SetRange(kMinProblemSize, kMaxProblemSize);
    m_spinVariables->SetBase(10);
    // Sizes start at the ones the caller gave; a key element at the first row and column.
    const bool sizes = m_mode == Mode::MatrixSize;
    m_spinEquations->SetPos(sizes ? m_nEqNumber : 1);
    m_spinVariables->SetPos(sizes ? m_nVarNumber : 1);
    // The user types the first number at once: the focus is in its edit, with the text selected
    // (the OK button comes first in the tab order, for Enter to press it).
    if (auto* first = GetItem<QLineEdit>(IDC_EQ_EDIT)) {
        first->setFocus(Qt::OtherFocusReason);
        first->selectAll();
    }
    return false;
}

void CSizeDlg::showEvent(QShowEvent* event) {
    // Placed when shown, with the width the caption made it take.
    if (m_mode == Mode::KeyElement && !m_bPlaced) {
        m_bPlaced = true;
        PlaceBesideTableau();
    }
    CDialog::showEvent(event);
}

void CSizeDlg::PlaceBesideTableau() {
    QWidget* owner = GetOwner() != nullptr ? GetOwner()->window() : nullptr;
    if (owner == nullptr || !owner->isVisible()) return;
    // What must stay in view: the owner's largest grid (the tableau), else the whole owner.
    QRect keep = owner->frameGeometry();
    int largest = 0;
    for (const CGridCtrl* grid : owner->findChildren<CGridCtrl*>()) {
        const int area = grid->width() * grid->height();
        if (!grid->isVisible() || area <= largest) continue;
        largest = area;
        keep = QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size());
    }
    const QScreen* screen =
        owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    // This dialog's frame, with the frame margins its owner has (it is not mapped yet).
    const QRect ownerFrame = owner->frameGeometry();
    const QSize margins = ownerFrame.size() - owner->geometry().size();
    const QSize frame = size() + margins;
    const QRect near = ownerFrame;
    const std::vector<QPoint> places = {
        {near.right() + 1, keep.top()},              // right of the owner
        {near.left() - frame.width(), keep.top()},   // left of the owner
        {keep.left(), near.bottom() + 1},            // below the owner
        {keep.left(), near.top() - frame.height()},  // above the owner
        {keep.right() + 1, keep.top()},              // right of the grid, over the owner
        {keep.left(), keep.bottom() + 1},            // below the grid
        {keep.left(), keep.top() - frame.height()},  // above the grid
    };
    const auto onScreen = [&room, &frame](QPoint at) {
        at.setX(std::clamp(at.x(), room.left(),
                           std::max(room.left(), room.right() + 1 - frame.width())));
        at.setY(std::clamp(at.y(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - frame.height())));
        return QRect(at, frame);
    };
    const auto covered = [&keep](const QRect& r) {
        const QRect both = r.intersected(keep);
        return both.isEmpty() ? 0 : both.width() * both.height();
    };
    QRect best = onScreen(places.front());
    for (const QPoint& at : places) {
        const QRect r = onScreen(at);
        if (covered(r) < covered(best)) best = r;
        if (covered(best) == 0) break;
    }
    move(best.topLeft());
}

void CSizeDlg::OnOK() {
    if (!UpdateData(true)) return;
    if (m_mode == Mode::MatrixSize) {
        // Sizes the editor cannot hold are refused here, where the user can still change them.
        const bool eqBad = m_nEqNumber < kMinProblemSize || m_nEqNumber > kMaxProblemSize;
        const bool varBad = m_nVarNumber < kMinProblemSize || m_nVarNumber > kMaxProblemSize;
        if (eqBad || varBad) {
            RefuseEdit(eqBad ? IDC_EQ_EDIT : IDC_VAR_EDIT, SizeRangeMessage(),
                       QString::fromUtf8(Tr(kInputFaultCaption)));
            return;
        }
    }
    EndDialog(kOk);
}
