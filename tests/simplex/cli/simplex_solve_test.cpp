// simplex-solve as a user runs it: arguments, output, exit status.

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "simplex/solver/data_texts.h"

namespace {

using nlohmann::json;

// Runs the built simplex-solve through the shell and compares its exit status, standard output and
// standard error with what is expected. RunProgram sends both streams to files in a folder private
// to this test process, then reads them back into a Result. WriteFile puts problem files into the
// same folder and returns a quoted path ready to be joined to the arguments. The stream files have
// fixed names and are overwritten by the next run, so runs must follow one another, but a Result
// holds its own copies and earlier ones stay comparable.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::filesystem::path TempDir() {
    // Created on the first call and reused afterwards. The process id in the name keeps test
    // processes running at the same time out of each other's files.
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("simplex_solve_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Binary mode keeps the bytes as written; a file that cannot be opened reads as "".
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with the given arguments (and environment prefix), capturing both streams;
// standard output goes to `output` (a device such as /dev/full too) and is read back from it.
Result RunProgram(const std::string& args, const std::string& env = "LC_ALL=C",
                  const std::filesystem::path& output = TempDir() / "out.txt") {
    const auto& out = output;
    const auto err = TempDir() / "err.txt";
    // `env` and `args` go in unquoted, so the shell interprets them: `env` may hold assignments or
    // a wrapping command, and `args` may hold quoted values or an input redirection such as "- <
    // file".
    const std::string command = env + " '" + std::string(SIMPLEX_SOLVE) + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    // Anything but a normal exit, a failure of system itself included, becomes -1, which equals
    // none of the statuses the tests expect.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // A device is not a regular file and is not read back; its output counts as "".
    result.out = std::filesystem::is_regular_file(out) ? ReadAll(out) : "";
    result.err = ReadAll(err);
    return result;
}

// An existing file of the same name is replaced. The temporary stream closes at the end of its
// statement, so the content is on disk before the path is handed out.
std::string WriteFile(const std::string& name, const std::string& content) {
    const auto path = TempDir() / name;
    std::ofstream(path, std::ios::binary) << content;
    return "'" + path.string() + "'";
}

// Blank lines in the middle are kept, but a final newline adds no empty entry, so back() is the
// last printed line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SimplexSolve, ExampleAsText) {
    const Result r = RunProgram("--example");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 22u);
    // The log comes first, three lines for each search: heading, point and value. Both searches
    // end at the same point here, hence the repeated lines.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{
                  " Поиск опорного решения :", " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13",
                  " Поиск оптимального решения :", " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13"}));
    EXPECT_EQ(lines[7], "Опорное решение");
    EXPECT_EQ(lines[8], " X°=( 5 ;  2 ;  0 )   ,   F(X°)= 13");
    EXPECT_EQ(lines[9], "B    C  A0  A1    A2    A3                 A4                  A5  O");
    EXPECT_EQ(lines[10], "A4  -1   3   1    -1     1                  1                   0  3");
    EXPECT_EQ(lines[13], "");  // the blank row between two tableaux
    EXPECT_EQ(lines[22], "Оптимальное решение");
    EXPECT_EQ(lines.back(), "D   Z=  13   0   0   5");
}

TEST(SimplexSolve, ExampleAsJson) {
    const Result r = RunProgram("--json --example");
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(r.out);
    EXPECT_EQ(out["log"].size(), 6u);
    EXPECT_EQ(out["basic"]["panel"], " X°=( 5 ;  2 ;  0 )   ,   F(X°)= 13");
    const json& grid = out["basic"]["grid"];
    // One header, three tableaux of three rows and the two blank rows between them: 1 + 9 + 2 =
    // 12.
    ASSERT_EQ(grid.size(), 12u);
    // The nine columns are B, C, A0, A1 to A5 and O. The blank separator rows are padded to the
    // same width, unlike the empty line of the text output.
    for (const auto& row : grid) EXPECT_EQ(row.size(), 9u);
    EXPECT_EQ(grid[0], json({"B", "C", "A0", "A1", "A2", "A3", "A4", "A5", "O"}));
    EXPECT_EQ(grid[2], json({"A5", "-1", "0", "2", "-5", "-1", "0", "1", "0"}));
    EXPECT_EQ(grid[4], json(std::vector<std::string>(9, "")));
    // The second search's table has no columns for A4 and A5, which leaves seven cells; the D row
    // has nothing to show under O.
    EXPECT_EQ(out["optimal"]["grid"][3], json({"D", "Z=", "13", "0", "0", "5", ""}));
}

