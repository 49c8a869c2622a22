// CFraction: the exact rational number of quarvex. Every coefficient, tableau entry, ratio and
// answer value is one of these; the engine never computes in floating point.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

// Raised by a division whose divisor is zero in any of its stored forms. Text: "Division by zero".
class CDivisionByZero : public std::domain_error {
public:
    CDivisionByZero();
};

// Raised when a value beyond 64 bits cannot get the memory its digits need. The operands are left
// as they were. The text is meant for a message box.
class CFractionMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

// What the program does when GMP cannot get memory for a value. GMP's own functions must not be
// left by an exception from its allocation functions: a number it was changing may be left
// pointing at memory it already gave back, and freeing it again crashes the program. A program
// that can end then installs `end`, which must not return (the terminal programs say their memory
// message and exit: nothing half-written, as every output is made in scratch files first). Without
// one, the allocation throws CFractionMemory as it always has.
using CGmpMemoryEnd = void (*)();
void SetGmpMemoryEnd(CGmpMemoryEnd end);

// For a program that goes on after memory ran out (the windowed program): `bytes` are kept aside,
// and when GMP finds no memory they are given back and the allocation tried again, so that GMP
// does not fail in the middle of a value. The next piece of work that asks CheckGmpMemory first
// (every step of the engine does) is then refused with CFractionMemory, its table as it was,
// until the reserve can be taken again; memory that runs out with the reserve spent ends the
// program (SetGmpMemoryEnd).
void KeepGmpMemoryReserve(std::size_t bytes);
// Throws CFractionMemory while a spent reserve cannot be taken again; takes it again otherwise.
void CheckGmpMemory();

// The arbitrary-precision value behind a large CFraction (defined where the arithmetic is).
struct CLargeRational;

class CFraction {
public:
    // Stored forms (the fields below, in this order):
    //   integer form   (W, 0, 0)          value W              made by CFraction(W)
    //   improper form  (0, N, D), D != 0  value N / D          made by the arithmetic and ParseCell
    //   mixed form     (W, N, D), W != 0  W + N/D (W > 0), W - N/D (W < 0), with N >= 0, D > 0
    //   large form     IsLarge()          a canonical N / D whose N or D does not fit 64 bits
    // Zero has several forms; the all-zero triple (0, 0, 0) is the one the arithmetic produces and
    // the one the zero shortcuts of *, / and + test for. Results of the four operations are
    // canonical (improper, reduced, positive denominator, or the all-zero triple), except where +
    // returns an operand unchanged; a canonical result whose numerator or denominator leaves the
    // 64-bit range is held in the large form instead, and a result that fits is never large.
    // Constructors store exactly what they are given.
    // The fields of a large value read (0, sign, 0), so that no field-wise test takes it for a
    // zero or for a value that fits; they must not be written.
    std::int64_t m_nWhole;
    std::int64_t m_nNum;
    std::int64_t m_nDen;

    CFraction() : m_nWhole(0), m_nNum(0), m_nDen(0) {}
    CFraction(std::int64_t whole)
        : m_nWhole(whole), m_nNum(0), m_nDen(0) {}  // NOLINT: implicit like an integer
    CFraction(std::int64_t whole, std::int64_t num, std::int64_t den)
        : m_nWhole(whole), m_nNum(num), m_nDen(den) {}
    // A large value is shared between copies (it is never changed once made), so copying one
    // costs a reference count, not its digits.
    CFraction(const CFraction& other)
        : m_nWhole(other.m_nWhole),
          m_nNum(other.m_nNum),
          m_nDen(other.m_nDen),
          m_pLarge(other.m_pLarge) {
        if (m_pLarge) Retain(m_pLarge);
    }
    CFraction(CFraction&& other) noexcept
        : m_nWhole(other.m_nWhole),
          m_nNum(other.m_nNum),
          m_nDen(other.m_nDen),
          m_pLarge(other.m_pLarge) {
        other.m_pLarge = nullptr;
    }
    CFraction& operator=(const CFraction& other) {
        if (other.m_pLarge) Retain(other.m_pLarge);
        if (m_pLarge) Release(m_pLarge);
        m_nWhole = other.m_nWhole;
        m_nNum = other.m_nNum;
        m_nDen = other.m_nDen;
        m_pLarge = other.m_pLarge;
        return *this;
    }
    CFraction& operator=(CFraction&& other) noexcept {
        if (this != &other) {
            if (m_pLarge) Release(m_pLarge);
            m_nWhole = other.m_nWhole;
            m_nNum = other.m_nNum;
            m_nDen = other.m_nDen;
            m_pLarge = other.m_pLarge;
            other.m_pLarge = nullptr;
        }
        return *this;
    }
    ~CFraction() {
        if (m_pLarge) Release(m_pLarge);
    }

