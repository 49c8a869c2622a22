// simplex-solve: runs both searches of the classic solver in the terminal.
//
//   simplex-solve [--json] [--lang CODE] (--example | --task | --random M N [--presses K] | FILE)
//
// The problem is "Пример 2.6", "Задание 2.6", random data as the K-th press (default 1) of
// "Случайные" after start on an M x N problem, or a file of plain numbers: m and n, then A row by
// row, then B, then C, separated by white space ("-" reads standard input).
//
// The texts of the run (log, panels, the titles of the windows) are in the language the
// environment asks for (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), or the one --lang names; the
// messages about the command line and the files are in English in every language, as the help is.
//
// Prints the log lines, the status panel of each result window and its grid; --json prints
//   {"log": [lines], "basic": {"panel": text, "grid": [[cells]]}, "optimal": {...} | null}.
//
// Files and JSON mean the same on every machine: a file's numbers are read with a decimal point
// whatever the locale (a decimal comma is read too, so that files written for a comma locale keep
// working; no number holds both), and the JSON writes its numbers with a point. Only the text
// output follows the user's locale (LC_NUMERIC), as the windows do.
//
// Options are read as in the terminal programs of quarvex: before or after FILE, each once,
// "--option=VALUE" as "--option VALUE" (for --random, its M), "--" ends the options, and an
// argument that starts with "--" is never taken for the value of the option before it. Numbers are
// plain decimal numbers and nothing else.
//
// Exit status: 0 for any outcome, 2 for refused input (message on standard error), 1 for an
// internal fault, for memory that ran out ("Ошибка памяти") or for standard output that could not
// be written.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "simplex/solver/data_texts.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/json_text.h"
#include "simplex/solver/simp_table.h"
#include "simplex/solver/tableau_texts.h"
#include "simplex/solver/two_searches.h"
#include "texts/texts.h"
#include "texts/utf8.h"

