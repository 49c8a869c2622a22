// The texts of the sensitivity report (quarvex/engine/sensitivity.h) as the "Анализ" window, the
// terminal program and the workbook show it: two tables, constraints and variables, each a header
// row and one row per constraint or variable, numbers in the store's number mode, an unbounded
// side of a range as "−∞" or "+∞"; and one line when the optimum is degenerate.
//
//   constraints  "Ограничение" (its number as typed), "Знак" (as typed), "Теневая цена",
//                "Правая часть", "Нижняя граница", "Верхняя граница" (of the right-hand side)
//   variables    "Переменная" (caption or x1, y1 in dual mode), "Значение",
//                "Приведённая стоимость", "Коэффициент", "Нижняя граница", "Верхняя граница"
//                (of the cost)
#pragma once

#include <string>

#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/sensitivity.h"
#include "quarvex/run/snapshot.h"
#include "texts/texts.h"

inline constexpr const char* kAnalysisButtonText = lp::texts::N_("Анализ");
inline constexpr const char* kSensitivityCaption = lp::texts::N_("Анализ чувствительности");
inline constexpr const char* kConstraintsTitle = lp::texts::N_("Ограничения");
inline constexpr const char* kVariablesTitle = lp::texts::N_("Переменные");
inline constexpr const char* kMinusInfinity = "−∞";
inline constexpr const char* kPlusInfinity = "+∞";
extern const char* const kDegenerateOptimumText;

// "<=", ">=", "=".
const char* RowSenseText(CRowSense sense);
// A side of a range: the number in the number mode, or "−∞" for an unbounded low side and "+∞"
// for an unbounded high one.
std::string RangeBoundText(int numberMode, const CRangeBound& bound, bool low);

struct CSensitivityTables {
    CSnapshot m_constraints;
    CSnapshot m_variables;
    // kDegenerateOptimumText for a degenerate optimum, else empty.
    std::string m_strNote;
    // Which table and plan the report reads, "По таблице N, план x* = (…)" (the run's table
    // number, CRunRecord::TableNumber); empty for a report that no run numbered.
    std::string m_strTable;
};

// "По таблице N, план x* = (…)" of the report, in the number mode; empty without a table number.
std::string SensitivityTableLine(const CProblemStore& store, int numberMode,
                                 const CSensitivity& report);

// The tables of the report for the store's problem (captions, dual mode) in the number mode.
CSensitivityTables SensitivityTables(const CProblemStore& store, int numberMode,
                                     const CSensitivity& report);

// The tables as tab-separated text for the clipboard: the title "Ограничения", the constraints
// table, an empty line, the title "Переменные", the variables table, and the note after one more
// empty line when there is one. Lines end with "\n".
std::string SensitivityTabText(const CSensitivityTables& tables);
