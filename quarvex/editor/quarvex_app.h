// CQuarvexApp: the program's application object. Its whole life is one modal run of the main
// dialog; when that ends, however it ends, the program ends.
#pragma once

#include <QString>

#include <string>
#include <vector>

class CQuarvexDlg;

// What the command line "quarvex [--help | --version] [FILE]" asks for. The toolkit's own options
// (-platform, -style, ...) are taken out before it is read.
struct CQuarvexCommandLine {
    enum class Action {
        Run,     // open the window, with m_strFile when one was given
        Answer,  // print m_strText on standard output, exit 0, no window
        Refuse,  // print m_strText on standard error, exit 2, no window
    };
    Action m_action = Action::Run;
    std::string m_strText;
    std::string m_strFile;
};

class CQuarvexApp {
public:
    CQuarvexApp() = default;

    // The program's entry: creates the Qt application, runs InitInstance and returns the exit code.
    int Run(int argc, char** argv);

    // Reads the arguments after the program's name. --help and --version anywhere before "--"
    // answer; an option not known, or a second file, is refused; "--" ends the options.
    static CQuarvexCommandLine ParseCommandLine(const std::vector<std::string>& args);
    // The help names the menu commands as the window shows them, in the language chosen.
    static std::string HelpText();
    static const char* VersionText();

    // Constructs the main dialog without a parent, makes it the main window, runs it modally
    // (its result is ignored) and destroys it. Returns false: there is no message loop after it.
    bool InitInstance();

    // Numbers are written with a decimal point whatever the user's locale. The toolkit takes the
    // user's locale when the application is created, and the printf-style number texts (the
    // three-decimal form of the tableaux and answers, the widths in the workbook) would then
    // follow its decimal comma, which also separates the values of a plan; typed cells are read
    // with the point only. Called right after the toolkit is set up; the rest of the locale (texts,
    // the toolkit's translation) stays the user's.
    static void SetNumberLocale();

    // The toolkit's own texts (the buttons and labels of the file dialogs, the standard answers)
    // in the program's language, like every other text of the program: under Russian the
    // toolkit's Russian translation, when it is installed; under English none (the toolkit's own
    // texts are English), and a Russian one installed before is taken away. Returns whether the
    // toolkit's texts are in the program's language; false when the Russian translation is not
    // installed (those texts then stay in English).
    static bool LoadToolkitTranslation();

    CQuarvexDlg* m_pMainWnd = nullptr;
    // The problem file of the command line, opened once the main dialog is up (empty: none).
    QString m_strStartFile;
};

// The one application object.
extern CQuarvexApp theApp;
