// The terminal programs in both languages. Every outcome of a run, every kind of refused input and
// the help go through quarvex-solve (and quarvex-plot, where it prints texts) in each way a user
// chooses a language:
//   - English (--lang en; LANG=en_US.UTF-8 alone; LC_ALL over LANG; LANGUAGE before the locale)
//     gives the same bytes each way, no Cyrillic letter but those of the problem file's own
//     captions, the same exit status, and in JSON the same keys, outcome, icons, solution and
//     sensitivity report as Russian;
//   - Russian (no locale; LANG=C, also with LANGUAGE set, which the C locale ignores;
//     LANG=ru_RU.UTF-8; --lang ru over an English locale) gives the same bytes each way.
// Each case also names a text it must show in each language, so that a case that reaches no
// translated text, or shows the wrong one, fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "quarvex/problem/problem_file.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kExamples = std::string(LP_SOURCE_DIR) + "/examples/";

// How a run chooses its language: the environment it gets (nothing else of the test's own) and
// the arguments put before the case's.
struct CLanguageChoice {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
};

const std::vector<CLanguageChoice> kRussianChoices = {
    {"LANG=C", {"LANG=C"}, {}},
    {"LANG=C LANGUAGE=en", {"LANG=C", "LANGUAGE=en"}, {}},
    {"LANG=C.UTF-8", {"LANG=C.UTF-8"}, {}},
    {"LANG=ru_RU.UTF-8", {"LANG=ru_RU.UTF-8"}, {}},
    {"--lang ru over LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, {"--lang", "ru"}},
    {"--lang=ru over LC_ALL=en_US.UTF-8", {"LC_ALL=en_US.UTF-8"}, {"--lang=ru"}},
};

const std::vector<CLanguageChoice> kEnglishChoices = {
    {"--lang en", {}, {"--lang", "en"}},
    {"LANG=en_US.UTF-8", {"LANG=en_US.UTF-8"}, {}},
    {"LC_ALL=en_GB.UTF-8 over LANG=ru_RU.UTF-8", {"LC_ALL=en_GB.UTF-8", "LANG=ru_RU.UTF-8"}, {}},
    {"LANGUAGE=en:ru with LANG=ru_RU.UTF-8", {"LANG=ru_RU.UTF-8", "LANGUAGE=en:ru"}, {}},
    {"--lang en over LANG=ru_RU.UTF-8", {"LANG=ru_RU.UTF-8"}, {"--lang", "en"}},
};

CProgramRun RunIn(const std::string& program, const CLanguageChoice& choice,
                  const std::vector<std::string>& args) {
    // env -i: the program sees only the variables the choice sets.
    std::vector<std::string> all = {"-i"};
    all.insert(all.end(), choice.environment.begin(), choice.environment.end());
    all.push_back(program);
    all.insert(all.end(), choice.arguments.begin(), choice.arguments.end());
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("env", all);
}

const CLanguageChoice kNoLocale = {"no locale", {}, {}};

// The first Cyrillic letter (U+0400..U+052F: two bytes, led by 0xD0..0xD3, or 0xD4 before 0xB0)
// of a UTF-8 text, or an empty text.
std::string FirstCyrillic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((lead >= 0xD0 && lead <= 0xD3) || (lead == 0xD4 && next < 0xB0))
            return text.substr(i, 2);
    }
    return {};
}

// The text without the given pieces of user data.
std::string WithoutUserData(std::string text, const std::vector<std::string>& userData) {
    for (const std::string& piece : userData) {
        if (piece.empty()) continue;
        for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
            text.erase(at, piece.size());
    }
    return text;
}

// The Cyrillic letters an output of the program's own shows: every text of a JSON output, decoded,
// or the raw text, each without the user's data. Empty when there is none.
std::string OwnCyrillic(const std::string& output, bool isJson,
                        const std::vector<std::string>& userData) {
    if (!isJson) {
        const std::string own = WithoutUserData(output, userData);
        const std::string letter = FirstCyrillic(own);
        if (letter.empty()) return {};
        return letter + " in \"" +
               own.substr(own.find(letter) > 40 ? own.find(letter) - 40 : 0, 120) + "\"";
    }
    std::string found;
    const std::function<void(const json&)> walk = [&](const json& value) {
        if (!found.empty()) return;
        if (value.is_string()) {
            const std::string own = WithoutUserData(value.get<std::string>(), userData);
            if (!FirstCyrillic(own).empty()) found = own;
        } else if (value.is_structured()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (value.is_object() && !FirstCyrillic(it.key()).empty()) found = it.key();
                walk(*it);
            }
        }
    };
    walk(json::parse(output));
    return found;
}

