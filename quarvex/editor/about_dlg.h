// CAboutDlg: the About box "О Программе" with the program's name, a short notice and two links to
// what the program ships on this computer: its documentation (the README) and its licence (MIT).
// The project has no public web address, so the box names none.
#pragma once

#include "quarvex/platform/dialog.h"
#include "texts/texts.h"

class CLinkStatic;

class CAboutDlg : public CDialog {
public:
    static constexpr int IDD = 100;
    static constexpr int IDC_DOCS = 1032;
    static constexpr int IDC_LICENCE = 1033;

    static constexpr const char* kDocsText = lp::texts::N_("Документация");
    static constexpr const char* kLicenceText = lp::texts::N_("Лицензия MIT");

    // The files the links open: the user manual and the licence installed with the program
    // (share/doc/lp-teaching-tools/manual/index.html and copyright), or those of the source tree of a
    // program run from its build. Empty when the file is not there (then the link shows no
    // address and opening it is reported as for any link that fails).
    static QString DocsFile();
    static QString LicenceFile();

    explicit CAboutDlg(QWidget* parent = nullptr);

    CLinkStatic* m_linkDocs = nullptr;
    CLinkStatic* m_linkLicence = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
