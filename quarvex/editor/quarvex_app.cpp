#include "quarvex/editor/quarvex_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "quarvex/editor/quarvex_dlg.h"
#include "quarvex/numbers/fraction.h"
#include "quarvex/problem/problem_file.h"
#include "texts/texts.h"

CQuarvexApp theApp;

namespace {

// The editor of the running program, for the last words of EndKeepingTheProblem.
CQuarvexDlg* g_editor = nullptr;

// Kept aside for GMP (KeepGmpMemoryReserve): far more than the largest table's step needs.
constexpr std::size_t kGmpReserve = std::size_t{64} << 20;

// Memory ran out inside GMP with the reserve spent: the program cannot go on (GMP cannot be left
// by an exception), so the problem as typed is written to a file of its own first, and standard
// error says where. The window shows nothing more: the toolkit itself may need memory.
[[noreturn]] void EndKeepingTheProblem() {
    std::string where;
    try {
        const char* state = std::getenv("XDG_STATE_HOME");
        const char* home = std::getenv("HOME");
        std::filesystem::path folder =
            state != nullptr && *state != '\0'
                ? std::filesystem::path(state)
                : std::filesystem::path(home != nullptr ? home : "/tmp") / ".local" / "state";
        folder /= "quarvex";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / "unsaved-problem.txt").string();
        if (g_editor != nullptr && !WriteProblemFile(path, g_editor->Problem())) where = path;
    } catch (...) {
        where.clear();
    }
    std::cerr << "quarvex: " << CFractionMemory().what() << '\n';
    if (!where.empty()) std::cerr << "quarvex: the problem as typed is saved in " << where << '\n';
    std::cerr << std::flush;
    std::_Exit(1);
}

// Prints what the command line answered or refused; returns the exit status.
int Report(const CQuarvexCommandLine& line) {
    if (line.m_action == CQuarvexCommandLine::Action::Answer) {
        std::cout << line.m_strText << '\n' << std::flush;
        // The flush above forces the write, so a full disk or a closed output shows in the stream
        // state and turns the exit status into 1.
        return std::cout ? 0 : 1;
    }
    std::cerr << line.m_strText << '\n';
    return 2;
}

std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

}  // namespace

std::string CQuarvexApp::HelpText() {
    // The menu's own texts, without their access keys.
    const auto menuText = [](const char* text) {
        std::string shown = text;
        if (const std::size_t at = shown.find('&'); at != std::string::npos) shown.erase(at, 1);
        return shown;
    };
    return lp::texts::Fill(
        "usage: quarvex [FILE]\n"
        "The big-M method of linear programming step by step, in exact fractions, in windows.\n"
        "FILE, a problem file, opens in the editor as \"%1\" -> \"%2\" opens one.\n"
        "\n"
        "  --help, --version\n"
        "\n"
        "The terminal programs quarvex-solve and quarvex-plot run the same method without a\n"
        "window. See quarvex(1).",
        {menuText(lp::texts::Tr("&Файл")), menuText(lp::texts::Tr("&Открыть"))});
}

const char* CQuarvexApp::VersionText() { return "quarvex " LP_VERSION; }

CQuarvexCommandLine CQuarvexApp::ParseCommandLine(const std::vector<std::string>& args) {
    CQuarvexCommandLine line;
    // Cleared by "--", after which an argument such as "-x" is a file name. A lone "-" counts as
    // one even before that.
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            return {CQuarvexCommandLine::Action::Answer, HelpText(), {}};
        } else if (options && arg == "--version") {
            return {CQuarvexCommandLine::Action::Answer, VersionText(), {}};
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return {CQuarvexCommandLine::Action::Refuse,
                    "quarvex: unknown option " + arg + "\nusage: quarvex [FILE]",
                    {}};
        } else if (!line.m_strFile.empty()) {
            return {CQuarvexCommandLine::Action::Refuse,
                    "quarvex: only one problem file may be given\nusage: quarvex [FILE]",
                    {}};
        } else if (arg.empty()) {
            // An empty m_strFile stands for "no file given", so an empty name could not be told
            // from that.
            return {CQuarvexCommandLine::Action::Refuse,
                    "quarvex: an empty file name\nusage: quarvex [FILE]",
                    {}};
        } else {
            line.m_strFile = arg;
        }
    }
    return line;
}

int CQuarvexApp::Run(int argc, char** argv) {
    // The language of every text, chosen once before anything is shown or printed.
    lp::texts::UseLanguage(lp::texts::LanguageOfEnvironment());
    // --help and --version answer before the toolkit looks for a display.
    {
        std::vector<std::string> args = Arguments(argc, argv);
        CQuarvexCommandLine line;
        for (const std::string& arg : args) {
            if (arg == "--") break;
            if (arg == "--help" || arg == "--version") {
                line = ParseCommandLine({arg});
                return Report(line);
            }
        }
    }
    QApplication application(argc, argv);
    // The toolkit has taken its own options out of argv.
    const CQuarvexCommandLine line = ParseCommandLine(Arguments(argc, argv));
    if (line.m_action != CQuarvexCommandLine::Action::Run) return Report(line);
    m_strStartFile = QString::fromLocal8Bit(line.m_strFile.c_str());
    SetNumberLocale();
    LoadToolkitTranslation();
    KeepGmpMemoryReserve(kGmpReserve);
    SetGmpMemoryEnd(EndKeepingTheProblem);
    InitInstance();
    return 0;
}

bool CQuarvexApp::InitInstance() {
    CQuarvexDlg dialog;
    dialog.SetStartFile(m_strStartFile);
    m_pMainWnd = &dialog;
    g_editor = &dialog;
    dialog.DoModal();
    g_editor = nullptr;
    m_pMainWnd = nullptr;
    return false;
}

void CQuarvexApp::SetNumberLocale() { std::setlocale(LC_NUMERIC, "C"); }

bool CQuarvexApp::LoadToolkitTranslation() {
    static QTranslator translator;
    static bool installed = false;
    if (!lp::texts::IsSourceLanguage()) {
        if (installed) QCoreApplication::removeTranslator(&translator);
        installed = false;
        return true;
    }
    if (installed) return true;
    if (translator.isEmpty() &&
        !translator.load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = QCoreApplication::installTranslator(&translator);
    return installed;
}
