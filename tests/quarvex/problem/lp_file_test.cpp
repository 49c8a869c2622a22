// LP and MPS files through GLPK: what the typed problem cannot hold turned into what it can (split
// free variables, bounds and ranged rows as rows), the file's numbers as exact cell texts, the
// refusals with their messages, the CPLEX LP the writer makes and its round trip, and the Netlib
// MPS files read as the same problems as their problem files.
#include "quarvex/problem/lp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/problem_file.h"
#include "quarvex/problem/validation.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for the files of one test, removed at the end.
class LpFiles : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests that run at the same time
    // in separate processes do not touch each other's files.
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("quarvex_lp_file_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under a reused process id. Clearing it
        // first means a test sees only the files it wrote itself; a path that does not exist is no
        // error here.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string File(const std::string& name, const std::string& text) const {
        const fs::path path = m_folder / name;
        // Binary mode keeps the line ends exactly as the test spells them. The stream is a
        // temporary, so it is flushed and closed at the end of this statement, before the path is
        // handed to a reader.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::variant<CTypedProblem, CProblemFileFault> Read(const std::string& name,
                                                        const std::string& text) const {
        const std::string path = File(name, text);
        // The format follows from the extension, so the file name a case gives also chooses which
        // parser its text goes through.
        return ReadLpFile(path, ProblemFormatOfPath(path));
    }

    fs::path m_folder;
};

// The problem in one line per part: the goal, the captions, each row, the objective.
std::string Summary(const CTypedProblem& problem) {
    std::string out = problem.m_strGoal + "\ncaptions:";
    for (int c = 0; c < problem.m_nVariables; ++c) out += " " + problem.VariableHeader(c);
    // Row 0 of the matrix is the header, so the equations start at 1. Within a row the cells are
    // the coefficients, then the sign, then the right-hand side, which is why the inner loop
    // includes RhsColumn: two variables give a line such as "1 1 <= 4". Row names are not part of
    // the summary.
    for (int i = 1; i <= problem.m_nEquations; ++i) {
        out += "\n";
        for (int c = 0; c <= problem.RhsColumn(); ++c)
            out += (c == 0 ? "" : " ") + problem.MatrixCell(i, c);
    }
    out += "\nobj:";
    for (int c = 0; c < problem.m_nVariables; ++c) out += " " + problem.FunctionCell(c);
    return out;
}

std::string ReadSummary(const std::variant<CTypedProblem, CProblemFileFault>& read) {
    // A refusal becomes text as well, so a comparison that fails shows the reader's message
    // instead of a bad variant access.
    if (const auto* fault = std::get_if<CProblemFileFault>(&read))
        return "refused: " + fault->m_strMessage;
    return Summary(std::get<CTypedProblem>(read));
}

struct CConversionCase {
    const char* name;
    const char* file;  // a name ending in .lp or .mps
    const char* text;
    const char* expected;
};