    // True when the value is held beyond the 64-bit fields.
    bool IsLarge() const { return m_pLarge != nullptr; }
    // The all-zero triple, the zero that the shortcuts of *, / and + test for.
    bool IsZeroTriple() const { return m_nWhole == 0 && m_nNum == 0 && m_nDen == 0; }

    // Folds the whole part into the numerator. A mixed form whose improper numerator does not fit
    // 64 bits becomes a large value (reduced, as the large form always is).
    void ToImproper();
    // Divides numerator and denominator by their gcd; a zero numerator is left alone. Raises
    // CDivisionByZero for a zero denominator under a non-zero numerator, which is no number.
    void Reduce();
    // Zero numerator clears the denominator; a negative denominator's sign moves up. A field
    // INT64_MIN under a negative denominator, whose negation has no int64, makes a large value.
    void NormalizeSign();

    // The four operations. On the general path both operands are brought to improper form in place
    // (their values stay the same), which is why they take non-const references; const operands are
    // worked on in copies. Exact for every operand; raise CDivisionByZero for a zero divisor or an
    // operand N/0, and CFractionMemory when a large result cannot get its memory.
    CFraction operator*(CFraction& b);
    CFraction operator/(CFraction& b);
    CFraction operator+(CFraction& b);
    CFraction operator-(CFraction& b);
    CFraction operator*(const CFraction& b) const;
    CFraction operator/(const CFraction& b) const;
    CFraction operator+(const CFraction& b) const;
    CFraction operator-(const CFraction& b) const;

    // Exact for any non-zero denominators, a minus on the denominator, mixed forms too large for
    // improper form and large values included; operands are not changed. Raise CDivisionByZero
    // for an operand N/0.
    bool operator>(const CFraction& b) const;
    bool operator>=(const CFraction& b) const;
    bool operator<(const CFraction& b) const;
    // Equality of the stored numbers after bringing copies to improper form: 2/4 != 1/2, 0/5 != 0,
    // 3/-4 != -3/4. Never raises.
    bool operator==(const CFraction& b) const;

    // "7/2", "-1/3", "3 1/2", "5", "0"; a large value with all its digits.
    std::string ToString() const;
    // The same text, appended to `out` (a table's cells are written so, without a text of their
    // own between).
    void AppendText(std::string& out) const;
    // The exact value rounded to three decimals, ties away from zero, with a minus for every
    // negative value ("0.063" for 1/16, "-0.000" for -1/3000); always a point, whatever the
    // locale. Leaves the value in improper form.
    std::string ToDecimalString();
    // The same text appended to `out`, the value left as it is.
    void AppendDecimalText(std::string& out) const;
    static std::string Int64ToText(std::int64_t value);

private:
    friend struct CFractionAccess;
    static void Retain(CLargeRational* large) noexcept;
    static void Release(CLargeRational* large) noexcept;

    CLargeRational* m_pLarge = nullptr;
};

// a + b·c: the value and stored form that a + b * c with the operators gives, with one reduction
// instead of two where every term is small (the inner loop of a simplex step). Operands are not
// changed.
CFraction MultiplyAdd(const CFraction& a, const CFraction& b, const CFraction& c);
