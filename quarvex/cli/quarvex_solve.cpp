// quarvex-solve: one run of the big-M method on a problem text file, in the terminal.
//
//   quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE
//   quarvex-solve [--ranges] [--decimal] [--press LIST] [--json] [--xlsx OUT] [--latex OUT]
//                 [--html OUT] FILE
//   quarvex-solve --dual [--free LIST] [--lp OUT] FILE
//   quarvex-solve --lp OUT FILE
//
// Reads the problem file (FILE "-" is standard input; a name ending in .lp or .mps is read as an
// LP or MPS file, quarvex/problem/lp_file.h), checks it as the editor does before
// "Вычислить", builds the starting table and presses the buttons of the results window in order:
// LIST is comma-separated "auto" ("Авто"), "result" ("Результат") and "manual:R:K" ("Вручную" on
// equation R and variable K). Without --press it presses "Авто" until the run ends.
//
// Text output: every tableau as the results grid shows it (at opening, after each step shown, at
// the end), in aligned columns, then the action log and the message boxes (caption and text).
// --json prints one object instead:
//   {"tableaux": [[[cell, ...], ...], ...], "log": text, "messages": [{"caption", "icon", "text"}],
//    "outcome": "unique" | "many" | "unbounded" | "artificial" | "small_m" | "not_a_plan" | "open"
//               | "fault", "snapshots": N, "solution": {"plan", "objective", "vertices",
//    "ray_column", "ray_variable", "reason", "reason_row"}, "log_lines": [line, ...]}
// (quarvex/outputs/run_json.h; the schema docs/quarvex-solve.schema.json).
// --xlsx OUT writes the workbook the "Excel" button would write at the end of the presses (at an
// optimum, with the sheet of the sensitivity report last).
// --ranges adds the sensitivity report of the "Анализ" window: in text, its two tables after the
// run; in JSON, "sensitivity": {"degenerate", "constraints": [{"row", "shadow_price", "rhs",
// "rhs_low", "rhs_high"}], "variables": [{"column", "name", "value", "reduced_cost", "cost",
// "cost_low", "cost_high"}]} with every number as its exact common-fraction text and null for an
// unbounded side. A run without an optimum has "sensitivity": null, and the reason goes to
// standard error.
// --latex OUT and --html OUT write the handout of the run (quarvex/outputs/handout.h): the problem
// as read, its canonical form, every tableau shown with its key element, the log and the answer.
//
// --dual writes the dual problem, as a problem text file, to standard output instead of solving;
// LIST of --free gives the numbers of the variables marked "><" (the others are ">= 0"). The
// captions of the primal's variables are left out, as they do not name the dual's variables.
// --lp OUT writes the problem (with --dual, its dual) as a CPLEX LP file to OUT ("-": standard
// output) instead of solving, checked as the editor checks a problem before it saves it.
//
// Options are read as CCommandLine reads them (command_line.h), alike in both terminal programs.
//
// Exit status: 0 for any outcome of the run, 2 for refused input (message on standard error; a key
// element that "Вручную" refuses is refused input), 1 for an internal fault, for memory that ran
// out (the run's memory message, wherever it ran out) or for output that could not be written
// (standard output, the workbook, the handout).

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quarvex/cli/command_line.h"
#include "quarvex/cli/press_list.h"
#include "quarvex/cli/problem_input.h"
#include "quarvex/cli/program_end.h"
#include "quarvex/engine/dual.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/outputs/output_formats.h"
#include "quarvex/outputs/run_json.h"
#include "quarvex/outputs/run_stream.h"
#include "quarvex/outputs/run_text.h"
#include "quarvex/outputs/sensitivity_output.h"
#include "quarvex/problem/lp_file.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/results_run.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

// "[--xlsx OUT] [--latex OUT] [--html OUT]": every output format's option.
std::string FormatOptions() {
    std::string out;
    for (const COutputFormat& format : OutputFormats())
        out += (out.empty() ? "[" : " [") + std::string(format.m_szOption) + " OUT]";
    return out;
}

std::string Usage() {
    return "usage: quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE\n"
           "       quarvex-solve [--ranges] [--decimal] [--press LIST] [--json] " +
           FormatOptions() +
           " FILE\n"
           "       quarvex-solve --dual [--free LIST] [--lp OUT] FILE\n"
           "       quarvex-solve --lp OUT FILE\n"
           "       each with [--lang CODE]";
}

