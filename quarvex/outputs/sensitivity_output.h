// The sensitivity report as quarvex-solve --ranges prints it (run_text.h, run_json.h): the text tables after the run, the
// JSON value of "sensitivity", and why a run has no report.
#pragma once

#include <optional>
#include <string>

#include "quarvex/engine/problem_store.h"
#include "quarvex/engine/sensitivity.h"
#include "quarvex/run/run_record.h"

// "\nАнализ чувствительности\n", then "Ограничения" and "Переменные" each over its table in aligned
// columns, then the note of a degenerate optimum; numbers in the number mode.
std::string SensitivityText(const CProblemStore& store, int numberMode, const CSensitivity& report);

// The JSON value of "sensitivity", in one line: null without a report, otherwise
//   {"degenerate": bool,
//    "constraints": [{"row", "shadow_price", "rhs", "rhs_low", "rhs_high"}, ...],
//    "variables": [{"column", "name", "value", "reduced_cost", "cost", "cost_low",
//                   "cost_high"}, ...],
//    "table": {"number", "plan": [value of x1, ...]}}   the table the report reads (its number
//                                                       among the run's tables) and its plan
// with every number as its exact common-fraction text and null for an unbounded side.
std::string SensitivityJson(const CProblemStore& store, const std::optional<CSensitivity>& report);

// Why the run has no report: it did not end with an optimum (its outcome), or steps by hand left
// the optimum it ended with.
std::string NoSensitivityReason(const CRunRecord& run);
