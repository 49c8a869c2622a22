// quarvex-plot: the plane picture of the graphical method for a problem file, as a PNG or an SVG,
// without a display.
//
//   quarvex-plot [--decimal] [--press LIST] [--size WxH] FILE OUT
//
// Reads the problem file (FILE "-" is standard input) and checks it as the editor does before
// "Графический метод": the problem must have exactly two variables. Draws the picture the window
// "Графический метод" shows into OUT, a PNG or an SVG by its extension, 800 x 600 unless --size
// says otherwise. With --press, the picture also shows the path of the run those presses give
// (LIST as for quarvex-solve: auto, result, manual:R:K); without it, the problem alone.
//
// Exit status: 0 when the picture was written, 2 for refused input (message on standard error),
// 1 for a fault (the file could not be written, or an internal fault).

#include <QGuiApplication>
#include <QSize>
#include <QString>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarvex/cli/press_list.h"
#include "quarvex/cli/problem_input.h"
#include "quarvex/cli/program_end.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/graphical/plane_path.h"
#include "quarvex/graphical/plane_picture.h"
#include "quarvex/results/results_run.h"

namespace {

constexpr const char* kUsage =
    "usage: quarvex-plot [--decimal] [--press LIST] [--size WxH] FILE OUT";

constexpr const char* kHelp =
    "Draws the plane picture of the graphical method for a problem with two variables.\n"
    "\n"
    "  FILE             the problem text file; - reads standard input\n"
    "  OUT              the picture: a .png or an .svg file\n"
    "  --press LIST     also draw the path of the run these presses of the results window give,\n"
    "                   comma-separated: auto, result, manual:R:K (\"Вручную\" on equation R and\n"
    "                   variable K)\n"
    "  --decimal        write coordinates as decimals instead of common fractions\n"
    "  --size WxH       size of the picture in pixels (default 800x600)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 when the picture was written, 2 for refused input, 1 for a fault.";

struct Options {
    bool decimal = false;
    std::optional<std::vector<Press>> presses;
    QSize size{kPictureDefaultWidth, kPictureDefaultHeight};
    std::string file;
    std::string out;
};

QSize ParseSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    const std::optional<int> width =
        x == std::string::npos ? std::nullopt : WholeNumber(text.substr(0, x));
    const std::optional<int> height =
        x == std::string::npos ? std::nullopt : WholeNumber(text.substr(x + 1));
    if (!width || !height)
        throw Refused{"--size: '" + text + "' is not WxH with whole numbers W and H"};
    const int w = *width, h = *height;
    if (w < kPictureMinWidth || h < kPictureMinHeight || w > kPictureMaxSide || h > kPictureMaxSide)
        throw Refused{"--size: " + text + " is outside " + std::to_string(kPictureMinWidth) + "x" +
                      std::to_string(kPictureMinHeight) + " .. " + std::to_string(kPictureMaxSide) +
                      "x" + std::to_string(kPictureMaxSide)};
    return {w, h};
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    std::vector<std::string> files;
    bool onlyFiles = false;
    for (int a = 1; a < argc; ++a) {
        std::string arg = argv[a];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        std::optional<std::string> attached;  // --option=value
        const std::size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto value = [&](const char* what) -> std::string {
            if (attached) return *attached;
            if (a + 1 >= argc) throw Refused{arg + " needs " + what + "\n" + kUsage};
            return argv[++a];
        };
        if (arg == "--decimal") {
            if (attached) throw Refused{"--decimal takes no value\n" + std::string(kUsage)};
            options.decimal = true;
        } else if (arg == "--press") {
            try {
                options.presses = ParsePresses(value("a list of buttons"));
            } catch (const std::invalid_argument& error) {
                throw Refused{error.what()};
            }
        } else if (arg == "--size") {
            options.size = ParseSize(value("WxH"));
        } else if (arg == "--help" || arg == "-h") {
            throw Answered{std::string(kUsage) + "\n\n" + kHelp};
        } else if (arg == "--version") {
            throw Answered{"quarvex-plot " LP_VERSION};
        } else if (arg == "--") {
            onlyFiles = true;
        } else {
            throw Refused{"unknown option '" + arg + "'\n" + kUsage};
        }
    }
    if (files.size() != 2)
        throw Refused{std::string(files.size() < 2 ? "give the problem file and the picture file"
                                                   : "only one problem file and one picture "
                                                     "file may be given") +
                      "\n" + kUsage};
    options.file = files[0];
    options.out = files[1];
    const QString suffix =
        QString::fromStdString(options.out).section(QLatin1Char('.'), -1).toLower();
    if (options.out.find('.') == std::string::npos ||
        (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg")))
        throw Refused{"the picture file must end in .png or .svg: '" + options.out + "'"};
    return options;
}

int Run(const Options& options) {
    CTypedProblem typed = ReadCheckedProblem(options.file);
    CPlaneReading reading = ReadPlaneProblem(typed);
    if (!reading.m_problem)
        throw Refused{reading.m_strRefusal + " (переменных: " + std::to_string(typed.m_nVariables) +
                      ")"};
    const int mode = options.decimal ? 1 : 0;
    CPlanePicture picture(*reading.m_problem, mode);

    if (options.presses) {
        CProblemStore store;
        store.m_settings.m_nNumberMode = mode;
        if (std::optional<CBuildRefusal> refusal = store.Build(typed))
            throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};
        CResultsRun run(store);
        CRunPath path(*reading.m_problem, run.Engine());
        run.Open();
        for (const Press& press : *options.presses) PressButton("quarvex-plot", run, press);
        picture.SetPath(path.Points());
    }

    const std::string fault = picture.Save(QString::fromStdString(options.out), options.size);
    if (!fault.empty()) throw Failed{fault};
    return 0;
}

// The toolkit's notes (a missing runtime folder and the like) are no concern of the user's; only
// its errors are shown.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "quarvex-plot: " << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    const int status = RunProgram("quarvex-plot", [&] {
        const Options options = ParseArguments(argc, argv);
        // The picture needs fonts but no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        int qtArgc = 1;
        QGuiApplication application(qtArgc, argv);
        return Run(options);
    });
    return CloseOutput("quarvex-plot", status);
}
