// LP and MPS files: linear programs in the formats of other solvers (CPLEX LP, MPS in its fixed and
// free forms), read through GLPK's library and turned into the typed problem, and the typed problem
// written as CPLEX LP.
//
// The typed problem holds rows "<=", ">=" or "=" with a right-hand side, variables that are all
// >= 0 and a goal max or min. What a file says beyond that is turned into what the form holds:
//   - a variable with no lower bound, or a negative one, becomes two columns x' and x'' (the
//     variable is x' - x''), captioned with the variable's name and one or two apostrophes;
//   - a lower bound l > 0 becomes a row x >= l, an upper bound u a row x <= u, a fixed variable a
//     row x = l (a split variable's rows read x' - x'');
//   - a ranged row l <= a·x <= u becomes two rows, a·x >= l and then a·x <= u;
//   - a free row (other than the objective) bounds nothing and is left out.
// The rows of the file come first, in the file's order; the rows of the bounds follow, in the
// order of the columns, a lower bound before an upper one. Columns keep the file's order and are
// captioned with the file's column names. A number of the file becomes the shortest decimal text
// that reads back to the same double; the cells are then checked as the editor checks them, so a
// number no cell holds is refused with the editor's message, and the place in the file it came
// from. An integer column, a constant term of the objective, a problem with no rows or columns,
// or one with more rows or columns than the form holds (kMaxProblemSize) is refused with a
// message that names it. Whether the problem also fits the simplex table is the build's test, as
// for a problem file.
//
// The writer puts every column in the objective (with 0 where its coefficient is zero), so that a
// reader meets the columns in their order, and writes each number as its exact decimal. A number
// without a finite decimal form (1/3), or with more digits than a double keeps, is refused with a
// message naming its cell: an LP file would hold another problem. A caption that is no LP name
// (a blank, a letter outside ASCII, a keyword, a name used twice) is written as x_K.
// MPS files are read only: the MPS form that GLPK reads has no goal, so a "Max" problem would come
// back as another problem.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/typed_problem.h"

// The formats of a problem, told by the extension of the file's name (any case).
enum class CProblemFormat {
    Text,  // the problem text file (problem_file.h): every name without .lp or .mps
    Lp,    // CPLEX LP, ".lp"
    Mps,   // MPS, fixed form or free, ".mps"
};

CProblemFormat ProblemFormatOfPath(const std::string& path);

// Reads an LP or MPS file (an MPS file is read in the fixed form, and in the free form when the
// fixed one fails). The new problem is a fresh one: not in dual mode, every sign ">= 0".
std::variant<CTypedProblem, CProblemFileFault> ReadLpFile(const std::string& path,
                                                          CProblemFormat format);

// The CPLEX LP text of a problem whose cells pass the editor's check, or the fault that keeps it
// from being written (the first faulty cell, as the check says it, or a number an LP file cannot
// hold).
std::variant<std::string, CProblemFileFault> ProblemToLpText(const CTypedProblem& problem);

// Writes the LP file at `path` as WriteProblemFile writes a problem file.
std::optional<CProblemFileFault> WriteLpFile(const std::string& path, const CTypedProblem& problem);

// The reader of a file by its extension: ReadLpFile for .lp and .mps, ReadProblemFile (with
// `current`) for any other name.
std::variant<CTypedProblem, CProblemFileFault> ReadProblemFileOfAnyFormat(
    const std::string& path, const CTypedProblem& current);