// The help's line of an option: its name (and value) in a column of 17, then what it does.
std::string HelpLine(const std::string& option, const std::string& text) {
    std::string line = "  " + option;
    line.resize(std::max<std::size_t>(line.size() + 1, 19), ' ');
    return line + text + "\n";
}

std::string Help() {
    // %1, %2: the names of the buttons "Вручную" and "Авто".
    std::string help = lp::texts::Fill(
        "Solves a problem text file by the big-M method, step by step, as the results window "
        "does.\n"
        "\n"
        "  FILE             the problem text file; - reads standard input; a name ending in .lp\n"
        "                   or .mps is read as a CPLEX LP or MPS file\n"
        "  --press LIST     buttons to press in order, comma-separated: auto, result, manual:R:K\n"
        "                   (\"%1\" on equation R and variable K); without it \"%2\" is pressed\n"
        "                   until the run ends\n"
        "  --decimal        show numbers as decimals instead of common fractions\n"
        "  --json           print one JSON object: tableaux, log, messages, outcome, snapshots,\n"
        "                   solution (the answer as data), log_lines\n",
        {lp::texts::TrCtx("кнопка", "Вручную"), lp::texts::TrCtx("кнопка", "Авто")});
    for (const COutputFormat& format : OutputFormats())
        help += HelpLine(std::string(format.m_szOption) + " OUT", format.m_szHelp);
    help +=
        "  --ranges         also print the sensitivity report of the optimum (shadow prices,\n"
        "                   reduced costs and the ranges of right-hand sides and costs)\n"
        "  --dual           print the dual problem as a problem text file instead of solving\n"
        "  --free LIST      with --dual: comma-separated numbers of the free variables (\"><\");\n"
        "                   the others are \">= 0\"\n"
        "  --lp OUT         write the problem (with --dual, its dual) as a CPLEX LP file instead\n"
        "                   of solving; - writes it to standard output\n" +
        LanguageHelp(true) +
        "  --help, --version\n"
        "\n"
        "Options may stand before or after FILE, each once; --option=VALUE is --option VALUE;\n"
        "-- ends the options. Numbers are written in plain decimal digits.\n"
        "\n"
        "Exit status: 0 for any outcome of the run, 2 for refused input, 1 for an internal "
        "fault,\n"
        "for memory that ran out, or for output (standard output, the workbook, the handout) "
        "that\n"
        "could not be written.";
    return help;
}

constexpr const char* kVersion = "quarvex-solve " LP_VERSION;

// A file to write the run to, in one of the output formats.
struct OutputRequest {
    const COutputFormat* format = nullptr;
    std::string path;
};

struct Options {
    bool decimal = false;
    bool json = false;
    std::optional<std::vector<Press>> presses;
    // In the order of the list of formats, which is the order they are written in.
    std::vector<OutputRequest> outputs;
    bool ranges = false;
    bool dual = false;
    std::optional<std::string> freeList;
    std::optional<std::string> lp;
    std::string file;
};

