/*
 * Builds the sensitivity report as grids of ready-made texts, so that each output only has to lay
 * out cells. SensitivityTables fills both grids, the note and the line naming the source table;
 * SensitivityTabText then joins such a result into tab-separated text without looking at the
 * report again. Numbers are formatted once, while the grids are filled, so a change of number mode
 * needs the tables built anew.
 */
#include "quarvex/outputs/sensitivity_text.h"

#include "quarvex/engine/stopping_tests.h"
#include "quarvex/run/tableau_text.h"
#include "texts/texts.h"

using lp::texts::Fill;
using lp::texts::Tr;
using lp::texts::TrCtx;

// Held as the untranslated source text; SensitivityTables passes it through Tr when a report needs
// it.
const char* const kDegenerateOptimumText = lp::texts::N_(
    "Оптимальный план вырожден (базисная переменная равна 0): диапазоны относятся только к "
    "этому базису");

const char* RowSenseText(CRowSense sense) {
    switch (sense) {
        case CRowSense::LessEqual: return "<=";
        case CRowSense::GreaterEqual: return ">=";
        // Equal leaves the switch for the shared return below, so the function has a result on
        // every path.
        case CRowSense::Equal: break;
    }
    return "=";
}

// The side matters only for an absent bound, where it picks the sign of the infinity; a present
// bound is formatted the same way on both sides.
std::string RangeBoundText(int numberMode, const CRangeBound& bound, bool low) {
    if (!bound) return low ? kMinusInfinity : kPlusInfinity;
    return NumberText(numberMode, *bound);
}

CSensitivityTables SensitivityTables(const CProblemStore& store, int mode,
                                     const CSensitivity& report) {
    CSensitivityTables tables;
    // The header goes in first, so a report with no constraints still gives a one-row grid. Its
    // six cells must keep the order of the cells pushed for each row below; the same holds for the
    // variables.
    tables.m_constraints.push_back({Tr("Ограничение"), TrCtx("столбец", "Знак"), Tr("Теневая цена"),
                                    Tr("Правая часть"), Tr("Нижняя граница"),
                                    Tr("Верхняя граница")});
    for (const CConstraintSensitivity& row : report.m_constraints)
        tables.m_constraints.push_back(
            {std::to_string(row.m_nRow), RowSenseText(row.m_sense),
             NumberText(mode, row.m_shadowPrice), NumberText(mode, row.m_rhs),
             RangeBoundText(mode, row.m_rhsLow, true), RangeBoundText(mode, row.m_rhsHigh, false)});
    tables.m_variables.push_back({Tr("Переменная"), Tr("Значение"), Tr("Приведённая стоимость"),
                                  Tr("Коэффициент"), Tr("Нижняя граница"), Tr("Верхняя граница")});
    for (const CVariableSensitivity& variable : report.m_variables)
        tables.m_variables.push_back(
            {RowLabel(store, variable.m_nColumn), NumberText(mode, variable.m_value),
             NumberText(mode, variable.m_reducedCost), NumberText(mode, variable.m_cost),
             RangeBoundText(mode, variable.m_costLow, true),
             RangeBoundText(mode, variable.m_costHigh, false)});
    if (report.m_bDegenerate) tables.m_strNote = Tr(kDegenerateOptimumText);
    tables.m_strTable = SensitivityTableLine(store, mode, report);
    return tables;
}

std::string SensitivityTableLine(const CProblemStore& store, int numberMode,
                                 const CSensitivity& report) {
    // Numbers count from 1, so zero or less means no table to name, and the empty result makes
    // callers drop the line.
    if (report.m_nTable <= 0) return {};
    std::vector<CFraction> plan;
    for (const CVariableSensitivity& variable : report.m_variables)
        plan.push_back(variable.m_value);
    // The arguments fill the markers by position: %1 the table number, %2 the letter of the plan,
    // %3 its values in the order of the report's variables.
    return Fill(Tr("По таблице %1, план %2* = %3"),
                {std::to_string(report.m_nTable), PlanLetter(store), PlanText(numberMode, plan)});
}

namespace {

void AppendTabbed(const CSnapshot& table, std::string& out) {
    for (const CSnapshotRowView row : table) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Tabs stand only between cells: three cells get two tabs, and no row ends in an empty
            // extra column.
            if (c > 0) out += '\t';
            out += row[c];
        }
        out += '\n';
    }
}

}  // namespace

std::string SensitivityTabText(const CSensitivityTables& tables) {
    std::string out;
    if (!tables.m_strTable.empty()) out += tables.m_strTable + "\n\n";
    out += std::string(Tr(kConstraintsTitle)) + "\n";
    AppendTabbed(tables.m_constraints, out);
    out += std::string("\n") + Tr(kVariablesTitle) + "\n";
    AppendTabbed(tables.m_variables, out);
    if (!tables.m_strNote.empty()) out += "\n" + tables.m_strNote + "\n";
    return out;
}
