// What both terminal programs of quarvex read and refuse alike: the problem named on the command
// line, and a press of "Вручную" that the results window would refuse.
#pragma once

#include <string>
#include <variant>

#include "quarvex/cli/press_list.h"
#include "quarvex/problem/typed_problem.h"

class CResultsRun;

// The problem of a problem text file, or of standard input for "-" (read no further than the
// reader takes, and one byte over to tell it the text is too long); otherwise the message that
// says why it cannot be read.
std::variant<CTypedProblem, std::string> ReadProblemArgument(const std::string& file);

// The message for a "Вручную" press whose key element the results window would refuse with its
// box, or an empty text when the run takes it. The terminal programs refuse such a press as input:
// the run would otherwise go on from a table the user did not ask for.
std::string ManualPressRefusal(const CResultsRun& run, const Press& press);