TEST(SimplexSolve, TaskEndsAtTheExactOptimum) {
    const Result r = RunProgram("--json --task");
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(r.out);
    // Entry 3 of the log is the second search's heading, so its point is entry 4.
    EXPECT_EQ(out["log"][4], " X°=( 0 ;  3 ;  0 ;  0 ;  4 ;  0 ;  0 ) ");
    EXPECT_EQ(out["optimal"]["panel"], " X°=( 0 ;  3 ;  0 ;  0 ;  4 ;  0 ;  0 )   ,   F(X°)= 12");
    // Tableaux of four rows with a blank row between them: six give 1 + 6 * 4 + 5 = 30 in the
    // first search, three give 1 + 3 * 4 + 2 = 15 in the second.
    EXPECT_EQ(out["basic"]["grid"].size(), 30u);
    EXPECT_EQ(out["optimal"]["grid"].size(), 15u);
}

// The numbers drawn ask for 0 * x1 = 3, which no x1 satisfies. Infeasibility is an answer, not an
// error, so the status stays 0, while the log stops after the first search and "optimal" is null.
TEST(SimplexSolve, FirstRandomPressIsInfeasibleWithoutSecondSearch) {
    const Result r = RunProgram("--json --random 1 1");
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(r.out);
    // A = 0, B = 3, C = 86
    EXPECT_EQ(out["basic"]["grid"][1], json({"A2", "-1", "3", "0", "1", "0"}));
    EXPECT_EQ(out["log"], json({" Поиск опорного решения :", "  Задача не допустима "}));
    EXPECT_EQ(out["basic"]["panel"], "  Задача не допустима ");
    EXPECT_TRUE(out["optimal"].is_null());
}

TEST(SimplexSolve, LaterPressEqualsTheSameNumbersFromAFile) {
    simplex::TDataTexts texts;
    texts.RowNum = 2;
    texts.ColNum = 3;
    // One generator serves all three fills. The first two only move the sequence on, and the
    // numbers of the third go into the file, as --presses 3 should produce them.
    simplex::TRandomGenerator random;
    simplex::FillRandom(texts, random);
    simplex::FillRandom(texts, random);
    simplex::FillRandom(texts, random);
    // The order in a problem file is m and n, then A row by row, then B, then C.
    std::string file = "2 3\n";
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) file += texts.A[i][j] + " ";
        file += "\n";
    }
    file += texts.B[0] + " " + texts.B[1] + "\n" + texts.C[0] + " " + texts.C[1] + " " + texts.C[2];
    const Result fromFile = RunProgram("--json " + WriteFile("press3.txt", file));
    const Result pressed = RunProgram("--random 2 3 --presses 3 --json");
    ASSERT_EQ(pressed.status, 0) << pressed.err;
    EXPECT_EQ(pressed.out, fromFile.out);
    // A single press must differ, otherwise the equality above would also hold if --presses were
    // ignored.
    EXPECT_NE(pressed.out, RunProgram("--random 2 3 --json").out);
}

