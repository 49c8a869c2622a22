/*
 * Turns typed problems into the bytes of a problem file and back, and compares the result with
 * expected bytes, cells, captions or fault messages. Bytes and Read unwrap the variant each
 * conversion returns and record a test failure on an unexpected refusal; ReadFault and WriteFault
 * do the reverse and hand back the message. Tests on text need no disk, while those built on
 * ProblemFileOnDisk pass real paths through WriteProblemFile and ReadProblemFile. The last two
 * tests run over the example files in the source tree. Reading takes a current problem as well,
 * since whatever the file leaves out is kept from it.
 */
#include "quarvex/problem/problem_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "quarvex/numbers/parse_cell.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// A problem from rows of words: each row holds the n coefficients, the sign and the right-hand side.
CTypedProblem MakeProblem(const std::vector<std::vector<std::string>>& rows,
                          const std::string& goal, const std::vector<std::string>& objective,
                          const std::vector<std::string>& captions = {}) {
    CTypedProblem p = Typed(goal, rows, objective);
    p.m_columnCaptions = captions;
    // The captions are set after Typed has built the problem, so the headers are refreshed for the
    // new captions to show in them.
    p.RefreshHeaders();
    return p;
}

// A refusal is recorded with ADD_FAILURE, which does not stop the test, because the fatal ASSERT
// macros cannot be used in a function that returns a value. The caller goes on with an empty
// string.
std::string Bytes(const CTypedProblem& p) {
    auto result = ProblemToFileText(p);
    if (auto* fault = std::get_if<CProblemFileFault>(&result)) {
        ADD_FAILURE() << "write refused: " << fault->m_strMessage;
        return {};
    }
    return std::get<std::string>(result);
}

// The problem in `current` supplies what the bytes do not carry. After an unexpected refusal it is
// returned as it was, so the caller still has a problem to compare.
CTypedProblem Read(std::string_view bytes, const CTypedProblem& current = CTypedProblem()) {
    auto result = ProblemFromFileText(bytes, current);
    if (auto* fault = std::get_if<CProblemFileFault>(&result)) {
        ADD_FAILURE() << "read refused: " << fault->m_strMessage;
        return current;
    }
    return std::get<CTypedProblem>(result);
}

// Success is the failure here: the empty string returned then contains no expected fault text, so
// the caller's search fails too and names its case.
std::string ReadFault(std::string_view bytes) {
    auto result = ProblemFromFileText(bytes, CTypedProblem());
    if (auto* fault = std::get_if<CProblemFileFault>(&result)) return fault->m_strMessage;
    ADD_FAILURE() << "file was read, not refused";
    return {};
}

std::string WriteFault(const CTypedProblem& p) {
    auto result = ProblemToFileText(p);
    if (auto* fault = std::get_if<CProblemFileFault>(&result)) return fault->m_strMessage;
    ADD_FAILURE() << "problem was written, not refused";
    return {};
}

// Two equations in three variables, with a fraction, a zero and a negative right-hand side. It has
// no captions, so its file ends after the objective line.
const CTypedProblem kMinExample = MakeProblem(
    {{"1", "2", "3", "<=", "10"}, {"4", "0", "1/2", ">=", "-1"}}, "Min", {"5", "6", "7"});

TEST(ProblemFileWrite, LaysOutWordsLinesAndGoalAsTheFormatSays) {
    // The sizes come first, equations before variables. Each cell is followed by a blank, even the
    // last of its line, lines end in CR LF, and the goal is written in lower case.
    EXPECT_EQ(Bytes(kMinExample), "2 3\r\n1 2 3 <= 10 \r\n4 0 1/2 >= -1 \r\nmin\r\n5 6 7 \r\n");
    CTypedProblem withCaptions = kMinExample;
    withCaptions.m_strGoal = "Max";
    // With n = 3 the file has room for n + 1 = 4 captions that name columns: a, b and c for the
    // variables, d for the right-hand side. The caption line is the last one and has no line end.
    withCaptions.m_columnCaptions = {"a", "b", "c", "d",
                                     "extra"};  // entries beyond n+1 are kept too
    EXPECT_EQ(Bytes(withCaptions),
              "2 3\r\n1 2 3 <= 10 \r\n4 0 1/2 >= -1 \r\nmax\r\n5 6 7 \r\na b c d extra ");
}

