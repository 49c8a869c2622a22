// What the terminal programs' messages quote of their input: both programs quote alike (with the
// one quoter of texts/utf8.h), a control character or a byte that is not UTF-8 shows as an escape
// and cuts nothing short, and a long text is shortened with its length said. First the quoting
// itself, then the messages of the programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "texts/utf8.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// One row of the quoting table: `name` goes only into the failure message, `text` to QuotedText,
// and `quoted` is the exact result expected, quotes included.
struct QuoteCase {
    const char* name;
    // A std::string and not a C string, so that a NUL can sit inside it: the rows that need one
    // use the s suffix, which keeps the literal's full length, where a plain literal would end at
    // the NUL.
    std::string text;
    std::string quoted;
};

// An octal escape takes at most three digits, so "1\0002"s is '1', NUL, '2'; the NUL is expected
// as \x00 there, since \0 followed by 2 would read as another escape. A hex escape has no such
// limit, so the "direction turned" literal is split in two to keep its b out of \xae. Lengths
// count characters, not bytes: 39 a's, one two-byte Ж and 38 b's make 78, and the 40 shown end
// with the whole Ж. An escaped character counts once: \x01 leaves room for 39 twos.
const std::vector<QuoteCase> kQuoteCases = {
    {"plain", "0.5", "'0.5'"},
    {"empty", "", "''"},
    {"blanks and quotes kept", " a'b\"c ", "' a'b\"c '"},
    {"Cyrillic kept", "Столы", "'Столы'"},
    {"NUL", "1\0"s, "'1\\0'"},
    {"NUL before a digit", "1\0002"s, "'1\\x002'"},
    {"line ends and tab", "a\tb\nc\rd", "'a\\tb\\nc\\rd'"},
    {"escape sequence", "\x1b[31mred", "'\\x1b[31mred'"},
    {"DEL", "a\x7f", "'a\\x7f'"},
    {"backslash doubled", "a\\x1b", "'a\\\\x1b'"},
    {"C1 control", "a\xc2\x9b", "'a\\u009b'"},
    {"direction turned",
     "a\xe2\x80\xae"
     "b",
     "'a\\u202eb'"},
    {"not UTF-8", "a\xff\xc3", "'a\\xff\\xc3'"},
    {"longest kept whole", std::string(60, '7'), "'" + std::string(60, '7') + "'"},
    {"long", std::string(5000, '1'), "'" + std::string(40, '1') + "…' (5000 characters)"},
    {"long, counted in characters", std::string(70, 'a') + "Ж",
     "'" + std::string(40, 'a') + "…' (71 characters)"},
    {"long, cut after a whole character",
     std::string(39, 'a') + "Жbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
     "'" + std::string(39, 'a') + "Ж…' (78 characters)"},
    {"long, escapes in what is shown", "\x01" + std::string(99, '2'),
     "'\\x01" + std::string(39, '2') + "…' (100 characters)"},
};

TEST(QuotedInput, BothProgramsQuoteAlike) {
    for (const QuoteCase& c : kQuoteCases) {
        EXPECT_EQ(QuotedText(c.text), c.quoted) << c.name;
    }
}

