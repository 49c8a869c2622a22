#include "simplex/solver/json_text.h"

#include <cstddef>

#include "texts/utf8.h"

namespace simplex {

namespace {

bool IsPlainByte(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7e && byte != '"' && byte != '\\';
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
            // A well-formed sequence is kept; an overlong form, a surrogate, a value beyond
            // U+10FFFF or a sequence cut short is left to the library.
            if (NextCodePoint(text, i) < 0) {
                out.resize(start);
                return false;
            }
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
