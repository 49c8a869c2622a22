// The value of a number, whatever form it is stored in: is it zero, its sign, is it the same value
// as another, and how does it read in the chosen number mode.
#pragma once

#include <string>

#include "quarvex/numbers/fraction.h"

// True when the stored value is zero in any of its forms (0, 0/1, 0/10, the all-zero triple).
// Fraction equality with 0 misses forms such as 0/10 that a typed "0.0" gives.
bool IsZero(const CFraction& value);

// True when the two numbers have the same value in whatever forms they are stored (2/4 and 1/2,
// 0/10 and 0, 3/-4 and -3/4, a large value and a mixed form of it), unlike ==, which compares
// the stored numbers. Exact; raises CDivisionByZero for an operand N/0, as the ordering does.
bool SameValue(const CFraction& a, const CFraction& b);

// A number as a number mode shows it: common fraction (mode 0, "7/2", "3 1/2") or three decimals
// (mode 1, "3.500").
std::string NumberText(int numberMode, const CFraction& value);
// The same text appended to `out`, with no text of its own between: the one way the tables, the
// terminal programs and the files write a number.
void AppendNumberText(std::string& out, int numberMode, const CFraction& value);

// -1, 0 or 1 as the value is negative, zero or positive, read from the stored fields without
// building a GMP value (a large value keeps its sign in a field). Raises CDivisionByZero for a
// value N/0, as the ordering does.
int SignOf(const CFraction& value);