namespace {

using lp::texts::Tr;
using simplex::TDataTexts;

// The usage line that follows a refusal; --help shows kFullUsage, with the options every run takes.
constexpr const char* kUsage =
    "usage: simplex-solve [--json] (--example | --task | --random M N [--presses K] | FILE)";
constexpr const char* kFullUsage =
    "usage: simplex-solve [--json] [--lang CODE]\n"
    "                     (--example | --task | --random M N [--presses K] | FILE)";

// The help names the menu command, the samples and the button as the windows show them, in the
// language of the run (%1 .. %4), and the languages there are (%5).
constexpr const char* kHelp =
    "Runs both searches of the classic solver, as the menu command \"%1\" does, and\n"
    "prints the log, the status panels and the grids of both result windows.\n"
    "\n"
    "  --example        the problem \"%2\" of the data form (2 equations, 3 variables)\n"
    "  --task           the problem \"%3\" of the data form (3 equations, 7 variables)\n"
    "  --random M N     random data on M equations and N variables (1..50 each), as \"%4\"\n"
    "                   makes it: integers 0..99 in A, B and C\n"
    "  --presses K      with --random: the data of the K-th press of \"%4\" after the\n"
    "                   program starts (1..1000000, default 1); each press draws new numbers\n"
    "  FILE             a file of plain numbers: m and n, then A row by row, then B, then C;\n"
    "                   - reads standard input\n"
    "  --json           print one JSON object: log, basic, optimal\n"
    "  --lang CODE      the language of the run's texts: %5 (by default the one LC_ALL,\n"
    "                   LC_MESSAGES, LANG and LANGUAGE ask for); JSON keys stay as they are\n"
    "  --help, --version\n"
    "\n"
    "The file holds numbers separated by white space (spaces, tabs, line breaks), read as the\n"
    "data form reads its cells but the same way in every locale: a decimal point (4.5), or a\n"
    "decimal comma (4,5) as a file written for a comma locale has it:\n"
    "  m n             the numbers of equations and variables, 1..50 each\n"
    "  a11 ... a1n     A, m rows of n numbers\n"
    "  ...\n"
    "  b1 ... bm       B, m numbers\n"
    "  c1 ... cn       C, n numbers (max C*X, A*X = B, X >= 0)\n"
    "For example, max 2x1 + 3x2 + x3 with x1 + x2 + x3 = 4 and x1 - x2 = 1:\n"
    "  2 3\n"
    "  1 1 1\n"
    "  1 -1 0\n"
    "  4 1\n"
    "  2 3 1\n"
    "\n"
    "The JSON output writes its numbers with a decimal point in every locale; the text output\n"
    "writes them with the decimal separator of the user's locale (LC_NUMERIC), as the windows do.\n"
    "\n"
    "Options may stand before or after FILE, each once; --option=VALUE is --option VALUE;\n"
    "-- ends the options. Numbers are written in plain decimal digits.\n"
    "\n"
    "Exit status: 0 for any outcome, 2 for refused input, 1 for an internal fault, for memory\n"
    "that ran out, or for standard output that could not be written.";

// A message on standard error, and the exit status that goes with it. (It takes a view, so that
// the memory message goes out without allocating.)
int Fail(std::string_view message, int status) {
    std::cerr << "simplex-solve: " << message << '\n';
    return status;
}

// Everything the program prints goes through Print, which keeps the reason of the first failed
// write; CloseOutput then flushes and closes standard output, where a full disk or a closed
// descriptor may only show, and turns a success into exit status 1 when any of it failed.
std::optional<int> g_outputError;

void Print(const std::string& text) {
    if (g_outputError) return;
    errno = 0;
    std::cout << text << std::flush;
    if (!std::cout) g_outputError = errno;
}

int CloseOutput(int status) {
    if (!g_outputError) {
        errno = 0;
        if (std::fflush(stdout) != 0 || ::close(STDOUT_FILENO) != 0) g_outputError = errno;
    }
    if (!g_outputError) return status;
    // Written piece by piece: the message must come out also when memory has run out.
    std::cerr << "simplex-solve: cannot write the output";
    if (*g_outputError != 0) std::cerr << ": " << std::strerror(*g_outputError);
    std::cerr << '\n';
    return status == 0 ? 1 : status;
}

// Input the program refuses: the message goes to standard error and the exit status is 2.
struct Refused {
    std::string message;
};

// --help and --version: the text goes to standard output and the exit status is 0.
struct Answered {
    std::string text;
};

// A count: a plain decimal number (ASCII digits, with a "-" at most) from low to high. `what`
// names it in the message, after the option or the file it comes from.
std::int32_t ParseCount(const std::string& text, const std::string& what, std::int32_t low,
                        std::int32_t high) {
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    bool plain = text.size() > first;
    long long value = 0;
    for (std::size_t i = first; plain && i < text.size(); ++i) {
        plain = text[i] >= '0' && text[i] <= '9';
        if (value <= high) value = value * 10 + (text[i] - '0');
    }
    if (first == 1) value = -value;
    if (!plain || value < low || value > high) {
        throw Refused{what + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not " + QuotedText(text)};
    }
    return static_cast<std::int32_t>(value);
}

// The words of a text separated by white space (blank, tab, line ends, vertical tab, form feed).
std::vector<std::string> Words(const std::string& text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    std::vector<std::string> words;
    std::size_t start = text.find_first_not_of(kSpace);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(kSpace, start);
        words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(kSpace, end);
    }
    return words;
}

// Longest problem file read: far more than the numbers of a 50 x 50 problem take, and small
// enough that a device that never ends (/dev/zero) is refused at once.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

// The bytes of an open file, or the refusal that says why they cannot be had.
std::string ReadWhole(int fd, const std::string& shown) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) throw Refused{shown + " is a folder"};
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Refused{"cannot read " + shown + ": " + std::strerror(errno)};
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > kMaxFileBytes)
            throw Refused{shown + " is too large for a problem file (more than " +
                          std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB)"};
    }
    // Editors may start a UTF-8 file with a byte-order mark; it is not part of the first number.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (content.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
        content.erase(0, kByteOrderMark.size());
    return content;
}

