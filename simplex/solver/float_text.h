#pragma once
// Numbers as the solver's windows read and write them: the user's locale (LC_NUMERIC) decides the
// decimal separator both ways.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace simplex {

// Where a cell of the data form is: its grid ('A', 'B' or 'C'; 0 when not known) and its row and
// column counted from 1, as the form's status bar counts them.
struct TCellPlace {
    char Grid = 0;
    std::int32_t Row = 0;
    std::int32_t Col = 0;
};

// A cell text that is not a number. what() is the conversion's own text, e.g.
// "'abc' is not a valid floating point value", with the text quoted as QuotedText quotes it (the
// terminal program prints it); the windows show CellFaultMessage instead.
class TConvertError : public std::runtime_error {
public:
    explicit TConvertError(const std::string& text, TCellPlace place = {});
    const std::string& Text() const { return m_text; }  // the offending cell text as typed
    const TCellPlace& Place() const { return m_place; }

private:
    std::string m_text;
    TCellPlace m_place;
};

// The message box text of a refused cell, in the user's language: the cell by its grid,
// row and column, the text as typed, and, when the text would read with `separator` in place of
// its other decimal sign ("0.5" where the separator is ","), the number as it is to be written.
// "Ячейка ( 2 , 3 ) матрицы A: '0.5' не является числом. Дробная часть отделяется запятой: 0,5"
std::string CellFaultMessage(const TConvertError& error, const std::string& separator);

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

// The bytes of FloatToStr(value, separator) written at `out`, which has room for kFloatTextRoom
// bytes and the separator (some of it may be written past the text's end); returns their end. The text is made in place, with no text of its own
// and no look at the locale: a tableau's many numbers are written so.
inline constexpr std::size_t kFloatTextRoom = 32;
char* WriteFloat(char* out, double value, std::string_view separator);
// The same bytes appended to `out`.
void AppendFloat(std::string& out, double value, std::string_view separator);

// The decimal separator of the process's current C locale ("." in the C locale).
std::string DecimalSeparator();

}  // namespace simplex