// The keys of every object, the sizes of every array and the kind of every value agree; the
// values that no language changes are equal.
void ExpectSameData(const json& ru, const json& en, const std::string& where) {
    ASSERT_EQ(ru.type(), en.type()) << where;
    if (ru.is_object()) {
        std::vector<std::string> ruKeys, enKeys;
        for (auto it = ru.begin(); it != ru.end(); ++it) ruKeys.push_back(it.key());
        for (auto it = en.begin(); it != en.end(); ++it) enKeys.push_back(it.key());
        ASSERT_EQ(ruKeys, enKeys) << where;
        for (const std::string& key : ruKeys) ExpectSameData(ru[key], en[key], where + "." + key);
    } else if (ru.is_array()) {
        ASSERT_EQ(ru.size(), en.size()) << where;
        for (std::size_t i = 0; i < ru.size(); ++i)
            ExpectSameData(ru[i], en[i], where + "[" + std::to_string(i) + "]");
    } else if (!ru.is_string()) {
        EXPECT_EQ(ru, en) << where;
    }
}

void ExpectSameRunData(const json& ru, const json& en, const std::string& name) {
    ExpectSameData(ru, en, name);
    for (const char* key : {"outcome", "snapshots", "solution", "sensitivity"}) {
        if (ru.contains(key)) {
            EXPECT_EQ(ru[key], en[key]) << name << ": " << key;
        }
    }
    if (ru.contains("messages") && ru["messages"].size() == en["messages"].size()) {
        for (std::size_t m = 0; m < ru["messages"].size(); ++m) {
            EXPECT_EQ(ru["messages"][m]["icon"], en["messages"][m]["icon"]) << name;
        }
    }
}

struct CCase {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    int status;
    // A text standard output or standard error shows under Russian, and under English.
    std::string russian;
    std::string english;
    bool json = false;
    // The problem file whose captions are the user's data (the one in args, when empty).
    std::string problemFile = "";
    // The text carries a message of the C library (why a file cannot be opened), which under
    // Russian follows the locale as the program has always let it: the Russian runs are then
    // not compared with each other.
    bool systemMessage = false;
};

// The captions the problem file holds: the user's own texts, in any language.
std::vector<std::string> CaptionsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto read = ProblemFromFileText(bytes, CTypedProblem());
    if (const auto* problem = std::get_if<CTypedProblem>(&read)) return problem->m_columnCaptions;
    return {};
}

void CheckCase(const CCase& c) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> userData;
    const std::string file = !c.problemFile.empty() ? c.problemFile : c.args.back();
    if (fs::exists(file)) userData = CaptionsOf(file);

    const CProgramRun ru = RunIn(c.program, kNoLocale, c.args);
    EXPECT_EQ(ru.m_nStatus, c.status) << ru.m_strErr;
    EXPECT_NE((ru.m_strOut + ru.m_strErr).find(c.russian), std::string::npos)
        << "no \"" << c.russian << "\" in\n"
        << ru.m_strOut << ru.m_strErr;
    for (const CLanguageChoice& choice : kRussianChoices) {
        if (c.systemMessage) break;
        const CProgramRun run = RunIn(c.program, choice, c.args);
        EXPECT_EQ(run.m_nStatus, ru.m_nStatus) << choice.name;
        EXPECT_EQ(run.m_strOut, ru.m_strOut) << choice.name;
        EXPECT_EQ(run.m_strErr, ru.m_strErr) << choice.name;
    }

    const CProgramRun en = RunIn(c.program, kEnglishChoices[0], c.args);
    EXPECT_EQ(en.m_nStatus, ru.m_nStatus) << en.m_strErr;
    EXPECT_NE((en.m_strOut + en.m_strErr).find(c.english), std::string::npos)
        << "no \"" << c.english << "\" in\n"
        << en.m_strOut << en.m_strErr;
    const bool jsonOut = c.json && en.m_nStatus == 0;
    EXPECT_EQ(OwnCyrillic(en.m_strOut, jsonOut, userData), "") << "standard output";
    EXPECT_EQ(OwnCyrillic(en.m_strErr, false, userData), "") << "standard error";
    if (jsonOut) ExpectSameRunData(json::parse(ru.m_strOut), json::parse(en.m_strOut), c.name);
    for (std::size_t k = 1; k < kEnglishChoices.size(); ++k) {
        const CProgramRun run = RunIn(c.program, kEnglishChoices[k], c.args);
        EXPECT_EQ(run.m_nStatus, en.m_nStatus) << kEnglishChoices[k].name;
        EXPECT_EQ(run.m_strOut, en.m_strOut) << kEnglishChoices[k].name;
        EXPECT_EQ(run.m_strErr, en.m_strErr) << kEnglishChoices[k].name;
    }
}

