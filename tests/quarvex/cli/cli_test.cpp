// quarvex-solve end to end: the worked textbook problems through the program, its options, its
// output forms and its exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "quarvex/problem/validation.h"
#include "tests/quarvex/results/xlsx_reader.h"
#include "tests/support/run_program.h"

namespace {

using nlohmann::json;

// LP_SOURCE_DIR must expand to a string literal, since it is wrapped in std::string before the
// path is joined. The trailing slash lets the tests append a bare file name.
const std::string kExamples = std::string(LP_SOURCE_DIR) + "/examples/";

// Runs the program once and hands back its exit status, standard output and standard error.
// Nothing is checked here, so runs that must be refused can use it too; `input` is what the
// program finds when the problem file is given as "-".
CProgramRun Solve(const std::vector<std::string>& args, const std::string& input = "") {
    return RunProgram(QUARVEX_SOLVE, args, input);
}

// For runs that must succeed: puts --json before the caller's arguments, which is why they are
// taken by value, and parses what comes out. Refused runs go through Solve, because they leave
// standard output empty and json::parse throws on empty text.
json SolveJson(std::vector<std::string> args) {
    args.insert(args.begin(), "--json");
    const CProgramRun run = Solve(args);
    // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in a
    // function that returns json. After a failure the parse still runs, and an exception from it
    // also ends the test as failed.
    EXPECT_EQ(run.m_nStatus, 0) << run.m_strErr;
    return json::parse(run.m_strOut);
}

using Grid = std::vector<std::vector<std::string>>;

// The whole standard output is compared, so column widths, blank lines and the order of tableaux,
// log and answer are all fixed by this test. A change in the layout of any of them has to be made
// here as well.
TEST(QuarvexSolveText, TextbookMaxPrintsEachTableauTheLogAndTheAnswer) {
    const CProgramRun run = Solve({kExamples + "textbook_max.txt"});
    EXPECT_EQ(run.m_nStatus, 0);
    EXPECT_EQ(run.m_strErr, "");
    // The second tableau can be followed by hand. Column x 1 has the lowest index, -3, and the
    // ratios 4/1 = 4 and 6/1 = 6 choose row 1. Row 2 minus row 1 gives 2, 0, 2, -1, 1; ИС plus
    // three times row 1 gives 12, 0, 1, 3, 0. No index is negative any more, so the plan is
    // optimal.
    EXPECT_EQ(run.m_strOut,
              "Таблица 1\n"
              "Базис  БП  x 1  x 2  x 3  x 4\n"
              "x3      4    1    1    1    0\n"
              "x4      6    1    3    0    1\n"
              "ИС      0   -3   -2    0    0\n"
              "\n"
              "Таблица 2\n"
              "Базис  БП  x 1  x 2  x 3  x 4\n"
              "x1      4    1    1    1    0\n"
              "x4      2    0    2   -1    1\n"
              "ИС     12    0    1    3    0\n"
              "\n"
              "Действия\n"
              "Добавлено 2 дополнительные переменные\n"
              "Выбран ключевой элемент (1,1)\n"
              "Получен оптимальный план x* = (4, 0)\n"
              "f(x*)= 12\n"
              "\n"
              "Результат\n"
              "План оптимален x* = (4, 0)\n"
              "f(x*)= 12\n");
}

// The same problem as in the text test, now cell by cell: a tableau is an array of rows, the first
// being the header and the last the index row, and every cell is a string, even a whole number.
TEST(QuarvexSolveJson, TextbookMaxStepByStep) {
    const json out = SolveJson({kExamples + "textbook_max.txt"});
    ASSERT_EQ(out["tableaux"].size(), 2u);
    // Headers carry a blank ("x 3") while the basis column names the same variable without one
    // ("x3"). Code that looks up a basic variable in the header has to allow for that.
    EXPECT_EQ(out["tableaux"][0].get<Grid>(), (Grid{{"Базис", "БП", "x 1", "x 2", "x 3", "x 4"},
                                                    {"x3", "4", "1", "1", "1", "0"},
                                                    {"x4", "6", "1", "3", "0", "1"},
                                                    {"ИС", "0", "-3", "-2", "0", "0"}}));
    EXPECT_EQ(out["tableaux"][1].get<Grid>(), (Grid{{"Базис", "БП", "x 1", "x 2", "x 3", "x 4"},
                                                    {"x1", "4", "1", "1", "1", "0"},
                                                    {"x4", "2", "0", "2", "-1", "1"},
                                                    {"ИС", "12", "0", "1", "3", "0"}}));
    // The log keeps \r\n line ends in JSON, also after its last line, whereas the text form prints
    // plain \n.
    EXPECT_EQ(out["log"],
              "Добавлено 2 дополнительные переменные\r\nВыбран ключевой элемент (1,1)\r\n"
              "Получен оптимальный план x* = (4, 0)\r\nf(x*)= 12\r\n");
    // Unlike the log, the text of this box has no line end after its last line.
    EXPECT_EQ(out["messages"], json::parse(R"([{"caption": "Результат", "icon": "information",
                                               "text": "План оптимален x* = (4, 0)\r\nf(x*)= 12"}])"));
    EXPECT_EQ(out["outcome"], "unique");
    // Both tableaux of a run made step by step are recorded, so the count equals the number shown.
    // Compare the run by "result", which records none.
    EXPECT_EQ(out["snapshots"], 2);
    // The keys stand in the documented order.
    std::vector<std::string> keys;
    for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
    // The order of keys has to be read from the raw output: nlohmann::json keeps the members of an
    // object sorted by name, so the parsed value no longer knows how they were printed.
    const CProgramRun raw = Solve({"--json", kExamples + "textbook_max.txt"});
    EXPECT_LT(raw.m_strOut.find("\"tableaux\""), raw.m_strOut.find("\"log\""));
    EXPECT_LT(raw.m_strOut.find("\"messages\""), raw.m_strOut.find("\"outcome\""));
    EXPECT_LT(raw.m_strOut.find("\"outcome\""), raw.m_strOut.find("\"snapshots\""));
}

// "result" runs to the end in one press. The log still names the key element of the step in
// between, so the log is complete even where tableaux are left out.
TEST(QuarvexSolveJson, ResultShowsOnlyTheFinalTableauAndDisablesTheExport) {
    const json out = SolveJson({"--press", "result", kExamples + "textbook_max.txt"});
    ASSERT_EQ(out["tableaux"].size(), 2u) << "the opening tableau and the final one";
    // Row 3 is the index row: row 0 is the header and rows 1 and 2 are the two constraints.
    EXPECT_EQ(out["tableaux"][1][3].get<std::vector<std::string>>(),
              (std::vector<std::string>{"ИС", "12", "0", "1", "3", "0"}));
    EXPECT_EQ(out["log"],
              "Добавлено 2 дополнительные переменные\r\nВыбран ключевой элемент (1,1)\r\n"
              "Получен оптимальный план x* = (4, 0)\r\nf(x*)= 12\r\n");
    EXPECT_EQ(out["outcome"], "unique");
    // With no recorded tableaux there is nothing to export, which is the state in which --xlsx
    // after "result" is refused in the table of refused inputs below.
    EXPECT_EQ(out["snapshots"], 0);
}

