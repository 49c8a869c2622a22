// A run's record as quarvex-solve --json prints it, one object in one line:
//   {"tableaux": [[[cell, ...], ...], ...],   the grid's texts each time the table was shown
//    "log": text,                             the action log, with its "\r\n" line ends
//    "messages": [{"caption", "icon", "text"}, ...],
//    "outcome": "unique" | "many" | "unbounded" | "artificial" | "small_m" | "not_a_plan" |
//               "open" | "fault",
//    "snapshots": N,                          what the "Excel" button would export (0 while off)
//    "sensitivity": ...}                      with the report asked for (sensitivity_output.h)
#pragma once

#include <string>

#include "quarvex/run/run_record.h"

// The object and its line end; `ranges` adds "sensitivity".
std::string RunJson(const CRunRecord& run, bool ranges);
