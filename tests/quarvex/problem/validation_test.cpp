#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <variant>

#include "quarvex/numbers/parse_cell.h"
#include "quarvex/problem/typed_problem.h"
#include "quarvex/problem/validation.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// A valid 2 x 3 problem; each case spoils some cells.
CTypedProblem Valid() {
    // With three variables, columns 0 to 2 are coefficients, column 3 is the sign and column 4 the
    // right-hand side. The fault cases below use these positions, so a change of shape here shifts
    // their meaning.
    return Typed("Max", {{"1", "2", "3", "<=", "10"}, {"4", "0", "1/2", ">=", "-1"}},
                 {"5", "6", "7"});
}

struct FaultCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only characters
    // that GoogleTest accepts there.
    const char* name;
    // Grid, row, column and new text. The row is ignored for the objective, which has a single row
    // of values; the cases write 1 there to match the row in the expected fault.
    std::vector<std::tuple<CInputGrid, int, int, std::string>> edits;
    CInputFault expected;
};

class ValidationTest : public ::testing::TestWithParam<FaultCase> {};

// Both entry points run on the same spoiled problem, so a difference between the check and the
// reading shows up as a failure here.
TEST_P(ValidationTest, ReportsFirstFaultWithItsCell) {
    CTypedProblem p = Valid();
    for (const auto& [grid, row, col, text] : GetParam().edits) {
        if (grid == CInputGrid::Matrix)
            p.MatrixCell(row, col) = text;
        else
            p.FunctionCell(col) = text;
    }
    // Taken after the edits and before the search, so the comparison below shows that looking for
    // a fault leaves the matrix texts as typed.
    const CTypedProblem before = p;
    auto fault = FindInputFault(p);
    // Must stop the test when no fault was found, because the next line dereferences the optional.
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(*fault, GetParam().expected);
    EXPECT_EQ(p.m_matrix, before.m_matrix);
    // The reading that hands the numbers on refuses with the same fault.
    auto read = ReadInput(p);
    ASSERT_TRUE(std::holds_alternative<CInputFault>(read));
    EXPECT_EQ(std::get<CInputFault>(read), GetParam().expected);
}

