// quarvex-plot: the plane picture of the graphical method for a problem file, as a PNG or an SVG,
// without a display.
//
//   quarvex-plot [--decimal] [--press LIST] [--size WxH] FILE OUT
//
// Reads the problem file (FILE "-" is standard input; a name ending in .lp or .mps is read as an LP
// or MPS file) and checks it as the editor does before
// "Графический метод": the problem must have exactly two variables. Draws the picture the window
// "Графический метод" shows into OUT, a PNG or an SVG by its extension, 800 x 600 unless --size
// says otherwise. With --press, the picture also shows the path of the run those presses give
// (LIST as for quarvex-solve: auto, result, manual:R:K); without it, the problem alone.
//
// Options are read as CCommandLine reads them (command_line.h), alike in both terminal programs.
//
// Exit status: 0 when the picture was written, 2 for refused input (message on standard error),
// 1 for an internal fault, for memory that ran out, or for output that could not be written (the
// picture, standard output).

#include <QGuiApplication>
#include <QSize>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quarvex/cli/command_line.h"
#include "quarvex/cli/press_list.h"
#include "quarvex/cli/problem_input.h"
#include "quarvex/cli/program_end.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/files/output_file.h"
#include "quarvex/plane/plane_path.h"
#include "quarvex/plane_picture/plane_picture.h"
#include "quarvex/run/results_run.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

constexpr const char* kUsage =
    "usage: quarvex-plot [--decimal] [--press LIST] [--size WxH] [--lang CODE] FILE OUT";

// %1: the name of the button "Вручную"; %2: the lines of --lang.
constexpr const char* kHelp =
    "Draws the plane picture of the graphical method for a problem with two variables.\n"
    "\n"
    "  FILE             the problem text file; - reads standard input; a name ending in .lp or\n"
    "                   .mps is read as a CPLEX LP or MPS file\n"
    "  OUT              the picture: a .png or an .svg file\n"
    "  --press LIST     also draw the path of the run these presses of the results window give,\n"
    "                   comma-separated: auto, result, manual:R:K (\"%1\" on equation R and\n"
    "                   variable K)\n"
    "  --decimal        write coordinates as decimals instead of common fractions\n"
    "  --size WxH       size of the picture in pixels (default 800x600)\n"
    "%2"
    "  --help, --version\n"
    "\n"
    "Options may stand before or after the files, each once; --option=VALUE is --option VALUE;\n"
    "-- ends the options. Numbers are written in plain decimal digits.\n"
    "\n"
    "Exit status: 0 when the picture was written, 2 for refused input, 1 for an internal fault,\n"
    "for memory that ran out, or for output (the picture, standard output) that could not be\n"
    "written.";

std::string Help() {
    return lp::texts::Fill(kHelp, {lp::texts::TrCtx("кнопка", "Вручную"), LanguageHelp(false)});
}

constexpr const char* kVersion = "quarvex-plot " LP_VERSION;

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
        throw Refused{"--size: " + QuotedText(text) + " is not WxH with whole numbers W and H"};
    const int w = *width, h = *height;
    if (w < kPictureMinWidth || h < kPictureMinHeight || w > kPictureMaxSide || h > kPictureMaxSide)
        throw Refused{"--size: " + text + " is outside " + std::to_string(kPictureMinWidth) + "x" +
                      std::to_string(kPictureMinHeight) + " .. " + std::to_string(kPictureMaxSide) +
                      "x" + std::to_string(kPictureMaxSide)};
    return {w, h};
}

Options ParseArguments(int argc, char** argv) {
    const CCommandLine line(argc, argv,
                            {{"--decimal", nullptr},
                             {"--press", "a list of buttons"},
                             {"--size", "WxH"},
                             {"--lang", kLanguageValueName}},
                            kUsage, Help(), kVersion);
    Options options;
    options.decimal = line.Has("--decimal");
    if (const std::optional<std::string> list = line.Value("--press"))
        options.presses = ParsePresses(*list);
    if (const std::optional<std::string> size = line.Value("--size"))
        options.size = ParseSize(*size);
    const std::vector<std::string>& files = line.Files();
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
        throw Refused{"the picture file must end in .png or .svg: '" + EscapedText(options.out) +
                      "'"};
    return options;
}

int Run(const Options& options) {
    CTypedProblem typed = ReadCheckedProblem(options.file);
    CPlaneReading reading = ReadPlaneProblem(typed);
    if (!reading.m_problem)
        throw Refused{lp::texts::Fill(lp::texts::Tr("%1 (переменных: %2)"),
                                      {reading.m_strRefusal, std::to_string(typed.m_nVariables)})};
    const int mode = options.decimal ? 1 : 0;
    CPlanePicture picture(*reading.m_problem, mode);

    if (options.presses) {
        CProblemStore store;
        if (std::optional<CBuildRefusal> refusal = store.Build(typed).m_refusal)
            throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};
        CResultsRun run(store, CRunSettings{.m_nNumberMode = mode});
        CRunPath path(*reading.m_problem, run.Engine());
        OpenRun(run);
        for (const Press& press : *options.presses) PressButton("quarvex-plot", run, press);
        picture.SetPath(path.Points());
    }

    // The window's "Сохранить рисунок" says its faults in its own words (Save); the program says
    // them in its own, as it says those of the workbook of quarvex-solve.
    const std::variant<QByteArray, CPictureFileFault> bytes =
        picture.FileBytes(QString::fromStdString(options.out), options.size);
    if (std::holds_alternative<CPictureFileFault>(bytes))
        throw Failed{"Cannot write the picture " + EscapedText(options.out) +
                     ": the PNG could not be made."};
    const QByteArray& data = std::get<QByteArray>(bytes);
    if (const std::optional<COutputFileFault> fault = WriteOutputFile(
            options.out, std::string_view(data.constData(), std::size_t(data.size()))))
        throw Failed{"Cannot write the picture " + EscapedText(options.out) + ": " +
                     OutputFileFaultReason(*fault)};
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
        ChooseLanguage(argc, argv);
        const Options options = ParseArguments(argc, argv);
        // The picture needs fonts but no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        int qtArgc = 1;
        QGuiApplication application(qtArgc, argv);
        // The toolkit has set the C library's locale from the environment, so that the system's
        // messages (the reason a file cannot be opened) come in the locale's language. The C
        // locale's are English: under English they must be those, whatever the locale says.
        if (lp::texts::CurrentLanguage() == "en") std::setlocale(LC_MESSAGES, "C");
        return Run(options);
    });
    return CloseOutput("quarvex-plot", status);
}