class TerminalLanguages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = fs::temp_directory_path() / ("terminal_languages_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    // A problem file of the test's own.
    static std::string File(const std::string& name, const std::string& bytes) {
        std::ofstream(s_dir / name, std::ios::binary) << bytes;
        return (s_dir / name).string();
    }
    static std::string Repeated(const std::string& line, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += line;
        return out;
    }

    static fs::path s_dir;
};

fs::path TerminalLanguages::s_dir;

// Every example through text, JSON and the sensitivity report: a unique optimum, many optima, an
// unbounded objective, no plan, an artificial start, captions of the user's own.
TEST_F(TerminalLanguages, ExamplesInEveryOutputForm) {
    const std::vector<std::vector<std::string>> forms = {
        {}, {"--json"}, {"--ranges"}, {"--json", "--ranges"}, {"--decimal", "--ranges"}};
    int examples = 0;
    for (const auto& entry : fs::directory_iterator(kExamples)) {
        if (entry.path().extension() != ".txt") continue;
        ++examples;
        for (const std::vector<std::string>& form : forms) {
            std::vector<std::string> args = form;
            args.push_back(entry.path().string());
            const bool isJson = !form.empty() && form[0] == "--json";
            std::string name = entry.path().filename().string();
            for (const std::string& a : form) name += " " + a;
            CheckCase({name, QUARVEX_SOLVE, args, 0, isJson ? "\"log\"" : "Таблица 1",
                       isJson ? "\"log\"" : "Table 1", isJson});
        }
        // The dual problem as a problem file.
        CheckCase({entry.path().filename().string() + " --dual",
                   QUARVEX_SOLVE,
                   {"--dual", entry.path().string()},
                   0,
                   "",
                   ""});
    }
    EXPECT_GT(examples, 0) << "the examples folder holds no problem";
}

