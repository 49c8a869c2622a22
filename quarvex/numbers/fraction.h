// CFraction: the exact rational number of quarvex. Every coefficient, tableau entry, ratio and
// answer value is one of these; the engine never computes in floating point.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Raised when the exact value of a result does not fit the 64-bit fields even after reduction.
// The text is meant for a message box.
class CFractionOverflow : public std::overflow_error {
public:
    CFractionOverflow();
};

// Raised by a division whose divisor is zero in any of its stored forms. Text: "Division by zero".
class CDivisionByZero : public std::domain_error {
public:
    CDivisionByZero();
};

class CFraction {
public:
    // Stored forms (the fields below, in this order):
    //   integer form   (W, 0, 0)          value W              made by CFraction(W)
    //   improper form  (0, N, D), D != 0  value N / D          made by the arithmetic and ParseCell
    //   mixed form     (W, N, D), W != 0  W + N/D (W > 0), W - N/D (W < 0), with N >= 0, D > 0
    // Zero has several forms; the all-zero triple (0, 0, 0) is the one the arithmetic produces and
    // the one the zero shortcuts of *, / and + test for. Results of the four operations are
    // canonical (improper, reduced, positive denominator, or the all-zero triple), except where +
    // returns an operand unchanged. Constructors store exactly what they are given.
    std::int64_t m_nWhole;
    std::int64_t m_nNum;
    std::int64_t m_nDen;

    CFraction() : m_nWhole(0), m_nNum(0), m_nDen(0) {}
    CFraction(std::int64_t whole)
        : m_nWhole(whole), m_nNum(0), m_nDen(0) {}  // NOLINT: implicit like an integer
    CFraction(std::int64_t whole, std::int64_t num, std::int64_t den)
        : m_nWhole(whole), m_nNum(num), m_nDen(den) {}
    virtual ~CFraction() = default;
    CFraction(const CFraction&) = default;
    CFraction& operator=(const CFraction&) = default;

    // Folds the whole part into the numerator; raises CFractionOverflow (value unchanged) when
    // the improper numerator does not fit 64 bits.
    void ToImproper();
    // Divides numerator and denominator by their gcd; a zero numerator is left alone. Raises
    // CDivisionByZero for a zero denominator under a non-zero numerator, which is no number.
    void Reduce();
    // Zero numerator clears the denominator; a negative denominator's sign moves up. Raises
    // CFractionOverflow (value unchanged) when a field is INT64_MIN, whose negation has no int64.
    void NormalizeSign();

    // The four operations. On the general path both operands are brought to improper form in place
    // (their values stay the same), which is why they take non-const references; const operands are
    // worked on in copies. Raise CFractionOverflow when the exact result has no 64-bit form (never
    // a wrapped result), and CDivisionByZero for a zero divisor or an operand N/0.
    CFraction operator*(CFraction& b);
    CFraction operator/(CFraction& b);
    CFraction operator+(CFraction& b);
    CFraction operator-(CFraction& b);
    CFraction operator*(const CFraction& b) const;
    CFraction operator/(const CFraction& b) const;
    CFraction operator+(const CFraction& b) const;
    CFraction operator-(const CFraction& b) const;

    // Exact for any non-zero denominators (128-bit cross products), a minus on the denominator
    // and mixed forms too large for improper form included; operands are not changed. Raise
    // CDivisionByZero for an operand N/0.
    bool operator>(const CFraction& b) const;
    bool operator>=(const CFraction& b) const;
    bool operator<(const CFraction& b) const;
    // Equality of the stored numbers after bringing copies to improper form: 2/4 != 1/2, 0/5 != 0,
    // 3/-4 != -3/4. Never raises.
    bool operator==(const CFraction& b) const;

    std::string ToString() const;   // "7/2", "-1/3", "3 1/2", "5", "0"
    std::string ToDecimalString();  // "%.3f"; leaves the value in improper form
    static std::string Int64ToText(std::int64_t value);
};
