// quarvex-solve: one run of the big-M method on a problem text file, in the terminal.
//
//   quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE
//   quarvex-solve [--ranges] [--decimal] [--press LIST] [--json] [--xlsx OUT] [--latex OUT]
//                 [--html OUT] FILE
//   quarvex-solve --dual [--free LIST] FILE
//
// Reads the problem file (FILE "-" is standard input), checks it as the editor does before
// "Вычислить", builds the starting table and presses the buttons of the results window in order:
// LIST is comma-separated "auto" ("Авто"), "result" ("Результат") and "manual:R:K" ("Вручную" on
// equation R and variable K). Without --press it presses "Авто" until the run ends.
//
// Text output: every tableau as the results grid shows it (at opening, after each step shown, at
// the end), in aligned columns, then the action log and the message boxes (caption and text).
// --json prints one object instead:
//   {"tableaux": [[[cell, ...], ...], ...], "log": text, "messages": [{"caption", "icon", "text"}],
//    "outcome": "unique" | "many" | "unbounded" | "artificial" | "open" | "fault", "snapshots": N}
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
//
// Options are read as CCommandLine reads them (command_line.h), alike in both terminal programs.
//
// Exit status: 0 for any outcome of the run, 2 for refused input (message on standard error; a key
// element that "Вручную" refuses is refused input), 1 for an internal fault, for memory that ran
// out (the run's memory message, wherever it ran out) or for output that could not be written
// (standard output, the workbook, the handout).

#include <malloc.h>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "quarvex/cli/command_line.h"
#include "quarvex/cli/press_list.h"
#include "quarvex/cli/problem_input.h"
#include "quarvex/cli/program_end.h"
#include "quarvex/outputs/sensitivity_output.h"
#include "quarvex/outputs/text_table.h"
#include "quarvex/engine/dual.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/outputs/handout.h"
#include "quarvex/run/results_run.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/outputs/workbook.h"

