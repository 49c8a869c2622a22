#include "simplex/solver/float_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scoped_language.h"

namespace simplex {
namespace {

struct FormatCase {
    double value;
    const char* text;
};

class FloatToStrTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FloatToStrTest, GeneralFormatWithPoint) {
    EXPECT_EQ(FloatToStr(GetParam().value, "."), GetParam().text);
}

// Rounding to 15 significant digits comes before the choice of notation: 999999999999999.9 rounds
// up to 1e15, which has 16 integer digits, so it prints as 1E15, while 999999999999999 still fits
// and stays plain.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrTest,
    ::testing::Values(
        // the documented examples
        FormatCase{13, "13"}, FormatCase{-2.5, "-2.5"}, FormatCase{1.0 / 3, "0.333333333333333"},
        FormatCase{0.0001, "0.0001"}, FormatCase{1e-5, "1E-5"}, FormatCase{2.5e20, "2.5E20"},
        // zero, negative zero, integers, 15 significant digits and rounding
        FormatCase{0.0, "0"}, FormatCase{-0.0, "0"}, FormatCase{100, "100"},
        FormatCase{1234.5, "1234.5"}, FormatCase{2.0 / 3, "0.666666666666667"},
        FormatCase{5.0 / 3, "1.66666666666667"}, FormatCase{0.1 + 0.2, "0.3"},
        FormatCase{123456789012345.6, "123456789012346"},
        // the switch to scientific notation at 15 integer digits, decided after rounding
        FormatCase{999999999999999, "999999999999999"}, FormatCase{1e15, "1E15"},
        FormatCase{999999999999999.9, "1E15"},
        FormatCase{-1234567890123456, "-1.23456789012346E15"},
        // ... and at magnitude 0.0001, decided after rounding
        FormatCase{0.00012345, "0.00012345"}, FormatCase{0.000099999, "9.9999E-5"},
        FormatCase{0.00009999999999999995, "0.0001"}, FormatCase{-1e-17, "-1E-17"},
        FormatCase{1.25e-7, "1.25E-7"}, FormatCase{2.220446049250313e-16, "2.22044604925031E-16"},
        FormatCase{1e100, "1E100"}, FormatCase{4.9e-324, "4.94065645841247E-324"},
        // values that a search can only reach by overflow
        FormatCase{std::numeric_limits<double>::infinity(), "INF"},
        FormatCase{-std::numeric_limits<double>::infinity(), "-INF"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}));

// The values 1e-5 and 13 have no fractional part in their text, so no separator of either kind may
// appear in it.
TEST(FloatToStrSeparator, CommaReplacesThePointOnly) {
    EXPECT_EQ(FloatToStr(-2.5, ","), "-2,5");
    EXPECT_EQ(FloatToStr(2.5e20, ","), "2,5E20");
    EXPECT_EQ(FloatToStr(1e-5, ","), "1E-5");
    EXPECT_EQ(FloatToStr(0.0001, ","), "0,0001");
    EXPECT_EQ(FloatToStr(13, ","), "13");
}

// The general format as the standard library's correctly rounded scientific text reads, written
// the plain way: the reference the in-place writer must match byte for byte.
std::string ReferenceText(double value, const std::string& separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += separator + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
        return out + digits.substr(0, whole) + separator + digits.substr(whole);
    }
    return out + "0" + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') +
           digits;
}