TEST(ProblemFileWrite, CyrillicIsWrittenInWindows1251) {
    CTypedProblem p =
        MakeProblem({{"4", "2", "<=", "60"}}, "Max", {"8", "6"}, {"Столы", "Стулья", "Запас"});
    const std::string bytes = Bytes(p);
    // "Столы" in Windows-1251
    EXPECT_NE(bytes.find("\xD1\xF2\xEE\xEB\xFB "), std::string::npos) << bytes;
    // In UTF-8 the letters from А to п start with the byte D0. In Windows-1251 that byte is the
    // capital Р, which none of these captions contains, so finding it would mean UTF-8 was
    // written.
    EXPECT_EQ(bytes.find("\xD0"), std::string::npos) << "UTF-8 lead byte of Cyrillic found";
    EXPECT_EQ(Read(bytes).m_columnCaptions, p.m_columnCaptions);
}

TEST(ProblemFileRoundTrip, CellTextsSizesGoalAndCaptionsComeBackAsTyped) {
    // None of these cells holds a blank, so each must come back letter for letter: 2.50 keeps its
    // last zero, 6/8 is not reduced and 3/-4 keeps its sign below the bar.
    CTypedProblem p = MakeProblem({{"1", "-3/4", "0.25", "<=", "5"},
                                   {"2.50", "6/8", "-0.5", ">=", "1.5"},
                                   {".5", "5.", "3/-4", "=", "0"}},
                                  "Min", {"2", "0.5", "-7/2"}, {"Сырьё", "b", "Цена", "Запас"});
    CTypedProblem back = Read(Bytes(p));
    EXPECT_EQ(back.m_nEquations, 3);
    EXPECT_EQ(back.m_nVariables, 3);
    // Row 0 of the matrix holds the headers, so this comparison covers them along with the cells.
    EXPECT_EQ(back.m_matrix, p.m_matrix);
    EXPECT_EQ(back.m_function, p.m_function);
    EXPECT_EQ(back.m_strGoal, "Min");
    EXPECT_EQ(back.m_columnCaptions, p.m_columnCaptions);
}

// Texts a word cannot carry are written as equivalents that read back the same.
TEST(ProblemFileRoundTrip, TextsWithBlanksAreWrittenAsEquivalents) {
    // A file is a run of words parted by blanks, so 1 1/2 written as typed would read as two cells
    // and shift all that follow. Such a number is written as one reduced fraction instead: 2 3/6
    // is 15/6, written 5/2.
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case& c : {Case{"1 1/2", "3/2"}, Case{"-1 1/2", "-3/2"}, Case{"-0 1/2", "-1/2"},
                          Case{" 7 ", "7"}, Case{"2 3/6", "5/2"}}) {
        // The same text stands as coefficient, right-hand side and objective coefficient, so one
        // case covers the three places a number can be written.
        CTypedProblem p = MakeProblem({{c.typed, "<=", c.typed}}, "Max", {c.typed});
        const std::string bytes = Bytes(p);
        const std::string w = c.written;
        EXPECT_EQ(bytes, "1 1\r\n" + w + " <= " + w + " \r\nmax\r\n" + w + " \r\n") << c.typed;
        CTypedProblem back = Read(bytes);
        // The text has changed on the way, so the values are compared. Matrix rows count from 1,
        // below the header row, while columns and objective cells count from 0.
        EXPECT_TRUE(ParseCell(back.MatrixCell(1, 0)) == ParseCell(c.typed)) << c.typed;
        EXPECT_TRUE(ParseCell(back.FunctionCell(0)) == ParseCell(c.typed)) << c.typed;
    }
}

TEST(ProblemFileRoundTrip, CaptionBlanksBecomeNoBreakSpacesAndNothingShifts) {
    // The empty caption must still leave a word in the file. Without one, the third caption would
    // move up to head the second variable and the right-hand side would have none.
    CTypedProblem p =
        MakeProblem({{"1", "1", "<=", "4"}}, "Max", {"1", "1"}, {"Сырьё А", "", "в наличии"});
    const std::string bytes = Bytes(p);
    // A0 is the no-break space in Windows-1251. It joins the two words of the first caption and
    // stands alone between two plain blanks for the empty one.
    EXPECT_NE(bytes.find("\xD1\xFB\xF0\xFC\xB8\xA0\xC0 \xA0 "), std::string::npos);
    CTypedProblem back = Read(bytes);
    EXPECT_EQ(back.m_columnCaptions,
              (std::vector<std::string>{"Сырьё\u00A0А", "\u00A0", "в\u00A0наличии"}));
    EXPECT_EQ(back.MatrixCell(1, 3), "4");
    EXPECT_EQ(back.RhsHeader(), "в\u00A0наличии");
}