// A number of a problem file as the solver reads it in the C locale: a decimal comma becomes a
// point when that makes a number of it ("4,5"); any other text stays as written, so that a refusal
// shows it as the file has it.
std::string FileNumber(const std::string& token) {
    const std::size_t comma = token.find(',');
    if (comma == std::string::npos || token.find(',', comma + 1) != std::string::npos ||
        token.find('.') != std::string::npos)
        return token;
    std::string point = token;
    point[comma] = '.';
    try {
        simplex::StrToFloat(point);
    } catch (const simplex::TConvertError&) {
        return token;
    }
    return point;
}

// Reads the file in the C locale's numeric form (the caller has set LC_NUMERIC to "C").
TDataTexts ReadProblemFile(const std::string& path) {
    std::string content;
    if (path == "-") {
        content = ReadWhole(STDIN_FILENO, "standard input");
    } else {
        // A file's name is shown whole, however long: it is what the user must find.
        const std::string shown = "'" + EscapedText(path) + "'";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw Refused{"cannot open " + shown + ": " + std::strerror(errno)};
        try {
            content = ReadWhole(fd, shown);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    const std::vector<std::string> tokens = Words(content);
    // The file's name begins the messages about what it holds.
    const std::string name = EscapedText(path);
    if (tokens.size() < 2) throw Refused{name + ": the first line must hold m and n"};
    TDataTexts texts;
    texts.RowNum = ParseCount(tokens[0], name + ": m (equations)", 1, simplex::kMaxEquations);
    texts.ColNum = ParseCount(tokens[1], name + ": n (variables)", 1, simplex::kMaxVariables);
    const auto m = static_cast<std::size_t>(texts.RowNum);
    const auto n = static_cast<std::size_t>(texts.ColNum);
    const std::size_t expected = 2 + m * n + m + n;
    if (tokens.size() != expected) {
        throw Refused{name + ": " + std::to_string(expected - 2) +
                      " numbers expected after m and n (" + std::to_string(m * n) + " of A, " +
                      std::to_string(m) + " of B, " + std::to_string(n) + " of C), found " +
                      std::to_string(tokens.size() - 2)};
    }
    std::size_t t = 2;
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j) texts.A[i][j] = FileNumber(tokens[t++]);
    }
    for (std::size_t i = 0; i < m; ++i) texts.B[i] = FileNumber(tokens[t++]);
    for (std::size_t j = 0; j < n; ++j) texts.C[j] = FileNumber(tokens[t++]);
    return texts;
}

struct Options {
    bool json = false;
    TDataTexts texts;
};

// The languages --lang takes, as the help and a refusal list them: "ru, en".
std::string LanguageList() {
    std::string list;
    for (const std::string& code : lp::texts::AvailableLanguages()) {
        if (!list.empty()) list += ", ";
        list += code;
    }
    return list;
}

// Refuses a --lang value that names no language. The language itself is chosen earlier, by
// ChooseLanguage, so that a help that stands before --lang is already in it.
void CheckLanguage(const std::string& value) {
    const std::vector<std::string> codes = lp::texts::AvailableLanguages();
    if (std::find(codes.begin(), codes.end(), value) == codes.end())
        throw Refused{"--lang must be one of " + LanguageList() + ", not " + QuotedText(value) +
                      "\n" + kUsage};
}

// Chooses the language a well-formed --lang asks for (--lang CODE or --lang=CODE before "--");
// one that is not is refused by ParseArguments.
void ChooseLanguage(int argc, char** argv) {
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--") return;
        std::optional<std::string> value;
        if (arg.rfind("--lang=", 0) == 0) {
            value = arg.substr(7);
        } else if (arg == "--lang" && a + 1 < argc &&
                   std::string(argv[a + 1]).rfind("--", 0) != 0) {
            value = argv[a + 1];
        }
        if (value) {
            lp::texts::UseLanguage(*value);  // an unknown code leaves the language as it was
            return;
        }
    }
}

