#pragma once
// Numbers as the solver's windows read and write them: the user's locale (LC_NUMERIC) decides the
// decimal separator both ways.

#include <stdexcept>
#include <string>
#include <string_view>

namespace simplex {

// A cell text that is not a number. what() is the message box text, e.g.
// "'abc' is not a valid floating point value".
class TConvertError : public std::runtime_error {
public:
    explicit TConvertError(const std::string& text);
    const std::string& Text() const { return m_text; }  // the offending cell text as typed

private:
    std::string m_text;
};

// Reads a cell text as a 64-bit float: blanks around the number, an optional sign, digits with the
// locale's decimal separator and an optional exponent (E or e, optional sign). Anything else,
// including an empty text, a number out of the double range, "inf", "nan" and hexadecimal forms,
// raises TConvertError. Uses the process's current C locale.
double StrToFloat(const std::string& text);

// The general floating format: at most 15 significant digits, no trailing zeros, fixed notation
// while the integer part has at most 15 digits and the magnitude is at least 0.0001, otherwise
// scientific ("1E-5", "2.5E20"). Zero (also negative zero) is "0". Infinities and NaN read "INF",
// "-INF" and "NAN".
std::string FloatToStr(double value);                              // the locale's separator
std::string FloatToStr(double value, std::string_view separator);  // a given separator

// The decimal separator of the process's current C locale ("." in the C locale).
std::string DecimalSeparator();

}  // namespace simplex
