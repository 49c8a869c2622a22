// How both terminal programs of quarvex end: what they throw to stop, and the one place that turns
// it into a message and an exit status.
#pragma once

#include <functional>
#include <string>

#include <vector>
#include "quarvex/files/output_file.h"

// Input the program refuses: the message goes to standard error and the exit status is 2.
struct Refused {
    std::string message;
};

// --help and --version: the text goes to standard output and the exit status is 0.
struct Answered {
    std::string text;
};

// A fault of the program's own work (a file it could not write): the message goes to standard
// error and the exit status is 1.
struct Failed {
    std::string message;
};

// Writes to standard output, keeping the reason of the first failed write for CloseOutput.
void Print(const std::string& text);
// The same for texts written one after the other.
void Print(const std::vector<std::string>& pieces);
// The same for everything made into a scratch output.
void Print(CScratchOutput& made);

// Flushes and closes standard output, where a full disk or a closed descriptor may only show, and
// turns a success into exit status 1 when any output failed (with the message on standard error).
int CloseOutput(const char* program, int status);

// Runs the program's work and returns its exit status; what it throws ends it as above. Memory
// that ran out anywhere (std::bad_alloc) ends it with the run's own memory message, the text of
// CFractionMemory, and exit status 1; any other exception is an internal fault (exit status 1).
// Messages start with "PROGRAM: ".
int RunProgram(const char* program, const std::function<int()>& work);
