#include "quarvex/numbers/parse_cell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ReadCase {
    std::string text;
    std::int64_t num, den;  // whole part is always 0
};

// Texts that read as numbers: the stored numerator and denominator, sign where it was written.
const std::vector<ReadCase> kReadable = {
    // integers
    {"3", 3, 1},
    {"-3", -3, 1},
    {"0", 0, 1},
    {"-0", 0, 1},
    {"  7  ", 7, 1},
    {"\t7\r\n", 7, 1},
    {"007", 7, 1},
    {"999999999", 999999999, 1},
    {"-999999999", -999999999, 1},
    {"0000000012", 12, 1},
    {"-00", 0, 1},
    {"2147483647", 2147483647, 1},
    {"-2147483648", -2147483648LL, 1},
    {"5-3", 5, 1},  // the leading integer is 5
    {"--5", 0, 1},  // no digits after the first minus
    {"-5-", -5, 1},
    // common fractions
    {"6/8", 3, 4},
    {"-6/8", -3, 4},
    {"3/-4", 3, -4},
    {"-6/-8", -3, -4},
    {"0/5", 0, 5},
    {"0/0", 0, 1},
    {"0/-0", 0, 1},
    {"1/2/4", 1, 4},
    {"10000/3", 10000, 3},
    {"-2147483648/2147483647", -2147483648LL, 2147483647},
    // decimals
    {"0.5", 1, 2},
    {"-0.5", -1, 2},
    {"-1.25", -5, 4},
    {".5", 1, 2},
    {"-.5", -1, 2},
    {"5.", 5, 1},
    {"2.50", 5, 2},
    {"0.0", 0, 10},
    {"-0.0", 0, 10},
    {"0.123456789", 123456789, 1000000000},
    {"-2147483648.999999999", -2147483648999999999LL, 1000000000},
    {"1.2.3", 13, 10},  // split at the last point
    // mixed numbers
    {"1 1/2", 3, 2},
    {"-1 1/2", -3, 2},
    {"-0 1/2", -1, 2},
    {"- 1/2", -1, 2},
    {"1  1/2", 3, 2},
    {"2 0/3", 2, 1},
    {"0 0/0", 0, 1},
    {"1 2/4", 3, 2},
    {"2147483647 2147483647/2147483647", 2147483648LL, 1},
};

TEST(ParseCell, ReadsTheFourWrittenForms) {
    for (const ReadCase& c : kReadable) {
        const CFraction f = ParseCell(c.text);
        EXPECT_FALSE(IsParseFailure(f)) << '"' << c.text << '"';
        EXPECT_EQ(f.m_nWhole, 0) << '"' << c.text << '"';
        EXPECT_EQ(f.m_nNum, c.num) << '"' << c.text << '"';
        EXPECT_EQ(f.m_nDen, c.den) << '"' << c.text << '"';
    }
}

TEST(ParseCell, RefusesTextsThatAreNoNumber) {
    const std::vector<std::string> unreadable = {
        "",
        "   ",
        "\t",
        "-",
        "--",
        ".",
        "-.",
        "/",
        " / ",
        "1,5",
        "+5",
        "1e3",
        "abc",
        "1\t2",
        "½",
        "５",
        "1/2.5",
        "1 2.5",
        "1.5/2",
        // A zero denominator under a non-zero value: no number at all.
        "5/0",
        "-5/0",
        "1 1/0",
        "1 0/0",
        "5/",
        "5/-",
        // Beyond the 32-bit range of each piece, or 10^10 and more below the point.
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "1/2147483648",
        "2147483648 1/2",
        "0.1234567890",
        "1.0000000000",
        // Blanks that do not make a mixed number, and a missing numerator.
        "1 2",
        "1/2 3",
        "1 /2",
        "/2",
        "-/2",
    };
    for (const std::string& text : unreadable)
        EXPECT_TRUE(IsParseFailure(ParseCell(text))) << '"' << text << '"';
}

// Why a text is refused: a number beyond the 32 bits of a piece or the nine decimals is told from a
// text of the wrong form, by the first fault the reading meets.
TEST(ParseCell, SaysWhyItRefuses) {
    using F = CCellFault;
    const std::vector<std::pair<std::string, CCellFault>> cases = {
        // read
        {"2147483647", F::None},
        {"-2147483648", F::None},
        {"-2147483648/-2147483648", F::None},
        {"2147483647 2147483647/2147483647", F::None},
        {"0.123456789", F::None},
        {"-2147483648.999999999", F::None},
        {"0/0", F::None},
        // beyond the range of a piece, in each place a piece stands
        {"2147483648", F::OutOfRange},
        {"-2147483649", F::OutOfRange},
        {"  2147483648  ", F::OutOfRange},
        {"99999999999999999999", F::OutOfRange},
        {"2147483648/3", F::OutOfRange},
        {"1/2147483648", F::OutOfRange},
        {"3/-2147483649", F::OutOfRange},
        {"2147483648 1/2", F::OutOfRange},
        {"1 2147483648/3", F::OutOfRange},
        {"1 1/2147483648", F::OutOfRange},
        {"2147483648.5", F::OutOfRange},
        {"2147483648/0", F::OutOfRange},
        {"2147483648-1", F::OutOfRange},  // read by its leading integer
        // ten or more decimals
        {"0.1234567890", F::TooManyDecimals},
        {"1.0000000000", F::TooManyDecimals},
        {"-.1234567890", F::TooManyDecimals},
        {"2147483648.1234567890", F::TooManyDecimals},
        // of the wrong form, also where a long number stands in it
        {"", F::Format},
        {"   ", F::Format},
        {"1,5", F::Format},
        {"x", F::Format},
        {"5/0", F::Format},
        {"1 2", F::Format},
        {"2147483648x", F::Format},
        {"2147483648 2", F::Format},
        {"1.2147483648/3", F::Format},
    };
    for (const auto& [text, fault] : cases) {
        EXPECT_EQ(FindCellFault(text), fault) << '"' << text << '"';
        EXPECT_EQ(IsParseFailure(ParseCell(text)), fault != F::None) << '"' << text << '"';
    }
    for (const ReadCase& c : kReadable) EXPECT_EQ(FindCellFault(c.text), F::None) << c.text;
}

TEST(ParseCell, FailureMarker) {
    const CFraction marker = ParseFailure();
    EXPECT_EQ(marker.m_nWhole, 999);
    EXPECT_EQ(marker.m_nNum, 999);
    EXPECT_EQ(marker.m_nDen, 999);
    // Texts that come close to the marker still read as themselves.
    for (const char* text : {"999 999/999", "999000/999", "1000"}) {
        const CFraction f = ParseCell(text);
        EXPECT_FALSE(IsParseFailure(f)) << text;
        EXPECT_EQ(f.m_nNum, 1000) << text;
        EXPECT_EQ(f.m_nDen, 1) << text;
    }
}

// What ParseCell reads is ready for the arithmetic: a minus on the denominator compares and
// computes by its value.
TEST(ParseCell, ReadValuesComputeByTheirValue) {
    const CFraction threeOverMinusFour = ParseCell("3/-4");
    EXPECT_TRUE(threeOverMinusFour < CFraction(0));
    EXPECT_TRUE(threeOverMinusFour < ParseCell("-1/2"));
    EXPECT_EQ((threeOverMinusFour + ParseCell("1 1/4")).ToString(), "1/2");
    EXPECT_EQ((ParseCell("-1.25") * ParseCell("-0.8")).ToString(), "1");
    EXPECT_EQ((ParseCell("0.0") + ParseCell("2/4")).ToString(), "1/2");
}

}  // namespace
