// UTF-8, as every text of both programs is held: reading it a code point at a time, writing a
// code point, counting the characters of a text, cutting one without splitting a character, and
// showing one in a message with its control characters escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The code point at text[i], moving i past it; -1 for a byte that does not start valid UTF-8
// (an overlong form, a surrogate, a code point beyond U+10FFFF, a sequence cut short or broken):
// i then moves past that byte alone.
long NextCodePoint(std::string_view text, std::size_t& i);

// Appends code point `cp` (0..0x10FFFF) in UTF-8.
void AppendUtf8(std::string& out, long cp);

// The characters of a text: its bytes that do not continue a character. Inline: the text output
// measures every cell of every table with it.
inline std::size_t CodePointCount(std::string_view text) {
    // Most texts are plain ASCII (numbers, "x 1"), whose characters are its bytes: look at eight
    // bytes at a time for one with the high bit set first.
    const char* p = text.data();
    const std::size_t size = text.size();
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        high |= word;
    }
    for (; i < size; ++i) high |= static_cast<unsigned char>(p[i]);
    if ((high & 0x8080808080808080u) == 0) return size;
    std::size_t count = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++count;
    return count;
}

// The byte offset of the character that starts at or before `at` (at most text.size()): a text
// cut there splits no character.
std::size_t CharacterStart(std::string_view text, std::size_t at);

// The byte offset just past the first `count` characters of a text (its size if it has fewer).
std::size_t CharactersEnd(std::string_view text, std::size_t count);

// A text the user typed or a file held, as a message in a terminal shows it: a control character
// (U+0000 to U+001F, U+007F to U+009F), a mark that turns the direction of what follows and a byte
// that is not UTF-8 as an escape ("\0", or "\x00" before a digit, "\t", "\n", "\r", "\x1b",
// "\u202e", "\xff"), a backslash doubled, so that the text cannot move the cursor, colour the
// terminal or cut the message short. Every other character is kept.
std::string EscapedText(std::string_view text);

// The same, quoted for a message: "'12'". A text of more than kQuotedLongest characters is cut to
// its first kQuotedShown, and its length said: "'12345…' (5000 characters)".
inline constexpr std::size_t kQuotedLongest = 60;
inline constexpr std::size_t kQuotedShown = 40;
std::string QuotedText(std::string_view text);
