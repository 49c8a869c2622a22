#pragma once
// A text the user typed or a file held, as a message of the terminal program quotes it.

#include <cstddef>
#include <string>
#include <string_view>

namespace simplex {

// The text with a control character (U+0000 to U+001F, U+007F to U+009F), a mark that turns the
// direction of what follows and a byte that is not UTF-8 as an escape ("\0", or "\x00" before a
// digit, "\t", "\n", "\r", "\x1b", "\u202e", "\xff") and a backslash doubled, so that it cannot
// move the cursor, colour the terminal or cut the message short (what() of an exception ends at
// a NUL). Every other character is kept. quarvex's terminal programs quote alike (utf8.h).
std::string EscapedText(std::string_view text);

// The same, quoted: "'12'". A text of more than kQuotedLongest characters is cut to its first
// kQuotedShown, and its length said: "'12345…' (5000 characters)".
inline constexpr std::size_t kQuotedLongest = 60;
inline constexpr std::size_t kQuotedShown = 40;
std::string QuotedText(std::string_view text);

}  // namespace simplex
