// What both terminal programs of quarvex read, press and refuse alike: the problem named on the
// command line, and the buttons of the results window (a press of "Вручную" that the window would
// refuse is refused input).
#pragma once

#include <string>
#include <variant>

#include "quarvex/cli/press_list.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/run/results_run.h"

// The problem of a problem text file (an LP or MPS file for a name ending in .lp or .mps), or of
// standard input for "-" (read no further than the
// reader takes, and one byte over to tell it the text is too long); otherwise the message that
// says why it cannot be read.
std::variant<CTypedProblem, std::string> ReadProblemArgument(const std::string& file);

// The message for a "Вручную" press whose key element the results window would refuse with its
// box, or an empty text when the run takes it. The terminal programs refuse such a press as input:
// the run would otherwise go on from a table the user did not ask for.
std::string ManualPressRefusal(const CResultsRun& run, const Press& press);

// The problem named on the command line, checked as the editor checks it before it computes; a file
// that cannot be read or a problem the editor would refuse is refused input (Refused).
CTypedProblem ReadCheckedProblem(const std::string& file);
// The same problem unchecked, for a program that builds it at once: the build checks every cell
// in the same order, with the same messages.
CTypedProblem ReadProblem(const std::string& file);

// Opens the run and returns the boxes it raised. Memory that runs out in the middle of a command
// ends the run with its memory box in the window; a terminal program ends instead, with that
// message and exit status 1 (CFractionMemory is thrown), as when memory runs out anywhere else:
// a tableau the command had to show could be missing from what the program prints.
CRunMessages OpenRun(CResultsRun& run);

// Presses one button on an open run and returns the boxes the press raised. A press of a disabled
// button does nothing, as in the window, and says so on standard error after "PROGRAM: "; a key
// element the window would refuse is refused input (Refused); memory as for OpenRun.
CRunMessages PressButton(const char* program, CResultsRun& run, const Press& press);