// --decimal changes how numbers are written, with three digits after the point, in the tableaux
// and in the message alike: 12 becomes 12.000. The plan is the one of the exact run.
TEST(QuarvexSolveJson, DecimalMode) {
    const json out = SolveJson({"--decimal", kExamples + "textbook_max.txt"});
    EXPECT_EQ(out["tableaux"][1][3].get<std::vector<std::string>>(),
              (std::vector<std::string>{"ИС", "12.000", "0.000", "1.000", "3.000", "0.000"}));
    EXPECT_EQ(out["messages"][0]["text"], "План оптимален x* = (4.000, 0.000)\r\nf(x*)= 12.000");
}

// When the optimum is not unique, the program makes one more step to find a second optimal plan
// and answers with the segment between the two: k = 1 gives (3, 1) and k = 0 gives (0, 4).
TEST(QuarvexSolveJson, ManyOptimalPlansTakeTheExtraStep) {
    struct Case {
        const char* file;
        const char* value;
    };
    // The Min problem has the same two plans and the opposite value, which checks that the sign is
    // turned back before f(x*) is printed.
    for (const Case& c : {Case{"many_optima.txt", "4"}, Case{"many_optima_min.txt", "-4"}}) {
        const json out = SolveJson({kExamples + c.file});
        // Shared by the box and the log, so both must spell the answer alike. Here the trailing
        // \r\n belongs to the box text too, unlike the box of a unique optimum.
        const std::string joined =
            std::string("x* = k(3, 1) + (1-k) (0, 4)\r\nf(x*)= ") + c.value + "\r\n";
        ASSERT_EQ(out["messages"].size(), 1u) << c.file;
        EXPECT_EQ(out["messages"][0]["caption"], "Результат");
        // The heading ends with a blank and a bare \n, while the lines after it use \r\n; the
        // comparison is exact, so both details count.
        EXPECT_EQ(out["messages"][0]["text"],
                  "Бесконечное множество оптимальных планов \n" + joined);
        const std::string log = out["log"];
        // Searching for the two pieces as one string also fixes their order: the answer must
        // follow the key element (2,4) of the extra step directly, with no line between them.
        EXPECT_NE(log.find("Выбран ключевой элемент (2,4)\r\n" + joined), std::string::npos) << log;
        EXPECT_EQ(out["outcome"], "many");
        // The extra step is shown but neither counted nor recorded.
        EXPECT_EQ(out["snapshots"].get<std::size_t>() + 1, out["tableaux"].size());
    }
}

// An artificial variable z has the cost -M in a Max problem. With z1 basic in row 1, an index is
// -M times the row 1 cell minus the variable's own cost: 4 gives -4M, 2 gives -2M-1, 1 gives -M-1
// and -1 gives M. For z 1 itself, -M+M is 0.
TEST(QuarvexSolveJson, ArtificialStartingTableauSplitsTheIndexRowIntoMParts) {
    // One step by hand leaves the opening tableau at index 0 and stops before the end, hence the
    // outcome "open".
    const json common = SolveJson({"--press", "manual:1:1", kExamples + "artificial_start.txt"});
    EXPECT_EQ(common["tableaux"][0].get<Grid>(),
              (Grid{{"Базис", "БП", "x 1", "x 2", "x 3", "x 4", "z 1"},
                    {"z1", "4", "2", "1", "-1", "0", "1"},
                    {"x4", "6", "1", "1", "0", "1", "0"},
                    {"ИС", "-4M", "-2M-1", "-M-1", "M", "0", "0"}}));
    EXPECT_EQ(common["outcome"], "open");
    // In decimals the factor of M gets three digits as well, but a factor of 1 is not written
    // ("-M-1.000", "M") and a part that is zero is dropped, unless both are zero, which gives
    // "0.000".
    const json decimal =
        SolveJson({"--decimal", "--press", "auto", kExamples + "artificial_start.txt"});
    EXPECT_EQ(decimal["tableaux"][0][3].get<std::vector<std::string>>(),
              (std::vector<std::string>{"ИС", "-4.000M", "-2.000M-1.000", "-M-1.000", "M", "0.000",
                                        "0.000"}));
    // Captions rename the problem's own variables; the slack columns x 3 and x 4 and the
    // artificial z 1 keep their generated names.
    const json captions =
        SolveJson({"--press", "auto", kExamples + "artificial_start_captions.txt"});
    EXPECT_EQ(captions["tableaux"][0][0].get<std::vector<std::string>>(),
              (std::vector<std::string>{"Базис", "БП", "a", "b", "x 3", "x 4", "z 1"}));
    // Tableau 1, row 1, cell 0 is the basis column after the first step, so the caption has to
    // appear there as well as in the header.
    EXPECT_EQ(captions["tableaux"][1][1][0], "a")
        << "own variable 1 is basic in row 1 after the step";
}

TEST(QuarvexSolveJson, RunsThatEndWithoutAPlan) {
    struct Case {
        const char* file;
        const char* outcome;
        const char* text;
    };
    for (const Case& c :
         {Case{"unbounded.txt", "unbounded",
               "Нет оптимального плана\nФункция не ограничена на множестве планов"},
          Case{"no_plan.txt", "artificial",
               "Нет оптимального плана\nСреди базисов содержится искусственный базис"}}) {
        const json out = SolveJson({kExamples + c.file});
        EXPECT_EQ(out["outcome"], c.outcome) << c.file;
        ASSERT_EQ(out["messages"].size(), 1u) << c.file;
        EXPECT_EQ(out["messages"][0]["caption"], "Ошибка");
        EXPECT_EQ(out["messages"][0]["icon"], "warning");
        EXPECT_EQ(out["messages"][0]["text"], c.text);
    }
    // The two ends of the method without an answer have outcomes of their own, apart from an
    // arithmetic fault. M too small: max -20000 x1 with 2 x1 = 2 keeps z1 in the optimum.
    const std::filesystem::path smallM =
        std::filesystem::path(testing::TempDir()) / "quarvex_small_m.txt";
    std::ofstream(smallM, std::ios::binary) << "1 1\r\n2 = 2\r\nmax\r\n-20000\r\n";
    const json small = SolveJson({smallM.string()});
    EXPECT_EQ(small["outcome"], "small_m");
    ASSERT_EQ(small["messages"].size(), 1u);
    EXPECT_EQ(small["messages"][0]["caption"], "Ошибка");
    // Not a plan: a step by hand on (2,1) of the textbook problem leaves x3 negative, and the
    // next "Авто" says so.
    const json notAPlan = SolveJson({"--press", "manual:2:1,auto", kExamples + "textbook_max.txt"});
    EXPECT_EQ(notAPlan["outcome"], "not_a_plan");
    ASSERT_EQ(notAPlan["messages"].size(), 1u);
    EXPECT_EQ(std::string(notAPlan["messages"][0]["text"]).rfind("Таблица не задаёт план", 0), 0u);
    // One slack and one artificial variable: the singular forms of the first log lines.
    const std::string log = SolveJson({kExamples + "no_plan.txt"})["log"];
    EXPECT_EQ(
        log.rfind("Добавленa 1 дополнительная переменная\r\nДобавлен 1 искусственный базис\r\n", 0),
        0u)
        << log;
}

