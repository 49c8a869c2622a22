// JSON strings written by hand read as the JSON library writes them, for every kind of text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "quarvex/outputs/json_text.h"

namespace {

TEST(JsonText, EscapesAsTheJsonLibrary) {
    std::string controls;
    // The loop starts at 0, so the text also holds an embedded zero byte. Appending char by char
    // keeps it, where building from a C string would stop there.
    for (char c = 0; c < 0x20; ++c) controls += c;
    for (const std::string& text :
         {std::string(), std::string("x 1"), std::string("-2M-1"), std::string("План оптимален"),
          std::string("a\"b\\c"), std::string("line\r\nnext\ttab"), controls,
          std::string("\x7f del"), std::string("−∞ «R&D» <b>"), std::string("\xF0\x9F\x98\x80")}) {
        std::string out;
        AppendJsonString(out, text);
        EXPECT_EQ(out, nlohmann::json(text).dump()) << text;
        EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), text);
    }
}

TEST(JsonText, RefusesBrokenUtf8) {
    // Four ways to break UTF-8: a lead byte with nothing after it, a continuation byte with no
    // lead, the surrogate U+D800 encoded as three bytes, and a slash spelled in two bytes.
    for (const std::string& bad : {std::string("\xC3"), std::string("a\x80"),
                                   std::string("\xED\xA0\x80"), std::string("\xC0\xAF")}) {
        std::string out;
        EXPECT_THROW(AppendJsonString(out, bad), std::invalid_argument);
    }
}

}  // namespace