// Options stand anywhere, take their value attached or as the next argument, and "--" ends them.
TEST(SimplexSolve, OptionsAreReadInEveryForm) {
    const Result plain = RunProgram("--json --random 2 3 --presses 3");
    ASSERT_EQ(plain.status, 0) << plain.err;
    // In "--random=2 3" only the first size is attached; the second is still the next argument.
    for (const char* args :
         {"--presses=3 --random=2 3 --json", "--random 2 3 --json --presses 3"}) {
        const Result other = RunProgram(args);
        EXPECT_EQ(other.status, 0) << args << ": " << other.err;
        EXPECT_EQ(other.out, plain.out) << args;
    }
    const std::string file = WriteFile("options.txt", "1 1\n2\n1\n1\n");
    const Result before = RunProgram("--json " + file);
    const Result after = RunProgram(file + " --json");
    const Result dashes = RunProgram("--json -- " + file);
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(after.out, before.out);
    EXPECT_EQ(dashes.out, before.out);
}

TEST(SimplexSolve, FileAndStandardInput) {
    // That is x1 - 2 x2 = 0 with 3 x1 + 2 x2 to maximise. The origin is feasible, so the first
    // search succeeds, and along x1 = 2t, x2 = t the objective is 8t and grows without end.
    const std::string problem = "1 2\n  1 -2\n0\n3 2\n";  // unbounded in the second search
    const Result r = RunProgram("--json " + WriteFile("unbounded.txt", problem));
    ASSERT_EQ(r.status, 0) << r.err;
    const json out = json::parse(r.out);
    EXPECT_EQ(out["optimal"]["panel"], "  Задача не разрешима ");
    // The lone "-" selects standard input, and the shell performs the redirection because the
    // arguments are not quoted.
    const Result piped = RunProgram("--json - < " + WriteFile("piped.txt", problem));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, r.out);
}

// A file and a JSON document mean the same on every machine: the file is read, and the JSON
// written, with a decimal point under C and under a comma locale alike; a decimal comma in a file
// (as files written for a comma locale have it) reads as the same number. Only the text output
// follows the locale.
TEST(SimplexSolve, FilesAndJsonDoNotDependOnTheLocale) {
    if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "no ru_RU.UTF-8";
    std::setlocale(LC_NUMERIC, "C");
    const std::string point = WriteFile("point.txt", "1 2\n2 1.5\n4.5\n1 0.25\n");
    const std::string comma = WriteFile("comma.txt", "1 2\n2 1,5\n4,5\n1 0,25\n");
    const Result reference = RunProgram("--json " + point, "LC_ALL=C");
    ASSERT_EQ(reference.status, 0) << reference.err;
    EXPECT_EQ(json::parse(reference.out)["log"][2], " F(X°)= 2.25");
    struct Case {
        const char* name;
        std::string args;
        const char* env;
    };
    const Case cases[] = {
        {"point, comma locale", "--json " + point, "LC_ALL=ru_RU.UTF-8"},
        {"comma, C locale", "--json " + comma, "LC_ALL=C"},
        {"comma, comma locale", "--json " + comma, "LC_ALL=ru_RU.UTF-8"},
        {"point, comma numbers only", "--json " + point, "LC_ALL=C LC_NUMERIC=ru_RU.UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunProgram(c.args, c.env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, reference.out);  // byte for byte
    }
    // The samples' JSON too.
    EXPECT_EQ(RunProgram("--json --task", "LC_ALL=ru_RU.UTF-8").out,
              RunProgram("--json --task", "LC_ALL=C").out);

    // The text output writes the locale's decimal sign, whichever sign the file has.
    const Result textRu = RunProgram(point, "LC_ALL=ru_RU.UTF-8");
    ASSERT_EQ(textRu.status, 0) << textRu.err;
    EXPECT_NE(textRu.out.find(" F(X°)= 2,25\n"), std::string::npos) << textRu.out;
    EXPECT_EQ(RunProgram(comma, "LC_ALL=ru_RU.UTF-8").out, textRu.out);
    const Result textC = RunProgram(comma, "LC_ALL=C");
    EXPECT_NE(textC.out.find(" F(X°)= 2.25\n"), std::string::npos) << textC.out;
}

// A text that is no number in either form is refused under every locale, shown as the file has it.
TEST(SimplexSolve, NumberInNeitherFormIsRefusedAsWritten) {
    const bool comma = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, "C");
    for (const char* text : {"1,5,0", "1.5,0", "1,5.0", ",", "1,5x"}) {
        const std::string file = WriteFile("refused.txt", std::string("1 1\n2\n1\n") + text + "\n");
        for (const char* env : {"LC_ALL=C", "LC_ALL=ru_RU.UTF-8"}) {
            if (!comma && std::string(env) != "LC_ALL=C") continue;
            SCOPED_TRACE(std::string(text) + " " + env);
            const Result r = RunProgram(file, env);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "simplex-solve: '" + std::string(text) +
                                 "' is not a valid floating point value\n");
        }
    }
}

