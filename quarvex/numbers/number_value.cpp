#include "quarvex/numbers/number_value.h"

bool IsZero(const CFraction& value) {
    // Improper and integer forms (a large value's numerator field is its sign, never 0).
    if (value.m_nWhole == 0) return value.m_nNum == 0;
    CFraction copy = value;
    copy.ToImproper();
    return copy.m_nNum == 0;
}

bool SameValue(const CFraction& a, const CFraction& b) { return !(a < b) && !(b < a); }

std::string NumberText(int numberMode, const CFraction& value) {
    std::string text;
    AppendNumberText(text, numberMode, value);
    return text;
}

void AppendNumberText(std::string& out, int numberMode, const CFraction& value) {
    if (numberMode == 1)
        value.AppendDecimalText(out);
    else
        value.AppendText(out);
}

int SignOf(const CFraction& value) {
    auto sign = [](std::int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    if (value.IsLarge()) return sign(value.m_nNum);
    if (value.m_nWhole == 0) {
        if (value.m_nNum == 0) return 0;
        if (value.m_nDen == 0) throw CDivisionByZero();
        return sign(value.m_nNum) * sign(value.m_nDen);
    }
    // The integer form, and a mixed form W + N/D (W > 0) or W - N/D (W < 0) with N/D >= 0: the
    // whole part's sign. Any other triple is ordered as the comparisons order it.
    if ((value.m_nNum == 0 && value.m_nDen == 0) || (value.m_nNum >= 0 && value.m_nDen > 0))
        return sign(value.m_nWhole);
    const CFraction zero;
    return value < zero ? -1 : (zero < value ? 1 : 0);
}
