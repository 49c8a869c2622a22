/*
 * Appends one quoted JSON string to a growing buffer. A first scan looks for a byte that needs
 * care; a text without one is copied whole, any other is walked again, with ASCII escaped byte by
 * byte and UTF-8 sequences checked and copied as they are.
 */
#include "quarvex/outputs/json_text.h"

#include <stdexcept>

#include "texts/utf8.h"

void AppendJsonString(std::string& out, std::string_view text) {
    // Most texts are plain printable ASCII (numbers, "x 1"), which JSON takes as they are.
    bool plain = true;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte > 0x7e || ch == '"' || ch == '\\') {
            plain = false;
            break;
        }
    }
    out += '"';
    if (plain) {
        out += text;
        out += '"';
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        // Through unsigned char, since a signed char would make the bytes from 0x80 up negative
        // and they would miss the test below.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t start = i;
            // The call moves i past the whole sequence, so start..i is what gets copied.
            if (NextCodePoint(text, i) < 0)
                throw std::invalid_argument("a text for JSON is not valid UTF-8");
            out.append(text.substr(start, i - start));
            continue;
        }
        ++i;
        switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    out += '"';
}