struct RefusedCase {
    const char* name;
    // Owned as a std::string because some arguments are built at run time from paths in the
    // temporary folder.
    std::string args;
    const char* message;  // part of what standard error says
};

TEST(SimplexSolve, RefusedInputExitsWithTwoAndSaysWhy) {
    const std::vector<RefusedCase> cases{
        {"no problem", "", "usage: simplex-solve"},
        {"two problems", "--example --task", "only one problem"},
        {"unknown option", "--fast --example", "unknown option '--fast'"},
        {"random without sizes", "--random 2", "--random needs"},
        {"random size too big", "--random 51 2",
         "M (equations) must be a whole number from 1 to 50"},
        {"random size not a number", "--random 2 x", "not 'x'"},
        {"presses without random", "--example --presses 2", "--presses goes with --random"},
        {"zero presses", "--random 1 1 --presses 0", "K (presses)"},
        {"missing file", "/nonexistent/problem.txt",
         "cannot open '/nonexistent/problem.txt': No such file or directory"},
        {"a folder", "'" + TempDir().string() + "'", "' is a folder"},
        // Without a limit these read for ever.
        {"endless device", "/dev/zero", "'/dev/zero' is too large for a problem file"},
        {"endless standard input", "- < /dev/zero", "standard input is too large"},
        {"bad size", WriteFile("bad_size.txt", "0 2\n"), "m (equations)"},
        {"too few numbers", WriteFile("short.txt", "2 2\n1 2 3 4\n5 6\n7\n"),
         "8 numbers expected after m and n (4 of A, 2 of B, 2 of C), found 7"},
        {"too many numbers", WriteFile("long.txt", "1 1\n1 2 3 4\n"), "found 4"},
        {"not a number", WriteFile("letter.txt", "1 2\n1 x\n2\n1 y\n"),
         "'y' is not a valid floating point value"},  // C is read first
        {"empty file", WriteFile("empty.txt", ""), "the first line must hold m and n"},
        // Options are read strictly, as in the terminal programs of quarvex: each once, numbers
        // as plain digits, no option taken for a value.
        {"size with a leading blank", "--random ' 5' 5",
         "--random: M (equations) must be a whole number from 1 to 50, not ' 5'"},
        {"size with a trailing blank", "--random '5 ' 5",
         "--random: M (equations) must be a whole number from 1 to 50, not '5 '"},
        {"size with a plus", "--random 5 +5", "--random: N (variables) must be a whole number"},
        {"presses with a blank", "--random 1 1 --presses '2 '",
         "--presses: K (presses) must be a whole number from 1 to 1000000, not '2 '"},
        {"presses twice", "--random 1 1 --presses 2 --presses 3",
         "--presses is given more than once"},
        {"json twice", "--json --example --json", "--json is given more than once"},
        {"flag with a value", "--json=1 --example", "--json takes no value"},
        {"option for a value", "--random 2 --json", "--random needs N"},
        {"option for the presses", "--random 2 2 --presses --json", "--presses needs K"},
        {"short unknown option", "-x --example", "unknown option '-x'"},
        {"option after --", "--example -- --task", "only one problem"},
        {"file named like an option", "-- --task", "cannot open '--task'"},
        {"size in a file with a plus", WriteFile("plus.txt", "+1 1\n2\n1\n1\n"),
         "plus.txt: m (equations) must be a whole number from 1 to 50, not '+1'"},
        {"unknown language", "--lang xx --example", "--lang must be one of ru, en, not 'xx'"},
        {"language in capitals", "--lang=EN --example", "not 'EN'"},
        {"empty language", "--lang= --example", "not ''"},
        {"language without a code", "--example --lang", "--lang needs CODE"},
        {"option for the language", "--lang --json --example", "--lang needs CODE"},
        {"language twice", "--lang en --lang ru --example", "--lang is given more than once"},
    };
    for (const RefusedCase& k : cases) {
        const Result r = RunProgram(k.args);
        EXPECT_EQ(r.status, 2) << k.name;
        EXPECT_NE(r.err.find(k.message), std::string::npos) << k.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << k.name;
    }
}