// The ends of a run beyond the examples, and the texts of the sensitivity report, in both forms.
TEST_F(TerminalLanguages, EveryOutcomeOfARun) {
    const std::string textbook = kExamples + "textbook_max.txt";
    const std::string smallM = File("small_m.txt", "1 1\r\n2 = 2\r\nmax\r\n-20000\r\n");
    const std::string captions =
        File("captions.txt", "2 2\n1 1 <= 4\n1 3 <= 6\nmax\n3 2\nСтолы Стулья Ресурс\n");
    const std::vector<CCase> cases = {
        {"unique optimum",
         QUARVEX_SOLVE,
         {textbook},
         0,
         "Получен оптимальный план",
         "Optimal plan found"},
        {"many optima",
         QUARVEX_SOLVE,
         {kExamples + "many_optima.txt"},
         0,
         "Бесконечное множество оптимальных планов",
         "Infinitely many optimal plans"},
        {"unbounded",
         QUARVEX_SOLVE,
         {kExamples + "unbounded.txt"},
         0,
         "Функция не ограничена",
         "The objective is unbounded"},
        {"no plan",
         QUARVEX_SOLVE,
         {kExamples + "no_plan.txt"},
         0,
         "искусственный базис",
         "The set of plans is empty"},
        {"M too small", QUARVEX_SOLVE, {smallM}, 0, "слишком мало", "is too small"},
        {"M too small, JSON",
         QUARVEX_SOLVE,
         {"--json", smallM},
         0,
         "слишком мало",
         "is too small",
         true},
        {"not a plan after hand steps",
         QUARVEX_SOLVE,
         {"--press", "manual:2:1,auto", textbook},
         0,
         "Таблица не задаёт план",
         "The table gives no plan"},
        {"not a plan, JSON",
         QUARVEX_SOLVE,
         {"--json", "--ranges", "--press", "manual:2:1,auto", textbook},
         0,
         "Таблица не задаёт план",
         "The table gives no plan",
         true},
        {"the run left open",
         QUARVEX_SOLVE,
         {"--press", "manual:1:1", textbook},
         0,
         "Выбран ключевой элемент (1,1)",
         "Pivot element chosen (1,1)"},
        {"a press on a disabled button",
         QUARVEX_SOLVE,
         {"--press", "result,auto,result", textbook},
         0,
         "\"Авто\" is disabled",
         "\"Auto\" is disabled"},
        {"sensitivity report",
         QUARVEX_SOLVE,
         {"--ranges", textbook},
         0,
         "Анализ чувствительности\nПо таблице 2, план x* = (4, 0)\nОграничения\n",
         "Sensitivity analysis\nFrom table 2, plan x* = (4, 0)\nConstraints\n"},
        {"captions of the user's own",
         QUARVEX_SOLVE,
         {"--ranges", captions},
         0,
         "Базис  БП  Столы  Стулья",
         "Basis  Plan  Столы  Стулья"},
        {"captions of the user's own, JSON",
         QUARVEX_SOLVE,
         {"--json", "--ranges", captions},
         0,
         "Столы",
         "Столы",
         true},
    };
    for (const CCase& c : cases) CheckCase(c);
}

// The English text output as a whole: the tableau's heads and its row of estimates keep their
// columns aligned, and the log and the box come after it.
TEST_F(TerminalLanguages, EnglishTextOutputOfTheTextbookProblem) {
    const CProgramRun run =
        RunIn(QUARVEX_SOLVE, kEnglishChoices[0], {kExamples + "textbook_max.txt"});
    EXPECT_EQ(run.m_nStatus, 0);
    EXPECT_EQ(run.m_strOut,
              "Table 1\n"
              "Basis  Plan  x 1  x 2  x 3  x 4\n"
              "x3        4    1    1    1    0\n"
              "x4        6    1    3    0    1\n"
              "Δ         0   -3   -2    0    0\n"
              "\n"
              "Table 2\n"
              "Basis  Plan  x 1  x 2  x 3  x 4\n"
              "x1        4    1    1    1    0\n"
              "x4        2    0    2   -1    1\n"
              "Δ        12    0    1    3    0\n"
              "\n"
              "Actions\n"
              "2 slack variables added\n"
              "Pivot element chosen (1,1)\n"
              "Optimal plan found x* = (4, 0)\n"
              "f(x*)= 12\n"
              "\n"
              "Result\n"
              "The plan is optimal x* = (4, 0)\n"
              "f(x*)= 12\n");
}

