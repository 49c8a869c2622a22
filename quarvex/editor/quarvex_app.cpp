#include "quarvex/editor/quarvex_app.h"

#include <QApplication>

#include "quarvex/editor/quarvex_dlg.h"

CQuarvexApp theApp;

int CQuarvexApp::Run(int argc, char** argv)
{
    QApplication application(argc, argv);
    InitInstance();
    return 0;
}

bool CQuarvexApp::InitInstance()
{
    CQuarvexDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}
