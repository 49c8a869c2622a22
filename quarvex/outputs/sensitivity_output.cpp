/*
 * Renders one sensitivity report in two forms, and words the reason when a run has none. The text
 * form takes tables already built in the number mode and only stacks them with their titles and
 * optional lines. The JSON form skips those tables and reads the report directly, so its numbers
 * are exact and do not depend on the number mode.
 */
#include "quarvex/outputs/sensitivity_output.h"

#include "quarvex/outputs/json_text.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/outputs/text_table.h"
#include "quarvex/run/tableau_text.h"

namespace {

// A present bound becomes a JSON string, while an absent one is a bare null, which a reader can
// tell from any text.
void AppendBound(std::string& out, const CRangeBound& bound) {
    if (bound)
        AppendJsonString(out, bound->ToString());
    else
        out += "null";
}

// Starts with a comma, so it can only follow a member already written in the same object: key
// "rhs" with text 3/2 appends ,"rhs":"3/2". The key is copied without escaping and has to be plain
// text; the value is escaped.
void AppendField(std::string& out, const char* key, const std::string& text) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, text);
}

}  // namespace

std::string SensitivityText(const CProblemStore& store, int numberMode,
                            const CSensitivity& report) {
    const CSensitivityTables tables = SensitivityTables(store, numberMode, report);
    std::string text = std::string("\n") + lp::texts::Tr(kSensitivityCaption) + "\n";
    if (!tables.m_strTable.empty()) text += tables.m_strTable + "\n";
    text +=
        std::string(lp::texts::Tr(kConstraintsTitle)) + "\n" + AlignedColumns(tables.m_constraints);
    text += std::string(lp::texts::Tr(kVariablesTitle)) + "\n" + AlignedColumns(tables.m_variables);
    if (!tables.m_strNote.empty()) text += tables.m_strNote + "\n";
    return text;
}

std::string SensitivityJson(const CProblemStore& store, const std::optional<CSensitivity>& report) {
    if (!report) return "null";
    std::string out = "{\"degenerate\":";
    out += report->m_bDegenerate ? "true" : "false";
    out += ",\"constraints\":[";
    bool first = true;
    for (const CConstraintSensitivity& row : report->m_constraints) {
        // The comma goes before every object but the first, so rows 1 and 2 give
        // {"row":1,...},{"row":2,...} and an empty list stays [].
        out += first ? "{\"row\":" : ",{\"row\":";
        first = false;
        out += std::to_string(row.m_nRow);
        AppendField(out, "shadow_price", row.m_shadowPrice.ToString());
        AppendField(out, "rhs", row.m_rhs.ToString());
        out += ",\"rhs_low\":";
        AppendBound(out, row.m_rhsLow);
        out += ",\"rhs_high\":";
        AppendBound(out, row.m_rhsHigh);
        out += '}';
    }
    out += "],\"variables\":[";
    first = true;
    for (const CVariableSensitivity& variable : report->m_variables) {
        out += first ? "{\"column\":" : ",{\"column\":";
        first = false;
        out += std::to_string(variable.m_nColumn);
        AppendField(out, "name", RowLabel(store, variable.m_nColumn));
        AppendField(out, "value", variable.m_value.ToString());
        AppendField(out, "reduced_cost", variable.m_reducedCost.ToString());
        AppendField(out, "cost", variable.m_cost.ToString());
        out += ",\"cost_low\":";
        AppendBound(out, variable.m_costLow);
        out += ",\"cost_high\":";
        AppendBound(out, variable.m_costHigh);
        out += '}';
    }
    out += ']';
    // The table the report reads: its number among the run's tables and its plan.
    if (report->m_nTable > 0) {
        // The plan repeats the values of the variables above, in the same order, so entry j
        // belongs to the j-th object of "variables". Without a positive table number the whole
        // member is left out, not set to null.
        out += ",\"table\":{\"number\":" + std::to_string(report->m_nTable) + ",\"plan\":[";
        for (std::size_t j = 0; j < report->m_variables.size(); ++j) {
            if (j > 0) out += ',';
            AppendJsonString(out, report->m_variables[j].m_value.ToString());
        }
        out += "]}";
    }
    out += '}';
    return out;
}

// Meant for a run already known to have no report, which is not checked here. Given that, an
// outcome of Unique or Many means an optimum was reached and then left.
std::string NoSensitivityReason(const CRunRecord& run) {
    const CRunOutcome outcome = run.Outcome();
    if (outcome == CRunOutcome::Unique || outcome == CRunOutcome::Many)
        return "the table after these presses is no longer an optimum";
    return std::string("the run did not end with an optimum (outcome ") + OutcomeName(outcome) +
           ")";
}