// The help in the language of the run.
std::string HelpText() {
    return std::string(kFullUsage) + "\n\n" +
           lp::texts::Fill(kHelp, {Tr("Исходные данные"), Tr("Пример 2.6"), Tr("Задание 2.6"),
                                   Tr("Случайные"), LanguageList()});
}

Options ParseArguments(int argc, char** argv) {
    Options options;
    std::optional<std::string> source;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int32_t presses = 1;
    bool pressesGiven = false;
    bool languageGiven = false;
    std::optional<std::string> file;
    auto setSource = [&](const std::string& name) {
        if (source) throw Refused{"only one problem may be given\n" + std::string(kUsage)};
        source = name;
    };
    bool onlyFiles = false;
    for (int a = 1; a < argc; ++a) {
        std::string arg = argv[a];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            setSource("file");
            file = arg;
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (arg == "-h") arg = "--help";
        std::optional<std::string> attached;  // --option=VALUE
        if (const std::size_t eq = arg.find('=');
            arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // The value of the option: attached to it, or the next argument unless that is an option.
        auto next = [&](const char* what) -> std::string {
            if (attached) return *std::exchange(attached, std::nullopt);
            if (a + 1 >= argc || std::string(argv[a + 1]).rfind("--", 0) == 0)
                throw Refused{arg + " needs " + what + "\n" + kUsage};
            return argv[++a];
        };
        auto flag = [&] {
            if (attached) throw Refused{arg + " takes no value\n" + kUsage};
        };
        if (arg == "--json") {
            flag();
            if (options.json)
                throw Refused{"--json is given more than once\n" + std::string(kUsage)};
            options.json = true;
        } else if (arg == "--example" || arg == "--task") {
            flag();
            setSource(arg);
        } else if (arg == "--random") {
            setSource(arg);
            rows =
                ParseCount(next("M and N"), "--random: M (equations)", 1, simplex::kMaxEquations);
            cols = ParseCount(next("N"), "--random: N (variables)", 1, simplex::kMaxVariables);
        } else if (arg == "--presses") {
            if (pressesGiven)
                throw Refused{"--presses is given more than once\n" + std::string(kUsage)};
            presses = ParseCount(next("K"), "--presses: K (presses)", 1, 1000000);
            pressesGiven = true;
        } else if (arg == "--lang") {
            if (languageGiven)
                throw Refused{"--lang is given more than once\n" + std::string(kUsage)};
            CheckLanguage(next("CODE"));
            languageGiven = true;
        } else if (arg == "--help") {
            flag();
            throw Answered{HelpText()};
        } else if (arg == "--version") {
            flag();
            throw Answered{"simplex-solve " LP_VERSION};
        } else {
            throw Refused{"unknown option " + QuotedText(arg) + "\n" + kUsage};
        }
    }
    if (!source) throw Refused{"no problem given\n" + std::string(kUsage)};
    if (pressesGiven && *source != "--random") throw Refused{"--presses goes with --random"};
    if (*source == "--example") {
        simplex::LoadSample(options.texts, simplex::Example26());
    } else if (*source == "--task") {
        simplex::LoadSample(options.texts, simplex::Task26());
    } else if (*source == "--random") {
        // The generator starts from its seed as at program start; each press fills the whole
        // problem, so the K-th press draws after 3*M*N*(K-1) numbers.
        simplex::TRandomGenerator random;
        options.texts.RowNum = rows;
        options.texts.ColNum = cols;
        random.Skip(std::uint64_t{3} * static_cast<std::uint64_t>(rows) *
                    static_cast<std::uint64_t>(cols) * static_cast<std::uint64_t>(presses - 1));
        simplex::FillRandom(options.texts, random);
    } else {
        options.texts = ReadProblemFile(*file);
    }
    return options;
}

struct Window {
    std::string panel;
    const simplex::TSimpTable* table = nullptr;  // the search whose tableaux the grid shows
};

struct Run {
    // The searches, which the windows' grids read in place.
    std::unique_ptr<const simplex::TTwoSearches> searches;
    std::vector<std::string> log;
    Window basic;
    std::optional<Window> optimal;
};

// The menu command "Исходные данные" without the windows: both searches, their grids and texts.
// The data are read in the C locale; the texts are written with the numeric locale `shown`.
// The grids are written from the tableaux as they are printed, with that locale still set.
Run Solve(const TDataTexts& texts, const std::string& shown) {
    Run run;
    run.searches = std::make_unique<const simplex::TTwoSearches>(simplex::RunTwoSearches(texts));
    const simplex::TTwoSearches& searches = *run.searches;
    if (searches.Outcome == simplex::TOutcome::OutOfMemory) throw simplex::TMemoryError();
    std::setlocale(LC_NUMERIC, shown.c_str());
    run.basic.table = &searches.Basic;
    searches.Basic.Report(run.log, run.basic.panel, false);
    if (!searches.Optimal) return run;

    Window optimal;
    searches.Optimal->Report(run.log, optimal.panel, true);
    optimal.table = &*searches.Optimal;
    run.optimal = std::move(optimal);
    return run;
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++width;  // count UTF-8 lead bytes only
    }
    return width;
}