TEST(SimplexSolve, UnreadableFileSaysWhy) {
    // Root reads every file whatever its mode, so as root the program runs as the user nobody.
    std::string env = "LC_ALL=C";
    if (::geteuid() == 0) {
        // The shell's "command -v" fails when setpriv is not installed; the test is then skipped,
        // since root could read the file anyway.
        if (std::system("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "root reads every file, and setpriv is not there to give root up";
        // RunProgram puts this text before the program's path, so setpriv becomes the command that
        // starts it. The shell opens the output files before that, still as root, so both streams
        // are captured as usual.
        env += " setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    const std::string file = WriteFile("unreadable.txt", "1 1\n2\n1\n1\n");
    // Replaces the whole mode with none, which has to come after the file is written.
    std::filesystem::permissions(TempDir() / "unreadable.txt", std::filesystem::perms::none);
    const Result r = RunProgram(file, env);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("cannot open '" + (TempDir() / "unreadable.txt").string() +
                         "': Permission denied"),
              std::string::npos)
        << r.err;
}

// Editors may put a UTF-8 byte-order mark before the first number.
TEST(SimplexSolve, ByteOrderMarkIsSkipped) {
    const Result plain = RunProgram("--json " + WriteFile("plain.txt", "1 1\n2\n1\n1\n"));
    // The mark is a literal of its own because a hex escape takes every hex digit that follows:
    // joined to the text, "\xBF" would absorb the 1 of "1 1".
    const Result marked = RunProgram("--json " + WriteFile("marked.txt",
                                                           "\xEF\xBB\xBF"
                                                           "1 1\n2\n1\n1\n"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(marked.status, 0) << marked.err;
    // Equal output shows that the mark changed nothing in the numbers read, which the exit status
    // alone would not prove.
    EXPECT_EQ(marked.out, plain.out);
}

// ---- The language of the texts.

// The first Cyrillic letter of a UTF-8 text (U+0400 .. U+04FF, lead bytes D0 .. D3), with the
// line it stands in; "" when there is none.
std::string FirstCyrillic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xD0 && lead <= 0xD3) {
            const std::size_t start = text.rfind('\n', i);
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            return text.substr(from, text.find('\n', i) - from);
        }
    }
    return {};
}

// The ways of asking for English: the option (in both of its forms) under the C locale, and the
// environment alone, as a user's session sets it.
const char* const kNoLanguageSet = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE";
struct EnglishWay {
    const char* name;
    std::string option;
    std::string env;
};
const std::vector<EnglishWay>& EnglishWays() {
    static const std::vector<EnglishWay> ways{
        {"--lang en", "--lang en ", "LC_ALL=C"},
        {"--lang=en", "--lang=en ", "LC_ALL=C"},
        {"LANG=en_US.UTF-8", "", std::string(kNoLanguageSet) + " LANG=en_US.UTF-8"},
        {"LANGUAGE=en after the locale", "",
         std::string(kNoLanguageSet) + " LANG=en_US.UTF-8 LANGUAGE=en:ru"},
    };
    return ways;
}

// Every kind of run, text and JSON, and input the program refuses.
std::vector<std::pair<std::string, std::string>> RunsOfEveryKind() {
    return {
        {"example", "--example"},
        {"task", "--task"},
        {"random", "--random 3 3"},
        {"random infeasible", "--random 1 1"},
        {"random, later press", "--random 7 3 --presses 2"},
        {"largest random, later press", "--random 50 50 --presses 7"},
        {"example as JSON", "--json --example"},
        {"random as JSON", "--json --random 5 4 --presses 3"},
        {"unbounded file", WriteFile("en_unbounded.txt", "1 2\n  1 -2\n0\n3 2\n")},
        {"unbounded file as JSON",
         "--json " + WriteFile("en_unbounded.txt", "1 2\n1 -2\n0\n3 2\n")},
        {"infeasible file", WriteFile("en_infeasible.txt", "1 1\n0\n3\n1\n")},
        {"standard input", "- < " + WriteFile("en_piped.txt", "1 1\n2\n4\n1.5\n")},
        {"letter in a file", WriteFile("en_letter.txt", "1 2\n1 x\n2\n1 y\n")},
        {"Cyrillic in a file", WriteFile("en_cyrillic.txt", "1 1\nпять\n2\n1\n")},
        {"too few numbers", WriteFile("en_short.txt", "2 2\n1 2 3\n")},
        {"size too big", "--random 51 2"},
        {"unknown option", "--fast --example"},
        {"no problem", ""},
        {"help", "--help"},
    };
}

// Under English nothing the program writes has a Cyrillic letter, but for what the user typed;
// it ends as the Russian run does.
TEST(SimplexSolveLanguage, EnglishRunsWriteNoCyrillicLetter) {
    for (const auto& [name, args] : RunsOfEveryKind()) {
        const Result russian = RunProgram(args);
        for (const EnglishWay& way : EnglishWays()) {
            SCOPED_TRACE(name + " under " + way.name);
            const Result english = RunProgram(way.option + args, way.env);
            EXPECT_EQ(english.status, russian.status) << english.err;
            EXPECT_EQ(FirstCyrillic(english.out), "");
            std::string err = english.err;
            if (name == "Cyrillic in a file") {
                // The refused text itself, as the file has it.
                EXPECT_EQ(err, "simplex-solve: 'пять' is not a valid floating point value\n");
                err.clear();
            }
            EXPECT_EQ(FirstCyrillic(err), "");
        }
    }
}

// English is asked for alike by the option and by the environment; --lang ru, and the C locale,
// give the Russian texts byte for byte whatever the environment asks for.
TEST(SimplexSolveLanguage, OptionAndEnvironmentChooseTheSameTextsAndRussianIsUnchanged) {
    const std::string russianEnvironment =
        std::string(kNoLanguageSet) + " LANG=ru_RU.UTF-8 LC_NUMERIC=C";
    for (const auto& [name, args] : RunsOfEveryKind()) {
        SCOPED_TRACE(name);
        const Result russian = RunProgram(args);
        const Result byOption = RunProgram("--lang en " + args);
        const Result byEnvironment =
            RunProgram(args, std::string(kNoLanguageSet) + " LANG=en_US.UTF-8 LC_NUMERIC=C");
        EXPECT_EQ(byEnvironment.out, byOption.out);
        EXPECT_EQ(byEnvironment.err, byOption.err);
        for (const auto& [how, env, option] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"--lang ru over an English environment",
                  std::string(kNoLanguageSet) + " LANG=en_US.UTF-8 LC_NUMERIC=C", "--lang ru "},
                 {"--lang=ru", "LC_ALL=C", "--lang=ru "},
                 {"a Russian environment", russianEnvironment, ""},
                 {"LANG=C with LANGUAGE=en", std::string(kNoLanguageSet) + " LANG=C LANGUAGE=en",
                  ""},
             }) {
            SCOPED_TRACE(how);
            const Result again = RunProgram(option + args, env);
            EXPECT_EQ(again.status, russian.status);
            EXPECT_EQ(again.out, russian.out);
            EXPECT_EQ(again.err, russian.err);
        }
    }
}