TEST(ProblemFileRoundTrip, TextsOutsideWindows1251AreKeptInUtf8) {
    // α has no Windows-1251 code; "Яё" in Windows-1251 (DF B8) would also be valid UTF-8 and
    // read back as another letter, so both files are written in UTF-8.
    const std::vector<std::vector<std::string>> captionLists = {{"α", "Итого"}, {"Яё"}};
    for (const auto& captions : captionLists) {
        CTypedProblem p = MakeProblem({{"1", "<=", "4"}}, "Max", {"1"}, captions);
        const std::string bytes = Bytes(p);
        // The source's own literals are UTF-8, so finding the caption unchanged in the bytes shows
        // which encoding was chosen. The bytes DF B8 would otherwise decode as the single
        // character U+07F8.
        EXPECT_NE(bytes.find(captions[0]), std::string::npos) << captions[0];
        EXPECT_EQ(Read(bytes).m_columnCaptions, p.m_columnCaptions) << captions[0];
    }
    // Beside a word that is not UTF-8, the same letters stay in Windows-1251.
    CTypedProblem mixed = MakeProblem({{"1", "<=", "4"}}, "Max", {"1"}, {"Яё", "Итого"});
    // C8 is И, and the т after it is F2, which cannot continue a UTF-8 sequence. The file as a
    // whole is therefore not valid UTF-8 and cannot be mistaken for it.
    EXPECT_NE(Bytes(mixed).find("\xDF\xB8 \xC8"), std::string::npos);
    EXPECT_EQ(Read(Bytes(mixed)).m_columnCaptions, mixed.m_columnCaptions);
}

TEST(ProblemFileRoundTrip, RandomProblemsReadBackCellForCell) {
    // The seed is fixed and the numbers are drawn with a plain remainder, not a library
    // distribution, so each run builds the same 200 problems and a failing round can be repeated.
    std::mt19937 random(20261222);
    // Each text here is a readable number, some with blanks inside or in front. The signs below
    // have no blanks, because a sign with a blank is refused on writing.
    const std::vector<std::string> numbers = {"0",    "-3",   "1/2",   "3/-4",   "0.25",
                                              "-1.5", ".5",   "5.",    "1 1/2",  "-2 3/4",
                                              " 8",   "12/8", "10000", "-0 1/3", "7"};
    const std::vector<std::string> signs = {"<=", ">=", "="};
    const std::vector<std::string> captions = {"a", "Цена", "Сырьё А", "", "α β", "Яё", "x 1", "€"};
    auto pick = [&random](const std::vector<std::string>& v) { return v[random() % v.size()]; };
    for (int round = 0; round < 200; ++round) {
        const int m = 1 + static_cast<int>(random() % 6);
        const int n = 1 + static_cast<int>(random() % 6);
        CTypedProblem p;
        p.m_nEquations = m;
        p.m_nVariables = n;
        // The sizes are set before the grids are set up, and the cells are filled after that.
        p.SetupGrids();
        // Columns 0 to n - 1 hold the coefficients, column n the sign and column n + 1 the
        // right-hand side.
        for (int i = 1; i <= m; ++i)
            for (int c = 0; c <= n + 1; ++c)
                p.MatrixCell(i, c) = c == n ? pick(signs) : pick(numbers);
        for (int c = 0; c < n; ++c) p.FunctionCell(c) = pick(numbers);
        p.m_strGoal = random() % 2 ? "Max" : "Min";
        // k runs from 0 to n + 2, so the list may be empty, shorter than the columns, or one entry
        // longer than the n + 1 captions a read takes back.
        const int k = static_cast<int>(random() % static_cast<unsigned>(n + 3));
        for (int j = 0; j < k; ++j) p.m_columnCaptions.push_back(pick(captions));
        CTypedProblem back = Read(Bytes(p));
        // The sizes must match before the loops below index the cells that were read, hence ASSERT
        // and not EXPECT.
        ASSERT_EQ(back.m_nEquations, m);
        ASSERT_EQ(back.m_nVariables, n);
        for (int i = 1; i <= m; ++i)
            for (int c = 0; c <= n + 1; ++c) {
                // Signs must come back as the same text. Numbers are compared by value, since -2
                // 3/4 returns as -11/4 and the blank before 8 is dropped.
                if (c == n)
                    EXPECT_EQ(back.MatrixCell(i, c), p.MatrixCell(i, c));
                else
                    EXPECT_TRUE(ParseCell(back.MatrixCell(i, c)) == ParseCell(p.MatrixCell(i, c)))
                        << round << " (" << i << "," << c << ") " << p.MatrixCell(i, c) << " -> "
                        << back.MatrixCell(i, c);
            }
        for (int c = 0; c < n; ++c)
            EXPECT_TRUE(ParseCell(back.FunctionCell(c)) == ParseCell(p.FunctionCell(c)));
        EXPECT_EQ(back.m_strGoal, p.m_strGoal);
        // The file carries n + 1 captions back; each reads as typed with its blanks made no-break.
        const std::size_t carried =
            std::min<std::size_t>(p.m_columnCaptions.size(), static_cast<std::size_t>(n + 1));
        ASSERT_EQ(back.m_columnCaptions.size(), carried);
        for (std::size_t j = 0; j < carried; ++j) {
            // Replacing byte by byte is sound in UTF-8, where the byte of a plain blank never
            // occurs inside a longer character. An empty caption is expected as a single no-break
            // space.
            std::string expected;
            for (char ch : p.m_columnCaptions[j])
                expected += ch == ' ' ? std::string("\u00A0") : std::string(1, ch);
            if (expected.empty()) expected = "\u00A0";
            EXPECT_EQ(back.m_columnCaptions[j], expected);
        }
    }
}

