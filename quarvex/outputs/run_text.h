// A run's record as quarvex-solve prints it in text: "Таблица t" over each table shown, in
// aligned columns, then "Действия" and the action log, then each message box (caption, text),
// and, with the report asked for at an optimum, the sensitivity tables (sensitivity_output.h).
// Line ends are "\n".
#pragma once

#include <string>
#include <vector>

#include "quarvex/run/run_record.h"

// The text in pieces, to be written one after another: a table's block is made into room of its
// own size, where one growing text would copy every table before it each time it grew.
std::vector<std::string> RunTextPieces(const CRunRecord& run, bool ranges);

// The line ends of the log and the message texts as a terminal wants them: "\r\n" and "\r" as
// "\n".
std::string UnixLines(const std::string& text);