// The English texts themselves: the log, the windows' titles and the run's endings; the grids,
// the plan and the JSON keys are those of the Russian run.
TEST(SimplexSolveLanguage, EnglishTextsAroundTheSameNumbers) {
    const Result text = RunProgram("--lang en --example");
    ASSERT_EQ(text.status, 0) << text.err;
    const auto lines = Lines(text.out);
    const auto russianLines = Lines(RunProgram("--example").out);
    ASSERT_EQ(lines.size(), russianLines.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{
                  " Search for a basic solution :", " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13",
                  " Search for the optimal solution :", " X°=( 5 ;  2 ;  0 ) ", " F(X°)= 13"}));
    EXPECT_EQ(lines[7], "Basic solution");
    EXPECT_EQ(lines[22], "Optimal solution");
    for (std::size_t i = 8; i < lines.size(); ++i) {
        if (i != 22) {
            EXPECT_EQ(lines[i], russianLines[i]) << "line " << i;
        }
    }

    const std::string unbounded = WriteFile("en_json_unbounded.txt", "1 2\n1 -2\n0\n3 2\n");
    const json english = json::parse(RunProgram("--lang en --json " + unbounded).out);
    const json russian = json::parse(RunProgram("--json " + unbounded).out);
    EXPECT_EQ(english["optimal"]["panel"], "  The problem is unsolvable ");
    EXPECT_EQ(english["log"].back(), "  The problem is unsolvable ");
    EXPECT_EQ(english["basic"]["grid"], russian["basic"]["grid"]);
    EXPECT_EQ(english["optimal"]["grid"], russian["optimal"]["grid"]);
    EXPECT_EQ(english["basic"]["panel"], russian["basic"]["panel"]);
    ASSERT_EQ(english.size(), russian.size());
    for (auto e = english.begin(), r = russian.begin(); e != english.end(); ++e, ++r)
        EXPECT_EQ(e.key(), r.key());
    EXPECT_EQ(english["log"].size(), russian["log"].size());

    const json infeasible = json::parse(RunProgram("--lang en --json --random 1 1").out);
    EXPECT_EQ(infeasible["log"],
              json({" Search for a basic solution :", "  The problem is infeasible "}));
    EXPECT_TRUE(infeasible["optimal"].is_null());
}