TEST(ProblemFileRead, AcceptsUtf8AndBothLineEnds) {
    const std::string utf8 = "1 2\n1 2 <= 3 \nmax\n4 5 \nЦена Вес Запас ";
    CTypedProblem p = Read(utf8);
    EXPECT_EQ(p.m_columnCaptions, (std::vector<std::string>{"Цена", "Вес", "Запас"}));
    EXPECT_EQ(p.VariableHeader(0), "Цена");
    EXPECT_EQ(p.RhsHeader(), "Запас");
    EXPECT_EQ(Read("\xEF\xBB\xBF" + utf8).m_columnCaptions, p.m_columnCaptions)
        << "byte order mark";
    // A tab, a doubled blank and a line break before the right-hand side all part words alike: the
    // row is split over two lines and still reads as 1, 2, <=, 3.
    const std::string cp1251 =
        "1 2\r\n1\t2  <=\r\n 3 \r\nmax\r\n4 5 \r\n\xD6\xE5\xED\xE0 \xC2\xE5\xF1 ";
    CTypedProblem crlf = Read(cp1251);
    // An editor may put the mark before any text; it is never part of the first size.
    EXPECT_EQ(Read("\xEF\xBB\xBF" + cp1251).m_columnCaptions, crlf.m_columnCaptions)
        << "byte order mark before Windows-1251";
    EXPECT_EQ(crlf.m_matrix[1], p.m_matrix[1]);
    EXPECT_EQ(crlf.m_matrix[1], (std::vector<std::string>{"1", "2", "<=", "3"}));
    EXPECT_EQ(crlf.m_columnCaptions, (std::vector<std::string>{"Цена", "Вес"}));
    // The file names just the two variables, so the right-hand side keeps its default header.
    EXPECT_EQ(crlf.RhsHeader(), "b");
}

TEST(ProblemFileRead, GoalWord) {
    struct Case {
        const char* word;
        const char* goal;
    };
    // Three spellings give Max: max, Max and MAX. The other words tried give Min, even mAx and
    // Maximum, and none of them is refused.
    for (const Case& c :
         {Case{"max", "Max"}, Case{"Max", "Max"}, Case{"MAX", "Max"}, Case{"min", "Min"},
          Case{"Maximum", "Min"}, Case{"mAx", "Min"}, Case{"макс", "Min"}}) {
        CTypedProblem current;
        // The current problem starts with the opposite goal, so a reader that merely kept the old
        // goal would fail.
        current.m_strGoal = std::string(c.goal) == "Max" ? "Min" : "Max";
        EXPECT_EQ(Read("1 1 1 <= 1 " + std::string(c.word) + " 1", current).m_strGoal, c.goal)
            << c.word;
    }
}

