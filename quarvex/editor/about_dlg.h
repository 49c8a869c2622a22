// CAboutDlg: the About box "О Программе" with the program's name, a short notice and two links,
// the program's web address and its e-mail address.
#pragma once

#include "quarvex/platform/dialog.h"

class CLinkStatic;

class CAboutDlg : public CDialog {
public:
    static constexpr int IDD = 100;
    static constexpr int IDC_WEB = 1032;
    static constexpr int IDC_MAIL = 1033;

    // The addresses the links open.
    static constexpr const char* kWebAddress = "www.example.org/quarvex";
    static constexpr const char* kMailAddress = "quarvex@example.org";

    explicit CAboutDlg(QWidget* parent = nullptr);

    CLinkStatic* m_linkMail = nullptr;
    CLinkStatic* m_linkWeb = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
};