Options ParseArguments(int argc, char** argv) {
    std::vector<COptionSpec> specs = {{"--decimal", nullptr},
                                      {"--json", nullptr},
                                      {"--ranges", nullptr},
                                      {"--press", "a list of buttons"}};
    for (const COutputFormat& format : OutputFormats())
        specs.push_back({format.m_szOption, format.m_szValueName});
    specs.push_back({"--dual", nullptr});
    specs.push_back({"--free", "a list of variable numbers"});
    specs.push_back({"--lp", "a file name"});
    specs.push_back({"--lang", kLanguageValueName});
    const std::string usage = Usage(), help = Help();
    const CCommandLine line(argc, argv, specs, usage.c_str(), help.c_str(), kVersion);
    Options options;
    options.decimal = line.Has("--decimal");
    options.json = line.Has("--json");
    options.dual = line.Has("--dual");
    options.ranges = line.Has("--ranges");
    options.freeList = line.Value("--free");
    options.lp = line.Value("--lp");
    if (options.lp && options.lp->empty()) throw Refused{"--lp needs a file name"};
    for (const COutputFormat& format : OutputFormats()) {
        std::optional<std::string> path = line.Value(format.m_szOption);
        if (!path) continue;
        if (path->empty())
            throw Refused{std::string(format.m_szOption) + " needs " + format.m_szValueName};
        options.outputs.push_back({&format, std::move(*path)});
    }
    if (const std::optional<std::string> list = line.Value("--press"))
        options.presses = ParsePresses(*list);
    const std::vector<std::string>& files = line.Files();
    if (files.empty()) throw Refused{"no problem file given\n" + usage};
    if (files.size() > 1) throw Refused{"only one problem file may be given\n" + usage};
    options.file = files[0];
    if (options.freeList && !options.dual) throw Refused{"--free goes with --dual"};
    if (options.dual && (options.decimal || options.json || options.presses ||
                         !options.outputs.empty() || options.ranges)) {
        std::string others = "--decimal, --press, --json";
        for (const COutputFormat& format : OutputFormats())
            others += std::string(", ") + format.m_szOption;
        throw Refused{"--dual prints the dual problem and takes none of " + others + ", --ranges"};
    }
    if (options.lp && !options.dual &&
        (options.decimal || options.json || options.presses || !options.outputs.empty() ||
         options.ranges)) {
        std::string others = "--decimal, --press, --json";
        for (const COutputFormat& format : OutputFormats())
            others += std::string(", ") + format.m_szOption;
        throw Refused{"--lp writes the problem instead of solving it and takes none of " + others +
                      ", --ranges"};
    }
    return options;
}

// Writes `problem` as a CPLEX LP file to the file of --lp, or to standard output for "-".
int WriteLp(const std::string& out, const CTypedProblem& problem) {
    if (out == "-") {
        std::variant<std::string, CProblemFileFault> text = ProblemToLpText(problem);
        if (auto* fault = std::get_if<CProblemFileFault>(&text))
            throw Refused{"--lp: " + fault->m_strMessage};
        Print(std::get<std::string>(text));
        return 0;
    }
    if (std::optional<CProblemFileFault> fault = WriteLpFile(out, problem)) {
        // A problem the file cannot hold is refused input; a file that cannot be written fails.
        if (std::holds_alternative<CProblemFileFault>(ProblemToLpText(problem)))
            throw Refused{"--lp: " + fault->m_strMessage};
        throw Failed{"--lp: " + fault->m_strMessage};
    }
    return 0;
}

int RunLp(const Options& options) { return WriteLp(*options.lp, ReadCheckedProblem(options.file)); }

int RunDual(const Options& options) {
    CTypedProblem problem = ReadCheckedProblem(options.file);
    problem.m_nVarSign.fill(kVarSignNonnegative);
    if (options.freeList) {
        for (const std::string& item : SplitCommas(*options.freeList)) {
            const std::optional<int> k = WholeNumber(item);
            if (!k || *k < 1 || *k > problem.m_nVariables)
                throw Refused{"--free: " + QuotedText(item) +
                              " is not the number of a variable (1.." +
                              std::to_string(problem.m_nVariables) + ")"};
            problem.m_nVarSign[static_cast<std::size_t>(*k)] = kVarSignFree;
        }
    }
    CProblemStore store;
    if (std::optional<CDualRefusal> refusal = MakeDual(problem, store))
        throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};
    // A file does not carry the dual flag, and the captions of the primal's variables would name
    // the dual's variables wrongly once the file is opened: the dual goes out without them (the
    // names of a split, y2' and y2'' for the free dual variable of an "=" row, go out as its
    // captions, and a --dual of the file merges them back).
    problem.m_columnCaptions.clear();
    if (options.lp) return WriteLp(*options.lp, problem);
    std::variant<std::string, CProblemFileFault> text = ProblemToFileText(problem);
    if (auto* fault = std::get_if<CProblemFileFault>(&text)) throw Refused{fault->m_strMessage};
    Print(std::get<std::string>(text));
    return 0;
}

