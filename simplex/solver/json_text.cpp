#include "simplex/solver/json_text.h"

#include <cstddef>

namespace simplex {

namespace {

bool IsPlainByte(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7e && byte != '"' && byte != '\\';
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence that starts at text[i] (a byte >= 0x80), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return static_cast<unsigned char>(i + k < text.size() ? text[i + k] : '\0');
    };
    const unsigned char lead = at(0);
    // The second byte's range for each lead byte; the others are plain continuation bytes.
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong form
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!IsContinuation(at(k))) return 0;
    return length;
}

}  // namespace

bool IsPlainJson(std::string_view text) {
    for (const char ch : text)
        if (!IsPlainByte(static_cast<unsigned char>(ch))) return false;
    return true;
}

bool AppendJsonEscaped(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    std::size_t plainFrom = 0;  // the plain bytes since the last escape, copied at once
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsPlainByte(byte)) {
            ++i;
            continue;
        }
        if (byte >= 0x80) {
            const std::size_t length = SequenceLength(text, i);
            if (length == 0) {
                out.resize(start);
                return false;
            }
            i += length;
            continue;
        }
        const char* escape = nullptr;
        switch (byte) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            default: out.resize(start); return false;
        }
        out.append(text.data() + plainFrom, i - plainFrom);
        out += escape;
        plainFrom = ++i;
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    return true;
}

}  // namespace simplex