namespace {

constexpr const char* kUsage =
    "usage: quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE\n"
    "       quarvex-solve [--ranges] [--decimal] [--press LIST] [--json] [--xlsx OUT] [--latex OUT] "
    "[--html OUT] FILE\n"
    "       quarvex-solve --dual [--free LIST] FILE";

constexpr const char* kHelp =
    "Solves a problem text file by the big-M method, step by step, as the results window does.\n"
    "\n"
    "  FILE             the problem text file; - reads standard input\n"
    "  --press LIST     buttons to press in order, comma-separated: auto, result, manual:R:K\n"
    "                   (\"Вручную\" on equation R and variable K); without it \"Авто\" is "
    "pressed\n"
    "                   until the run ends\n"
    "  --decimal        show numbers as decimals instead of common fractions\n"
    "  --json           print one JSON object: tableaux, log, messages, outcome, snapshots\n"
    "  --xlsx OUT       also write the workbook the \"Excel\" button would write\n"
    "  --ranges         also print the sensitivity report of the optimum (shadow prices,\n"
    "                   reduced costs and the ranges of right-hand sides and costs)\n"
    "  --latex OUT      also write the handout of the run as a LaTeX file (pdflatex)\n"
    "  --html OUT       also write the handout of the run as a web page to read or print\n"
    "  --dual           print the dual problem as a problem text file instead of solving\n"
    "  --free LIST      with --dual: comma-separated numbers of the free variables (\"><\");\n"
    "                   the others are \">= 0\"\n"
    "  --help, --version\n"
    "\n"
    "Options may stand before or after FILE, each once; --option=VALUE is --option VALUE;\n"
    "-- ends the options. Numbers are written in plain decimal digits.\n"
    "\n"
    "Exit status: 0 for any outcome of the run, 2 for refused input, 1 for an internal fault,\n"
    "for memory that ran out, or for output (standard output, the workbook, the handout) that\n"
    "could not be written.";

constexpr const char* kVersion = "quarvex-solve " LP_VERSION;

struct Options {
    bool decimal = false;
    bool json = false;
    std::optional<std::vector<Press>> presses;
    std::optional<std::string> xlsx;
    bool ranges = false;
    std::optional<std::string> latex;
    std::optional<std::string> html;
    bool dual = false;
    std::optional<std::string> freeList;
    std::string file;
};

Options ParseArguments(int argc, char** argv) {
    const CCommandLine line(argc, argv,
                            {{"--decimal", nullptr},
                             {"--json", nullptr},
                             {"--ranges", nullptr},
                             {"--press", "a list of buttons"},
                             {"--xlsx", "the name of the workbook"},
                             {"--latex", "the name of the LaTeX file"},
                             {"--html", "the name of the web page"},
                             {"--dual", nullptr},
                             {"--free", "a list of variable numbers"}},
                            kUsage, kHelp, kVersion);
    Options options;
    options.decimal = line.Has("--decimal");
    options.json = line.Has("--json");
    options.dual = line.Has("--dual");
    options.ranges = line.Has("--ranges");
    options.freeList = line.Value("--free");
    options.xlsx = line.Value("--xlsx");
    if (options.xlsx && options.xlsx->empty())
        throw Refused{"--xlsx needs the name of the workbook"};
    options.latex = line.Value("--latex");
    if (options.latex && options.latex->empty())
        throw Refused{"--latex needs the name of the LaTeX file"};
    options.html = line.Value("--html");
    if (options.html && options.html->empty())
        throw Refused{"--html needs the name of the web page"};
    if (const std::optional<std::string> list = line.Value("--press"))
        options.presses = ParsePresses(*list);
    const std::vector<std::string>& files = line.Files();
    if (files.empty()) throw Refused{std::string("no problem file given\n") + kUsage};
    if (files.size() > 1)
        throw Refused{"only one problem file may be given\n" + std::string(kUsage)};
    options.file = files[0];
    if (options.freeList && !options.dual) throw Refused{"--free goes with --dual"};
    if (options.dual && (options.decimal || options.json || options.presses || options.xlsx ||
                         options.ranges || options.latex || options.html))
        throw Refused{
            "--dual prints the dual problem and takes none of --decimal, --press, --json, --xlsx, "
            "--ranges, --latex, --html"};
    return options;
}

// Line ends of the log and the message texts as a terminal wants them.
std::string UnixLines(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The JSON output is written as text, string by string, and not built as one document of the JSON
// library: the library's documents allocate as they are destroyed, so memory that runs out while
// one is alive ends the program without a word instead of with the memory message.
void AppendJson(std::string& out, std::string_view text) {
    // Most texts are plain printable ASCII (numbers, "x 1"), which JSON takes as they are; the
    // rest (Cyrillic, line ends) is escaped by the library, which also checks the UTF-8.
    bool plain = true;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte > 0x7e || ch == '"' || ch == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(text).dump();
}

void AppendJson(std::string& out, const CSnapshot& grid) {
    out += '[';
    for (std::size_t r = 0; r < grid.size(); ++r) {
        out += r > 0 ? ",[" : "[";
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            if (c > 0) out += ',';
            AppendJson(out, grid[r][c]);
        }
        out += ']';
    }
    out += ']';
}

int RunDual(const Options& options) {
    CTypedProblem problem = ReadCheckedProblem(options.file);
    problem.m_nVarSign.fill(kVarSignNonnegative);
    if (options.freeList) {
        for (const std::string& item : SplitCommas(*options.freeList)) {
            const std::optional<int> k = WholeNumber(item);
            if (!k || *k < 1 || *k > problem.m_nVariables)
                throw Refused{"--free: '" + item + "' is not the number of a variable (1.." +
                              std::to_string(problem.m_nVariables) + ")"};
            problem.m_nVarSign[static_cast<std::size_t>(*k)] = kVarSignFree;
        }
    }
    CProblemStore store;
    if (std::optional<CDualRefusal> refusal = MakeDual(problem, store))
        throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};
    // A file does not carry the dual flag, and the captions of the primal's variables would name
    // the dual's variables wrongly once the file is opened: the dual goes out without them.
    problem.m_columnCaptions.clear();
    std::variant<std::string, CProblemFileFault> text = ProblemToFileText(problem);
    if (auto* fault = std::get_if<CProblemFileFault>(&text)) throw Refused{fault->m_strMessage};
    Print(std::get<std::string>(text));
    return 0;
}

// Presses one button and keeps the boxes it raised.
void PressButton(CResultsRun& run, const Press& press, CRunMessages& messages) {
    const CRunMessages raised = PressButton("quarvex-solve", run, press);
    messages.insert(messages.end(), raised.begin(), raised.end());
}