TEST(ProblemFileRead, CaptionsReplaceOnlyTheEntriesTheFileHolds) {
    CTypedProblem current;
    current.m_columnCaptions = {"p", "q", "r", "s", "t", "u"};
    current.m_bDual = false;
    CTypedProblem p = Read("1 4\r\n1 1 1 1 <= 1 \r\nmax\r\n1 1 1 1 \r\nA B ", current);
    // Two captions in the file replace the first two of six entries. The other four stay,
    // including u, which lies past the n + 1 = 5 columns that can bear a caption.
    EXPECT_EQ(p.m_columnCaptions, (std::vector<std::string>{"A", "B", "r", "s", "t", "u"}));
    EXPECT_EQ(p.VariableHeader(0), "A");
    EXPECT_EQ(p.VariableHeader(2), "r");
    // No caption line: the list stays and gives the headers.
    CTypedProblem none = Read("1 2\r\n1 1 <= 1 \r\nmax\r\n1 1 \r\n", current);
    EXPECT_EQ(none.m_columnCaptions, current.m_columnCaptions);
    EXPECT_EQ(none.VariableHeader(1), "q");
    // Three captions for n = 2 name both variables and the right-hand side; words after them are left.
    CTypedProblem three = Read("1 2\r\n1 1 <= 1 \r\nmax\r\n1 1 \r\na b c d e ");
    EXPECT_EQ(three.m_columnCaptions, (std::vector<std::string>{"a", "b", "c"}));
    // The sign column sits between the variables and the right-hand side, so the third caption
    // lands in column 3. The objective's header row has no such columns and takes the first two
    // captions.
    EXPECT_EQ(three.m_matrix[0], (std::vector<std::string>{"a", "b", "Знак", "c"}));
    EXPECT_EQ(three.m_function[0], (std::vector<std::string>{"a", "b"}));
}

TEST(ProblemFileRead, KeepsWhatTheFileDoesNotCarry) {
    CTypedProblem current;
    current.m_bDual = true;
    current.m_nVarSign[1] = kVarSignFree;
    current.m_nVarSign[2] = kVarSignNonnegative;
    CTypedProblem p = Read("1 2 1 1 <= 1 max 1 1", current);
    EXPECT_TRUE(p.m_bDual);
    EXPECT_EQ(p.m_nVarSign, current.m_nVarSign);
    // With no captions in either the file or the current problem, dual mode heads the variables y1
    // and y2.
    EXPECT_EQ(p.m_matrix[0], (std::vector<std::string>{"y1", "y2", "Знак", "b"}));
    // Captions read from the file head their columns even in dual mode, as the open command sets them.
    CTypedProblem captioned = Read("1 2 1 1 <= 1 max 1 1 a", current);
    EXPECT_EQ(captioned.m_columnCaptions, (std::vector<std::string>{"a"}));
    EXPECT_EQ(captioned.m_matrix[0], (std::vector<std::string>{"a", "y2", "Знак", "b"}));
    EXPECT_EQ(captioned.m_function[0], (std::vector<std::string>{"a", "y2"}));
    // Cells are taken as they stand, unchecked.
    EXPECT_EQ(Read("1 1 abc => ? max 1,5").MatrixCell(1, 1), "=>");
}

TEST(ProblemFileRead, SizesMayHaveLeadingZeros) {
    // The sizes are read as decimal numbers, 2 and 1. Zeros alone, as in 000, still make zero and
    // are refused.
    CTypedProblem p = Read("02 001\r\n1 <= 4 \r\n2 >= 1 \r\nmax\r\n3 \r\n");
    EXPECT_EQ(p.m_nEquations, 2);
    EXPECT_EQ(p.m_nVariables, 1);
    EXPECT_EQ(p.MatrixCell(2, 2), "1");
}