using G = CInputGrid;
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidationTest,
    ::testing::Values(
        FaultCase{"EmptySign",
                  {{G::Matrix, 2, 3, ""}},
                  {"Введите знак для 2 уравнения", G::Matrix, 2, 3}},
        FaultCase{"SignAfterBlank",
                  {{G::Matrix, 1, 3, " >="}},
                  {"Введите корректный знак для 1 уравнения", G::Matrix, 1, 3}},
        FaultCase{"SignWord",
                  {{G::Matrix, 1, 3, "=>"}},
                  {"Введите корректный знак для 1 уравнения", G::Matrix, 1, 3}},
        FaultCase{"EmptyRhs",
                  {{G::Matrix, 2, 4, ""}},
                  {"Введите значение правой части для 2 уравнения", G::Matrix, 2, 4}},
        FaultCase{"BlankRhsIsFormatFault",
                  {{G::Matrix, 1, 4, "   "}},
                  {"Неправильный формат данных для правой части 1 уравнения", G::Matrix, 1, 4}},
        FaultCase{"EmptyCoefficient",
                  {{G::Matrix, 2, 1, ""}},
                  {"Введите значение для 2 переменной 2 уравнения", G::Matrix, 2, 1}},
        // Variable 3 of equation 2 is unreadable and the objective is faulty too: only the first.
        FaultCase{"FirstOfTwoFaults",
                  {{G::Matrix, 2, 2, "1;5"}, {G::Function, 1, 0, ""}},
                  {"Неправильный формат данных для 3 переменной 2 уравнения", G::Matrix, 2, 2}},
        // Row order first, then column order within the row.
        FaultCase{"RowBeforeLaterRow",
                  {{G::Matrix, 2, 0, ""}, {G::Matrix, 1, 4, "x"}},
                  {"Неправильный формат данных для правой части 1 уравнения", G::Matrix, 1, 4}},
        FaultCase{"CoefficientBeforeSign",
                  {{G::Matrix, 1, 3, ""}, {G::Matrix, 1, 2, "+5"}},
                  {"Неправильный формат данных для 3 переменной 1 уравнения", G::Matrix, 1, 2}},
        FaultCase{"EmptyObjective",
                  {{G::Function, 1, 2, ""}},
                  {"Введите значение для 3 коэффициента целевой функции", G::Function, 1, 2}},
        FaultCase{
            "BadObjective",
            {{G::Function, 1, 1, "1e3"}},
            {"Неправильный формат данных для 2 коэффициента целевой функции", G::Function, 1, 1}},
        // Numbers beyond what a cell holds say the limit, in each grid and column kind. The first
        // spells the message out, so that a change of CellLimitText's text shows here; the
        // other tests build it with CellLimitText.
        FaultCase{"IntegerBeyondTheRange",
                  {{G::Matrix, 1, 0, "2147483648"}},
                  {"Слишком большое число для 1 переменной 1 уравнения: целая часть, числитель и "
                   "знаменатель должны быть от -2147483648 до 2147483647",
                   G::Matrix, 1, 0}},
        FaultCase{"DenominatorBeyondTheRange",
                  {{G::Matrix, 2, 4, "1/-2147483649"}},
                  {CellLimitText("для правой части 2 уравнения"), G::Matrix, 2, 4}},
        FaultCase{"TenDecimals",
                  {{G::Function, 1, 2, "0.1234567890"}},
                  {"Слишком много знаков после точки для 3 коэффициента целевой функции: "
                   "допускается не больше 9",
                   G::Function, 1, 2}},
        FaultCase{"LongNumberBeforeFormatFault",
                  {{G::Matrix, 1, 4, "x"}, {G::Matrix, 1, 1, "1 99999999999/2"}},
                  {CellLimitText("для 2 переменной 1 уравнения"), G::Matrix, 1, 1}},
        FaultCase{"LongNumberOfWrongFormat",
                  {{G::Matrix, 2, 0, "2147483648,5"}},
                  {"Неправильный формат данных для 1 переменной 2 уравнения", G::Matrix, 2, 0}},
        // A number with a decimal comma gets the point it wants; a comma in a text that would not
        // read with a point either gets the plain message.
        FaultCase{"DecimalComma",
                  {{G::Matrix, 1, 4, ",25"}},
                  {"Неправильный формат данных для правой части 1 уравнения: дробная часть "
                   "отделяется точкой, например .25",
                   G::Matrix, 1, 4}},
        FaultCase{
            "CommaInAMixedNumber",
            {{G::Function, 1, 1, "1 1,5/2"}},
            {"Неправильный формат данных для 2 коэффициента целевой функции", G::Function, 1, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Validation, AcceptsEveryWrittenFormAndSign) {
    // Two variables here, so the sign sits in column 2. The texts cover a mixed number, a decimal
    // without a whole part, a negative denominator and a minus on a zero whole part.
    CTypedProblem p =
        Typed("Min", {{"-1 1/2", ".5", "=", "3/-4"}, {"0", "-2.25", ">=", "0"}}, {"7", "-0 1/2"});
    EXPECT_FALSE(FindInputFault(p).has_value());
    // The ends of the range of a cell.
    p = Typed("Max", {{"2147483647", "-2147483648/2147483647", "<=", "0.999999999"}},
              {"-2147483648", "2147483647 2147483647/2147483647"});
    // These are the last accepted values next to the refused ones above: 2147483647 passes where
    // 2147483648 fails, and nine decimals pass where ten fail.
    EXPECT_FALSE(FindInputFault(p).has_value());
}

// The numbers handed on are the ones ParseCell gives each text, to the stored form: the build
// relies on that (a typed "0.0" is 0/10, which the unit-column test does not take for 0).
TEST(Validation, ReadInputKeepsEachCellAsParseCellReadsIt) {
    // Several texts share a value but differ in stored form, such as "0.0" and "-0", or could be
    // reduced, such as "6/8". "0/0" must get through the reading as well.
    CTypedProblem p = Typed("Max",
                            {{"0.0", "-0", "-0 1/2", "<=", "3/-4"},
                             {"1 0/7", "0/0", " 12 ", ">=", "-2147483648"},
                             {"6/8", "-.5", "0 0/5", "=", "2147483647 1/2"}},
                            {"-0.0", "1.250", "0"});
    const auto read = ReadInput(p);
    // The message after << is built only on failure, when the variant does hold a fault; std::get
    // would throw otherwise.
    ASSERT_TRUE(std::holds_alternative<CParsedProblem>(read))
        << std::get<CInputFault>(read).m_strMessage;
    const CParsedProblem& numbers = std::get<CParsedProblem>(read);
    ASSERT_EQ(numbers.m_nEquations, 3);
    ASSERT_EQ(numbers.m_nVariables, 3);
    // Compares the three stored parts rather than the value, so 6/8 turned into 3/4 on the way
    // would fail.
    auto fields = [](const CFraction& f) { return std::tuple(f.m_nWhole, f.m_nNum, f.m_nDen); };
    // Column 3 is skipped because it holds the sign, which has no number to compare; column 4 is
    // the right-hand side.
    for (int i = 1; i <= 3; ++i)
        for (int c = 0; c <= 4; ++c)
            if (c != 3) {
                EXPECT_EQ(fields(numbers.MatrixCell(i, c)), fields(ParseCell(p.MatrixCell(i, c))))
                    << "[" << p.MatrixCell(i, c) << "]";
            }
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(fields(numbers.FunctionCell(c)), fields(ParseCell(p.FunctionCell(c))))
            << "[" << p.FunctionCell(c) << "]";
}

TEST(TypedProblem, StartsAsEmptyThreeByThreeWithDefaultHeaders) {
    CTypedProblem p;
    EXPECT_EQ(p.m_strGoal, "Max");
    // Three equations plus the header row. The assertion guards the indexing that follows.
    ASSERT_EQ(p.m_matrix.size(), 4u);
    EXPECT_EQ(p.m_matrix[0], (std::vector<std::string>{"x1", "x2", "x3", "Знак", "b"}));
    EXPECT_EQ(p.m_function[0], (std::vector<std::string>{"x1", "x2", "x3"}));
    for (int i = 1; i <= 3; ++i)
        for (int c = 0; c <= 4; ++c) EXPECT_EQ(p.MatrixCell(i, c), "");
}

TEST(TypedProblem, HeadersFollowCaptionsAndDualMode) {
    CTypedProblem p;
    p.SetSize(2, 3);
    p.m_columnCaptions = {"a", "b"};  // fewer than n + 1: x3 and "b" for the right-hand side
    // Changed captions or dual mode are followed by this call before the headers are checked.
    p.RefreshHeaders();
    EXPECT_EQ(p.m_matrix[0], (std::vector<std::string>{"a", "b", "x3", "Знак", "b"}));
    // Now n + 1 captions, 4 for three variables, so the last one replaces "b" over the right-hand
    // side.
    p.m_columnCaptions = {"a", "b", "c", "rhs"};
    p.RefreshHeaders();
    EXPECT_EQ(p.m_matrix[0], (std::vector<std::string>{"a", "b", "c", "Знак", "rhs"}));
    // Dual mode wins over captions: the four set above are still there, yet both grids show y1 to
    // y3 and the right-hand side returns to "b".
    p.m_bDual = true;
    p.RefreshHeaders();
    EXPECT_EQ(p.m_matrix[0], (std::vector<std::string>{"y1", "y2", "y3", "Знак", "b"}));
    EXPECT_EQ(p.m_function[0], (std::vector<std::string>{"y1", "y2", "y3"}));
}

TEST(TypedProblem, SizeDialogEmptiesCellsAndDropsCaptionsOnlyWhenVariablesChange) {
    CTypedProblem p = Valid();
    p.m_columnCaptions = {"a", "b", "c", "d"};
    // Still three variables, so the captions continue to fit and stay, although the cells are
    // emptied.
    ASSERT_TRUE(p.SetSize(2, 3));
    EXPECT_EQ(p.MatrixCell(1, 0), "");
    EXPECT_EQ(p.m_columnCaptions.size(), 4u);
    // Going from 3 variables to 2 is what drops the captions; the change from 2 equations to 4
    // plays no part in it.
    ASSERT_TRUE(p.SetSize(4, 2));
    EXPECT_TRUE(p.m_columnCaptions.empty());
    EXPECT_EQ(p.m_matrix.size(), 5u);
    // The default names are back without a RefreshHeaders call here, so SetSize has to rebuild the
    // headers itself.
    EXPECT_EQ(p.m_matrix[0], (std::vector<std::string>{"x1", "x2", "Знак", "b"}));
    // Sizes outside 1..100 are not taken.
    EXPECT_FALSE(p.SetSize(0, 2));
    EXPECT_FALSE(p.SetSize(3, 101));
    // A refused size changes neither dimension, even when the other one was valid, as the 3 in (3,
    // 101): the accepted 4 x 2 remains.
    EXPECT_EQ(p.m_nEquations, 4);
    EXPECT_EQ(p.m_nVariables, 2);
}

}  // namespace

// The save question: asked only when something typed would be lost. An editor emptied by a size
// change, holding only the captions of the file it opened or its columns' own names, has nothing
// to lose; a cell typed or a caption typed since does.
TEST(UnsavedWork, OnlyWhatWasTypedSinceCounts) {
    CTypedProblem opened;
    opened.SetSize(2, 2);
    opened.m_columnCaptions = {"Столы", "Стулья", "b"};
    opened.MatrixCell(1, 0) = "1";
    struct Case {
        const char* name;
        std::function<void(CTypedProblem&)> change;
        bool asks;
    } cases[] = {
        {"as opened", [](CTypedProblem&) {}, false},
        {"emptied by a size change, captions kept", [](CTypedProblem& p) { p.SetSize(3, 2); },
         false},
        {"emptied, own names as captions",
         [](CTypedProblem& p) {
             p.SetSize(3, 3);
             p.m_columnCaptions = {"x1", "x2", "x3", "b"};
         },
         false},
        {"emptied, a caption typed since",
         [](CTypedProblem& p) {
             p.SetSize(3, 2);
             p.m_columnCaptions[1] = "Шкафы";
         },
         true},
        {"a cell typed", [](CTypedProblem& p) { p.MatrixCell(2, 1) = "5"; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTypedProblem now = opened;
        c.change(now);
        EXPECT_EQ(HasUnsavedWork(now, opened), c.asks);
    }
}
