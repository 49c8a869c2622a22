// quarvex-solve: one run of the big-M method on a problem text file, in the terminal.
//
//   quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE
//   quarvex-solve --ranges [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE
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
//
// --dual writes the dual problem, as a problem text file, to standard output instead of solving;
// LIST of --free gives the numbers of the variables marked "><" (the others are ">= 0"). The
// captions of the primal's variables are left out, as they do not name the dual's variables.
//
// Exit status: 0 for any outcome of the run, 2 for refused input (message on standard error; a key
// element that "Вручную" refuses is refused input), 1 for an internal fault or for standard output
// that could not be written.

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quarvex/cli/press_list.h"
#include "quarvex/cli/problem_input.h"
#include "quarvex/cli/program_end.h"
#include "quarvex/cli/sensitivity_output.h"
#include "quarvex/cli/text_table.h"
#include "quarvex/engine/dual.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/results/results_run.h"
#include "quarvex/results/sensitivity_text.h"
#include "quarvex/results/workbook.h"

namespace {

constexpr const char* kUsage =
    "usage: quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE\n"
    "       quarvex-solve --ranges [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE\n"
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
    "  --dual           print the dual problem as a problem text file instead of solving\n"
    "  --free LIST      with --dual: comma-separated numbers of the free variables (\"><\");\n"
    "                   the others are \">= 0\"\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 for any outcome of the run, 2 for refused input, 1 for an internal fault\n"
    "or for output that could not be written.";

struct Options {
    bool decimal = false;
    bool json = false;
    std::optional<std::vector<Press>> presses;
    std::optional<std::string> xlsx;
    bool ranges = false;
    bool dual = false;
    std::optional<std::string> freeList;
    std::string file;
};

Options ParseArguments(int argc, char** argv) {
    Options options;
    std::optional<std::string> file;
    for (int a = 1; a < argc; ++a) {
        std::string arg = argv[a];
        std::optional<std::string> attached;  // --option=value
        if (arg.rfind("--", 0) == 0) {
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                attached = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto value = [&](const char* what) -> std::string {
            if (attached) return *attached;
            if (a + 1 >= argc) throw Refused{arg + " needs " + what + "\n" + kUsage};
            return argv[++a];
        };
        auto flag = [&] {
            if (attached) throw Refused{arg + " takes no value\n" + kUsage};
        };
        if (arg == "--decimal") {
            flag();
            options.decimal = true;
        } else if (arg == "--json") {
            flag();
            options.json = true;
        } else if (arg == "--press") {
            try {
                options.presses = ParsePresses(value("a list of buttons"));
            } catch (const std::invalid_argument& error) {
                throw Refused{error.what()};
            }
        } else if (arg == "--xlsx") {
            options.xlsx = value("the name of the workbook");
            if (options.xlsx->empty()) throw Refused{"--xlsx needs the name of the workbook"};
        } else if (arg == "--ranges") {
            flag();
            options.ranges = true;
        } else if (arg == "--dual") {
            flag();
            options.dual = true;
        } else if (arg == "--free") {
            options.freeList = value("a list of variable numbers");
        } else if (arg == "--help" || arg == "-h") {
            throw Answered{std::string(kUsage) + "\n\n" + kHelp};
        } else if (arg == "--version") {
            throw Answered{"quarvex-solve " LP_VERSION};
        } else if (arg == "--") {
            for (++a; a < argc; ++a) {
                if (file)
                    throw Refused{"only one problem file may be given\n" + std::string(kUsage)};
                file = argv[a];
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw Refused{"unknown option '" + arg + "'\n" + kUsage};
        } else {
            if (file) throw Refused{"only one problem file may be given\n" + std::string(kUsage)};
            file = arg;
        }
    }
    if (!file) throw Refused{std::string("no problem file given\n") + kUsage};
    options.file = *file;
    if (options.freeList && !options.dual) throw Refused{"--free goes with --dual"};
    if (options.dual &&
        (options.decimal || options.json || options.presses || options.xlsx || options.ranges))
        throw Refused{
            "--dual prints the dual problem and takes none of --decimal, --press, --json, --xlsx, "
            "--ranges"};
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
    CTypedProblem problem = ReadCheckedProblem(options.file);
    CProblemStore store;
    store.m_nNumberMode = options.decimal ? 1 : 0;
    if (std::optional<CBuildRefusal> refusal = store.Build(problem))
        throw Refused{refusal->m_strCaption + ": " + refusal->m_strText};

    std::vector<CSnapshot> shown;
    CResultsRun run(store);
    run.SetShowListener([&shown](const CSnapshot& grid) { shown.push_back(grid); });
    CRunMessages messages = run.Open();
    if (options.presses) {
        for (const Press& press : *options.presses) PressButton(run, press, messages);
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

    const std::vector<CSnapshot>& snapshots = run.Snapshots();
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
        if (!written) throw Refused{"--xlsx: " + written.m_strError};
    }

    const std::optional<CSensitivity>* report = options.ranges ? &run.Sensitivity() : nullptr;
    if (report && !report->has_value())
        std::cerr << "quarvex-solve: --ranges: no sensitivity report: " << NoSensitivityReason(run)
                  << "\n";

    if (options.json) {
        nlohmann::ordered_json out;
        out["tableaux"] = shown;
        out["log"] = run.Actions();
        nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
        for (const CRunMessage& message : messages)
            boxes.push_back({{"caption", message.m_strCaption},
                             {"icon", IconName(message.m_icon)},
                             {"text", message.m_strText}});
        out["messages"] = boxes;
        out["outcome"] = OutcomeName(run.Outcome());
        out["snapshots"] = exported;
        std::string text = out.dump();
        if (report) {  // the last key of the object
            text.pop_back();
            text += ",\"sensitivity\":" + SensitivityJson(store, *report) + "}";
        }
        Print(text + '\n');
        return 0;
    }

    std::string text;
    for (std::size_t t = 0; t < shown.size(); ++t) {
        text += "Таблица " + std::to_string(t + 1) + "\n";
        text += AlignedColumns(shown[t]);
        text += "\n";
    }
    text += "Действия\n" + UnixLines(run.Actions());
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (const CRunMessage& message : messages) {
        text += "\n" + message.m_strCaption + "\n" + UnixLines(message.m_strText);
        if (text.back() != '\n') text += '\n';
    }
    if (report && report->has_value()) text += SensitivityText(store, **report);
    Print(text);
    if (run.Outcome() == CRunOutcome::Open)
        std::cerr << "quarvex-solve: the run has not ended after these presses\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = RunProgram("quarvex-solve", [&] {
        const Options options = ParseArguments(argc, argv);
        return options.dual ? RunDual(options) : RunSolve(options);
    });
    return CloseOutput("quarvex-solve", status);
}
