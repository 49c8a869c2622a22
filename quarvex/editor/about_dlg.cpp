#include "quarvex/editor/about_dlg.h"

#include "quarvex/editor/link_static.h"

using namespace platform;

namespace {

QWidget* MakeLink(QWidget* parent) { return new CLinkStatic(parent); }

CDialogTemplate AboutTemplate() {
    CDialogTemplate t;
    t.id = CAboutDlg::IDD;
    t.caption = QStringLiteral("О Программе");
    t.cx = 235;
    t.cy = 71;
    t.controls = {
        {-1, ControlKind::Icon, {}, 10, 22, 20, 20},
        {-1, ControlKind::Static, QStringLiteral("Rovanta 3.1"), 40, 10, 119, 8, kNoPrefix},
        {-1, ControlKind::Static,
         QStringLiteral("Учебная программа: М-метод\nв точных дробях, шаг за шагом"), 39, 25, 170,
         23, kWordWrap},
        {kOk, ControlKind::PushButton, QStringLiteral("OK"), 178, 7, 50, 14, kDefault},
        {CAboutDlg::IDC_WEB, ControlKind::Custom, QString::fromUtf8(CAboutDlg::kWebAddress), 39, 49,
         95, 11, kNoStyle, MakeLink},
        {CAboutDlg::IDC_MAIL, ControlKind::Custom, QString::fromUtf8(CAboutDlg::kMailAddress), 137,
         50, 62, 8, kNoStyle, MakeLink},
    };
    return t;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(AboutTemplate(), parent) {}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    BindControl(dx, IDC_MAIL, m_linkMail);
    BindControl(dx, IDC_WEB, m_linkWeb);
    if (m_linkMail != nullptr) m_linkMail->Attach();
    if (m_linkWeb != nullptr) m_linkWeb->Attach();
}

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_linkMail->SetURL(QStringLiteral("mailto:") + QString::fromUtf8(kMailAddress));
    return true;
}
