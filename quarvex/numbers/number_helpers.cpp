#include "quarvex/numbers/number_helpers.h"

bool IsZero(const CFraction& value) {
    // Improper and integer forms (a large value's numerator field is its sign, never 0).
    if (value.m_nWhole == 0) return value.m_nNum == 0;
    CFraction copy = value;
    copy.ToImproper();
    return copy.m_nNum == 0;
}

bool SameValue(const CFraction& a, const CFraction& b) { return !(a < b) && !(b < a); }

std::string NumberText(int numberMode, const CFraction& value) {
    if (numberMode == 1) {
        CFraction copy = value;  // the decimal text brings its number to improper form
        return copy.ToDecimalString();
    }
    return value.ToString();
}
