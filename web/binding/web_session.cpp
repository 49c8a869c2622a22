/*
 * Answers the page's JSON commands and holds what lasts between them: the problem store, the run,
 * its path in the plane and a byte buffer for files. Command wraps Dispatch and turns exceptions
 * into an "error" answer, while a fault or refusal meant for the user is an ordinary answer with
 * its own key. The page sends the whole typed problem with each command that needs one; only
 * "compute" opens a run, and the run commands work on it until the next "compute" replaces it.
 * File contents travel through m_bytes, with only their size in the JSON.
 */
#include "web/binding/web_session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/engine/dual.h"
#include "quarvex/engine/problem_store.h"
#include "quarvex/numbers/fraction.h"
#include "quarvex/outputs/excel_export.h"
#include "quarvex/outputs/handout_document.h"
#include "quarvex/outputs/handout_html.h"
#include "quarvex/outputs/handout_latex.h"
#include "quarvex/outputs/output_formats.h"
#include "quarvex/outputs/run_json.h"
#include "quarvex/outputs/sensitivity_output.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/plane/plane_problem.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/validation.h"
#include "texts/texts.h"
#include "web/binding/page_language.h"
#include "web/binding/plane_svg.h"

using nlohmann::json;

namespace {

// A request the page should never send: a programming fault of the page, not of the user.
struct CBadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The size dialog's refusal of sizes the editor cannot hold, as the window words it.
std::string SizeRangeText() {
    return lp::texts::Fill(
        lp::texts::Tr("Количество уравнений и количество переменных должны быть от %1 до %2"),
        {std::to_string(kMinProblemSize), std::to_string(kMaxProblemSize)});
}

// The reference points into `object`, which must outlive it. A value that is not a JSON object has
// no members to find and ends in the same exception.
const json& Field(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw CBadRequest(std::string("the request lacks \"") + name + "\"");
    return *it;
}

int IntField(const json& object, const char* name) {
    const json& value = Field(object, name);
    // Checks the JSON type, not the value: 3 passes, while 3.0 is a floating-point number and is
    // refused.
    if (!value.is_number_integer())
        throw CBadRequest(std::string("\"") + name + "\" is no integer");
    return value.get<int>();
}

// Checks the length before anything is copied. A cell that is not a string makes get() throw,
// which reaches the page as an "error" answer as well.
std::vector<std::string> TextRow(const json& row, std::size_t size, const char* what) {
    if (!row.is_array() || row.size() != size)
        throw CBadRequest(std::string(what) + ": a row of the wrong length");
    std::vector<std::string> texts;
    texts.reserve(size);
    for (const json& cell : row) texts.push_back(cell.get<std::string>());
    return texts;
}

// The typed problem as the page holds it: the editor's texts, grids with their header rows.
json ProblemJson(const CTypedProblem& problem) {
    // m_nVarSign is read from index 1, while the JSON array starts at 0: signs[0] belongs to the
    // first variable. ProblemOf shifts them back.
    json signs = json::array();
    for (int k = 1; k <= problem.m_nVariables; ++k)
        signs.push_back(problem.m_nVarSign.at(static_cast<std::size_t>(k)));
    return {{"m", problem.m_nEquations},  {"n", problem.m_nVariables},
            {"matrix", problem.m_matrix}, {"function", problem.m_function},
            {"goal", problem.m_strGoal},  {"captions", problem.m_columnCaptions},
            {"dual", problem.m_bDual},    {"signs", signs}};
}

CTypedProblem ProblemOf(const json& object) {
    CTypedProblem problem;
    const int m = IntField(object, "m"), n = IntField(object, "n");
    // The range is checked before m and n are cast to std::size_t below, where a negative number
    // would turn into a huge one.
    if (m < kMinProblemSize || m > kMaxProblemSize || n < kMinProblemSize || n > kMaxProblemSize)
        throw CBadRequest("sizes outside 1..100");
    problem.m_nEquations = m;
    problem.m_nVariables = n;
    const json& matrix = Field(object, "matrix");
    const json& function = Field(object, "function");
    // The matrix has a header row and two columns more than there are variables; the function is a
    // header row and a row of coefficients. For m = 2 and n = 3 that is 3 rows of 5 cells and 2
    // rows of 3.
    if (!matrix.is_array() || matrix.size() != static_cast<std::size_t>(m + 1) ||
        !function.is_array() || function.size() != 2)
        throw CBadRequest("grids of the wrong size");
    // The rows are appended, so whatever grid a new problem starts with must go first.
    problem.m_matrix.clear();
    for (const json& row : matrix)
        problem.m_matrix.push_back(TextRow(row, static_cast<std::size_t>(n + 2), "matrix"));
    problem.m_function.clear();
    for (const json& row : function)
        problem.m_function.push_back(TextRow(row, static_cast<std::size_t>(n), "function"));
    problem.m_strGoal = Field(object, "goal").get<std::string>();
    problem.m_columnCaptions = Field(object, "captions").get<std::vector<std::string>>();
    problem.m_bDual = Field(object, "dual").get<bool>();
    // The signs may be left out, and the problem then keeps its defaults. Entries beyond
    // kMaxProblemSize are ignored, and a value other than kVarSignFree counts as nonnegative.
    if (const auto signs = object.find("signs"); signs != object.end()) {
        for (std::size_t k = 0; k < signs->size() && k < static_cast<std::size_t>(kMaxProblemSize);
             ++k) {
            const int sign = (*signs)[k].get<int>();
            problem.m_nVarSign.at(k + 1) =
                sign == kVarSignFree ? kVarSignFree : kVarSignNonnegative;
        }
    }
    // The headers follow from the captions and the dual flag, whatever the page sent.
    problem.RefreshHeaders();
    return problem;
}

json FaultJson(const CInputFault& fault) {
    return {{"caption", lp::texts::Tr(kInputFaultCaption)},
            {"message", fault.m_strMessage},
            {"grid", fault.m_grid == CInputGrid::Matrix ? "matrix" : "function"},
            {"row", fault.m_nRow},
            {"col", fault.m_nCol}};
}

json MessagesJson(const CRunMessages& messages) {
    json out = json::array();
    for (const CRunMessage& message : messages)
        out.push_back({{"caption", message.m_strCaption},
                       {"icon", IconName(message.m_icon)},
                       {"text", message.m_strText}});
    return out;
}

json SnapshotJson(const CSnapshot& grid) {
    json rows = json::array();
    for (std::size_t r = 0; r < grid.size(); ++r) {
        json row = json::array();
        // The snapshot's cells are views; each is copied into a string that the JSON owns.
        for (const std::string_view cell : grid[r]) row.push_back(std::string(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

// What the page redraws after each step: the current table, the log, the outcome and which buttons
// are enabled. "shown" is the number of tables so far, so it can serve as a later "from" of the
// "shown" command.
json ViewJson(const CResultsRun& run) {
    return {{"grid", SnapshotJson(run.Grid())},      {"log", run.Actions()},
            {"logScroll", run.LogScroll()},          {"tableaux", run.Tableaux()},
            {"outcome", OutcomeName(run.Outcome())}, {"auto", run.IsAutoEnabled()},
            {"manual", run.IsManualEnabled()},       {"result", run.IsResultEnabled()},
            {"excel", run.IsExcelEnabled()},         {"analysis", run.IsAnalysisEnabled()},
            {"shown", run.Record().Shown().size()}};
}

}  // namespace

// Both are defined here, where the types behind the session's unique_ptr members are complete, as
// deleting them requires.
CWebSession::CWebSession() = default;
CWebSession::~CWebSession() = default;

std::string CWebSession::Command(const std::string& request) {
    try {
        return Dispatch(request);
    } catch (const CFractionMemory&) {
        // The run's own memory message, as the windows say it; the run is given up.
        m_run.reset();
        // With the run gone, commands that need one answer "no run is open" until the next
        // "compute". The other exceptions, caught below, leave m_run as it is.
        return json{{"error", "memory"}, {"message", CFractionMemory().what()}}.dump();
    } catch (const std::exception& e) {
        return json{{"error", e.what()}}.dump();
    }
}

std::string CWebSession::Dispatch(const std::string& text) {
    const json request = json::parse(text);
    const std::string cmd = Field(request, "cmd").get<std::string>();
    // Compact output in which bytes that are not valid UTF-8 become U+FFFD; by default dump()
    // would throw on them and the whole answer would be lost.
    const auto dump = [](const json& answer) {
        return answer.dump(-1, ' ', false, json::error_handler_t::replace);
    };

    if (cmd == "language") {
        // Before any other command's texts: the language of the page and of the runs it shows.
        return dump(ChoosePageLanguage(Field(request, "prefer").get<std::vector<std::string>>()));
    }
    if (cmd == "new") {
        CTypedProblem problem;
        // Sizes out of range are the user's input here, so they get a refusal to show; in
        // ProblemOf the same sizes count as a fault of the page and throw.
        if (!problem.SetSize(IntField(request, "m"), IntField(request, "n")))
            return dump(
                {{"refusal",
                  {{"caption", lp::texts::Tr(kInputFaultCaption)}, {"text", SizeRangeText()}}}});
        return dump({{"problem", ProblemJson(problem)}});
    }
    if (cmd == "captions") {
        CTypedProblem problem = ProblemOf(Field(request, "problem"));
        // The new captions replace the ones sent in the problem, and the header cells must then be
        // rebuilt from them.
        problem.m_columnCaptions = Field(request, "captions").get<std::vector<std::string>>();
        problem.RefreshHeaders();
        return dump({{"problem", ProblemJson(problem)}});
    }
    if (cmd == "check") {
        const std::optional<CInputFault> fault =
            FindInputFault(ProblemOf(Field(request, "problem")));
        return dump({{"fault", fault ? FaultJson(*fault) : json(nullptr)}});
    }
    if (cmd == "unsaved") {
        return dump({{"unsaved", HasUnsavedWork(ProblemOf(Field(request, "problem")),
                                                ProblemOf(Field(request, "saved")))}});
    }
    if (cmd == "compute") {
        CTypedProblem problem = ProblemOf(Field(request, "problem"));
        if (const std::optional<CInputFault> fault = FindInputFault(problem))
            return dump({{"fault", FaultJson(*fault)}});
        // The path is built on the run's engine and the run on the store, so they are dropped in
        // that order before the store is replaced. An input fault returns above and leaves the
        // open run alone; a refusal by Build returns below with no run open.
        m_path.reset();
        m_run.reset();
        m_store = std::make_unique<CProblemStore>();
        // Only 1 selects mode 1; any other integer counts as 0.
        const int numberMode = IntField(request, "numberMode") == 1 ? 1 : 0;
        const CBuildResult built = m_store->Build(problem);
        if (built.m_refusal)
            return dump({{"refusal",
                          {{"caption", built.m_refusal->m_strCaption},
                           {"text", built.m_refusal->m_strText}}}});
        // The build rewrote rows with a negative right-hand side; the editor shows them so.
        ApplyRewrittenRows(problem, built.m_rewrittenRows);
        m_run = std::make_unique<CResultsRun>(*m_store, CRunSettings{.m_nNumberMode = numberMode});
        m_run->SetTypedProblem(problem);
        // The picture follows the run: every table it reaches is a point of its path.
        if (CPlaneReading plane = ReadPlaneProblem(problem); plane.m_problem)
            m_path = std::make_unique<CRunPath>(std::move(*plane.m_problem), m_run->Engine());
        // Opened last, once the run has its typed problem and, for a problem the plane can show,
        // its path. For other problems m_path stays null.
        const CRunMessages messages = m_run->Open();
        return dump({{"problem", ProblemJson(problem)},
                     {"view", ViewJson(*m_run)},
                     {"messages", MessagesJson(messages)}});
    }
    if (cmd == "auto" || cmd == "result" || cmd == "manual" || cmd == "view" ||
        cmd == "sensitivity" || cmd == "handout" || cmd == "runJson" || cmd == "shown" ||
        cmd == "workbook") {
        // One test for all the commands that use the run, so their branches below use m_run
        // without a check. "dual", "toFile", "fromFile" and "plane" are not listed, as they work
        // without a run.
        if (!m_run) throw CBadRequest("no run is open");
    }
    // The step callback passes the count on if a progress function was set, and returns true at
    // each call.
    const CRunControl control{[this](int steps) {
                                  if (m_progress) m_progress(steps);
                                  return true;
                              },
                              {}};
    if (cmd == "auto" || cmd == "result") {
        // A disabled button does nothing, as in the window.
        CRunMessages messages;
        if (cmd == "auto" && m_run->IsAutoEnabled()) messages = m_run->OnAuto(control);
        if (cmd == "result" && m_run->IsResultEnabled()) messages = m_run->OnResult(control);
        return dump({{"view", ViewJson(*m_run)}, {"messages", MessagesJson(messages)}});
    }
    if (cmd == "manual") {
        const int r = IntField(request, "r"), k = IntField(request, "k");
        // Asked before OnManual, since a step taken there may change the table the question is
        // about.
        const std::optional<std::string> refusal = m_run->ManualRefusal(r, k);
        const CRunMessages messages = m_run->OnManual(r, k);
        return dump({{"view", ViewJson(*m_run)},
                     {"messages", MessagesJson(messages)},
                     {"refused", refusal.has_value()}});
    }
    if (cmd == "view") return dump({{"view", ViewJson(*m_run)}});
    if (cmd == "shown") {
        // The tables the run has shown from number `from` (0 the starting table) on, for print.
        const std::vector<CShownTable>& shown = m_run->Record().Shown();
        json tables = json::array();
        // A negative "from" starts at table 0, and one past the end gives an empty list. With 5
        // tables shown, "from" 3 sends numbers 3 and 4.
        for (std::size_t t = static_cast<std::size_t>(std::max(0, IntField(request, "from")));
             t < shown.size(); ++t)
            tables.push_back(SnapshotJson(*shown[t].m_grid));
        return dump({{"tables", std::move(tables)}});
    }
    if (cmd == "sensitivity") {
        const std::optional<CSensitivity>& report = m_run->Sensitivity();
        // A missing report is no error: the page gets null and the reason to show in its place.
        if (!report)
            return dump({{"report", nullptr}, {"reason", NoSensitivityReason(m_run->Record())}});
        const CSensitivityTables tables =
            SensitivityTables(*m_store, m_run->Settings().m_nNumberMode, *report);
        return dump({{"report",
                      {{"caption", lp::texts::Tr(kSensitivityCaption)},
                       {"constraintsTitle", lp::texts::Tr(kConstraintsTitle)},
                       {"variablesTitle", lp::texts::Tr(kVariablesTitle)},
                       {"constraints", SnapshotJson(tables.m_constraints)},
                       {"variables", SnapshotJson(tables.m_variables)},
                       {"note", tables.m_strNote},
                       {"tabText", SensitivityTabText(tables)}}}});
    }
    if (cmd == "handout") {
        const std::string format = Field(request, "format").get<std::string>();
        const CHandout handout = MakeHandout(m_run->Record());
        if (format == "html") return dump({{"text", HandoutHtml(handout)}});
        if (format == "latex") return dump({{"text", HandoutLatex(handout)}});
        throw CBadRequest("no such handout format");
    }
    if (cmd == "workbook") {
        // "Excel": the workbook the button writes, into the module's memory file system and out
        // to the page as its bytes, named as the button names its files.
        const COutputFormat* format = nullptr;
        for (const COutputFormat& f : OutputFormats())
            if (std::string(f.m_szOption) == "--xlsx") format = &f;
        if (format == nullptr) throw CBadRequest("no workbook format");
        const std::string path = "/tmp/quarvex-workbook.xlsx";
        // The format writes to a path, not to memory, so the workbook makes a detour through a
        // temporary file.
        if (const std::optional<COutputFault> fault = format->m_write(path, m_run->Record()))
            return dump({{"refusal", {{"text", fault->m_strText}}}});
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) throw std::runtime_error("the workbook was not written");
        // The buffer is shared with "toFile" and "fromFile", so the workbook replaces whatever
        // they left in it.
        m_bytes.clear();
        char buffer[65536];
        // Reads block by block until fread gives 0. The length goes to append because the last
        // block is short and a workbook contains zero bytes: 100000 bytes come as 65536 and then
        // 34464.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            m_bytes.append(buffer, n);
        std::fclose(file);
        // The file system lives in memory, so a file left behind would go on taking up room.
        std::remove(path.c_str());
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return dump({{"size", m_bytes.size()}, {"name", ExportFileName(local, 1)}});
    }
    // RunJson's text is the answer itself, without a wrapping object and without going through
    // dump.
    if (cmd == "runJson") return RunJson(m_run->Record(), Field(request, "ranges").get<bool>());
    if (cmd == "dual") {
        CTypedProblem problem = ProblemOf(Field(request, "problem"));
        // The signs for the dual are a required field of the request and override those inside the
        // problem.
        const json& signs = Field(request, "signs");
        for (std::size_t k = 0; k < signs.size() && k < static_cast<std::size_t>(kMaxProblemSize);
             ++k)
            problem.m_nVarSign.at(k + 1) =
                signs[k].get<int>() == kVarSignFree ? kVarSignFree : kVarSignNonnegative;
        // A store of its own keeps the open run's store out of the conversion.
        CProblemStore scratch;
        if (const std::optional<CDualRefusal> refusal = MakeDual(problem, scratch)) {
            json out = {
                {"refusal", {{"caption", refusal->m_strCaption}, {"text", refusal->m_strText}}}};
            // Added only if the refusal names a cell, so that the page can point to it.
            if (refusal->m_fault) out["fault"] = FaultJson(*refusal->m_fault);
            return dump(out);
        }
        return dump({{"problem", ProblemJson(problem)}});
    }
    if (cmd == "toFile") {
        const CTypedProblem problem = ProblemOf(Field(request, "problem"));
        if (const std::optional<CInputFault> fault = FindInputFault(problem))
            return dump({{"fault", FaultJson(*fault)}});
        std::variant<std::string, CProblemFileFault> bytes = ProblemToFileText(problem);
        if (auto* fault = std::get_if<CProblemFileFault>(&bytes))
            return dump({{"refusal", {{"text", fault->m_strMessage}}}});
        // The bytes stay in the session for the page to fetch by pointer and size. A fault or
        // refusal above returns before this and leaves the old buffer as it was.
        m_bytes = std::get<std::string>(std::move(bytes));
        return dump({{"size", m_bytes.size()}});
    }
    if (cmd == "fromFile") {
        // An opened file is a new problem: what the file does not carry starts afresh.
        std::variant<CTypedProblem, CProblemFileFault> read =
            ProblemFromFileText(m_bytes, CTypedProblem());
        // Emptied whether or not the file was accepted, so the page must fill the buffer again
        // before another "fromFile".
        m_bytes.clear();
        if (auto* fault = std::get_if<CProblemFileFault>(&read))
            return dump({{"refusal", {{"text", fault->m_strMessage}}}});
        return dump({{"problem", ProblemJson(std::get<CTypedProblem>(read))}});
    }
    if (cmd == "plane") {
        const CTypedProblem problem = ProblemOf(Field(request, "problem"));
        const int numberMode = IntField(request, "numberMode") == 1 ? 1 : 0;
        // A size out of range is clamped, not refused: 50 is drawn as 100 and 9000 as 4000.
        const double width = std::clamp(Field(request, "width").get<double>(), 100.0, 4000.0);
        const double height = std::clamp(Field(request, "height").get<double>(), 100.0, 4000.0);
        // "path" may be left out and then means false. The points belong to the problem last
        // computed, so asking for them makes sense only together with that problem.
        const bool withPath = request.value("path", false) && m_path != nullptr;
        const CPlaneSvg svg =
            PlaneSvg(problem, numberMode, width, height, withPath ? &m_path->Points() : nullptr);
        if (!svg.m_strRefusal.empty())
            return dump(
                {{"refusal",
                  {{"caption", lp::texts::Tr(kPlaneCaption)}, {"text", svg.m_strRefusal}}}});
        return dump({{"svg", svg.m_strSvg}, {"notice", svg.m_strNotice}});
    }
    // Each branch above returns or throws, so only an unknown name gets here.
    throw CBadRequest("no such command: " + cmd);
}