TEST(ProblemFileRead, LargestProblemReads) {
    std::ostringstream file;
    file << "100 100\r\n";
    for (int i = 1; i <= 100; ++i) {
        // The denominators run from 1 to 5, so none is zero. Many fractions are not in lowest
        // terms, and they must survive the second trip below as text.
        for (int c = 0; c < 100; ++c) file << (i + c) % 7 << "/" << 1 + c % 5 << " ";
        file << "<= " << i << " \r\n";
    }
    file << "min\r\n";
    for (int c = 0; c < 100; ++c) file << c << " ";
    file << "\r\n";
    CTypedProblem p = Read(file.str());
    EXPECT_EQ(p.m_nEquations, 100);
    EXPECT_EQ(p.m_nVariables, 100);
    // Row 100 is the last equation and column 101 its right-hand side, which was written as the
    // row number.
    EXPECT_EQ(p.MatrixCell(100, 101), "100");
    EXPECT_EQ(p.FunctionCell(99), "99");
    EXPECT_EQ(Read(Bytes(p)).m_matrix, p.m_matrix);
}

TEST(ProblemFileRead, DamagedFilesAreRefusedWithTheirFault) {
    // One character past the limit: 255 for a cell or caption, and 127 for the goal on the next
    // line.
    const std::string word256(256, 'a');
    const std::string goal128(128, 'm');
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;  // part of the message
    };
    // Equations, variables and columns are counted from 1 in the messages, and a bad size is
    // quoted as it stands in the file. Cases with zero bytes give their length, since a string
    // built from the literal alone would end at the first zero. Offsets count from 0: the text
    // before byte 0x98 is 17 bytes long, so the message says 17.
    const Case cases[] = {
        {"empty file", "", "нет числа уравнений"},
        {"only blanks", " \r\n\r\n", "нет числа уравнений"},
        {"one size", "2", "нет числа переменных"},
        {"zero equations", "0 2",
         "Число уравнений в файле должно быть целым от 1 до 100, а записано «0»"},
        {"zero with leading zeros", "000 2", "а записано «000»"},
        {"long run of digits", "1 00000000000000000000101", "а записано «00000000000000000000101»"},
        {"too many equations", "101 1", "а записано «101»"},
        {"too many variables", "1 1000",
         "Число переменных в файле должно быть целым от 1 до 100, а записано «1000»"},
        {"negative size", "-1 2", "а записано «-1»"},
        {"signed size", "+2 2", "а записано «+2»"},
        {"fractional size", "2 2.5", "а записано «2.5»"},
        {"size with a tail", "2x 2", "а записано «2x»"},
        {"a word for a size", "Задача 2", "а записано «Задача»"},
        {"cut in a row", "2 2\r\n1 1 <= 4 \r\n1 3 ", "нет знака 2 уравнения"},
        {"cut at a coefficient", "2 2\r\n1 1 <= 4 \r\n", "нет значения 1 переменной 2 уравнения"},
        {"cut at a right-hand side", "1 2\r\n1 1 <=", "нет значения правой части 1 уравнения"},
        {"cut before the goal", "1 1\r\n1 <= 4 \r\n", "нет цели (max или min)"},
        {"cut in the objective", "1 2\r\n1 1 <= 4 \r\nmax\r\n3 ",
         "нет 2 коэффициента целевой функции"},
        {"long cell", "1 1\r\n" + word256 + " <= 4 max 1",
         "значение 1 переменной 1 уравнения длиннее 255 знаков"},
        {"long goal", "1 1 1 <= 4 " + goal128 + " 1", "цель длиннее 127 знаков"},
        {"long caption", "1 1 1 <= 4 max 1 a " + word256, "подпись 2 столбца длиннее 255 знаков"},
        {"binary file", std::string("1 1 1 <= 4 max 1\0\0", 18), "нулевые байты"},
        {"UTF-16 file",
         std::string("\xFF\xFE"
                     "1\0 \0"
                     "1\0",
                     8),
         "нулевые байты"},
        {"byte without a character", "1 1 1 <= 4 max 1 \x98\xC0", "байт 0x98 (смещение 17)"},
    };
    for (const Case& c : cases) {
        const std::string message = ReadFault(c.bytes);
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.name << ": " << message;
    }
    // A 256-character caption in Windows-1251 is still 256 characters, not 512 bytes' worth.
    EXPECT_EQ(Read("1 1 1 <= 4 max 1 " + std::string(255, '\xC0')).m_columnCaptions[0].size(),
              510u);
}

