// The problem text file: the sizes, the text of every cell, the goal word and the column captions,
// as words separated by white space.
//
//   line 1          m n
//   lines 2..m+1    the n coefficients, the relation sign and the right-hand side of row i,
//                   each followed by one space
//   line m+2        max | min
//   line m+3        the n objective coefficients, each followed by one space
//   line m+4        every column caption, each followed by one space, no line break after it
//
// Files are written in Windows-1251 with CR LF line ends. They are read with either line end, from
// UTF-8 (any file that is valid UTF-8) or Windows-1251. Cell texts are carried as typed; they are
// not validated on reading.
//
// Every file written opens back to the same problem. A word cannot hold white space, so the few
// texts that have some are written in an equivalent form that reads back the same:
//   - a number cell with a blank (a mixed number such as "1 1/2") is written as its common
//     fraction ("3/2"), which ParseCell reads as the same value;
//   - the blanks of a caption, and an empty caption, are written as no-break spaces (U+00A0),
//     which look the same in a header and are not white space to the reader;
//   - a problem with a character that Windows-1251 lacks is written in UTF-8, which the reader
//     recognises; so is the rare Windows-1251 text that happens to be valid UTF-8 as well.
// A text that has no such equivalent (an empty cell, a sign with a blank, a caption longer than a
// word may be) is refused with a message and nothing is written.
//
// Reading never changes the caller's problem: it returns a new problem or the fault. A file that
// cannot be read, is not text, ends early, has sizes outside 1..100 or words longer than the reader
// takes (255 characters, 127 for the goal word) is refused with a message that names the fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "quarvex/problem/typed_problem.h"

// Why a problem file could not be written or read; the text is meant for a message box.
struct CProblemFileFault {
    std::string m_strMessage;
};

// Longest word the reader takes, in characters; the goal word is shorter.
inline constexpr std::size_t kMaxFileWord = 255;
inline constexpr std::size_t kMaxFileGoalWord = 127;
// Longest file the reader takes: far above any problem of 100 x 100 cells of full-length words.
inline constexpr std::size_t kMaxProblemFileBytes = 32u * 1024u * 1024u;

// The bytes of the problem text file of `problem`, or the fault that keeps it from being written.
std::variant<std::string, CProblemFileFault> ProblemToFileText(const CTypedProblem& problem);

// Reads the bytes of a problem text file. The new problem takes from `current` what the file does
// not carry: the dual flag, the sign constraints of the variables, and the captions beyond those
// the file holds (a file with two captions replaces entries 0 and 1 of the list and keeps the rest).
std::variant<CTypedProblem, CProblemFileFault> ProblemFromFileText(std::string_view bytes,
                                                                   const CTypedProblem& current);

// Writes the file at `path` as WriteOutputFile does: a link is followed, a device or a pipe is
// written into, a regular file is replaced only once the new one is complete, and a read-only
// file, a folder or a file in a folder that takes no new files is refused. A refused problem or a
// failed write leaves an existing file as it was. Returns the fault, or nothing on success.
std::optional<CProblemFileFault> WriteProblemFile(const std::string& path,
                                                  const CTypedProblem& problem);

// Writes the bytes of a problem in another format (an LP file) at `path`, as WriteProblemFile
// writes, with the same messages.
std::optional<CProblemFileFault> WriteProblemBytes(const std::string& path, std::string_view bytes);

// Reads the file at `path` (see ProblemFromFileText).
std::variant<CTypedProblem, CProblemFileFault> ReadProblemFile(const std::string& path,
                                                               const CTypedProblem& current);
