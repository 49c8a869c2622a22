#include "simplex/solver/float_text.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "texts/texts.h"
#include "texts/utf8.h"

namespace simplex {

TConvertError::TConvertError(const std::string& text, TCellPlace place)
    : std::runtime_error(QuotedText(text) + " is not a valid floating point value"),
      m_text(text),
      m_place(place) {}

std::string DecimalSeparator() {
    const std::lconv* conv = std::localeconv();
    if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0') {
        return ".";
    }
    return conv->decimal_point;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

double StrToFloat(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    const std::string number = text.substr(begin, end - begin);
    // The error carries the untrimmed text, so a message can quote the cell as typed.
    if (number.empty()) throw TConvertError(text);

    // strtod also reads "inf", "nan" and hexadecimal floats; a cell holds only decimal numbers, so
    // every character must be a digit, a sign, an exponent letter or part of the separator.
    const std::string separator = DecimalSeparator();
    for (char c : number) {
        const bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' ||
                             c == 'E' || separator.find(c) != std::string::npos;
        if (!allowed) throw TConvertError(text);
    }

    errno = 0;
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    // The character filter lets malformed numbers such as "1e" or "1-2" through; strtod stops
    // after the "1" in both, short of the end.
    if (stop != number.c_str() + number.size()) throw TConvertError(text);
    // ERANGE may also report a number too small for a normal double. Such a result is finite and
    // is accepted, so only an overflow like "1e999" is refused.
    if (errno == ERANGE && std::isinf(value)) throw TConvertError(text);  // beyond the double range
    return value;
}

std::string FloatToStr(double value) { return FloatToStr(value, DecimalSeparator()); }

std::string FloatToStr(double value, std::string_view separator) {
    std::string out;
    AppendFloat(out, value, separator);
    return out;
}

namespace {

using lp::texts::Fill;
using lp::texts::Tr;

// The digits of a whole number below 10^15, written at `out`; returns their end.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* WriteWhole(char* out, std::uint64_t whole) {
    int digits = 1;
    for (std::uint64_t bound = 10; digits < 20 && whole >= bound; bound *= 10) ++digits;
    char* const end = out + digits;
    char* p = end;
    while (whole >= 100) {
        std::memcpy(p -= 2, kPairs + 2 * (whole % 100), 2);
        whole /= 100;
    }
    if (whole >= 10)
        std::memcpy(p - 2, kPairs + 2 * whole, 2);
    else
        p[-1] = static_cast<char>('0' + whole);
    return end;
}

// `count` (at most 16) of the digits at `from`, of which 16 bytes can be read, written at `out`,
// which has room for 16: one fixed move instead of a copy of so many bytes.
char* WriteDigits(char* out, const char* from, int count) {
    std::memcpy(out, from, 16);
    return out + count;
}

// Powers of ten as doubles: exact from 10^0 up, the nearest double below.
constexpr double kPowers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
constexpr double Power(int k) { return kPowers[k + 4]; }  // 10^k, -4 <= k <= 18

// The fifteen significant digits of a (1e-4 <= a < 1e15, the range of the fixed notation) and
// its decimal exponent, as the standard library's correctly rounded scientific text gives them,
// found without it: a·10^(14-e) is exactly the sum of its rounded product and the product's
// error (a fused multiply-add), and the integer nearest it, the digits. False, for the library to
// decide, where that sum lies too near a half to round without doubt, or outside the range.
bool FifteenDigits(double a, char* digits, int& exponent) {
    if (!(a >= Power(-4) && a < Power(15))) return false;
    // The decade from the binary exponent (log10(2) ~ 1233 / 4096 can be one low), then checked.
    const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = std::max(-4, (binary * 1233) >> 12);
    while (e < 14 && a >= Power(e + 1)) ++e;
    const double scale = Power(14 - e);  // exact: 10^k for 0 <= k <= 18
    const double product = a * scale;
    const double error = std::fma(a, scale, -product);  // a·scale = product + error, exactly
    const double whole = std::floor(product);
    const double fraction = (product - whole) + error;  // product - whole is exact
    double rounded = whole;
    if (fraction == 0.0 && error == 0.0) {
        // an exact integer
    } else if (fraction > 1e-6 && fraction < 0.5 - 1e-6) {
        // rounds down
    } else if (fraction > 0.5 + 1e-6 && fraction < 1 - 1e-6) {
        rounded = whole + 1;
    } else {
        return false;
    }
    if (rounded >= Power(15)) {  // rounded up into the next decade: 1.00000000000000
        rounded = Power(14);
        ++e;
    }
    if (rounded < Power(14) || e > 14) return false;
    // Two independent halves of seven and eight digits, two digits a step.
    const auto m = static_cast<std::uint64_t>(rounded);
    auto high = static_cast<std::uint32_t>(m / 100000000);  // 10^6 <= high < 10^7
    auto low = static_cast<std::uint32_t>(m % 100000000);
    for (int i = 13; i >= 7; i -= 2) {
        std::copy_n(kPairs + 2 * (low % 100), 2, digits + i);
        low /= 100;
    }
    for (int i = 5; i >= 1; i -= 2) {
        std::copy_n(kPairs + 2 * (high % 100), 2, digits + i);
        high /= 100;
    }
    digits[0] = static_cast<char>('0' + high);
    exponent = e;
    return true;
}

char* WriteSeparator(char* out, std::string_view separator) {
    if (separator.size() == 1) {
        *out = separator[0];
        return out + 1;
    }
    return std::copy(separator.begin(), separator.end(), out);
}

}  // namespace

