#include "simplex/solver/json_text.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace simplex {
namespace {

// The escaper writes what the JSON library writes for every text it takes, and leaves the buffer
// as it was for every text it leaves to the library: control characters the library writes as
// \u00XX or \b, DEL, and bytes the library refuses as no UTF-8.
TEST(JsonText, EscapesAsTheLibraryOrLeavesTheTextToIt) {
    struct Case {
        const char* name;
        std::string text;
        bool taken;
        bool plain = false;  // JSON takes it as it is
    };
    const Case cases[] = {
        {"empty", "", true, true},
        {"number", "-1.5E-7", true, true},
        {"labels", "A12 Z= x 1 (0,5)", true, true},
        {"quote and backslash", "a\"b\\c\"", true},
        {"line ends and tab", "\r\n\tx\n", true},
        {"Cyrillic", "Столы и стулья", true},
        {"three and four bytes", "\xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"DEL", "a\x7f", false},
        {"a control character", std::string("a\x01z"), false},
        {"NUL", std::string("a\0z", 3), false},
        {"backspace", "\b", false},
        {"a lone continuation byte", "a\x80", false},
        {"an overlong two-byte form", "\xc0\x80", false},
        {"an overlong three-byte form", "\xe0\x80\x80", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a sequence cut short", "\xd0", false},
        {"a sequence cut by ASCII", "\xe2\x82z", false},
    };
    for (const Case& c : cases) {
        std::string out = "[";
        EXPECT_EQ(AppendJsonEscaped(out, c.text), c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(out, "[") << c.name;
            EXPECT_FALSE(IsPlainJson(c.text)) << c.name;
            continue;
        }
        EXPECT_EQ(IsPlainJson(c.text), c.plain) << c.name;
        EXPECT_EQ("[\"" + out.substr(1) + "\"", "[" + nlohmann::json(c.text).dump()) << c.name;
    }
}

}  // namespace
}  // namespace simplex