// Values of every kind a tableau holds, and the hard ones of the shortcut that finds fifteen
// digits without the library: both sides of each power of ten, of each half of the last digit
// (x.5 in the sixteenth digit), short decimals, whole numbers, and random doubles over the whole
// range. Each is written with a point, a comma and a separator of two bytes, after text already
// in the buffer.
TEST(FloatToStrSeparator, WrittenInPlaceAsTheLibraryRoundsIt) {
    std::vector<double> values = {0.5, 0.25, 0.1, 0.3, 1.5, 2.675, 1e-4, 9.99999999999999e14};
    for (int k = -330; k <= 310; ++k) {
        const double p = std::pow(10.0, k);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e308)})
            values.insert(values.end(), {v, -v, 5 * v, 0.5 * v});
    }
    // x.5 in the sixteenth significant digit and its neighbours: the ties and near-ties.
    for (int e = -5; e <= 15; ++e)
        for (std::int64_t m : {100000000000000LL, 123456789012345LL, 999999999999999LL}) {
            const double v = (static_cast<double>(m) + 0.5) * std::pow(10.0, e - 14);
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e308)});
        }
    for (int i = 1; i <= 2000; ++i) {
        values.push_back(i / 8.0);
        values.push_back(i / 10.0);
        values.push_back(i / 3.0);
        values.push_back(std::ldexp(static_cast<double>(i), 40));
    }
    std::mt19937_64 rng(20270105);
    std::uniform_real_distribution<double> exponent(-8, 18);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(std::pow(10.0, exponent(rng)) * (rng() % 2 ? 1 : -1));
        std::uint64_t bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    int faults = 0;
    for (const std::string separator : {".", ",", "\xd9\xab"}) {
        for (double v : values) {
            std::string out = "x";
            AppendFloat(out, v, separator);
            const std::string expected = ReferenceText(v, separator);
            if (out != "x" + expected && ++faults <= 20) {  // the first few, not thousands
                ADD_FAILURE() << std::setprecision(17) << v << " reads " << out.substr(1)
                              << ", not " << expected;
            }
            if (separator == ",") {
                EXPECT_EQ(FloatToStr(v, separator), expected);
            }
        }
    }
}

struct ReadCase {
    const char* text;
    double value;
};

class StrToFloatAccepts : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StrToFloatAccepts, Number) {
    // The comparison is exact, with no tolerance. Since -0.0 == 0.0, the "-0" case does not pin
    // the sign of the zero.
    EXPECT_EQ(StrToFloat(GetParam().text), GetParam().value) << GetParam().text;
}

// A value too small for a double is accepted as 0 ("1e-400"), whereas one too large ("1e400") is
// among the refused texts.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatAccepts,
                         ::testing::Values(ReadCase{"3", 3}, ReadCase{" 3 ", 3},
                                           ReadCase{"\t7\t", 7}, ReadCase{"-1.5", -1.5},
                                           ReadCase{"+2", 2}, ReadCase{"1e3", 1000},
                                           ReadCase{"1E-2", 0.01}, ReadCase{"2.5e+1", 25},
                                           ReadCase{".5", 0.5}, ReadCase{"5.", 5},
                                           ReadCase{"-0", 0}, ReadCase{"007", 7},
                                           ReadCase{"1e-400", 0}));

class StrToFloatRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToFloatRefuses, WithTheConversionMessage) {
    const std::string text = GetParam();
    try {
        StrToFloat(text);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "accepted '" << text << "'";
    } catch (const TConvertError& error) {
        // The message quotes the text untrimmed, so " x " keeps both its blanks.
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid floating point value");
        EXPECT_EQ(error.Text(), text);
    }
}

// The C library's strtod takes "inf", "nan" and "0x10", and reads "1e" or "3a" up to the first
// unusable character, so acceptance by strtod alone is not enough to pass here.
INSTANTIATE_TEST_SUITE_P(Texts, StrToFloatRefuses,
                         ::testing::Values("", "   ", "abc", "1,5", "1 2", "inf", "-INF", "nan",
                                           "0x10", "1e", "--1", "+-1", "1e400", "-1e400", "+", "-",
                                           "e5", "1.5.2", "3a", "1e2.5", " x "));