char* WriteFloat(char* out, double value, std::string_view separator) {
    if (std::isnan(value)) return std::copy_n("NAN", 3, out);
    if (std::isinf(value))
        return value < 0 ? std::copy_n("-INF", 4, out) : std::copy_n("INF", 3, out);
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    if (value < 0) *out++ = '-';
    const double a = std::fabs(value);
    // A whole number below 10^15 is its own fifteen significant digits, in fixed notation.
    if (a < 1e15 && a >= 1) {
        const auto whole = static_cast<std::uint64_t>(a);
        if (static_cast<double>(whole) == a) return WriteWhole(out, whole);
    }

    char digits[32] = {};  // the fifteen significant digits, and room to read 16 from any of them
    int exponent = 0;      // value = d.ddd * 10^exponent
    if (!FifteenDigits(a, digits, exponent)) {
        // Round to 15 significant digits with the standard library: d.dddddddddddddde±x.
        char buffer[32];
        const char* const end =
            std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 14).ptr;
        digits[0] = buffer[0];
        std::copy_n(buffer + 2, 14, digits + 1);
        // The exponent follows "e" and its sign.
        for (const char* p = buffer + 18; p < end; ++p) exponent = exponent * 10 + (*p - '0');
        if (buffer[17] == '-') exponent = -exponent;
    }
    int count = 15;
    while (count > 1 && digits[count - 1] == '0') --count;

    if (exponent >= 15 || exponent < -4) {
        *out++ = digits[0];
        if (count > 1) {
            out = WriteSeparator(out, separator);
            out = WriteDigits(out, digits + 1, count - 1);
        }
        *out++ = 'E';
        if (exponent < 0) *out++ = '-';
        return WriteWhole(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    }
    if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (count <= intDigits) {
            out = WriteDigits(out, digits, count);
            return std::fill_n(out, intDigits - count, '0');
        }
        out = WriteDigits(out, digits, intDigits);
        out = WriteSeparator(out, separator);
        return WriteDigits(out, digits + intDigits, count - intDigits);
    }
    *out++ = '0';
    out = WriteSeparator(out, separator);
    out = std::fill_n(out, -exponent - 1, '0');
    return WriteDigits(out, digits, count);
}

void AppendFloat(std::string& out, double value, std::string_view separator) {
    const std::size_t at = out.size();
    out.resize(at + kFloatTextRoom + separator.size());
    char* const end = WriteFloat(out.data() + at, value, separator);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

namespace {

std::string CellName(const TCellPlace& place) {
    const std::string row = std::to_string(place.Row);
    const std::string col = std::to_string(place.Col);
    switch (place.Grid) {
        case 'A': return Fill(Tr("Ячейка ( %1 , %2 ) матрицы A"), {row, col});
        case 'B': return Fill(Tr("Ячейка ( %1 , %2 ) столбца B"), {row, col});
        case 'C': return Fill(Tr("Ячейка ( %1 , %2 ) строки C"), {row, col});
        default: return Tr("Ячейка");
    }
}

}  // namespace

std::string CellFaultMessage(const TConvertError& error, const std::string& separator) {
    const std::string& text = error.Text();
    const std::string cell = CellName(error.Place());
    if (text.empty()) return Fill(Tr("%1 не заполнена: введите число."), {cell});
    // The other decimal sign, once, where the locale wants its own: show the number rewritten.
    const std::string other = separator == "," ? "." : ",";
    const std::size_t at = text.find(other);
    if (at != std::string::npos && text.find(other, at + 1) == std::string::npos &&
        other != separator) {
        std::string rewritten = text;
        rewritten.replace(at, other.size(), separator);
        try {
            StrToFloat(rewritten);
            std::size_t begin = 0;
            std::size_t end = rewritten.size();
            while (begin < end && IsBlank(rewritten[begin])) ++begin;
            while (end > begin && IsBlank(rewritten[end - 1])) --end;
            const std::string number = rewritten.substr(begin, end - begin);
            if (separator == ",")
                return Fill(Tr("%1: '%2' не является числом. Дробная часть отделяется запятой: %3"),
                            {cell, text, number});
            if (separator == ".")
                return Fill(Tr("%1: '%2' не является числом. Дробная часть отделяется точкой: %3"),
                            {cell, text, number});
            return Fill(Tr("%1: '%2' не является числом. Дробная часть отделяется знаком '%3': %4"),
                        {cell, text, separator, number});
        } catch (const TConvertError&) {}
    }
    return Fill(Tr("%1: '%2' не является числом."), {cell, text});
}

}  // namespace simplex