TEST(ProblemFileWrite, RefusesTextsThatHaveNoEquivalent) {
    struct Case {
        const char* name;
        CTypedProblem problem;
        const char* fault;
    };
    CTypedProblem longCaption =
        MakeProblem({{"1", "<=", "1"}}, "Max", {"1"}, {std::string(256, 'q')});
    // An empty cell would vanish from the run of words, and a blank inside one would split it.
    // Numbers with blanks can be rewritten, but a sign or a text such as a b has no other form, so
    // the write is refused and the message names the place.
    const Case cases[] = {
        {"empty coefficient", MakeProblem({{"1", "", "<=", "4"}}, "Max", {"1", "1"}),
         "значение 2 переменной 1 уравнения: текст пуст"},
        {"empty sign", MakeProblem({{"1", "1", "", "4"}}, "Max", {"1", "1"}),
         "знак 1 уравнения: текст пуст"},
        {"sign with a blank", MakeProblem({{"1", "1", " <=", "4"}}, "Max", {"1", "1"}),
         "знак 1 уравнения: в тексте есть пробел"},
        {"empty right-hand side", MakeProblem({{"1", "1", "<=", ""}}, "Max", {"1", "1"}),
         "значение правой части 1 уравнения: текст пуст"},
        {"unreadable text with a blank", MakeProblem({{"1", "1", "<=", "4"}}, "Max", {"1", "a b"}),
         "значение 2 коэффициента целевой функции: в тексте есть пробел, и это не число"},
        {"long caption", longCaption, "подпись 1 столбца: длиннее 255 знаков"},
    };
    for (const Case& c : cases) {
        const std::string message = WriteFault(c.problem);
        EXPECT_NE(message.find(c.fault), std::string::npos) << c.name << ": " << message;
    }
    // A long text that is a number is written as its fraction.
    CTypedProblem longNumber =
        MakeProblem({{std::string(300, '0') + "5", "<=", "1"}}, "Max", {"1"});
    // The text has 301 characters, more than the 255 a cell may have on reading, so it can return
    // only in the shorter form that ToString gives. The check runs where ParseCell accepts such a
    // text.
    if (!IsParseFailure(ParseCell(longNumber.MatrixCell(1, 0)))) {
        EXPECT_EQ(Read(Bytes(longNumber)).MatrixCell(1, 0),
                  ParseCell(longNumber.MatrixCell(1, 0)).ToString());
    }
}

// Gives each test a folder of its own under the system's temporary folder. The process number and
// test name in its path keep tests that run at the same time apart.
class ProblemFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("quarvex_problem_file_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left, since one of the
        // tests counts the entries in the folder.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Reads in binary mode so that line ends are compared as they are. A file that cannot be
    // opened gives an empty string.
    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path m_dir;
};

TEST_F(ProblemFileOnDisk, WritesReadsAndReplaces) {
    const auto path = (m_dir / "task.txt").string();
    ASSERT_FALSE(WriteProblemFile(path, kMinExample).has_value());
    EXPECT_EQ(Slurp(path), Bytes(kMinExample));
    ::chmod(path.c_str(), 0640);
    // Its text is shorter than the first one, so old bytes left at the end of the file would show
    // in the comparison.
    CTypedProblem other = MakeProblem({{"1", "=", "2"}}, "Max", {"3"});
    ASSERT_FALSE(WriteProblemFile(path, other).has_value());
    EXPECT_EQ(Slurp(path), "1 1\r\n1 = 2 \r\nmax\r\n3 \r\n");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    auto read = ReadProblemFile(path, CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read));
    EXPECT_EQ(std::get<CTypedProblem>(read).m_matrix, other.m_matrix);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1)
        << "no temporary file left";
}

TEST_F(ProblemFileOnDisk, RefusedWriteLeavesTheOldFile) {
    const auto path = (m_dir / "task.txt").string();
    ASSERT_FALSE(WriteProblemFile(path, kMinExample).has_value());
    CTypedProblem broken = kMinExample;
    // An empty coefficient has no written form, so this write is refused because of the problem
    // itself and not the path. The old file must still hold the first problem.
    broken.MatrixCell(2, 1) = "";
    auto fault = WriteProblemFile(path, broken);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(Slurp(path), Bytes(kMinExample));
    // A folder that does not exist, and a folder given as the file.
    auto missing = WriteProblemFile((m_dir / "no" / "such.txt").string(), kMinExample);
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->m_strMessage.find("Не удаётся записать файл"), std::string::npos);
    EXPECT_TRUE(WriteProblemFile(m_dir.string(), kMinExample).has_value());
}

