#include "quarvex/editor/quarvex_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

#include "quarvex/editor/quarvex_dlg.h"

CQuarvexApp theApp;

int CQuarvexApp::Run(int argc, char** argv) {
    QApplication application(argc, argv);
    SetNumberLocale();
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

void CQuarvexApp::SetNumberLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool CQuarvexApp::LoadToolkitTranslation() {
    static QTranslator translator;
    if (!translator.isEmpty()) return true;
    if (!translator.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