// The language changes the words, never the numbers: under English the text output still writes
// the decimal separator of the user's locale, and the JSON a point.
TEST(SimplexSolveLanguage, EnglishKeepsTheLocalesDecimalSeparator) {
    if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "no ru_RU.UTF-8";
    std::setlocale(LC_NUMERIC, "C");
    const std::string point = WriteFile("en_point.txt", "1 2\n2 1.5\n4.5\n1 0.25\n");
    const Result comma = RunProgram("--lang en " + point, "LC_ALL=ru_RU.UTF-8");
    ASSERT_EQ(comma.status, 0) << comma.err;
    EXPECT_NE(comma.out.find(" F(X°)= 2,25\n"), std::string::npos) << comma.out;
    const Result english = RunProgram("--lang en --json " + point, "LC_ALL=ru_RU.UTF-8");
    EXPECT_EQ(json::parse(english.out)["log"][2], " F(X°)= 2.25");
}

// The help names the menu command, the samples and the button as the windows of the run's
// language show them, and lists the languages --lang takes.
TEST(SimplexSolveLanguage, HelpNamesTheWindowsTextsInTheRunsLanguage) {
    const Result russian = RunProgram("--help");
    const Result english = RunProgram("--help --lang en");
    ASSERT_EQ(english.status, 0);
    for (const char* shown :
         {"\"Исходные данные\"", "\"Пример 2.6\"", "\"Задание 2.6\"", "\"Случайные\""})
        EXPECT_NE(russian.out.find(shown), std::string::npos) << shown;
    for (const char* shown :
         {"\"Problem data\"", "\"Example 2.6\"", "\"Exercise 2.6\"", "\"Random\""})
        EXPECT_NE(english.out.find(shown), std::string::npos) << shown;
    for (const Result* help : {&russian, &english})
        EXPECT_NE(help->out.find("  --lang CODE      the language of the run's texts: ru, en"),
                  std::string::npos)
            << help->out;
}

}  // namespace