TEST_F(LpFiles, WhatTheFormCannotHoldIsTurnedIntoRowsAndSplitColumns) {
    // Two cases worth tracing. In "ranged.mps" the row r1 is at most 4 with a range of 3, so it
    // spans 4 - 3 = 1 to 4 and gives ">= 1" and "<= 4"; of the two N rows the first is the
    // objective and "spare" vanishes. In "bounds.lp" z may go below zero, so it is split and its
    // bounds -3 and 4 each give a row over the pair 1 -1, while y keeps one column and gets only
    // "<= 5", because the usual lower bound of zero needs no row.
    const CConversionCase cases[] = {
        {"plain rows keep their order, signs and names", "plain.lp",
         "Maximize\n obj: 3 x + 2 y\nSubject To\n c1: x + y <= 4\n c2: x + 3 y >= 6\n"
         " c3: x - y = 0.5\nEnd\n",
         "Max\ncaptions: x y\n1 1 <= 4\n1 3 >= 6\n1 -1 = 0.5\nobj: 3 2"},
        {"a free variable is x' - x''", "free.lp",
         "Minimize\n obj: x - 2 y\nSubject To\n c1: x + y >= 1\nBounds\n x free\nEnd\n",
         "Min\ncaptions: x' x'' y\n1 -1 1 >= 1\nobj: 1 -1 -2"},
        {"bounds become rows after the file's rows, in column order", "bounds.lp",
         "Minimize\n obj: x + y + z + w + v\nSubject To\n c1: x + y + z + w + v >= 1\n"
         "Bounds\n x >= 2\n y <= 5\n -3 <= z <= 4\n w = 7\n -inf <= v <= 8\nEnd\n",
         "Min\ncaptions: x y z' z'' w v' v''\n"
         "1 1 1 -1 1 1 -1 >= 1\n"
         "1 0 0 0 0 0 0 >= 2\n"
         "0 1 0 0 0 0 0 <= 5\n"
         "0 0 1 -1 0 0 0 >= -3\n"
         "0 0 1 -1 0 0 0 <= 4\n"
         "0 0 0 0 1 0 0 = 7\n"
         "0 0 0 0 0 1 -1 <= 8\n"
         "obj: 1 1 1 -1 1 1 -1"},
        {"a fixed negative variable is split and fixed by a row", "fixed.lp",
         "Maximize\n obj: x\nSubject To\n c1: x + y <= 3\nBounds\n x = -1.5\nEnd\n",
         "Max\ncaptions: x' x'' y\n1 -1 1 <= 3\n1 -1 0 = -1.5\nobj: 1 -1 0"},
        {"a ranged row is two rows, and free rows are left out", "ranged.mps",
         "NAME T\nROWS\n N obj\n N spare\n L r1\n G r2\nCOLUMNS\n"
         " a obj 1 r1 1\n a spare 2 r2 1\n b r1 1 r2 -1\n"
         "RHS\n RHS r1 4 r2 -2\nRANGES\n RNG r1 3\nENDATA\n",
         "Min\ncaptions: a b\n1 1 >= 1\n1 1 <= 4\n1 -1 >= -2\nobj: 1 0"},
        {"a fixed-form MPS file with upper bounds", "deck.mps",
         "NAME          DECK\n"
         "ROWS\n"
         " N  COST\n"
         " L  LIM1\n"
         "COLUMNS\n"
         "    X1        COST         1.0   LIM1         1.0\n"
         "    X2        COST         2.0   LIM1         1.0\n"
         "RHS\n"
         "    RHS       LIM1         4.0\n"
         "BOUNDS\n"
         " UP BND       X1           3.0\n"
         "ENDATA\n",
         "Min\ncaptions: X1 X2\n1 1 <= 4\n1 0 <= 3\nobj: 1 2"},
        {"numbers are the shortest decimals that read back the same", "numbers.lp",
         "Maximize\n obj: 0.1 x + 1e-3 y\nSubject To\n c1: 2.5e6 x - .96 y <= 123456.789\n"
         " c2: 1e-9 x >= 1e9\nEnd\n",
         "Max\ncaptions: x y\n2500000 -0.96 <= 123456.789\n0.000000001 0 >= "
         "1000000000\nobj: 0.1 0.001"},
    };
    for (const CConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An EXPECT, so that one wrong case does not hide the results of those after it.
        EXPECT_EQ(ReadSummary(Read(c.file, c.text)), c.expected);
    }
}

TEST_F(LpFiles, AReadProblemIsFreshAndPassesTheEditorsCheck) {
    auto read = Read("p.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 1\nEnd\n");
    // Must stop the test on a refusal, since std::get below would throw on the other alternative.
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << ReadSummary(read);
    const CTypedProblem& problem = std::get<CTypedProblem>(read);
    EXPECT_FALSE(problem.m_bDual);
    EXPECT_FALSE(FindInputFault(problem).has_value());
    // Looks at the raw grid cell, not at VariableHeader, so the caption must have been put into
    // the header row itself.
    EXPECT_EQ(problem.m_matrix[0][0], "x") << "the header shows the caption";
}

struct CRefusalCase {
    const char* name;
    const char* file;
    // An owning string, unlike the literal in CConversionCase, because two of the texts are built
    // in loops.
    std::string text;
    std::vector<std::string> said;  // parts of the message, each of which must be in it
};

