/*
 * Walks UTF-8 text by code points and makes it printable for messages. NextCodePoint is the strict
 * decoder: it moves the index forward on every call, by a whole sequence or by one bad byte, and
 * EscapedText and QuotedText rely on that for their loops to end. CharacterStart and CharactersEnd
 * do not decode; they only tell continuation bytes from the rest.
 */
#include "texts/utf8.h"

#include <cstdio>

// Needs i < text.size(), as the lead byte is read unchecked. On failure it returns -1 and skips
// just one byte, so a valid character right after a broken lead is still found.
long NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    long cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return -1;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    // The least value that needs each length, indexed by length. It rejects overlong forms: C0 80
    // decodes to 0, below 0x80.
    static constexpr long kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// The inverse of NextCodePoint for valid code points, which the caller must supply: 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Steps back over continuation bytes (10xxxxxx), so a cut at the result does not split a
// well-formed character: in C3 A9, position 1 gives 0.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) --at;
    return at;
}

std::size_t CharactersEnd(std::string_view text, std::size_t count) {
    std::size_t chars = 0;
    // Stops at the start of character count + 1, so the continuation bytes of the last counted one
    // are included.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u && ++chars > count) return i;
    return text.size();
}

namespace {

void AppendCode(std::string& out, const char* format, unsigned code) {
    char shown[12];
    std::snprintf(shown, sizeof shown, format, code);
    out += shown;
}

// The marks of bidirectional text that change the order in which what follows them is shown.
bool TurnsDirection(long cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const long cp = NextCodePoint(text, i);
        if (cp < 0) {
            // Without the unsigned cast, a negative char would print as more than two hex digits.
            AppendCode(out, "\\x%02x", static_cast<unsigned char>(text[start]));
        } else if (cp == 0) {
            // "\0" unless a digit follows, which would read as part of an octal number.
            const bool digit = i < text.size() && text[i] >= '0' && text[i] <= '9';
            out += digit ? "\\x00" : "\\0";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\\') {
            // Doubled so that a backslash in the text cannot be mistaken for the start of an
            // escape.
            out += "\\\\";
        } else if (cp < 0x20 || cp == 0x7F) {
            AppendCode(out, "\\x%02x", static_cast<unsigned>(cp));
        } else if ((cp >= 0x80 && cp <= 0x9F) || TurnsDirection(cp)) {
            AppendCode(out, "\\u%04x", static_cast<unsigned>(cp));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string QuotedText(std::string_view text) {
    std::size_t characters = 0;
    std::size_t shownEnd = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        NextCodePoint(text, i);
        // Ends up just past the last character to be shown, so the cut falls between characters. A
        // bad byte counts as one character.
        if (characters < kQuotedShown) shownEnd = i;
    }
    if (characters <= kQuotedLongest) return "'" + EscapedText(text) + "'";
    return "'" + EscapedText(text.substr(0, shownEnd)) + "…' (" + std::to_string(characters) +
           " characters)";
}
