// The UTF-8 unit every text goes through: decoding, counting and cutting without splitting a
// character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/utf8.h"

namespace {

std::vector<long> CodePoints(const std::string& text) {
    std::vector<long> out;
    for (std::size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
    return out;
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
    for (const long cp : {0x41L, 0x7FL, 0x80L, 0x416L, 0x7FFL, 0x800L, 0x2212L, 0xFFFFL, 0x10000L,
                          0x1F600L, 0x10FFFFL}) {
        std::string text;
        AppendUtf8(text, cp);
        EXPECT_EQ(CodePoints(text), std::vector<long>{cp}) << cp;
        EXPECT_EQ(CodePointCount(text), 1u) << cp;
    }
}

// A byte that starts no valid character is one -1, and decoding goes on with the next byte.
TEST(Utf8, BrokenBytesAreOneFaultEach) {
    struct Case {
        std::string text;
        std::vector<long> points;
    };
    for (const Case& c : {Case{"\x80", {-1}}, Case{"\xC3", {-1}},      // cut short
                          Case{"\xC3(", {-1, '('}},                    // broken
                          Case{"\xC0\xAF", {-1, -1}},                  // overlong
                          Case{"\xED\xA0\x80", {-1, -1, -1}},          // a surrogate
                          Case{"\xF4\x90\x80\x80", {-1, -1, -1, -1}},  // beyond U+10FFFF
                          Case{"a\xD0\x96"
                               "b",
                               {'a', 0x416, 'b'}}})
        EXPECT_EQ(CodePoints(c.text), c.points);
}

TEST(Utf8, CountsAndCutsWholeCharacters) {
    const std::string text = "abЖx−y";  // 1, 1, 2, 1, 3, 1 bytes
    EXPECT_EQ(CodePointCount(text), 6u);
    EXPECT_EQ(CodePointCount(std::string(40, 'a')), 40u);  // the fast ASCII path
    EXPECT_EQ(CodePointCount(std::string(20, 'a') + "Ж" + std::string(20, 'b')), 41u);
    EXPECT_EQ(CharacterStart(text, 3), 2u);  // inside "Ж"
    EXPECT_EQ(CharacterStart(text, 4), 4u);
    EXPECT_EQ(CharacterStart(text, 6), 5u);  // inside "−"
    EXPECT_EQ(CharacterStart(text, 99), text.size());
    EXPECT_EQ(CharactersEnd(text, 3), 4u);
    EXPECT_EQ(CharactersEnd(text, 5), 8u);
    EXPECT_EQ(CharactersEnd(text, 6), text.size());
    EXPECT_EQ(CharactersEnd(text, 60), text.size());
}

}  // namespace