// A locale with a decimal comma, made by the bootstrap script; the tests skip without it.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed setlocale returns null and leaves the locale as it was.
        if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) {
            GTEST_SKIP() << "locale ru_RU.UTF-8 is not installed";
        }
    }
    // A C++ program starts in the "C" locale, so this restores the state that the other tests rely
    // on.
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(CommaLocale, ReadsAndWritesWithComma) {
    EXPECT_EQ(DecimalSeparator(), ",");
    EXPECT_EQ(StrToFloat("-2,5"), -2.5);
    EXPECT_EQ(StrToFloat(" 1,25E2 "), 125);
    // Without a second argument FloatToStr takes the separator from the locale.
    EXPECT_EQ(FloatToStr(-2.5), "-2,5");
    EXPECT_EQ(FloatToStr(1.0 / 3), "0,333333333333333");
    EXPECT_THROW(StrToFloat("2.5"), TConvertError);  // the point is not this locale's separator
}

TEST(CLocale, PointIsTheSeparator) {
    EXPECT_EQ(DecimalSeparator(), ".");
    EXPECT_EQ(FloatToStr(-2.5), "-2.5");
}

struct CCellFaultCase {
    const char* name;
    std::string text;
    TCellPlace place;
    std::string separator;
    std::string message;
};

// Each case's message, in the current language.
void ExpectCellFaultMessages(const std::vector<CCellFaultCase>& cases) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const CCellFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rewritten number is read under the locale whose separator the message names.
        const char* locale = c.separator == "," ? "ru_RU.UTF-8" : "C";
        if (std::setlocale(LC_NUMERIC, locale) == nullptr) {
            ADD_FAILURE() << "locale " << locale << " is not installed";
            continue;
        }
        EXPECT_EQ(CellFaultMessage(TConvertError(c.text, c.place), c.separator), c.message);
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

// The windows' text of a refused cell: the cell by grid, row and column, the text, and the number
// as the locale writes it when only its decimal sign is the other one.
TEST(CellFaultMessage, NamesTheCellAndTheDecimalSignToUse) {
    const std::vector<CCellFaultCase> cases = {
        {"point where a comma is read",
         "0.5",
         {'A', 2, 3},
         ",",
         "Ячейка ( 2 , 3 ) матрицы A: '0.5' не является числом. Дробная часть отделяется "
         "запятой: 0,5"},
        {"comma where a point is read",
         " -1,25e2 ",
         {'B', 4, 1},
         ".",
         "Ячейка ( 4 , 1 ) столбца B: ' -1,25e2 ' не является числом. Дробная часть отделяется "
         "точкой: -1.25e2"},
        {"letters",
         "abc",
         {'C', 1, 2},
         ".",
         "Ячейка ( 1 , 2 ) строки C: 'abc' не является числом."},
        {"two points stay plain",
         "1.2.3",
         {'A', 1, 1},
         ",",
         "Ячейка ( 1 , 1 ) матрицы A: '1.2.3' не является числом."},
        {"empty", "", {'B', 1, 1}, ".", "Ячейка ( 1 , 1 ) столбца B не заполнена: введите число."},
    };
    ExpectCellFaultMessages(cases);
}

// The same messages in English, with a third decimal sign named as it is.
TEST(CellFaultMessage, InEnglish) {
    const std::vector<CCellFaultCase> cases = {
        {"point where a comma is read",
         "0.5",
         {'A', 2, 3},
         ",",
         "Cell ( 2 , 3 ) of matrix A: '0.5' is not a number. The decimal separator is a comma: "
         "0,5"},
        {"comma where a point is read",
         " -1,25e2 ",
         {'B', 4, 1},
         ".",
         "Cell ( 4 , 1 ) of column B: ' -1,25e2 ' is not a number. The decimal separator is a "
         "point: -1.25e2"},
        {"letters", "abc", {'C', 1, 2}, ".", "Cell ( 1 , 2 ) of row C: 'abc' is not a number."},
        {"cell not known", "x", {}, ".", "Cell: 'x' is not a number."},
        {"empty", "", {'B', 1, 1}, ".", "Cell ( 1 , 1 ) of column B is empty: type a number."},
    };
    const lp_test::ScopedLanguage english("en");
    ExpectCellFaultMessages(cases);
}

}  // namespace
}  // namespace simplex