TEST_F(ProblemFileOnDisk, LinksAndPipesAreWrittenThroughNotReplaced) {
    const auto target = m_dir / "task.txt";
    const auto link = m_dir / "link.txt";
    ASSERT_FALSE(WriteProblemFile(target.string(), kMinExample).has_value());
    std::filesystem::create_symlink(target, link);
    // A problem different from the one already in the target, so the bytes found there show that
    // the write went through the link.
    CTypedProblem other = MakeProblem({{"1", "=", "2"}}, "Max", {"3"});
    ASSERT_FALSE(WriteProblemFile(link.string(), other).has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Slurp(target), Bytes(other));

    const auto fifo = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened without blocking, the reading end does not wait for a writer. It has to be open
    // before the write, because opening a pipe for writing normally waits until there is a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_FALSE(WriteProblemFile(fifo.string(), other).has_value());
    std::string got(256, '\0');
    // A failed read returns -1, which would turn into a huge size; it is raised to 0, and the
    // empty text then fails the comparison. The 22 bytes written fit easily in the buffer of 256.
    got.resize(
        static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, got.data(), got.size()))));
    ::close(reader);
    EXPECT_EQ(got, Bytes(other));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the pipe is still a pipe";
}

TEST_F(ProblemFileOnDisk, UnreadableFilesAreRefused) {
    auto missing = ReadProblemFile((m_dir / "absent.txt").string(), CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CProblemFileFault>(missing));
    EXPECT_NE(std::get<CProblemFileFault>(missing).m_strMessage.find("Не удаётся открыть файл"),
              std::string::npos);
    auto folder = ReadProblemFile(m_dir.string(), CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CProblemFileFault>(folder));
    const auto big = m_dir / "big.txt";
    {
        // The block closes the stream at its end, so the whole file is on disk before it is read.
        std::ofstream out(big, std::ios::binary);
        // These words alone are a complete problem, and what follows is 33 blocks of 1 MiB of
        // blanks. The size is thus the one thing to refuse.
        out << "1 1 1 <= 1 max 1 ";
        std::string filler(1 << 20, ' ');
        for (int i = 0; i < 33; ++i) out << filler;
    }
    auto tooBig = ReadProblemFile(big.string(), CTypedProblem());
    ASSERT_TRUE(std::holds_alternative<CProblemFileFault>(tooBig));
    EXPECT_NE(std::get<CProblemFileFault>(tooBig).m_strMessage.find("слишком велик"),
              std::string::npos);
}

TEST(ProblemFileExamples, EveryShippedExampleReadsAndWritesBackByteForByte) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(LP_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".txt") continue;
        ++count;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // This holds only while the examples keep the writer's own layout: CR LF line ends, a
        // blank after each cell, and the encoding it would choose. An example saved by an editor
        // with other line ends fails here even though it reads well.
        EXPECT_EQ(Bytes(Read(bytes)), bytes) << entry.path();
    }
    // Without this, a folder with no .txt files would pass with nothing checked.
    EXPECT_GT(count, 0);
}

}  // namespace

// Every example file opens, and the editor heads no two of its columns alike: a caption that
// repeats the right-hand side's "b" (or another caption) would leave the reader guessing.
TEST(ProblemFileExamples, EachOpensWithColumnsHeadedApart) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LP_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        const std::string name = entry.path().filename().string();
        auto read = ReadProblemFile(entry.path().string(), CTypedProblem());
        // std::get below would throw on a fault, so the test stops at the first example that
        // cannot be read.
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << name;
        const CTypedProblem& p = std::get<CTypedProblem>(read);
        std::vector<std::string> headers;
        // The sign column (n) has no header of its own.
        for (int c = 0; c < p.m_nVariables + 2; ++c)
            if (c != p.m_nVariables) headers.push_back(p.MatrixCell(0, c));
        // Sorting a copy brings equal headers next to each other, where adjacent_find can see
        // them. The original keeps column order for the failure message.
        std::vector<std::string> sorted = headers;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
            << name << ": " << ::testing::PrintToString(headers);
    }
    EXPECT_GT(files, 0);
}