// Presses the buttons of the list in order, or "Авто" until the run ends; `pressed` after each.
void PressAll(CResultsRun& run, const std::optional<std::vector<Press>>& presses,
              const std::function<void()>& pressed) {
    if (presses) {
        for (const Press& press : *presses) {
            PressButton("quarvex-solve", run, press);
            pressed();
        }
        return;
    }
    // Every automatic step either ends the run or changes the basis to one the run has not had
    // (the choice turns to Bland's rule before a repeat), so this ends; the bound only keeps an
    // unforeseen fault from hanging the terminal.
    constexpr long kMaxAutoPresses = 1000000;
    long count = 0;
    while (run.IsAutoEnabled()) {
        if (++count > kMaxAutoPresses)
            throw std::runtime_error("the run did not end after a million steps");
        PressButton("quarvex-solve", run, {PressKind::Auto});
        pressed();
    }
}

int RunSolve(const Options& options) {
    // The build refuses a problem the editor would refuse, as the check would (each cell is
    // read once).
    CTypedProblem problem = ReadProblem(options.file);
    // The handout shows the problem as it was read, before the build rewrites negative rows; the
    // record keeps it only for an output that shows it.
    const bool showsProblem = std::any_of(
        options.outputs.begin(), options.outputs.end(),
        [](const OutputRequest& output) { return output.format->m_bShowsTypedProblem; });
    std::optional<CTypedProblem> typed;
    if (showsProblem) typed = problem;
    CProblemStore store;
    if (std::optional<CBuildRefusal> refusal = store.Build(problem).m_refusal)
        throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};
    // The typed texts are not read again: their room goes to the run.
    problem = CTypedProblem();

    // The workbook records what "Excel" would export with spreadsheet output on, the default.
    CResultsRun run(store, CRunSettings{.m_nNumberMode = options.decimal ? 1 : 0});
    if (typed) run.SetTypedProblem(std::move(*typed));

    // Every output is written as the run goes, a table at a time, so that a long run is never
    // held as texts: the files and standard output into scratch files first. Standard output gets
    // its text only once the run and every file have gone through: memory that runs out, or a
    // file that cannot be written, leaves it empty.
    CScratchOutput printed;
    const auto print = [&printed](std::string& piece) { printed.Append(piece); };
    std::unique_ptr<CRunStream> shown;
    if (options.json)
        shown = std::make_unique<CRunJsonStream>(options.ranges, print);
    else
        shown = std::make_unique<CRunTextStream>(options.ranges, print);
    std::vector<std::unique_ptr<COutputStream>> files;
    std::vector<CRunStream*> streams;
    for (const OutputRequest& output : options.outputs) {
        files.push_back(output.format->m_open(output.path));
        streams.push_back(files.back().get());
    }
    streams.push_back(shown.get());
    CRunStreamer streamer(run, streams);

    OpenRun(run);
    streamer.Follow();
    PressAll(run, options.presses, [&streamer] { streamer.Follow(); });
    streamer.Finish();
    const CRunRecord& record = run.Record();
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (const std::optional<COutputFault>& fault = files[k]->Fault()) {
            std::string message =
                std::string(options.outputs[k].format->m_szOption) + ": " + fault->m_strText;
            if (fault->m_bNothingToWrite) throw Refused{std::move(message)};
            throw Failed{std::move(message)};
        }
    }
    if (printed.Flush() != 0)
        throw Failed{std::string("cannot make the output: ") + std::strerror(printed.Error())};

    if (options.ranges && !record.Sensitivity())
        std::cerr << "quarvex-solve: --ranges: no sensitivity report: "
                  << NoSensitivityReason(record) << "\n";
    Print(printed);
    if (!options.json && record.Outcome() == CRunOutcome::Open)
        std::cerr << "quarvex-solve: the run has not ended after these presses\n";
    return 0;
}

// A run allocates and frees much memory as it goes, and a page the process touches for the first
// time costs it more than most of its arithmetic does. glibc's malloc would hand large blocks
// back to the system at once (mmap'ed blocks, and the top of the heap beyond 128 KiB), so that
// the next table touched new pages for the same room: this short-lived program keeps what it
// frees for its own later use instead.
void KeepFreedMemory() {
    constexpr int kLarge = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kLarge);
    mallopt(M_TRIM_THRESHOLD, kLarge);
}

}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    const int status = RunProgram("quarvex-solve", [&] {
        ChooseLanguage(argc, argv);
        const Options options = ParseArguments(argc, argv);
        if (options.dual) return RunDual(options);
        return options.lp ? RunLp(options) : RunSolve(options);
    });
    return CloseOutput("quarvex-solve", status);
}
