#include "simplex/solver/float_text.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "simplex/solver/quoted_text.h"
#include "texts/texts.h"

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
    if (stop != number.c_str() + number.size()) throw TConvertError(text);
    if (errno == ERANGE && std::isinf(value)) throw TConvertError(text);  // beyond the double range
    return value;
}

std::string FloatToStr(double value) { return FloatToStr(value, DecimalSeparator()); }

std::string FloatToStr(double value, std::string_view separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // Round to 15 significant digits with the standard library: d.dddddddddddddde±x.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 14);
    *result.ptr = '\0';
    std::string digits;
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits += *p;
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;  // value = d.ddd * 10^exponent
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += separator;
            out += digits.substr(intDigits);
        }
    } else {
        out += '0';
        out += separator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

namespace {

using lp::texts::Fill;
using lp::texts::Tr;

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