TEST_F(LpFiles, WhatCannotBeHeldIsRefusedWithAMessageNamingIt) {
    std::string manyRows = "Maximize\n obj: x\nSubject To\n";
    // 101 rows is one more than the 100 the form holds, so this fails by the smallest possible
    // margin.
    for (int i = 1; i <= 101; ++i) manyRows += " c" + std::to_string(i) + ": x <= 1\n";
    manyRows += "End\n";
    // The 51 variables would fit as they stand. Being free, each takes two columns, 2 * 51 = 102,
    // which is over 100; the limit therefore has to be checked after the split, and the message
    // must give both counts.
    std::string manyFree = "Maximize\n obj: x1\nSubject To\n c1:";
    for (int j = 1; j <= 51; ++j) manyFree += " + x" + std::to_string(j);
    manyFree += " <= 1\nBounds\n";
    for (int j = 1; j <= 51; ++j) manyFree += " x" + std::to_string(j) + " free\n";
    manyFree += "End\n";
    // The number cases sit just past what the conversion test accepts: 1e-9 fits a cell with its
    // nine decimals and 1e-10 does not, 1e9 fits and 1e10 does not. Offending columns, rows and
    // bounds must be named as the file names them, in guillemets. For the big coefficient the
    // expected text comes from CellLimitText, so that wording is not spelled out a second time
    // here.
    const std::vector<CRefusalCase> cases = {
        {"an integer column",
         "int.lp",
         "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 1\nGeneral\n y\nEnd\n",
         {"«y»", "целочисленная"}},
        {"a binary column",
         "bin.lp",
         "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 1\nBinary\n x\nEnd\n",
         {"«x»", "целочисленная"}},
        {"integer marks of an MPS file",
         "int.mps",
         "NAME T\nROWS\n N obj\n L r1\nCOLUMNS\n MARKER 'MARKER' 'INTORG'\n a obj 1 r1 1\n"
         " MARKER 'MARKER' 'INTEND'\nRHS\n RHS r1 4\nENDATA\n",
         {"«a»", "целочисленная"}},
        {"a constant of the objective",
         "const.mps",
         "NAME T\nROWS\n N obj\n L r1\nCOLUMNS\n a obj 1 r1 1\nRHS\n RHS r1 4 obj 2.5\nENDATA\n",
         {"постоянное слагаемое", "2.5"}},
        {"more rows than the form holds", "rows.lp", manyRows, {"101 уравнений", "не более 100"}},
        {"more columns once free variables are split",
         "cols.lp",
         manyFree,
         {"102 переменных", "51 столбцов", "не более 100"}},
        {"no row at all",
         "norow.mps",
         "NAME T\nROWS\n N obj\nCOLUMNS\n a obj 1\nENDATA\n",
         {"нет ни одного ограничения"}},
        {"a coefficient no cell holds",
         "big.lp",
         "Maximize\n obj: x\nSubject To\n c1: 1e10 x <= 1\nEnd\n",
         {"строка «c1», столбец «x»", CellLimitText("для 1 переменной 1 уравнения")}},
        {"a bound no cell holds",
         "bigbound.lp",
         "Maximize\n obj: x\nSubject To\n c1: x <= 1\nBounds\n x <= 1e12\nEnd\n",
         {"граница переменной «x», правая часть", "Слишком большое число"}},
        {"a number with more decimals than a cell holds",
         "tiny.lp",
         "Maximize\n obj: 1e-10 x\nSubject To\n c1: x <= 1\nEnd\n",
         {"целевая функция, столбец «x»", "Слишком много знаков после точки"}},
        {"a syntax error, with GLPK's line",
         "bad.lp",
         "Maximize\n obj: x +\nSubject To\n c1: x <=\nEnd\n",
         {"как файл LP", "bad.lp:"}},
        {"an MPS file neither form reads",
         "bad.mps",
         "NAME T\nROWS\n Q obj\nENDATA\n",
         {"фиксированного формата", "свободного формата", "bad.mps:"}},
    };
    for (const CRefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string summary = ReadSummary(Read(c.file, c.text));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. It is an ASSERT: a case that is read without a refusal ends the loop, and
        // the cases after it do not run.
        ASSERT_EQ(summary.rfind("refused: ", 0), 0u) << summary;
        EXPECT_NE(summary.find(c.file), std::string::npos) << "names the file: " << summary;
        for (const std::string& part : c.said)
            EXPECT_NE(summary.find(part), std::string::npos) << part << " in: " << summary;
    }
}

