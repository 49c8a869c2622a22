#include "quarvex/editor/quarvex_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "quarvex/editor/quarvex_dlg.h"

CQuarvexApp theApp;

int CQuarvexApp::Run(int argc, char** argv) {
    QApplication application(argc, argv);
    LoadToolkitTranslation();
    InitInstance();
    return 0;
}

bool CQuarvexApp::InitInstance() {
    CQuarvexDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}

bool CQuarvexApp::LoadToolkitTranslation() {
    static QTranslator translator;
    if (!translator.isEmpty()) return true;
    if (!translator.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
