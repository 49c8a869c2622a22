// Reading the text of one editor cell as an exact number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "quarvex/numbers/fraction.h"

// Range of each integer a cell is written with (the whole part, the numerator, the denominator, the
// digits before and after a decimal point): 32 bits, signed.
inline constexpr std::int64_t kMinCellInteger = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kMaxCellInteger = std::numeric_limits<std::int32_t>::max();
// Most digits after a decimal point: ten to this power is the largest denominator that still fits
// the range above.
inline constexpr std::size_t kMaxCellDecimals = 9;

// The value ParseCell returns for a text it cannot read: (999, 999, 999). No readable text gives a
// value equal to it (its improper form 999000/999 is not reduced).
CFraction ParseFailure();

// Reads an integer ("-3"), a common fraction ("6/8", "3/-4"), a decimal ("-1.25", ".5") or a mixed
// number ("-1 1/2"). Returns the value in improper form and reduced, with the sign where it was
// written, or ParseFailure() when the text is not one of these forms.
CFraction ParseCell(std::string text);

// True when ParseCell could not read its text.
bool IsParseFailure(const CFraction& value);

// Why ParseCell cannot read a text.
enum class CCellFault {
    None,             // it reads the text
    Format,           // the text is not one of the written forms
    OutOfRange,       // an integer of the text lies outside kMinCellInteger..kMaxCellInteger
    TooManyDecimals,  // more than kMaxCellDecimals digits after the point
};

// The fault ParseCell meets first in `text`, or None when it reads the text.
CCellFault FindCellFault(const std::string& text);