TEST_F(LpFiles, AFileThatCannotBeOpenedGetsTheProblemFilesMessage) {
    const std::string missing = (m_folder / "missing.lp").string();
    auto read = ReadLpFile(missing, CProblemFormat::Lp);
    ASSERT_TRUE(std::holds_alternative<CProblemFileFault>(read));
    EXPECT_EQ(std::get<CProblemFileFault>(read).m_strMessage.rfind("Не удаётся открыть файл", 0),
              0u);
    // A folder with the right extension is a path that exists but has no contents to read. It must
    // get the "cannot read" message, where the missing file above gets "cannot open".
    fs::create_directories(m_folder / "folder.mps");
    read = ReadLpFile((m_folder / "folder.mps").string(), CProblemFormat::Mps);
    ASSERT_TRUE(std::holds_alternative<CProblemFileFault>(read));
    EXPECT_NE(std::get<CProblemFileFault>(read).m_strMessage.find("Не удаётся прочитать файл"),
              std::string::npos);
}

TEST(ProblemFormat, IsToldByTheExtensionInAnyCase) {
    EXPECT_EQ(ProblemFormatOfPath("a/b.lp"), CProblemFormat::Lp);
    EXPECT_EQ(ProblemFormatOfPath("B.LP"), CProblemFormat::Lp);
    EXPECT_EQ(ProblemFormatOfPath("afiro.mps"), CProblemFormat::Mps);
    EXPECT_EQ(ProblemFormatOfPath("x.Mps"), CProblemFormat::Mps);
    // Anything that is not .lp or .mps falls back to Text. Only the last extension counts, so
    // "x.lp.txt" is Text, and a bare "lp" has no extension at all.
    EXPECT_EQ(ProblemFormatOfPath("x.txt"), CProblemFormat::Text);
    EXPECT_EQ(ProblemFormatOfPath("lp"), CProblemFormat::Text);
    EXPECT_EQ(ProblemFormatOfPath("x.lp.txt"), CProblemFormat::Text);
    EXPECT_EQ(ProblemFormatOfPath("-"), CProblemFormat::Text);
}

// ---- writing ------------------------------------------------------------------------------------

CTypedProblem Problem(int m, int n, const std::vector<std::vector<std::string>>& rows,
                      const std::vector<std::string>& objective, const std::string& goal = "Max",
                      const std::vector<std::string>& captions = {}) {
    CTypedProblem problem;
    // Sizes, captions and goal go in before SetupGrids, and the cells are filled only after it;
    // keep that order when adding a field.
    problem.m_nEquations = m;
    problem.m_nVariables = n;
    problem.m_columnCaptions = captions;
    problem.m_strGoal = goal;
    problem.SetupGrids();
    // Matrix rows count from 1 and the argument's rows from 0, hence i - 1. Each row must hold n +
    // 2 strings: n coefficients, the sign and the right-hand side. The indexing is unchecked, so a
    // shorter row reads past its end.
    for (int i = 1; i <= m; ++i)
        for (int c = 0; c <= n + 1; ++c)
            problem.MatrixCell(i, c) =
                rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c)];
    for (int c = 0; c < n; ++c) problem.FunctionCell(c) = objective[static_cast<std::size_t>(c)];
    return problem;
}

std::string LpText(const CTypedProblem& problem) {
    auto text = ProblemToLpText(problem);
    // As in ReadSummary, a refusal turns into text with a fixed prefix, which the tests below look
    // for.
    if (const auto* fault = std::get_if<CProblemFileFault>(&text))
        return "refused: " + fault->m_strMessage;
    return std::get<std::string>(text);
}

TEST(LpWriter, WritesEveryColumnInTheObjectiveAndExactDecimals) {
    const CTypedProblem problem = Problem(3, 3,
                                          {{"1/2", "0", "-3 1/4", "<=", "10"},
                                           {"0", "0", "0", ">=", "-7/8"},
                                           {"2", "1", "0", "=", "0.125"}},
                                          {"3", "0", "-1.5"}, "Min", {"a", "b", "c"});
    // Fractions come out as exact decimals: 1/2 as 0.5, -3 1/4 as -3.25, -7/8 as -0.875. Zero
    // coefficients are dropped from the rows but kept in the objective, so "0 b" still introduces
    // b between a and c and a reader meets the columns in their order. The second row is all zeros
    // and gets "0 a", since it needs at least one term.
    EXPECT_EQ(LpText(problem),
              "\\* Problem: quarvex *\\\n\n"
              "Minimize\n"
              " obj: + 3 a + 0 b - 1.5 c\n"
              "\n"
              "Subject To\n"
              " r_1: + 0.5 a - 3.25 c <= 10\n"
              " r_2: + 0 a >= -0.875\n"
              " r_3: + 2 a + 1 b = 0.125\n"
              "\n"
              "End\n");
}

