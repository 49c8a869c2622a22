#include "quarvex/outputs/run_json.h"

#include "quarvex/numbers/number_value.h"
#include "quarvex/outputs/json_text.h"
#include "quarvex/outputs/sensitivity_output.h"
#include "quarvex/run/tableau_text.h"

namespace {

void AppendGrid(std::string& out, const CSnapshot& grid) {
    out += '[';
    for (std::size_t r = 0; r < grid.size(); ++r) {
        out += r > 0 ? ",[" : "[";
        const CSnapshotRowView row = grid[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += ',';
            AppendJsonString(out, row[c]);
        }
        out += ']';
    }
    out += ']';
}

// A number's text as a JSON string: digits, signs, a blank, a slash or a point, which JSON takes
// as they are.
void AppendJsonNumber(std::string& out, int numberMode, const CFraction& value) {
    out += '"';
    AppendNumberText(out, numberMode, value);
    out += '"';
}

void AppendPlan(std::string& out, int numberMode, const std::vector<CFraction>& plan) {
    out += '[';
    for (std::size_t j = 0; j < plan.size(); ++j) {
        if (j > 0) out += ',';
        AppendJsonNumber(out, numberMode, plan[j]);
    }
    out += ']';
}

void AppendNumberOrNull(std::string& out, int value) {
    out += value > 0 ? std::to_string(value) : std::string("null");
}

// Why a run has no answer, in a sentence that stays the same from version to version (scripts
// may compare it); null for an answer and for a run still open.
const char* ReasonText(const CBigMEnding& ending) {
    switch (ending.m_end) {
        case CBigMEnd::Artificial:
            return "the set of plans is empty: an artificial variable keeps a value";
        case CBigMEnd::SmallM:
            return "M = 10000 is too small for the problem's numbers: an artificial variable "
                   "keeps a value although plans exist";
        case CBigMEnd::NotAPlan:
            return "steps chosen by hand left a basic variable negative: the table is no plan";
        case CBigMEnd::Fault:
            return ending.m_fault == CArithmeticFault::Memory
                       ? "an arithmetic fault: the exact values found no memory"
                       : "an arithmetic fault: a division by zero";
        case CBigMEnd::Unique:
        case CBigMEnd::Many:
        case CBigMEnd::Unbounded: break;
    }
    return nullptr;
}

// "solution": the answer of the run as data, every key present and null where it does not apply:
//   "plan"      the optimal plan the run reported when it ended (for a segment, its second
//               vertex), the values of x 1..x n as exact texts in the run's number mode;
//   "objective" its objective value, for the problem's own goal;
//   "vertices"  for a segment of optimal plans, its two vertices: the first one found, then the
//               one the extra step reached ("x* = k(first) + (1-k) (second)");
//   "ray_column", "ray_variable"  for an unbounded run, the column along which the objective
//               grows: its number in the table's numbering and its name in the header ("x 2");
//   "reason"    for no answer (artificial, small_m, not_a_plan, fault), why;
//   "reason_row" for not_a_plan, the first row whose basic variable is negative.
void AppendSolution(std::string& out, const CRunRecord& run) {
    const std::optional<CBigMEnding>& ending = run.Ending();
    const CProblemStore& store = run.Store();
    const int mode = run.NumberMode();
    // The answer as the run reported it at its end, not the table, which steps by hand after
    // the end may have changed.
    const CRunAnswer* answer =
        ending && (ending->m_end == CBigMEnd::Unique || ending->m_end == CBigMEnd::Many) &&
                run.Answer()
            ? &*run.Answer()
            : nullptr;
    out += "\"solution\":{\"plan\":";
    if (answer)
        AppendPlan(out, mode, answer->m_plan);
    else
        out += "null";
    out += ",\"objective\":";
    if (answer)
        AppendJsonNumber(out, mode, answer->m_objective);
    else
        out += "null";
    out += ",\"vertices\":";
    if (answer && ending->m_end == CBigMEnd::Many) {
        out += '[';
        AppendPlan(out, mode, ending->m_firstPlan);
        out += ',';
        AppendPlan(out, mode, answer->m_plan);
        out += ']';
    } else {
        out += "null";
    }
    const int column = ending && ending->m_end == CBigMEnd::Unbounded ? ending->m_nColumn : 0;
    out += ",\"ray_column\":";
    AppendNumberOrNull(out, column);
    out += ",\"ray_variable\":";
    if (column > 0)
        AppendJsonString(out, HeaderName(store, column));
    else
        out += "null";
    out += ",\"reason\":";
    if (const char* reason = ending ? ReasonText(*ending) : nullptr)
        AppendJsonString(out, reason);
    else
        out += "null";
    out += ",\"reason_row\":";
    AppendNumberOrNull(out, ending && ending->m_end == CBigMEnd::NotAPlan ? ending->m_nRow : 0);
    out += '}';
}

// The action log as its lines, without their "\r\n" ends.
void AppendLogLines(std::string& out, const std::string& log) {
    out += "\"log_lines\":[";
    std::size_t from = 0;
    bool first = true;
    while (from < log.size()) {
        std::size_t end = log.find("\r\n", from);
        const std::size_t next = end == std::string::npos ? log.size() : end + 2;
        if (end == std::string::npos) end = log.size();
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, std::string_view(log).substr(from, end - from));
        from = next;
    }
    out += ']';
}

}  // namespace

void CRunJsonStream::Begin(const CRunRecord&) {
    std::string out = "{\"tableaux\":[";
    m_write(out);
}

void CRunJsonStream::Table(const CRunRecord& run, std::size_t t) {
    std::string out = t > 0 ? "," : "";
    AppendGrid(out, *run.Shown()[t].m_grid);
    m_write(out);
}

void CRunJsonStream::End(const CRunRecord& run) {
    std::string out = "],\"log\":";
    AppendJsonString(out, run.Actions());
    out += ",\"messages\":[";
    const CRunMessages& messages = run.Messages();
    for (std::size_t m = 0; m < messages.size(); ++m) {
        out += m > 0 ? ",{\"caption\":" : "{\"caption\":";
        AppendJsonString(out, messages[m].m_strCaption);
        out += ",\"icon\":";
        AppendJsonString(out, IconName(messages[m].m_icon));
        out += ",\"text\":";
        AppendJsonString(out, messages[m].m_strText);
        out += '}';
    }
    out += "],\"outcome\":";
    AppendJsonString(out, OutcomeName(run.Outcome()));
    const std::size_t exported = run.IsExportEnabled() ? run.ExportedCount() : 0;
    out += ",\"snapshots\":" + std::to_string(exported);
    if (m_bRanges) out += ",\"sensitivity\":" + SensitivityJson(run.Store(), run.Sensitivity());
    // The keys added since the first form of the object come last, so that every key before
    // them keeps its bytes and its place.
    out += ',';
    AppendSolution(out, run);
    out += ',';
    AppendLogLines(out, run.Actions());
    out += "}\n";
    m_write(out);
}

std::string RunJson(const CRunRecord& run, bool ranges) {
    std::string whole;
    CRunJsonStream stream(ranges, [&whole](std::string& piece) { whole += piece; });
    WriteRecord(run, stream);
    return whole;
}