// Input that is refused (exit status 2) says why in the chosen language.
TEST_F(TerminalLanguages, RefusedInput) {
    const std::string textbook = kExamples + "textbook_max.txt";
    const std::string missing = (s_dir / "missing.txt").string();
    const std::string cut = File("cut.txt", "2 2\n1 1 <= 4\n");
    const std::string badSize = File("bad_size.txt", "0 2\n");
    const std::string zeros = File("zeros.txt", std::string("2 2\n1 1 <= 4\0", 13));
    const std::string encoding = File("encoding.txt", "1 1\n\x98 <= 1\nmax\n1\n");
    const std::string longWord = File("long.txt", "1 1\n" + std::string(300, '1') + " <= 1\n");
    const std::string comma = File("comma.txt", "1 1\n0,5 <= 1\nmax\n1\n");
    const std::string noSign = File("no_sign.txt", "1 1\n1 ? 1\nmax\n1\n");
    const std::string tooLarge =
        File("too_large.txt", "99 1\n" + Repeated("1 <= 1\n", 99) + "max\n1\n");
    const std::string bigDual =
        File("big_dual.txt", "60 1\n" + Repeated("1 = 1\n", 60) + "max\n1\n");
    const std::string third = File("third.txt", "1 1\n1/3 <= 1\nmax\n1\n");
    const std::string integer =
        File("integer.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 4\nGeneral\n x\nEnd\n");
    const std::vector<CCase> cases = {
        {"a file that is not there",
         QUARVEX_SOLVE,
         {missing},
         2,
         "Не удаётся открыть файл «",
         "Cannot open the file “"},
        {"a file cut short",
         QUARVEX_SOLVE,
         {cut},
         2,
         "Файл обрывается: нет значения 1 переменной 2 уравнения",
         "The file ends early: the value of variable 1 of equation 2 is missing"},
        {"a size out of range",
         QUARVEX_SOLVE,
         {badSize},
         2,
         "Число уравнений в файле должно быть целым от 1 до 100, а записано «0»",
         "The number of equations in the file must be a whole number from 1 to 100, but it is "
         "“0”"},
        {"zero bytes", QUARVEX_SOLVE, {zeros}, 2, "нулевые байты", "zero bytes"},
        {"neither UTF-8 nor Windows-1251",
         QUARVEX_SOLVE,
         {encoding},
         2,
         "байт 0x98 (смещение 4)",
         "byte 0x98 (offset 4)"},
        {"a word too long",
         QUARVEX_SOLVE,
         {longWord},
         2,
         "Слишком длинный текст в файле",
         "Text too long in the file"},
        {"a decimal comma",
         QUARVEX_SOLVE,
         {comma},
         2,
         "Ошибка ввода: Неправильный формат данных для 1 переменной 1 уравнения: дробная часть "
         "отделяется точкой, например 0.5",
         "Input error: Wrong number format for variable 1 of equation 1: the fractional part "
         "follows a point, for example 0.5"},
        {"a sign that is none",
         QUARVEX_SOLVE,
         {noSign},
         2,
         "Введите корректный знак для 1",
         "Enter a valid sign for equation 1"},
        {"a problem too large for the table",
         QUARVEX_SOLVE,
         {tooLarge},
         2,
         "Задача не помещается в симплекс-таблицу",
         "The problem does not fit the simplex table"},
        {"a dual too large for the editor",
         QUARVEX_SOLVE,
         {"--dual", bigDual},
         2,
         "Двойственная задача не помещается в редактор",
         "The dual problem does not fit the editor"},
        {"a number an LP file cannot hold",
         QUARVEX_SOLVE,
         {"--lp", "-", third},
         2,
         "число 1/3 для 1 переменной 1 уравнения не записывается",
         "the number 1/3 for variable 1 of equation 1 has no finite decimal form"},
        // Read by GLPK when it is there; its absence has a message of its own, which names the
        // file just as well.
        {"an integer variable in an LP file",
         QUARVEX_SOLVE,
         {integer},
         2,
         "integer.lp»",
         "integer.lp”"},
        {"a pivot element that is zero",
         QUARVEX_SOLVE,
         {"--press", "manual:1:4", textbook},
         2,
         "Ошибка ввода: Ключевой элемент (1,4) равен нулю",
         "Input error: The pivot element (1,4) is zero"},
        {"an equation out of range",
         QUARVEX_SOLVE,
         {"--press", "manual:5:1", textbook},
         2,
         "Номер уравнения должен быть от 1 до 2",
         "The equation number must be from 1 to 2"},
    };
    for (const CCase& c : cases) CheckCase(c);
}

