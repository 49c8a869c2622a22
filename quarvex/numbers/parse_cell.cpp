// Reading the text of one editor cell as an exact number.
//
// The written form is chosen by the characters present: a blank makes a mixed number ("-1 1/2"),
// else a slash a common fraction ("3/-4"), else a point a decimal ("-1.25"), else an integer.
// Each piece is read by its leading integer (blanks skipped, an optional minus, then digits), so
// "5-3" reads 5 and "--5" reads 0. A text that could only be read by wrapping an integer, by
// dividing by zero or by guessing at a missing piece is refused rather than read as some other
// number.
#include "quarvex/numbers/parse_cell.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasDigit(std::string_view piece) {
    for (char c : piece)
        if (IsDigit(c)) return true;
    return false;
}

// Reads the leading integer of a piece: white space is skipped, an optional minus taken, then the
// digits up to the first other character; no digits give 0. Each piece is a 32-bit signed
// integer; returns false when the digits leave that range.
bool ReadPart(std::string_view piece, std::int64_t& value) {
    std::size_t i = 0;
    while (i < piece.size() && kWhiteSpace.find(piece[i]) != std::string_view::npos) ++i;
    bool negative = false;
    if (i < piece.size() && piece[i] == '-') {
        negative = true;
        ++i;
    }
    const std::int64_t limit = negative ? -kMinCellInteger : kMaxCellInteger;
    std::int64_t magnitude = 0;
    for (; i < piece.size() && IsDigit(piece[i]); ++i) {
        magnitude = magnitude * 10 + (piece[i] - '0');
        if (magnitude > limit) return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// The reading of ParseCell; on a failure `fault` says why (it is left alone on success).
CFraction Read(const std::string& text, CCellFault& fault) {
    // Each refusal says why it is one.
    const auto refuse = [&fault](CCellFault why) {
        fault = why;
        return ParseFailure();
    };
    const auto unreadable = [&refuse] { return refuse(CCellFault::Format); };
    const auto outOfRange = [&refuse] { return refuse(CCellFault::OutOfRange); };

    // The commonest cell, a plain integer of at most nine digits ("0", "-3", "125"), is read
    // directly; the general reading below gives the same (0, value, 1).
    {
        const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
        const std::size_t count = text.size() - sign;
        if (count >= 1 && count <= 9) {
            std::int64_t value = 0;
            std::size_t i = sign;
            for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
            if (i == text.size()) return CFraction(0, sign ? -value : value, 1);
        }
    }
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) return unreadable();
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    const std::string_view s = std::string_view(text).substr(first, last - first + 1);

    std::size_t spaces = 0, points = 0, slashes = 0, digits = 0;
    for (char c : s) {
        if (IsDigit(c))
            ++digits;
        else if (c == ' ')
            ++spaces;
        else if (c == '.')
            ++points;
        else if (c == '/')
            ++slashes;
        else if (c != '-')  // a minus may stand anywhere; the piece reading sorts it out
            return unreadable();
    }
    if (digits == 0) return unreadable();

    std::int64_t whole = 0, num = 0, den = 1;
    const bool leadingMinus = s.front() == '-';
    if (spaces > 0) {
        // Mixed number: whole, blank, numerator, slash, denominator, split at the last slash and
        // the last blank before it. "1 2" (no slash), "1/2 3" (no blank before the slash) and
        // "1 /2" (no numerator) are not mixed numbers.
        if (points > 0) return unreadable();
        const std::size_t slash = s.rfind('/');
        if (slash == std::string_view::npos) return unreadable();
        const std::size_t blank = s.rfind(' ', slash);
        if (blank == std::string_view::npos) return unreadable();
        const std::string_view numerator = s.substr(blank + 1, slash - blank - 1);
        if (!HasDigit(numerator)) return unreadable();
        if (!ReadPart(s.substr(0, blank), whole) || !ReadPart(numerator, num) ||
            !ReadPart(s.substr(slash + 1), den))
            return outOfRange();
        // "-0 1/2": the whole part has no sign to carry, so the minus goes to the numerator.
        if (whole == 0 && leadingMinus) num = -num;
    } else if (slashes > 0) {
        if (points > 0) return unreadable();
        const std::size_t slash = s.rfind('/');
        const std::string_view numerator = s.substr(0, slash);
        if (!HasDigit(numerator)) return unreadable();  // "/2" is not zero halves
        if (!ReadPart(numerator, num) || !ReadPart(s.substr(slash + 1), den)) return outOfRange();
    } else if (points > 0) {
        const std::size_t point = s.rfind('.');
        const std::size_t decimals = s.size() - point - 1;
        if (decimals > kMaxCellDecimals) return refuse(CCellFault::TooManyDecimals);
        if (!ReadPart(s.substr(0, point), whole) || !ReadPart(s.substr(point + 1), num))
            return outOfRange();
        den = 1;
        for (std::size_t i = 0; i < decimals; ++i) den *= 10;
        if (whole == 0 && leadingMinus)  // "-0.5", "-.5"
            num = -num;
    } else {
        if (!ReadPart(s, num)) return outOfRange();
    }

    // A zero denominator is only readable as 0/0, which is zero; 5/0 or 1 0/0 is no number.
    if (den == 0 && (whole != 0 || num != 0)) return unreadable();

    // The pieces are 32-bit and the denominator at most 10^9, so folding the whole part in cannot
    // leave 64 bits.
    CFraction value(whole, num, den);
    value.ToImproper();
    value.Reduce();
    return value;
}

}  // namespace

CFraction ParseFailure() { return CFraction(999, 999, 999); }

bool IsParseFailure(const CFraction& value) {
    // A value in improper form equals the marker exactly when it holds the marker's improper
    // numbers, 999000/999; every other form goes through the equality of the type.
    if (value.m_nWhole == 0 && !value.IsLarge())
        return value.m_nNum == 999000 && value.m_nDen == 999;
    return value == ParseFailure();
}

CFraction ParseCell(std::string text) {
    CCellFault fault = CCellFault::None;
    return Read(text, fault);
}

CCellFault FindCellFault(const std::string& text) {
    CCellFault fault = CCellFault::None;
    Read(text, fault);
    return fault;
}