// A dense 30 x 30 problem whose exact values outgrow 64 bits on the way: the run goes on to the
// optimum (glpsol --exact: 267.937018421132), exactly, with the exit status 0.
TEST(QuarvexSolveJson, ValuesBeyond64BitsReachTheOptimum) {
    // Solve is called directly so that a bad status stops the test with the program's own error
    // text before anything is parsed.
    const CProgramRun run =
        Solve({"--json",
               std::string(LP_SOURCE_DIR) + "/tests/quarvex/cli/dense_30x30_beyond_64_bits.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    const json out = json::parse(run.m_strOut);
    EXPECT_EQ(out["outcome"], "unique");
    ASSERT_EQ(out["messages"].size(), 1u);
    EXPECT_EQ(out["messages"][0]["caption"], "Результат");
    const std::string text = out["messages"][0]["text"];
    // 62209349/232179 is about 267.937018, the reference value above. The expected fraction is
    // exact, so a result that went through floating point on the way would not match it.
    EXPECT_NE(text.find("\r\nf(x*)= 62209349/232179"), std::string::npos) << text;
    // A unique optimum takes no extra step, so here the two counts are equal, without the
    // difference of 1 seen with many optima.
    EXPECT_EQ(out["snapshots"], out["tableaux"].size());
}

// A Netlib instance whose values have dozens of digits: the box text, the log and the JSON
// tableaux carry every digit.
TEST(QuarvexSolveJson, LongValuesAreCarriedWhole) {
    // "result" keeps the output small: the tableaux between the first and the last are not shown,
    // whatever the number of steps.
    const CProgramRun run = Solve({"--json", "--press", "result",
                                   std::string(LP_SOURCE_DIR) + "/tests/data/netlib/blend.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    const json out = json::parse(run.m_strOut);
    // The reduced fraction, about -30.81: a 41-digit numerator over a 39-digit denominator.
    // Neither fits a 64-bit integer, so a fixed buffer or a narrowing on the way to the output
    // would show as missing digits.
    const std::string value =
        "-10443121751772688244793857993479840235857/338928695466753487149843750000000000000";
    const std::string text = out["messages"][0]["text"];
    EXPECT_NE(text.find("f(x*)= " + value), std::string::npos) << text;
    EXPECT_NE(out["log"].get<std::string>().find("f(x*)= " + value), std::string::npos);
    // The table holds the maximisation form: F is the negated minimum.
    const json& last = out["tableaux"].back();
    // The last row is the index row and its cell 1 holds the function value. substr(1) removes the
    // leading minus, which turns the minimum into the value of the maximisation form.
    EXPECT_EQ(last[last.size() - 1][1], value.substr(1));
}

TEST(QuarvexSolveJson, PressesRunInOrder) {
    // A step by hand, then "Авто" to the end; "Результат" after "Авто" is disabled and does nothing.
    const CProgramRun run =
        Solve({"--json", "--press", "manual:1:1,auto,result", kExamples + "textbook_max.txt"});
    ASSERT_EQ(run.m_nStatus, 0);
    const json out = json::parse(run.m_strOut);
    EXPECT_EQ(out["outcome"], "unique");
    EXPECT_EQ(out["tableaux"].size(), 2u);
    // Pressing a disabled button is no error: the program notes it on standard error, goes on and
    // still exits with 0.
    EXPECT_NE(run.m_strErr.find("\"Результат\" is disabled"), std::string::npos) << run.m_strErr;
    // Presses that end before the run does leave it open.
    const json open = SolveJson({"--press", "auto", kExamples + "artificial_start.txt"});
    EXPECT_EQ(open["outcome"], "open");
    EXPECT_EQ(open["messages"].size(), 0u);
}

// A problem read from standard input must give the same answer whether it arrives in Windows-1251
// or in UTF-8. The output is UTF-8 in both cases, which json::parse needs: it rejects other bytes.
TEST(QuarvexSolveInput, StandardInputAndBothEncodings) {
    // Opened in binary mode so that the bytes reach the program unchanged, line ends included.
    std::ifstream in(kExamples + "furniture_captions.txt", std::ios::binary);
    const std::string cp1251{std::istreambuf_iterator<char>(in), {}};
    const CProgramRun fromStdin = Solve({"--json", "-"}, cp1251);
    ASSERT_EQ(fromStdin.m_nStatus, 0) << fromStdin.m_strErr;
    const json out = json::parse(fromStdin.m_strOut);
    // Cells 0 and 1 of the header are the basis and value columns, so cell 2 is the first
    // variable.
    EXPECT_EQ(out["tableaux"][0][0][2], "Столы");
    // Check by hand: 4*12 + 2*6 = 60 and 2*12 + 4*6 = 48 use up both rows, and 8*12 + 6*6 = 132.
    EXPECT_EQ(out["messages"][0]["text"], "План оптимален x* = (12, 6)\r\nf(x*)= 132");
    const CProgramRun utf8 =
        Solve({"--json", "-"}, "2 2\n4 2 <= 60\n2 4 <= 48\nmax\n8 6\nСтолы Стулья Запас\n");
    // Comparing the whole JSON covers captions, tableaux, log and messages at once. The literal
    // must stay the same problem as the file, or the two runs cannot agree.
    EXPECT_EQ(json::parse(utf8.m_strOut), out);
}

TEST(QuarvexSolveInput, RefusedInputExitsWithTwoAndSaysWhy) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("quarvex_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string message;  // part of standard error
    };
    const std::string textbook = kExamples + "textbook_max.txt";
    const char* equationRange = "Ошибка ввода: Номер уравнения должен быть от 1 до 2";
    std::string big = "99 1\r\n";
    for (int i = 0; i < 99; ++i) big += "1 <= 1 \r\n";
    big += "max\r\n1 \r\n";
    const Case cases[] = {
        {"no file", {}, "", "no problem file given"},
        {"two files", {"a.txt", "b.txt"}, "", "only one problem file"},
        {"unknown option", {"--fast", "x.txt"}, "", "unknown option '--fast'"},
        {"missing file", {(dir / "absent.txt").string()}, "", "Не удаётся открыть файл"},
        {"damaged file",
         {"-"},
         "2 2\r\n1 1 <= 4 \r\n",
         "Файл обрывается: нет значения 1 переменной 2 уравнения"},
        {"size out of range",
         {"-"},
         "0 2",
         "Число уравнений в файле должно быть целым от 1 до 100"},
        {"empty sign",
         {"-"},
         "1 1\r\n1 x 4 max 1",
         "Ошибка ввода: Введите корректный знак для 1 уравнения"},
        {"unreadable coefficient",
         {"-"},
         "1 2 1 1,5 <= 4 max 1 1",
         "Ошибка ввода: Неправильный формат данных для 2 переменной 1 уравнения"},
        {"number beyond a cell",
         {"-"},
         "1 2 1 2147483648 <= 4 max 1 1",
         "Ошибка ввода: " + CellLimitText("для 2 переменной 1 уравнения")},
        {"table too small", {"-"}, big, "Задача не помещается в симплекс-таблицу"},
        {"bad button", {"--press", "auto,jump", "-"}, "", "unknown button 'jump'"},
        {"bad key element", {"--press", "manual:1", "-"}, "", "manual:R:K"},
        // A key element that "Вручную" refuses with its box, also after steps that went well.
        {"equation 0", {"--press", "manual:0:0", textbook}, "", equationRange},
        {"equation beyond the table", {"--press", "manual:999:1", textbook}, "", equationRange},
        {"refused after a step",
         {"--press", "manual:1:1,manual:3:1,auto", textbook},
         "",
         "--press manual:3:1: Ошибка ввода: Номер уравнения должен быть от 1 до 2"},
        {"variable beyond the table",
         {"--press", "manual:1:9", textbook},
         "",
         "Ошибка ввода: Номер переменной должен быть от 1 до 4"},
        {"zero key element",
         {"--press", "manual:1:4", textbook},
         "",
         "Ошибка ввода: Ключевой элемент (1,4) равен нулю"},
        {"empty press list", {"--press", "", "-"}, "", "--press needs at least one button"},
        {"press without list", {"--press"}, "", "--press needs a list of buttons"},
        {"free without dual", {"--free", "1", "-"}, "", "--free goes with --dual"},
        {"dual with json", {"--dual", "--json", "-"}, "", "--dual prints the dual problem"},
        {"dual with a handout",
         {"--dual", "--html", (dir / "out.html").string(), "-"},
         "",
         "--dual prints the dual problem"},
        {"handout without a name",
         {"--latex=", textbook},
         "",
         "--latex needs the name of the LaTeX file"},
        {"web page without a name", {"--html", "--json", textbook}, "", "--html needs the name"},
        {"export after Результат",
         {"--press", "result", "--xlsx", (dir / "out.xlsx").string(), "-"},
         "1 1 1 <= 4 max 1",
         "the \"Excel\" button is disabled"},
        // Options are read strictly: each once, numbers as plain digits, no option for a value.
        {"option twice",
         {"--press", "auto", "--press", "result", textbook},
         "",
         "--press is given more than once"},
        {"flag twice",
         {"--decimal", textbook, "--decimal"},
         "",
         "--decimal is given more than once"},
        {"flag with a value", {"--json=yes", textbook}, "", "--json takes no value"},
        {"option for a value",
         {"--xlsx", "--json", textbook},
         "",
         "--xlsx needs the name of the workbook"},
        {"option for the list",
         {"--press", "--json", textbook},
         "",
         "--press needs a list of buttons"},
        {"short unknown option", {"-x", textbook}, "", "unknown option '-x'"},
        {"unknown option with a value", {"--fast=1", textbook}, "", "unknown option '--fast'"},
        {"number with a plus",
         {"--press", "manual:+1:1", textbook},
         "",
         "--press: 'manual:+1:1' is not manual:R:K with whole numbers R and K"},
        {"number with a blank",
         {"--press", "manual: 1:1", textbook},
         "",
         "--press: 'manual: 1:1' is not manual:R:K"},
        {"number with a tab", {"--press", "manual:\t1:1", textbook}, "", "is not manual:R:K"},
        {"free number with a blank",
         {"--dual", "--free", "1 ", textbook},
         "",
         "--free: '1 ' is not the number of a variable"},
        {"option after --", {textbook, "--", "--json"}, "", "only one problem file may be given"},
        {"file named like an option", {"--", "--json"}, "", "Не удаётся открыть файл"},
    };
    for (const Case& c : cases) {
        const CProgramRun run = Solve(c.args, c.input);
        EXPECT_EQ(run.m_nStatus, 2) << c.name << ": " << run.m_strErr;
        EXPECT_EQ(run.m_strOut, "") << c.name;
        EXPECT_NE(run.m_strErr.find(c.message), std::string::npos)
            << c.name << ": " << run.m_strErr;
        EXPECT_NE(run.m_strErr.find("quarvex-solve: "), std::string::npos) << c.name;
        EXPECT_EQ(run.m_strErr.find("[ERROR]"), std::string::npos)
            << c.name << ": the workbook library's own line: " << run.m_strErr;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xlsx"));
    std::filesystem::remove_all(dir);
}

TEST(QuarvexSolveOptions, HelpAndVersion) {
    const CProgramRun help = Solve({"--help"});
    EXPECT_EQ(help.m_nStatus, 0);
    // A prefix test: the first usage line is fixed, while the text after it may grow.
    EXPECT_EQ(help.m_strOut.rfind(
                  "usage: quarvex-solve [--decimal] [--press LIST] [--json] [--xlsx OUT] FILE", 0),
              0u);
    EXPECT_NE(help.m_strOut.find("manual:R:K"), std::string::npos);
    const CProgramRun version = Solve({"--version"});
    EXPECT_EQ(version.m_nStatus, 0);
    EXPECT_EQ(version.m_strOut.rfind("quarvex-solve ", 0), 0u);
    // Both spellings must print the same text, byte for byte.
    EXPECT_EQ(Solve({"-h"}).m_strOut, help.m_strOut);
    // Options may also be given as --option=value.
    const CProgramRun attached =
        Solve({"--press=result", "--json", kExamples + "textbook_max.txt"});
    EXPECT_EQ(json::parse(attached.m_strOut)["outcome"], "unique");
}

TEST(QuarvexSolveExport, WritesTheWorkbookOfTheRecordedTableaux) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("quarvex_cli_" + std::to_string(::getpid()) + ".xlsx");
    const CProgramRun run = Solve({"--xlsx", path.string(), kExamples + "textbook_max.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    std::ifstream in(path, std::ios::binary);
    // The string starts as two zero bytes, so an empty or one-byte file fails the comparison
    // instead of passing by accident.
    std::string head(2, '\0');
    in.read(head.data(), 2);
    EXPECT_EQ(head, "PK") << "an .xlsx file is a zip archive";
    std::filesystem::remove(path);
}

TEST(QuarvexSolveExport, WritesTheHandoutsBesideTheWorkbook) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quarvex_cli_handout_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const CProgramRun run =
        Solve({"--decimal", "--press", "auto,auto,auto", "--xlsx", (dir / "a.xlsx").string(),
               "--latex", (dir / "a.tex").string(), "--html", (dir / "a.html").string(), "--json",
               kExamples + "furniture_captions.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(json::parse(run.m_strOut)["outcome"], "unique");
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string tex = read(dir / "a.tex");
    const std::string html = read(dir / "a.html");
    EXPECT_EQ(tex.rfind("% The handout", 0), 0u);
    EXPECT_NE(tex.find("\\documentclass"), std::string::npos);
    EXPECT_NE(tex.find("Столы"), std::string::npos);
    EXPECT_NE(tex.find("\\keycell{"), std::string::npos);
    EXPECT_NE(tex.find("132.000"), std::string::npos) << "the decimal number mode";
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("Стулья"), std::string::npos);
    EXPECT_NE(html.find("План оптимален"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.xlsx"));

    // A read-only file is refused and keeps its bytes; the program says which option failed.
    { std::ofstream(dir / "ro.tex") << "old"; }
    std::filesystem::permissions(
        dir / "ro.tex", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const CProgramRun refused =
        Solve({"--latex", (dir / "ro.tex").string(), kExamples + "textbook_max.txt"});
    EXPECT_EQ(refused.m_nStatus, 1);
    EXPECT_NE(refused.m_strErr.find("--latex: Cannot write the handout " +
                                    (dir / "ro.tex").string() + ": the file is read-only."),
              std::string::npos)
        << refused.m_strErr;
    EXPECT_EQ(read(dir / "ro.tex"), "old");
    std::filesystem::remove_all(dir);
}

// The words of a problem file, whatever blanks and line ends part them.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The objective value of the last answer a run printed ("f(x*)= V").
std::string OptimumOf(const CProgramRun& run) {
    const std::size_t at = run.m_strOut.rfind("f(x*)= ");
    if (at == std::string::npos) return "no optimum in: " + run.m_strOut;
    const std::size_t from = at + 7;
    return run.m_strOut.substr(from, run.m_strOut.find_first_of("\r\n", from) - from);
}

// The dual variable of an "=" row is free and goes out as y' - y'', two columns named so in the
// captions; the dual reaches the primal's optimum, and its dual is the "=" row again. A free
// variable (--free) gives an "=" row of the dual, which its dual splits in turn.
TEST(QuarvexSolveDual, EquationsGiveTheDualThePrimalsOptimum) {
    struct Case {
        const char* name;
        std::string primal;
        std::vector<std::string> free;  // --free VALUE, when not empty
        std::string dual;               // the dual's file, when checked whole
        std::string optimum;
    };
    const Case cases[] = {
        {"one equation",
         "1 1\r\n1 = 1\r\nmax\r\n-1\r\n",
         {},
         "1 2\r\n1 -1 >= -1 \r\nmin\r\n1 -1 \r\ny1' y1'' ",
         "-1"},
        {"equation and inequality, Min",
         "2 2\r\n1 1 = 2\r\n1 -1 >= -1\r\nmin\r\n2 3\r\n",
         {},
         "",
         "4"},
        {"free variable and an equation",
         "2 2\r\n1 1 <= 4\r\n1 -1 = 1\r\nmax\r\n1 2\r\n",
         {"--free", "2"},
         "2 3\r\n1 1 -1 >= 1 \r\n1 -1 1 = 2 \r\nmin\r\n4 1 -1 \r\ny1 y2' y2'' ",
         "11/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CProgramRun primal = Solve({"--press", "result", "-"}, c.primal);
        ASSERT_EQ(primal.m_nStatus, 0) << primal.m_strErr;
        std::vector<std::string> args = {"--dual"};
        args.insert(args.end(), c.free.begin(), c.free.end());
        args.push_back("-");
        const CProgramRun dual = Solve(args, c.primal);
        ASSERT_EQ(dual.m_nStatus, 0) << dual.m_strErr;
        if (!c.dual.empty()) {
            EXPECT_EQ(dual.m_strOut, c.dual);
        }
        const CProgramRun solvedDual = Solve({"--press", "result", "-"}, dual.m_strOut);
        ASSERT_EQ(solvedDual.m_nStatus, 0) << solvedDual.m_strErr;
        // A free variable is solved for as the dual of the dual writes it, x' - x''.
        const CProgramRun back = Solve({"--dual", "-"}, dual.m_strOut);
        const CProgramRun solvedPrimal =
            c.free.empty() ? primal : Solve({"--press", "result", "-"}, back.m_strOut);
        EXPECT_EQ(OptimumOf(solvedPrimal), c.optimum);
        EXPECT_EQ(OptimumOf(solvedDual), c.optimum);
        if (c.free.empty()) {
            EXPECT_EQ(Words(back.m_strOut), Words(c.primal)) << back.m_strOut;
        }
    }
}

TEST(QuarvexSolveDual, WritesTheDualAsAProblemFile) {
    const CProgramRun run = Solve({"--dual", kExamples + "dual_primal.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strOut, "2 2\r\n1 -3 >= 5 \r\n2 -1 >= 4 \r\nmin\r\n4 -3 \r\n");
    const CProgramRun free = Solve({"--dual", "--free", "2", kExamples + "dual_primal.txt"});
    EXPECT_EQ(free.m_strOut, "2 2\r\n1 -3 >= 5 \r\n2 -1 = 4 \r\nmin\r\n4 -3 \r\n");
    // The primal's captions do not name the dual's variables and are left out.
    const CProgramRun captions = Solve({"--dual", kExamples + "furniture_captions.txt"});
    EXPECT_EQ(captions.m_strOut, "2 2\r\n4 2 >= 8 \r\n2 4 >= 6 \r\nmin\r\n60 48 \r\n");
    // The output is a problem file: its dual is the aligned primal again.
    const CProgramRun back = Solve({"--dual", "-"}, run.m_strOut);
    EXPECT_EQ(back.m_strOut, "2 2\r\n1 2 <= 4 \r\n-3 -1 <= -3 \r\nmax\r\n5 4 \r\n");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    for (const Case& c :
         {Case{{"--dual", "--free", "3", "-"},
               "1 2 1 1 <= 1 max 1 1",
               "--free: '3' is not the number"},
          Case{{"--dual", "--free", "1,x", "-"}, "1 2 1 1 <= 1 max 1 1", "--free: 'x'"},
          Case{{"--dual", "-"}, "1 2 1 1 <= 1 max 1 ", "Файл обрывается"},
          Case{{"--dual", "-"},
               "1 2 1 1 <= 1 max 1 a",
               "Ошибка ввода: Неправильный формат данных для 2 коэффициента целевой функции"},
          // The ">=" row of a Max problem is negated, and -2147483648 becomes too large.
          Case{{"--dual", "-"},
               "1 2 1 -2147483648 >= 1 max 1 1",
               "Ошибка ввода: " + CellLimitText("для 2 переменной 1 уравнения")}}) {
        const CProgramRun refused = Solve(c.args, c.input);
        EXPECT_EQ(refused.m_nStatus, 2) << c.message;
        EXPECT_EQ(refused.m_strOut, "");
        EXPECT_NE(refused.m_strErr.find(c.message), std::string::npos) << refused.m_strErr;
    }
}

// --ranges: the sensitivity report after the run, as two tables or as the "sensitivity" object.
TEST(QuarvexSolveRanges, TextTablesAfterTheRun) {
    const CProgramRun plain = Solve({kExamples + "textbook_max.txt"});
    const CProgramRun run = Solve({"--ranges", kExamples + "textbook_max.txt"});
    ASSERT_EQ(run.m_nStatus, 0) << run.m_strErr;
    EXPECT_EQ(run.m_strErr, "");
    EXPECT_EQ(run.m_strOut,
              plain.m_strOut +
                  "\n"
                  "Анализ чувствительности\n"
                  "По таблице 2, план x* = (4, 0)\n"
                  "Ограничения\n"
                  "Ограничение  Знак  Теневая цена  Правая часть  Нижняя граница  Верхняя граница\n"
                  "1              <=             3             4               0                6\n"
                  "2              <=             0             6               4               +∞\n"
                  "Переменные\n"
                  "Переменная  Значение  Приведённая стоимость  Коэффициент  Нижняя граница  "
                  "Верхняя граница\n"
                  "x1                 4                      0            3               2        "
                  "       "
                  "+∞\n"
                  "x2                 0                     -1            2              −∞        "
                  "        "
                  "3\n");
    // Decimals and the note of a degenerate optimum.
    const CProgramRun degenerate =
        Solve({"--ranges", "--decimal", "-"}, "3 2\n1 0 <= 2\n0 1 <= 2\n1 1 <= 4\nmax\n1 1\n");
    ASSERT_EQ(degenerate.m_nStatus, 0) << degenerate.m_strErr;
    EXPECT_NE(degenerate.m_strOut.find("x1             2.000                  0.000        1.000"),
              std::string::npos)
        << degenerate.m_strOut;
    EXPECT_TRUE(degenerate.m_strOut.ends_with(
        "Оптимальный план вырожден (базисная переменная равна 0): диапазоны относятся только к "
        "этому базису\n"))
        << degenerate.m_strOut;
}

TEST(QuarvexSolveRanges, JsonSensitivityObject) {
    const json out = SolveJson({"--ranges", kExamples + "textbook_max.txt"});
    EXPECT_EQ(out["sensitivity"], json::parse(R"({"degenerate": false,
        "constraints": [
          {"row": 1, "shadow_price": "3", "rhs": "4", "rhs_low": "0", "rhs_high": "6"},
          {"row": 2, "shadow_price": "0", "rhs": "6", "rhs_low": "4", "rhs_high": null}],
        "variables": [
          {"column": 1, "name": "x1", "value": "4", "reduced_cost": "0", "cost": "3",
           "cost_low": "2", "cost_high": null},
          {"column": 2, "name": "x2", "value": "0", "reduced_cost": "-1", "cost": "2",
           "cost_low": null, "cost_high": "3"}],
        "table": {"number": 2, "plan": ["4", "0"]}})"));
    // The other keys are those of a run without --ranges, and "sensitivity" follows them.
    json plain = SolveJson({kExamples + "textbook_max.txt"});
    json ranged = out;
    ranged.erase("sensitivity");
    EXPECT_EQ(ranged, plain);
    const CProgramRun raw = Solve({"--json", "--ranges", kExamples + "textbook_max.txt"});
    EXPECT_GT(raw.m_strOut.find("\"sensitivity\""), raw.m_strOut.find("\"snapshots\""));

    // Exact fractions whatever the number mode; captions name the variables; a row typed with a
    // negative right-hand side is reported as typed.
    const json decimal = SolveJson({"--ranges", "--decimal", kExamples + "fractions_decimals.txt"});
    EXPECT_EQ(decimal["sensitivity"]["constraints"][1]["shadow_price"], "4/11");
    EXPECT_EQ(decimal["sensitivity"]["variables"][2]["cost_high"], "20/7");
    const json captions = SolveJson({"--ranges", kExamples + "furniture_captions.txt"});
    EXPECT_EQ(captions["sensitivity"]["variables"][0]["name"], "Столы");
    const CProgramRun negated =
        Solve({"--json", "--ranges", "-"}, "2 2\n-1 -1 >= -4\n1 3 <= 6\nmax\n3 2\n");
    const json row = json::parse(negated.m_strOut)["sensitivity"]["constraints"][0];
    EXPECT_EQ(row, json::parse(R"({"row": 1, "shadow_price": "-3", "rhs": "-4", "rhs_low": "-6",
                                    "rhs_high": "0"})"));
}

// --ranges needs a tableau that is an optimum now. Otherwise the run still succeeds and prints its
// usual result; the reason goes to standard error, so standard output stays valid JSON.
TEST(QuarvexSolveRanges, NoOptimumGivesNullAndTheReason) {
    // In the last case two "auto" presses reach the optimum and report it, and then a step at
    // (1,3) puts x3 back in place of x1. The value drops to 12 - 3*4 = 0, so having once been
    // optimal is not enough for a report.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {"unbounded", {kExamples + "unbounded.txt"}, "outcome unbounded"},
        {"no plan", {kExamples + "no_plan.txt"}, "outcome artificial"},
        {"open", {"--press", "auto", kExamples + "artificial_start.txt"}, "outcome open"},
        {"a step by hand after the end",
         {"--press", "auto,auto,manual:1:3", kExamples + "textbook_max.txt"},
         "no longer an optimum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--json", "--ranges"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CProgramRun run = Solve(args);
        EXPECT_EQ(run.m_nStatus, 0);
        const json out = json::parse(run.m_strOut);
        // Fatal on purpose: `out` is const, and reading a key that is not there from a const json
        // object is undefined behaviour. The key must be present and null, not left out.
        ASSERT_TRUE(out.contains("sensitivity"));
        EXPECT_TRUE(out["sensitivity"].is_null());
        EXPECT_NE(run.m_strErr.find("quarvex-solve: --ranges: no sensitivity report: "),
                  std::string::npos)
            << run.m_strErr;
        EXPECT_NE(run.m_strErr.find(c.reason), std::string::npos) << run.m_strErr;
        // In text the run is printed as without --ranges.
        std::vector<std::string> textArgs(c.args);
        // The text form has no place for a null, so its standard output must equal that of the run
        // without the option.
        const CProgramRun plain = Solve(textArgs);
        textArgs.insert(textArgs.begin(), "--ranges");
        EXPECT_EQ(Solve(textArgs).m_strOut, plain.m_strOut);
    }
    // An optimum reached after a step by hand has its report.
    const json hand =
        SolveJson({"--ranges", "--press", "manual:2:2,result", kExamples + "textbook_max.txt"});
    EXPECT_EQ(hand["outcome"], "unique");
    EXPECT_EQ(hand["sensitivity"]["constraints"][0]["shadow_price"], "3");
    // --dual takes no --ranges.
    const CProgramRun dual = Solve({"--dual", "--ranges", kExamples + "textbook_max.txt"});
    EXPECT_EQ(dual.m_nStatus, 2);
    EXPECT_NE(dual.m_strErr.find("--ranges"), std::string::npos) << dual.m_strErr;
}

// At an optimum the workbook of --xlsx ends with the sheet of the sensitivity report.
TEST(QuarvexSolveRanges, WorkbookAtTheOptimumHasTheSensitivitySheet) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("quarvex_cli_ranges_" + std::to_string(::getpid()) + ".xlsx");
    ASSERT_EQ(Solve({"--xlsx", path.string(), kExamples + "textbook_max.txt"}).m_nStatus, 0);
    EXPECT_EQ(XlsxSheetNames(path.string()),
              (std::vector<std::string>{"Симплекс-таблицы", "Анализ чувствительности"}));
    const auto sheet = ReadXlsx(path.string(), 2);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Cell("A2")->text, "Ограничения");
    EXPECT_EQ(sheet->Cell("C4")->text, "3");
    ASSERT_EQ(Solve({"--press", "auto", "--xlsx", path.string(), kExamples + "textbook_max.txt"})
                  .m_nStatus,
              0);
    EXPECT_EQ(XlsxSheetNames(path.string()), std::vector<std::string>{"Симплекс-таблицы"});
    std::filesystem::remove(path);
}

// The shipped schema of --json (docs/quarvex-solve.schema.json), checked by a validator of the
// keywords it uses: type (one or a list), required, properties, additionalProperties (false),
// items, enum. Any other keyword in the schema is a fault, so that the schema never says more
// than this test checks.
class CSchemaCheck {
public:
    CSchemaCheck() {
        std::ifstream in(std::string(LP_SOURCE_DIR) + "/docs/quarvex-solve.schema.json");
        m_schema = json::parse(in);
    }
    // The faults of `value`, each with where it is; empty when it validates.
    std::vector<std::string> Faults(const json& value) const {
        std::vector<std::string> faults;
        Check(m_schema, value, "$", faults);
        return faults;
    }

private:
    static bool HasType(const json& value, const std::string& type) {
        if (type == "object") return value.is_object();
        if (type == "array") return value.is_array();
        if (type == "string") return value.is_string();
        if (type == "integer") return value.is_number_integer();
        if (type == "number") return value.is_number();
        if (type == "boolean") return value.is_boolean();
        if (type == "null") return value.is_null();
        return false;
    }
    static void Check(const json& schema, const json& value, const std::string& at,
                      std::vector<std::string>& faults) {
        static const std::set<std::string> known = {
            "$schema",  "$id",   "title", "description",          "type",
            "required", "items", "enum",  "additionalProperties", "properties"};
        for (auto it = schema.begin(); it != schema.end(); ++it)
            if (!known.contains(it.key())) faults.push_back(at + ": keyword " + it.key());
        if (schema.contains("type")) {
            const json types =
                schema["type"].is_array() ? schema["type"] : json::array({schema["type"]});
            bool any = false;
            for (const json& type : types) any = any || HasType(value, type.get<std::string>());
            if (!any) {
                faults.push_back(at + ": not " + schema["type"].dump());
                return;
            }
        }
        if (schema.contains("enum") &&
            std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end())
            faults.push_back(at + ": " + value.dump() + " not in the enum");
        if (value.is_object()) {
            for (const json& key : schema.value("required", json::array()))
                if (!value.contains(key.get<std::string>()))
                    faults.push_back(at + ": no " + key.get<std::string>());
            const json properties = schema.value("properties", json::object());
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (properties.contains(it.key()))
                    Check(properties[it.key()], it.value(), at + "." + it.key(), faults);
                else if (schema.value("additionalProperties", true) == false)
                    faults.push_back(at + ": key " + it.key() + " not in the schema");
            }
        }
        if (value.is_array() && schema.contains("items"))
            for (std::size_t i = 0; i < value.size(); ++i)
                Check(schema["items"], value[i], at + "[" + std::to_string(i) + "]", faults);
    }

    json m_schema;
};

// Every example, under several press patterns and options, writes an object the schema accepts,
// with "solution" filled as its outcome says and "log_lines" the lines of "log". The existing
// keys come first, in their order, and the new ones after them.
TEST(QuarvexSolveJsonSchema, EveryExampleValidatesAndCarriesTheSolution) {
    const CSchemaCheck schema;
    const std::vector<std::vector<std::string>> patterns = {
        {},
        {"--press", "result"},
        {"--press", "auto"},
        {"--press", "auto,auto"},
        {"--decimal", "--press", "auto,result"},
        {"--ranges"},
        {"--ranges", "--press", "auto"},
    };
    std::set<std::string> outcomes;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        for (const auto& pattern : patterns) {
            std::vector<std::string> args = {"--json"};
            args.insert(args.end(), pattern.begin(), pattern.end());
            args.push_back(entry.path().string());
            const CProgramRun run = Solve(args);
            const std::string what = entry.path().filename().string() + " " + json(pattern).dump();
            ASSERT_EQ(run.m_nStatus, 0) << what << run.m_strErr;
            const json out = json::parse(run.m_strOut);
            EXPECT_EQ(schema.Faults(out), std::vector<std::string>{}) << what;
            ASSERT_TRUE(out.contains("solution")) << what;
            const std::string outcome = out["outcome"];
            outcomes.insert(outcome);
            const json& solution = out["solution"];
            const bool optimum = outcome == "unique" || outcome == "many";
            EXPECT_EQ(solution["plan"].is_array(), optimum) << what;
            EXPECT_EQ(solution["objective"].is_string(), optimum) << what;
            EXPECT_EQ(solution["vertices"].is_array(), outcome == "many") << what;
            EXPECT_EQ(solution["ray_column"].is_number(), outcome == "unbounded") << what;
            EXPECT_EQ(solution["reason"].is_string(),
                      !optimum && outcome != "unbounded" && outcome != "open")
                << what;
            // The message box says the same answer in words.
            if (optimum) {
                const std::string box = out["messages"].back()["text"];
                EXPECT_NE(box.find("f(x*)= " + solution["objective"].get<std::string>()),
                          std::string::npos)
                    << what << box;
            }
            std::string joined;
            for (const json& line : out["log_lines"]) joined += line.get<std::string>() + "\r\n";
            EXPECT_EQ(joined, out["log"]) << what;
            // The keys of the first form of the object keep their bytes: the new ones follow
            // "snapshots" (and "sensitivity") and end the line.
            const std::string& raw = run.m_strOut;
            const std::size_t solutionAt = raw.find(",\"solution\":");
            ASSERT_NE(solutionAt, std::string::npos) << what;
            json old = out;
            old.erase("solution");
            old.erase("log_lines");
            EXPECT_EQ(json::parse(raw.substr(0, solutionAt) + "}"), old) << what;
            EXPECT_GT(raw.find(",\"log_lines\":"), solutionAt) << what;
        }
    }
    EXPECT_GE(files, 10);
    // The examples reach the ends with an answer, without one and a run left open.
    for (const char* outcome : {"unique", "many", "unbounded", "artificial", "open"})
        EXPECT_TRUE(outcomes.contains(outcome)) << outcome;
}

// The schema is strict: an object with a key lost, a key it does not know, a value of the wrong
// type or an outcome it does not name is refused.
TEST(QuarvexSolveJsonSchema, RefusesWhatTheProgramDoesNotWrite) {
    const CSchemaCheck schema;
    const json good = SolveJson({kExamples + "textbook_max.txt"});
    ASSERT_EQ(schema.Faults(good), std::vector<std::string>{});
    const struct {
        const char* name;
        std::function<void(json&)> change;
    } cases[] = {
        {"no solution", [](json& j) { j.erase("solution"); }},
        {"extra key", [](json& j) { j["answer"] = 1; }},
        {"extra key in solution", [](json& j) { j["solution"]["value"] = "12"; }},
        {"plan of numbers",
         [](json& j) {
             j["solution"]["plan"] = json::array({4, 0});
         }},
        {"unknown outcome", [](json& j) { j["outcome"] = "optimal"; }},
        {"log as lines", [](json& j) { j["log"] = j["log_lines"]; }},
        {"ray column as text", [](json& j) { j["solution"]["ray_column"] = "x 2"; }},
    };
    for (const auto& c : cases) {
        json changed = good;
        c.change(changed);
        EXPECT_NE(schema.Faults(changed), std::vector<std::string>{}) << c.name;
    }
}

// The answer's values, exactly, for each way a run ends.
TEST(QuarvexSolveJson, SolutionOfEachEnd) {
    const std::filesystem::path smallM =
        std::filesystem::path(testing::TempDir()) / "quarvex_solution_small_m.txt";
    std::ofstream(smallM, std::ios::binary) << "1 1\r\n2 = 2\r\nmax\r\n-20000\r\n";
    const json none = json::parse(R"({"plan": null, "objective": null, "vertices": null,
        "ray_column": null, "ray_variable": null, "reason": null, "reason_row": null})");
    const auto with = [&none](const char* text) {
        json solution = none;
        solution.update(json::parse(text));
        return solution;
    };
    const struct {
        std::vector<std::string> args;
        json solution;
    } cases[] = {
        {{kExamples + "textbook_max.txt"}, with(R"({"plan": ["4", "0"], "objective": "12"})")},
        {{"--decimal", kExamples + "textbook_max.txt"},
         with(R"({"plan": ["4.000", "0.000"], "objective": "12.000"})")},
        {{kExamples + "many_optima.txt"},
         with(R"({"plan": ["0", "4"], "objective": "4", "vertices": [["3", "1"], ["0", "4"]]})")},
        {{kExamples + "many_optima_min.txt"},
         with(R"({"plan": ["0", "4"], "objective": "-4", "vertices": [["3", "1"], ["0", "4"]]})")},
        {{kExamples + "unbounded.txt"}, with(R"({"ray_column": 2, "ray_variable": "x 2"})")},
        {{kExamples + "no_plan.txt"},
         with(R"({"reason": "the set of plans is empty: an artificial variable keeps a value"})")},
        {{smallM.string()},
         with(
             R"({"reason": "M = 10000 is too small for the problem's numbers: an artificial variable keeps a value although plans exist"})")},
        {{"--press", "manual:2:1,auto", kExamples + "textbook_max.txt"},
         with(
             R"({"reason": "steps chosen by hand left a basic variable negative: the table is no plan", "reason_row": 1})")},
        {{"--press", "auto", kExamples + "artificial_start.txt"}, none},
        // A step by hand after the end changes the table, not the answer the run gave.
        {{"--press", "auto,auto,manual:2:2", kExamples + "textbook_max.txt"},
         with(R"({"plan": ["4", "0"], "objective": "12"})")},
        {{"--press", "auto,auto,auto,manual:2:1", kExamples + "many_optima.txt"},
         with(R"({"plan": ["0", "4"], "objective": "4", "vertices": [["3", "1"], ["0", "4"]]})")},
    };
    for (const auto& c : cases) {
        const json out = SolveJson(c.args);
        EXPECT_EQ(out["solution"], c.solution) << json(c.args).dump() << " " << out["outcome"];
    }
    // The log lines of the textbook run, without their line ends.
    EXPECT_EQ(SolveJson({kExamples + "textbook_max.txt"})["log_lines"],
              json::parse(R"j(["Добавлено 2 дополнительные переменные",
                              "Выбран ключевой элемент (1,1)",
                              "Получен оптимальный план x* = (4, 0)", "f(x*)= 12"])j"));
}

}  // namespace
