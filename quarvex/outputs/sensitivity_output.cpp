#include "quarvex/outputs/sensitivity_output.h"

#include <nlohmann/json.hpp>

#include "quarvex/outputs/text_table.h"
#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/run/tableau_text.h"

namespace {

nlohmann::ordered_json BoundJson(const CRangeBound& bound) {
    if (!bound) return nullptr;
    return bound->ToString();
}

}  // namespace

std::string SensitivityText(const CProblemStore& store, const CSensitivity& report) {
    const CSensitivityTables tables = SensitivityTables(store, report);
    std::string text = std::string("\n") + kSensitivityCaption + "\n";
    text += std::string(kConstraintsTitle) + "\n" + AlignedColumns(tables.m_constraints);
    text += std::string(kVariablesTitle) + "\n" + AlignedColumns(tables.m_variables);
    if (!tables.m_strNote.empty()) text += tables.m_strNote + "\n";
    return text;
}

std::string SensitivityJson(const CProblemStore& store, const std::optional<CSensitivity>& report) {
    if (!report) return "null";
    nlohmann::ordered_json constraints = nlohmann::ordered_json::array();
    for (const CConstraintSensitivity& row : report->m_constraints)
        constraints.push_back({{"row", row.m_nRow},
                               {"shadow_price", row.m_shadowPrice.ToString()},
                               {"rhs", row.m_rhs.ToString()},
                               {"rhs_low", BoundJson(row.m_rhsLow)},
                               {"rhs_high", BoundJson(row.m_rhsHigh)}});
    nlohmann::ordered_json variables = nlohmann::ordered_json::array();
    for (const CVariableSensitivity& variable : report->m_variables)
        variables.push_back({{"column", variable.m_nColumn},
                             {"name", RowLabel(store, variable.m_nColumn)},
                             {"value", variable.m_value.ToString()},
                             {"reduced_cost", variable.m_reducedCost.ToString()},
                             {"cost", variable.m_cost.ToString()},
                             {"cost_low", BoundJson(variable.m_costLow)},
                             {"cost_high", BoundJson(variable.m_costHigh)}});
    nlohmann::ordered_json out;
    out["degenerate"] = report->m_bDegenerate;
    out["constraints"] = constraints;
    out["variables"] = variables;
    return out.dump();
}

std::string NoSensitivityReason(const CResultsRun& run) {
    const CRunOutcome outcome = run.Outcome();
    if (outcome == CRunOutcome::Unique || outcome == CRunOutcome::Many)
        return "the table after these presses is no longer an optimum";
    return std::string("the run did not end with an optimum (outcome ") + OutcomeName(outcome) +
           ")";
}
