// simplex: the two-phase method of the artificial basis in forms.
//
//   simplex [--help | --version]
//
// The program takes no file: its problems are typed into the data form or made by its buttons.
// --help and --version are answered without a window (and without a display); any other argument
// is refused with exit status 2. The toolkit's own options (-platform, -style, ...) are taken.
#include "simplex/forms/start_up.h"
#include "simplex/platform/application.h"
#include "texts/texts.h"

#include <QApplication>

#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage = "usage: simplex [--help | --version]";

constexpr const char* kHelp =
    "The two-phase method of the artificial basis on canonical linear programs\n"
    "(max C*X, A*X = B, X >= 0, up to 50 x 50), tableau by tableau, in windows.\n"
    "The program takes no file: type the data into its form, or take a sample or random data.\n"
    "\n"
    "  --help, --version\n"
    "\n"
    "simplex-solve runs the same searches in a terminal. See simplex(1).";

// The first argument that asks for an answer or is refused: 0 to go on, else the exit status.
int AnswerArguments(int argc, char** argv, bool refuseOthers) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage << '\n' << kHelp << '\n' << std::flush;
            return std::cout ? -1 : 1;
        }
        if (arg == "--version") {
            std::cout << "simplex " LP_VERSION "\n" << std::flush;
            return std::cout ? -1 : 1;
        }
        if (refuseOthers) {
            std::cerr << "simplex: "
                      << (arg.rfind('-', 0) == 0 ? "unknown option " : "takes no file: ") << arg
                      << '\n'
                      << kUsage << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit looks for a display.
    if (const int status = AnswerArguments(argc, argv, false); status != 0)
        return status < 0 ? 0 : status;
    // The texts of the windows in the user's language, chosen once before any form exists.
    lp::texts::UseLanguage(lp::texts::LanguageOfEnvironment());
    QApplication app(argc, argv);
    // The toolkit has taken its own options out of argv; nothing else is expected.
    if (const int status = AnswerArguments(argc, argv, true); status != 0)
        return status < 0 ? 0 : status;
    CreateSimplexForms();
    Application->Run();
    DestroySimplexForms();
    return 0;
}