TEST(LpWriter, ACaptionThatIsNoLpNameIsWrittenAsXk) {
    const CTypedProblem problem = Problem(1, 7, {{"1", "1", "1", "1", "1", "1", "1", "<=", "1"}},
                                          {"1", "1", "1", "1", "1", "1", "1"}, "Max",
                                          {"Цена", "x'", "free", "e1", "same", "same", "x_1"});
    const std::string text = LpText(problem);
    // The replacement name is x_ and the column's number. Column 1 has a caption outside ASCII,
    // but x_1 is already the valid caption of column 7, so it becomes x_1_. "free" is a keyword of
    // the format, "e1" can be taken for an exponent, and both columns called "same" are renamed,
    // not just the second. The prime in x' is allowed, which lets the names of split variables
    // survive.
    EXPECT_NE(text.find(" obj: + 1 x_1_ + 1 x' + 1 x_3 + 1 x_4 + 1 x_5 + 1 x_6 + 1 x_1\n"),
              std::string::npos)
        << text;
}

TEST(LpWriter, ADualIsWrittenWithItsYNames) {
    CTypedProblem problem = Problem(1, 2, {{"1", "1", ">=", "1"}}, {"1", "1"}, "Min", {"p", "q"});
    // Set after the captions are in place, so the test shows that the dual's y1 and y2 win over p
    // and q.
    problem.m_bDual = true;
    EXPECT_NE(LpText(problem).find(" obj: + 1 y1 + 1 y2\n"), std::string::npos);
}

