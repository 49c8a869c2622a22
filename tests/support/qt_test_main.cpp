// Main of the window tests: GoogleTest inside a QApplication. The tests run on the offscreen
// platform unless the caller chose another one, so they need no display.
//
// A warning of the toolkit (a misused view, a bad font size, a missing plugin) fails the test that
// raised it: such a message means the program misuses a class, even when every assertion passes.
// A warning raised outside any test (before the first or after the last) fails the whole run.
#include <gtest/gtest.h>
#include <QApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

bool g_warnedOutsideTests = false;
QtMessageHandler g_defaultHandler = nullptr;

void FailOnToolkitWarnings(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    // The offscreen platform has no window manager and says so when asked to raise a window or
    // grab the keyboard; that is the test platform's limit, not the program's fault.
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (g_defaultHandler != nullptr) {
        g_defaultHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE() << "toolkit message: " << message.toStdString();
    } else {
        g_warnedOutsideTests = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The toolkit wants a private runtime folder; a session gives one, a test machine may not.
    std::string runtime;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        char folder[] = "/tmp/lp-window-tests-XXXXXX";
        if (mkdtemp(folder) != nullptr) {
            runtime = folder;
            setenv("XDG_RUNTIME_DIR", folder, 1);
        }
    }
    g_defaultHandler = qInstallMessageHandler(FailOnToolkitWarnings);
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtime.empty()) rmdir(runtime.c_str());
    if (g_warnedOutsideTests) {
        std::fprintf(stderr, "toolkit warnings were printed outside the tests (see above)\n");
        if (result == 0) result = 1;
    }
    return result;
}