int RunSolve(const Options& options) {
    // The build refuses a problem the editor would refuse, as the check would (each cell is
    // read once).
    CTypedProblem problem = ReadProblem(options.file);
    const bool handout = options.latex || options.html;
    // The handout shows the problem as it was read, before the build rewrites negative rows.
    std::optional<CTypedProblem> typed;
    if (handout) typed = problem;
    CProblemStore store;
    store.m_settings.m_nNumberMode = options.decimal ? 1 : 0;
    if (std::optional<CBuildRefusal> refusal = store.Build(problem).m_refusal)
        throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};
    // The typed texts are not read again: their room goes to the run.
    problem = CTypedProblem();
    CCanonicalForm canonical;
    if (handout) canonical = TakeCanonicalForm(store);

    // Every table shown, in order: the run's own grid of it, which its snapshots share, so that
    // no table is held twice.
    std::vector<std::shared_ptr<const CSnapshot>> shown;
    CResultsRun run(store);
    run.SetShowListener(
        [&shown](const std::shared_ptr<const CSnapshot>& grid) { shown.push_back(grid); });
    CRunMessages messages = OpenRun(run);
    if (options.presses) {
        for (const Press& press : *options.presses) {
            PressButton(run, press, messages);
        }
    } else {
        // Every automatic step either ends the run or changes the basis to one the run has not had
        // (the choice turns to Bland's rule before a repeat), so this ends; the bound only keeps an
        // unforeseen fault from hanging the terminal.
        constexpr long kMaxAutoPresses = 1000000;
        long pressed = 0;
        while (run.IsAutoEnabled()) {
            if (++pressed > kMaxAutoPresses)
                throw std::runtime_error("the run did not end after a million steps");
            PressButton(run, {PressKind::Auto}, messages);
        }
    }

    const CSnapshotList& snapshots = run.Snapshots();
    const std::size_t exported = run.IsExcelEnabled() ? snapshots.size() : 0;
    if (options.xlsx) {
        if (!run.IsExcelEnabled() || snapshots.empty())
            throw Refused{
                "--xlsx: the \"Excel\" button is disabled at the end of these presses "
                "(\"Результат\" "
                "disables it), so there is no workbook to write"};
        // At an optimum the workbook ends with the sheet of the sensitivity report, as the
        // "Excel" button writes it.
        std::optional<CSensitivityTables> analysis;
        if (run.Sensitivity()) analysis = SensitivityTables(store, *run.Sensitivity());
        CWorkbookResult written =
            WriteSnapshotsWorkbook(*options.xlsx, snapshots, store.m_nEquations, store.m_nColumns,
                                   analysis ? &*analysis : nullptr);
        if (!written) throw Failed{"--xlsx: " + written.m_strError};
    }
    if (handout) {
        std::vector<const CSnapshot*> grids;
        for (const std::shared_ptr<const CSnapshot>& grid : shown) grids.push_back(grid.get());
        const CHandout document =
            MakeHandout(WithSensitivity(
                HandoutRunOf(&*typed, std::move(canonical), run, std::move(grids), messages), run));
        for (const auto& [path, kind] : {std::pair{options.latex, CHandoutKind::Latex},
                                         std::pair{options.html, CHandoutKind::Html}}) {
            if (!path) continue;
            if (const std::optional<std::string> fault = WriteHandout(*path, kind, document))
                throw Failed{(kind == CHandoutKind::Latex ? "--latex: " : "--html: ") + *fault};
        }
    }

    const std::optional<CSensitivity>* report = options.ranges ? &run.Sensitivity() : nullptr;
    if (report && !report->has_value())
        std::cerr << "quarvex-solve: --ranges: no sensitivity report: " << NoSensitivityReason(run)
                  << "\n";

    if (options.json) {
        std::string out = "{\"tableaux\":[";
        for (std::size_t t = 0; t < shown.size(); ++t) {
            if (t > 0) out += ',';
            AppendJson(out, *shown[t]);
        }
        out += "],\"log\":";
        AppendJson(out, run.Actions());
        out += ",\"messages\":[";
        for (std::size_t m = 0; m < messages.size(); ++m) {
            out += m > 0 ? ",{\"caption\":" : "{\"caption\":";
            AppendJson(out, messages[m].m_strCaption);
            out += ",\"icon\":";
            AppendJson(out, IconName(messages[m].m_icon));
            out += ",\"text\":";
            AppendJson(out, messages[m].m_strText);
            out += '}';
        }
        out += "],\"outcome\":";
        AppendJson(out, OutcomeName(run.Outcome()));
        out += ",\"snapshots\":" + std::to_string(exported);
        if (report) out += ",\"sensitivity\":" + SensitivityJson(store, *report);
        out += "}\n";
        Print(out);
        return 0;
    }

    // The output is made whole before any of it is written (memory that runs out leaves the
    // output empty), as pieces: a table's block is written into room of its own size, where one
    // growing text would copy every table before it each time it grew.
    std::vector<std::string> pieces;
    std::string text;  // what stands between two tables, and at last what follows them
    for (std::size_t t = 0; t < shown.size(); ++t) {
        text += "Таблица " + std::to_string(t + 1) + "\n";
        pieces.push_back(std::move(text));
        pieces.push_back(AlignedColumns(*shown[t]));
        text = "\n";
    }
    text += "Действия\n" + UnixLines(run.Actions());
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const CRunMessage& message : messages) {
        text += "\n" + message.m_strCaption + "\n" + UnixLines(message.m_strText);
        if (text.back() != '\n') text += '\n';
    }
    if (report && report->has_value()) text += SensitivityText(store, **report);
    pieces.push_back(std::move(text));
    Print(pieces);
    if (run.Outcome() == CRunOutcome::Open)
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
        const Options options = ParseArguments(argc, argv);
        return options.dual ? RunDual(options) : RunSolve(options);
    });
    return CloseOutput("quarvex-solve", status);
}