// The grid as aligned columns: the label column to the left, numbers to the right. Every text is
// written once, into one block, as its column's width is found; the lines are then laid out from
// the block.
void AppendGrid(std::string& out, const simplex::TSimpTable& table) {
    const simplex::TTableauTexts texts = simplex::TTableauTexts::InPlace(table);
    const auto cols = static_cast<std::size_t>(texts.ColCount());
    std::vector<std::size_t> widths(cols, 0);
    std::string block;
    std::vector<std::size_t> ends;  // where each text ends in the block, row by row
    ends.reserve(cols * static_cast<std::size_t>(texts.RowCount()));
    for (std::int32_t r = 0; r < texts.RowCount(); ++r) {
        std::size_t c = 0;
        texts.AppendRow(block, r, [&](const std::string& written, std::size_t start) {
            widths[c] = std::max(widths[c], DisplayWidth(std::string_view(written).substr(start)));
            ends.push_back(written.size());
            ++c;
        });
    }
    std::size_t cell = 0;
    std::size_t begin = 0;
    for (std::int32_t r = 0; r < texts.RowCount(); ++r) {
        const std::size_t start = out.size();
        for (std::size_t c = 0; c < cols; ++c, ++cell) {
            const std::string_view text(block.data() + begin, ends[cell] - begin);
            begin = ends[cell];
            const std::size_t pad = widths[c] - DisplayWidth(text);
            if (c > 0) out += "  ";
            if (c != 0) out.append(pad, ' ');
            out += text;
            if (c == 0) out.append(pad, ' ');
        }
        while (out.size() > start && out.back() == ' ') out.pop_back();
        out += '\n';
    }
}

// The JSON output is written as text, string by string, and not built as one document of the JSON
// library: the library's documents allocate as they are destroyed, so memory that runs out while
// one is alive ends the program without a word instead of with the memory message.
void AppendJson(std::string& out, std::string_view text) {
    // Printable ASCII, the escapes of a line end, a tab, a quote or a backslash, and UTF-8
    // (Cyrillic) are written here, as the library writes them; anything else (another control
    // character, a byte that is not UTF-8, which the library refuses) is left to the library.
    const std::size_t start = out.size();
    out += '"';
    if (simplex::AppendJsonEscaped(out, text)) {
        out += '"';
        return;
    }
    out.resize(start);
    out += nlohmann::json(std::string(text)).dump();
}

void AppendJson(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        AppendJson(out, texts[i]);
    }
    out += ']';
}

