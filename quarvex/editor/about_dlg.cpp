/*
 * Lays out the About box as a template and points its two links at files on this computer. The
 * template creates the links through MakeLink. DoDataExchange then binds them by id, turns the
 * paths from LicenceFile and DocsFile into file addresses, and attaches them.
 */
#include "quarvex/editor/about_dlg.h"

#include "quarvex/editor/link_static.h"
#include "quarvex/editor/shipped_files.h"

#include <QUrl>

using namespace platform;
using lp::texts::Tr;

namespace {

// The template's Custom rows carry this function, which makes their controls CLinkStatic objects.
// The widget belongs to the parent it is given.
QWidget* MakeLink(QWidget* parent) { return new CLinkStatic(parent); }

CDialogTemplate AboutTemplate() {
    CDialogTemplate t;
    t.id = CAboutDlg::IDD;
    t.caption = ToQ(Tr("О Программе"));
    t.cx = 235;
    t.cy = 71;
    t.controls = {
        {-1, ControlKind::Icon, {}, 10, 22, 20, 20},
        {-1, ControlKind::Static, QStringLiteral("Rovanta 3.1"), 40, 10, 119, 8, kNoPrefix},
        {-1, ControlKind::Static,
         ToQ(Tr("Учебная программа: М-метод\nв точных дробях, шаг за шагом")), 39, 25, 170, 23,
         kWordWrap},
        {kOk, ControlKind::PushButton, QStringLiteral("&OK"), 178, 7, 50, 14, kDefault},
        {CAboutDlg::IDC_DOCS, ControlKind::Custom, QString::fromUtf8(Tr(CAboutDlg::kDocsText)), 39,
         50, 70, 8, kNoStyle, MakeLink},
        {CAboutDlg::IDC_LICENCE, ControlKind::Custom,
         QString::fromUtf8(Tr(CAboutDlg::kLicenceText)), 137, 50, 70, 8, kNoStyle, MakeLink},
    };
    return t;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(AboutTemplate(), parent) {}

QString CAboutDlg::DocsFile() {
    return ShippedPath(QStringLiteral("doc/lp-teaching-tools/manual/index.html"),
                       QStringLiteral("docs/manual/index.html"));
}

QString CAboutDlg::LicenceFile() {
    return ShippedPath(QStringLiteral("doc/lp-teaching-tools/copyright"),
                       QStringLiteral("LICENSE"));
}

namespace {

QString FileUrl(const QString& path) {
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
}

}  // namespace

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    BindControl(dx, IDC_LICENCE, m_linkLicence);
    BindControl(dx, IDC_DOCS, m_linkDocs);
    // The addresses are set before Attach, which would otherwise take the texts for them.
    if (m_linkLicence != nullptr) {
        // On a link not yet attached SetURL just stores the address. If the exchange runs again,
        // SetURL refreshes the label's size and tip, and Attach returns at once.
        m_linkLicence->SetURL(FileUrl(LicenceFile()));
        m_linkLicence->Attach();
    }
    if (m_linkDocs != nullptr) {
        m_linkDocs->SetURL(FileUrl(DocsFile()));
        m_linkDocs->Attach();
    }
}