// The scratch folder of this process, made on the first call and shared by both the files written
// and the expected messages; the process id keeps test processes running side by side apart.
fs::path Folder() {
    static const fs::path dir = [] {
        const fs::path d =
            fs::temp_directory_path() / ("quoted_input_test_" + std::to_string(::getpid()));
        // create_directories accepts a folder that already exists, so files left under the same
        // process id would stay without this, and the cases that expect a missing file could find
        // one.
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes the bytes as given and returns the path, ready to be an argument. A second call with the
// same name replaces the first content.
std::string WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = Folder() / name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

struct MessageCase {
    const char* name;
    const char* program;
    // What follows the program's name. An argument ends at its first NUL, so the rows with a NUL
    // bring it in a file or on standard input.
    std::vector<std::string> args;
    std::string input;
    std::string message;  // all of standard error, or its first line when it goes on
};

// Keeps the line end: "ab\ncd" gives "ab\n". Without any line end, npos + 1 wraps to 0 and the
// result is empty, which matches no expected message.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST(QuotedInput, RefusedInputIsQuotedSafely) {
    const std::string digits(5000, '9');
    const std::string quotedDigits = "'" + std::string(40, '9') + "…' (5000 characters)";
    // Building the table writes the input files, all before the first program runs, so rows that
    // share a name, such as any.txt, must agree on its content. Expected messages hold Folder() as
    // it is, so its path must contain nothing that quoting would change.
    const std::vector<MessageCase> cases = {
        {"a NUL in a number of a file",
         SIMPLEX_SOLVE,
         {WriteFile("nul.txt", "1 1\n1\n1\n1\0002\n"s)},
         "",
         "simplex-solve: '1\\x002' is not a valid floating point value\n"},
        {"a NUL in a number on standard input",
         SIMPLEX_SOLVE,
         {"-"},
         "1 1\n1\n1\n1\0\n"s,
         "simplex-solve: '1\\0' is not a valid floating point value\n"},
        {"a 5000-digit number",
         SIMPLEX_SOLVE,
         {WriteFile("long.txt", "1 1\n1\n1\n" + digits + "\n")},
         "",
         "simplex-solve: " + quotedDigits + " is not a valid floating point value\n"},
        {"a 5000-digit size",
         SIMPLEX_SOLVE,
         {"--random", digits, "2"},
         "",
         "simplex-solve: --random: M (equations) must be a whole number from 1 to 50, not " +
             quotedDigits + "\n"},
        {"an escape sequence in an option",
         SIMPLEX_SOLVE,
         {"--\x1b[2J"},
         "",
         "simplex-solve: unknown option '--\\x1b[2J'\n"},
        {"an escape sequence in a file name",
         SIMPLEX_SOLVE,
         {(Folder() / "no\x1b[2Jfile").string()},
         "",
         "simplex-solve: cannot open '" + (Folder() / "no\\x1b[2Jfile").string() +
             "': No such file or directory\n"},
        {"an escape sequence in the name of a file with a bad size",
         SIMPLEX_SOLVE,
         {WriteFile("size\x07.txt", "x 1\n")},
         "",
         "simplex-solve: " + (Folder() / "size\\x07.txt").string() +
             ": m (equations) must be a whole number from 1 to 50, not 'x'\n"},
        // A file's name is what the user must find: shown whole, however long.
        {"a long file name",
         SIMPLEX_SOLVE,
         {(Folder() / std::string(100, 'n')).string()},
         "",
         "simplex-solve: cannot open '" + (Folder() / std::string(100, 'n')).string() +
             "': No such file or directory\n"},
#ifdef QUARVEX_PLOT
        {"quarvex: a long picture name without its extension",
         QUARVEX_PLOT,
         {WriteFile("any.txt", ""), (Folder() / std::string(100, 'p')).string() + ".gif"},
         "",
         "quarvex-plot: the picture file must end in .png or .svg: '" +
             (Folder() / std::string(100, 'p')).string() + ".gif'\n"},
#endif
        {"quarvex: an escape sequence in an option",
         QUARVEX_SOLVE,
         {"--\x1b[2J"},
         "",
         "quarvex-solve: unknown option '--\\x1b[2J'\n"},
        {"quarvex: a long press",
         QUARVEX_SOLVE,
         {"--press", digits, WriteFile("any.txt", "")},
         "",
         "quarvex-solve: --press: unknown button " + quotedDigits +
             " (auto, result or manual:R:K)\n"},
        {"quarvex: a control character in a press",
         QUARVEX_SOLVE,
         {"--press", "manual:1\x01:1", WriteFile("any.txt", "")},
         "",
         "quarvex-solve: --press: 'manual:1\\x01:1' is not manual:R:K with whole numbers R and "
         "K\n"},
        {"quarvex: an escape sequence in a file name",
         QUARVEX_SOLVE,
         {(Folder() / "no\x1b[2Jfile").string()},
         "",
         "quarvex-solve: Не удаётся открыть файл «" + (Folder() / "no\\x1b[2Jfile").string() +
             "»: No such file or directory\n"},
        {"quarvex: a size word with an escape sequence",
         QUARVEX_SOLVE,
         {WriteFile("size.txt", "\x1b[2J 2\n")},
         "",
         "quarvex-solve: Число уравнений в файле должно быть целым от 1 до 100, а записано "
         "«\\x1b[2J»\n"},
    };
    for (const MessageCase& c : cases) {
        const CProgramRun run = RunProgram(c.program, c.args, c.input);
        EXPECT_EQ(run.m_nStatus, 2) << c.name;
        EXPECT_EQ(run.m_strOut, "") << c.name;
        // The whole line is compared, so a message cut short at a NUL or an escape fails here too.
        EXPECT_EQ(FirstLine(run.m_strErr), c.message) << c.name;
    }
}

}  // namespace