// The grid row by row, each text written in place between its quotes. The labels, the header
// texts and the numbers' digits, signs and E need no escape; only a separator of the locale might,
// and then each text is looked at, and one that needs it written again, escaped.
void AppendJsonGrid(std::string& out, const simplex::TSimpTable& table) {
    const simplex::TTableauTexts texts = simplex::TTableauTexts::InPlace(table);
    const bool plain = simplex::IsPlainJson(texts.Separator());
    out += '[';
    if (plain) {  // each row laid out in room taken for its longest texts, then cut to its end
        const std::size_t room = 3 + texts.RowRoom(3);
        for (std::int32_t r = 0; r < texts.RowCount(); ++r) {
            const std::size_t at = out.size();
            out.resize(at + room);
            char* p = out.data() + at;
            if (r > 0) *p++ = ',';
            *p++ = '[';
            *p++ = '"';
            p = texts.WriteRow(p, r, [](char* q) { return std::copy_n("\",\"", 3, q); });
            p -= 2;  // the last text's comma and the quote after it
            *p++ = ']';
            out.resize(static_cast<std::size_t>(p - out.data()));
        }
        out += ']';
        return;
    }
    for (std::int32_t r = 0; r < texts.RowCount(); ++r) {
        if (r > 0) out += ',';
        out += "[\"";
        texts.AppendRow(out, r, [plain](std::string& written, std::size_t begin) {
            if (!plain && !simplex::IsPlainJson(std::string_view(written).substr(begin))) {
                const std::string text = written.substr(begin);
                written.resize(begin - 1);  // without its opening quote
                AppendJson(written, text);
                written += ",\"";
                return;
            }
            written += "\",\"";
        });
        out.resize(out.size() - 2);  // the last text's comma and the quote after it
        out += ']';
    }
    out += ']';
}

void AppendJson(std::string& out, const Window& window) {
    out += "{\"panel\":";
    AppendJson(out, window.panel);
    out += ",\"grid\":";
    AppendJsonGrid(out, *window.table);
    out += '}';
}

// The program without the final check of its output.
int SolveAndPrint(int argc, char** argv) {
    // The user's numeric locale writes the numbers of the text output, as in the windows; files
    // are read, and the JSON is written, in the C locale's form, the same on every machine.
    std::setlocale(LC_ALL, "");
    const char* user = std::setlocale(LC_NUMERIC, nullptr);
    const std::string userNumeric = user != nullptr ? user : "C";
    std::setlocale(LC_NUMERIC, "C");
    // Made while memory is there: the message for memory that runs out later.
    const simplex::TMemoryError memory;
    try {
        const Options options = ParseArguments(argc, argv);
        const Run run = Solve(options.texts, options.json ? std::string("C") : userNumeric);
        std::string text;
        if (options.json) {
            text = "{\"log\":";
            AppendJson(text, run.log);
            text += ",\"basic\":";
            AppendJson(text, run.basic);
            text += ",\"optimal\":";
            if (run.optimal)
                AppendJson(text, *run.optimal);
            else
                text += "null";
            text += "}\n";
        } else {
            for (const auto& line : run.log) text += line + '\n';
            text += std::string("\n") + Tr("Опорное решение") + "\n" + run.basic.panel + '\n';
            AppendGrid(text, *run.basic.table);
            if (run.optimal) {
                text += std::string("\n") + Tr("Оптимальное решение") + "\n" + run.optimal->panel +
                        '\n';
                AppendGrid(text, *run.optimal->table);
            }
        }
        Print(text);
        return 0;
    } catch (const Answered& answer) {
        Print(answer.text);
        Print("\n");
        return 0;
    } catch (const Refused& refused) {
        return Fail(refused.message, 2);
    } catch (const simplex::TConvertError& error) {
        return Fail(error.what(), 2);
    } catch (const simplex::TMemoryError&) {
        return Fail(memory.what(), 1);
    } catch (const std::bad_alloc&) {
        return Fail(memory.what(), 1);
    } catch (const std::exception& error) {
        return Fail(std::string("internal fault: ") + error.what(), 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    lp::texts::UseLanguage(lp::texts::LanguageOfEnvironment());
    ChooseLanguage(argc, argv);
    return CloseOutput(SolveAndPrint(argc, argv));
}