TEST(LpWriter, ANumberTheFileWouldHoldOtherwiseIsRefusedNamingItsCell) {
    // Each problem has one cell that cannot be written exactly or at all. 1/3 has no finite
    // decimal. 2147483647.123456789 has 10 + 9 = 19 significant digits, more than the 15 to 17 a
    // double can carry, so it would read back as another number. "<" is not one of the signs the
    // editor takes. The answer is a refusal naming the cell, not a rounded value.
    struct {
        const char* name;
        CTypedProblem problem;
        std::vector<std::string> said;
    } cases[] = {
        {"no finite decimal",
         Problem(1, 2, {{"1", "1/3", "<=", "1"}}, {"1", "1"}),
         {"1/3", "для 2 переменной 1 уравнения", "десятичной"}},
        {"more digits than a double keeps",
         Problem(1, 1, {{"1", "<=", "2147483647.123456789"}}, {"1"}),
         {"2147483647.123456789", "для правой части 1 уравнения", "значащих цифр"}},
        {"a cell the editor refuses",
         Problem(1, 1, {{"1", "<", "1"}}, {"1"}),
         {"Введите корректный знак для 1 уравнения"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = LpText(c.problem);
        ASSERT_EQ(text.rfind("refused: ", 0), 0u) << text;
        for (const std::string& part : c.said)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
}

TEST_F(LpFiles, RoundTripLpProblemLpKeepsTheProblem) {
    // The first reading splits y into y' and y'' and adds the rows x >= 1 and z <= 12.5 after the
    // four of the file. What is written has no bounds left, so the second reading finds only
    // ordinary nonnegative columns and must not split anything again.
    const std::string original =
        "Maximize\n obj: 3 x - 2.25 y + 0.001 z\nSubject To\n c1: x + y + z <= 40\n"
        " c2: -x + 0.5 y >= -3\n c3: y - z = 1.75\n c4: 0 x + z >= 0\nBounds\n y free\n"
        " z <= 12.5\n x >= 1\nEnd\n";
    auto first = Read("first.lp", original);
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(first)) << ReadSummary(first);
    const std::string written = LpText(std::get<CTypedProblem>(first));
    // The test for the prefix runs the other way round here: npos means the text does not start
    // with a refusal.
    ASSERT_EQ(written.rfind("refused", 0), std::string::npos) << written;
    auto second = Read("second.lp", written);
    // The writer names the rows r_1, r_2 and so on in place of c1, c2; the comparison holds
    // because a summary carries no row names.
    EXPECT_EQ(ReadSummary(second), ReadSummary(first));
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(second));
    EXPECT_EQ(LpText(std::get<CTypedProblem>(second)), written) << "the LP text is a fixed point";

    // And through the file the editor's "Сохранить как" writes.
    const std::string path = (m_folder / "saved.lp").string();
    // WriteLpFile returns a fault only when it fails, so an empty optional means the file was
    // written.
    ASSERT_FALSE(WriteLpFile(path, std::get<CTypedProblem>(first)).has_value());
    EXPECT_EQ(ReadSummary(ReadProblemFileOfAnyFormat(path, CTypedProblem())), ReadSummary(first));
}

TEST_F(LpFiles, WriteLpFileRefusesAReadOnlyFileAndKeepsIt) {
    const std::string path = File("kept.lp", "old");
    // Replaces the whole permission set, so no write bit remains. On POSIX systems TearDown can
    // still delete the file, as that depends on the folder's permissions.
    fs::permissions(path, fs::perms::owner_read);
    const auto fault = WriteLpFile(path, Problem(1, 1, {{"1", "<=", "1"}}, {"1"}));
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->m_strMessage.find("только для чтения"), std::string::npos)
        << fault->m_strMessage;
    // Reading the file again shows that the refusal came before anything was truncated or written.
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

// ---- the Netlib instances ---------------------------------------------------------------------

// Each MPS file reads as the problem its problem file holds: the same sizes, goal and signs, and
// every cell the same number (the problem files spell the MPS numbers as they are written there,
// ".96" for "0.96"); the columns are captioned with the MPS names.
TEST(NetlibMps, EachFileReadsAsItsProblemFile) {
    // The source folder comes from the build as a macro, so the test does not depend on the
    // directory it is started in.
    const fs::path folder = fs::path(LP_SOURCE_DIR) / "tests/data/netlib";
    int instances = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".mps") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto fromMps = ReadLpFile(entry.path().string(), CProblemFormat::Mps);
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(fromMps)) << ReadSummary(fromMps);
        // Each .mps needs a .txt of the same stem beside it; without one this reading fails and
        // the assertion below it ends the test.
        auto fromText = ReadProblemFile((folder / (name + ".txt")).string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(fromText));
        const CTypedProblem& a = std::get<CTypedProblem>(fromMps);
        const CTypedProblem& b = std::get<CTypedProblem>(fromText);
        // The sizes of a bound the loops below while cells of b are read with the same indices, so
        // a mismatch has to stop here.
        ASSERT_EQ(a.m_nEquations, b.m_nEquations);
        ASSERT_EQ(a.m_nVariables, b.m_nVariables);
        EXPECT_EQ(a.m_strGoal, b.m_strGoal);
        EXPECT_EQ(a.m_columnCaptions.size(), static_cast<std::size_t>(a.m_nVariables));
        int differences = 0;
        for (int i = 1; i <= a.m_nEquations; ++i) {
            for (int c = 0; c <= a.RhsColumn(); ++c) {
                // The sign is compared as text because it is not a number. The other cells are
                // compared by parsed value, which makes ".96" and "0.96" equal.
                const bool same = c == a.SignColumn() ? a.MatrixCell(i, c) == b.MatrixCell(i, c)
                                                      : ParseCell(a.MatrixCell(i, c)) ==
                                                            ParseCell(b.MatrixCell(i, c));
                // The counter goes up only for cells that differ, and only the first five are
                // printed, so a shifted matrix does not flood the log. The full count is still
                // checked after the loops.
                if (!same && ++differences <= 5)
                    ADD_FAILURE() << "row " << i << " column " << c << ": " << a.MatrixCell(i, c)
                                  << " against " << b.MatrixCell(i, c);
            }
        }
        for (int c = 0; c < a.m_nVariables; ++c)
            EXPECT_EQ(ParseCell(a.FunctionCell(c)), ParseCell(b.FunctionCell(c))) << "column " << c;
        EXPECT_EQ(differences, 0);
        ++instances;
    }
    // Without this count an empty folder would pass with nothing compared. Adding or removing an
    // instance means changing the number.
    EXPECT_EQ(instances, 7);
}

}  // namespace