// A --lang the program cannot follow is refused as any other faulty option is, in the
// environment's language; so is a second --lang.
TEST_F(TerminalLanguages, LanguageOptionRefused) {
    const std::string textbook = kExamples + "textbook_max.txt";
    struct CRefusal {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<CRefusal> refusals = {
        {{"--lang", "xx", textbook}, "--lang must be one of ru, en, not 'xx'"},
        {{"--lang=", textbook}, "--lang must be one of ru, en, not ''"},
        {{"--lang", "EN", textbook}, "--lang must be one of ru, en, not 'EN'"},
        {{textbook, "--lang"}, "--lang needs a language code"},
        {{"--lang", "--json", textbook}, "--lang needs a language code"},
        {{"--lang", "en", "--lang", "ru", textbook}, "--lang is given more than once"},
    };
    std::vector<std::string> programs = {QUARVEX_SOLVE};
#ifdef QUARVEX_PLOT
    programs.push_back(QUARVEX_PLOT);
#endif
    for (const std::string& program : programs) {
        for (const CRefusal& r : refusals) {
            std::vector<std::string> args = r.args;
            // quarvex-plot's picture follows the problem file.
            if (program != QUARVEX_SOLVE)
                args.insert(std::find(args.begin(), args.end(), textbook) + 1,
                            (s_dir / "refused.svg").string());
            for (const CLanguageChoice& choice : {kNoLocale, kEnglishChoices[1]}) {
                const CProgramRun run = RunIn(program, choice, args);
                EXPECT_EQ(run.m_nStatus, 2) << program << " " << r.message << " " << choice.name;
                EXPECT_EQ(run.m_strOut, "") << r.message;
                EXPECT_NE(run.m_strErr.find(r.message), std::string::npos)
                    << choice.name << ": " << run.m_strErr;
            }
        }
    }
    // "--" ends the options: a "--lang" after it is a file name, and the language stays.
    const CProgramRun after = RunIn(QUARVEX_SOLVE, kNoLocale, {"--", "--lang"});
    EXPECT_EQ(after.m_nStatus, 2);
    EXPECT_NE(after.m_strErr.find("Не удаётся открыть файл «--lang»"), std::string::npos)
        << after.m_strErr;
}

// Memory that runs out ends the program with the memory message in the language of the run.
TEST_F(TerminalLanguages, MemoryMessage) {
#ifdef LP_SANITIZED
    GTEST_SKIP() << "the sanitizers take more address space than any limit here leaves";
#endif
    // The largest Netlib instance needs far more than 6500 KiB for its tableaux as JSON.
    const std::string kb2 = std::string(LP_SOURCE_DIR) + "/tests/data/netlib/kb2.txt";
    const CProgramRun run =
        RunProgram("/bin/sh", {"-c", R"(ulimit -v 6500 && exec env -i "$0" "$@")", QUARVEX_SOLVE,
                               "--lang", "en", "--json", kb2});
    EXPECT_EQ(run.m_nStatus, 1);
    EXPECT_EQ(run.m_strOut, "");
    EXPECT_EQ(run.m_strErr,
              "quarvex-solve: Not enough memory: the computer's memory did not suffice for an "
              "exact fraction. The step was not taken; the table stays as it was before it.\n");
}

TEST_F(TerminalLanguages, Help) {
    CheckCase({"quarvex-solve --help",
               QUARVEX_SOLVE,
               {"--help"},
               0,
               "(\"Вручную\" on equation R and variable K); without it \"Авто\" is pressed",
               "(\"Manual\" on equation R and variable K); without it \"Auto\" is pressed"});
#ifdef QUARVEX_PLOT
    CheckCase({"quarvex-plot --help",
               QUARVEX_PLOT,
               {"--help"},
               0,
               "(\"Вручную\" on equation R",
               "(\"Manual\" on equation R"});
#endif
}

#ifdef QUARVEX_PLOT
// quarvex-plot prints texts only when it refuses its input or a press does nothing.
TEST_F(TerminalLanguages, PlotMessages) {
    const std::string textbook = kExamples + "textbook_max.txt";
    const std::string picture = (s_dir / "picture.svg").string();
    const std::string comma = File("plot_comma.txt", "1 2\n0,5 1 <= 1\nmax\n1 1\n");
    const std::vector<CCase> cases = {
        {"a file that is not there",
         QUARVEX_PLOT,
         {(s_dir / "none.txt").string(), picture},
         2,
         "Не удаётся открыть файл",
         "Cannot open the file",
         false,
         "none",
         true},
        {"a decimal comma",
         QUARVEX_PLOT,
         {comma, picture},
         2,
         "Ошибка ввода: Неправильный формат",
         "Input error: Wrong number format",
         false,
         comma},
        {"a pivot element that is zero",
         QUARVEX_PLOT,
         {"--press", "manual:1:4", textbook, picture},
         2,
         "равен нулю",
         "is zero",
         false,
         textbook},
        {"a press on a disabled button",
         QUARVEX_PLOT,
         {"--press", "result,auto", textbook, picture},
         0,
         "\"Авто\" is disabled",
         "\"Auto\" is disabled",
         false,
         textbook},
    };
    for (const CCase& c : cases) CheckCase(c);
}
#endif

}  // namespace
