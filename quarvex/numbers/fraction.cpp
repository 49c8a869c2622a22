// CFraction arithmetic without wrap-around.
//
// Every product, sum and cross product is formed in 128 bits, where it always fits, and reduced
// there; only the reduced, sign-normalised result is narrowed back to the 64-bit fields. If it
// does not fit, CFractionOverflow is raised and no operand value changes. So a result is either
// exact or refused, never wrapped.
#include "quarvex/numbers/fraction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr Int128 kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr Int128 kInt64Max = std::numeric_limits<std::int64_t>::max();
// 2^63, the magnitude of INT64_MIN: the largest |field| a 64-bit value can have.
constexpr Int128 kTwoTo63 = -kInt64Min;

bool FitsInt64(Int128 v) { return v >= kInt64Min && v <= kInt64Max; }

UInt128 Magnitude(Int128 v) { return v < 0 ? UInt128(0) - UInt128(v) : UInt128(v); }

std::uint64_t Magnitude64(std::int64_t v) {
    return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Binary gcd (Stein). Both arguments non-zero.
std::uint64_t Gcd64(std::uint64_t u, std::uint64_t v) {
    const int shift = __builtin_ctzll(u | v);
    u >>= __builtin_ctzll(u);
    while (v != 0) {
        v >>= __builtin_ctzll(v);
        if (u > v) std::swap(u, v);
        v -= u;
    }
    return u << shift;
}

int Ctz128(UInt128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? __builtin_ctzll(low)
                    : 64 + __builtin_ctzll(static_cast<std::uint64_t>(x >> 64));
}

// gcd on 128-bit magnitudes; drops to 64 bits as soon as both fit. Both arguments non-zero.
UInt128 Gcd128(UInt128 u, UInt128 v) {
    constexpr UInt128 kMax64 = std::numeric_limits<std::uint64_t>::max();
    if (u <= kMax64 && v <= kMax64)
        return Gcd64(static_cast<std::uint64_t>(u), static_cast<std::uint64_t>(v));
    const int shift = std::min(Ctz128(u), Ctz128(v));
    u >>= Ctz128(u);
    while (v != 0) {
        v >>= Ctz128(v);
        if (u > v) std::swap(u, v);
        v -= u;
        if (u <= kMax64 && v <= kMax64 && v != 0)
            return UInt128(Gcd64(static_cast<std::uint64_t>(u), static_cast<std::uint64_t>(v)))
                   << shift;
    }
    return u << shift;
}

// The value of f as the numerator and denominator its improper form would have, computed in 128
// bits so that it cannot overflow: |W·D ± N| <= 2^126 + 2^63 < 2^127. Same rules as ToImproper.
struct Wide {
    Int128 num;
    Int128 den;
};

Wide ImproperWide(const CFraction& f) {
    if (f.m_nNum == 0 && f.m_nDen == 0) return {f.m_nWhole, 1};
    if (f.m_nWhole > 0) return {Int128(f.m_nWhole) * f.m_nDen + f.m_nNum, f.m_nDen};
    if (f.m_nWhole < 0) return {Int128(f.m_nWhole) * f.m_nDen - f.m_nNum, f.m_nDen};
    return {f.m_nNum, f.m_nDen};
}

bool IsZeroTriple(const CFraction& f) { return f.m_nWhole == 0 && f.m_nNum == 0 && f.m_nDen == 0; }

// An improper operand of the arithmetic must have a denominator; N/0 is not a number.
void RequireDenominator(const CFraction& f) {
    if (f.m_nDen == 0) throw CDivisionByZero();
}

// Turns an exact 128-bit quotient num/den (den != 0) into the canonical CFraction: the all-zero
// triple for zero, else reduced with a positive denominator. The canonical form of a rational is
// unique, so this is the value the 64-bit formulas would give whenever they do not wrap. Every
// other improper form with a positive denominator is a multiple (k·num, k·den) of it, so when the
// canonical numerator or denominator leaves the 64-bit range no result with a positive
// denominator exists, and CFractionOverflow is raised. (1/INT64_MIN is such a value: storable as
// typed, but -1/2^63 is not.)
CFraction Canonical(Int128 num, Int128 den) {
    if (num == 0) return CFraction();
    if (den < 0) {  // |num|, |den| <= 2^127 - 1 here (see the callers), so negation is safe
        num = -num;
        den = -den;
    }
    if (FitsInt64(num) && den <= kInt64Max) {
        // Usual case: everything fits 64 bits already; 64-bit division is far cheaper.
        auto n = static_cast<std::int64_t>(num);
        auto d = static_cast<std::int64_t>(den);
        const auto g =
            static_cast<std::int64_t>(Gcd64(Magnitude64(n), static_cast<std::uint64_t>(d)));
        if (g != 1) {  // g <= d < 2^63
            n /= g;
            d /= g;
        }
        return CFraction(0, n, d);
    }
    const UInt128 g = Gcd128(Magnitude(num), UInt128(den));
    if (g != 1) {
        num /= Int128(g);
        den /= Int128(g);
    }
    if (!FitsInt64(num) || den > kInt64Max) throw CFractionOverflow();
    return CFraction(0, static_cast<std::int64_t>(num), static_cast<std::int64_t>(den));
}

// Sign of a/b − c/d for exact 128-bit values with non-zero denominators; never overflows.
int CompareWide(Wide a, Wide b) {
    if (a.den < 0) {
        a.num = -a.num;
        a.den = -a.den;
    }
    if (b.den < 0) {
        b.num = -b.num;
        b.den = -b.den;
    }
    // Now 0 < den <= 2^63. When both |num| <= 2^63 (every value already in improper form), the
    // cross products are at most 2^126 and the comparison is a.num·b.den against b.num·a.den.
    if (Magnitude(a.num) <= UInt128(kTwoTo63) && Magnitude(b.num) <= UInt128(kTwoTo63)) {
        const Int128 p = a.num * b.den;
        const Int128 q = b.num * a.den;
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    // A mixed form with a huge whole part: compare the floors first, then the remainders
    // r/den in [0, 1), whose cross products are below 2^63 · 2^63.
    auto floorDiv = [](Wide& w) {
        Int128 q = w.num / w.den;
        Int128 r = w.num % w.den;
        if (r < 0) {
            q -= 1;
            r += w.den;
        }
        w.num = r;
        return q;
    };
    const Int128 qa = floorDiv(a);
    const Int128 qb = floorDiv(b);
    if (qa != qb) return qa < qb ? -1 : 1;
    const Int128 p = a.num * b.den;
    const Int128 q = b.num * a.den;
    return p < q ? -1 : (p > q ? 1 : 0);
}

int Compare(const CFraction& a, const CFraction& b) {
    const Wide wa = ImproperWide(a);
    const Wide wb = ImproperWide(b);
    if (wa.den == 0 || wb.den == 0) throw CDivisionByZero();
    return CompareWide(wa, wb);
}

// Exact ties of the three-decimal text are rounded away from zero (1/16 gives "0.063"), while the
// C library rounds them to even. A double q = m·2^e (m odd) lies exactly halfway between two
// thousandths when q·2000 = m·125·2^(e+4) is an odd integer, that is when e + 4 == 0.
bool IsThousandthTie(double q) {
    if (q == 0.0 || !std::isfinite(q)) return false;
    int exponent = 0;
    const double mantissa = std::frexp(q, &exponent);  // q = mantissa·2^exponent, 0.5 <= |m| < 1
    auto m = static_cast<std::int64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    const int zeros = __builtin_ctzll(Magnitude64(m));
    return exponent + zeros + 4 == 0;
}

// Adds one unit in the last place to the digits of a decimal text ("-0.062" -> "-0.063",
// "9.999" -> "10.000"), keeping its sign.
std::string IncrementLastDigit(std::string text) {
    std::size_t i = text.size();
    while (i > 0) {
        --i;
        char& c = text[i];
        if (c == '.') continue;
        if (c == '-') break;
        if (c != '9') {
            ++c;
            return text;
        }
        c = '0';
    }
    const std::size_t firstDigit = (!text.empty() && text[0] == '-') ? 1 : 0;
    text.insert(firstDigit, 1, '1');
    return text;
}

}  // namespace

CFractionOverflow::CFractionOverflow()
    : std::overflow_error(
          "Переполнение: точное значение не помещается в 64-битные числитель и знаменатель дроби. "
          "Результат не может быть вычислен без потери точности.") {}

CDivisionByZero::CDivisionByZero() : std::domain_error("Division by zero") {}

void CFraction::ToImproper() {
    if (m_nWhole == 0 && !(m_nNum == 0 && m_nDen == 0)) return;
    const Wide w = ImproperWide(*this);
    if (!FitsInt64(w.num)) throw CFractionOverflow();  // the value is left in its mixed form
    m_nNum = static_cast<std::int64_t>(w.num);
    m_nDen = static_cast<std::int64_t>(w.den);
    m_nWhole = 0;
}

void CFraction::Reduce() {
    if (m_nNum == 0) return;
    if (m_nDen == 0) throw CDivisionByZero();
    const std::uint64_t g = Gcd64(Magnitude64(m_nNum), Magnitude64(m_nDen));
    if (g == 1) return;
    // g may be 2^63 (both fields INT64_MIN), which has no int64; divide in 128 bits. The
    // quotients keep their signs and are no larger in magnitude, so they fit.
    m_nNum = static_cast<std::int64_t>(Int128(m_nNum) / Int128(g));
    m_nDen = static_cast<std::int64_t>(Int128(m_nDen) / Int128(g));
}

void CFraction::NormalizeSign() {
    if (m_nNum == 0) m_nDen = 0;
    if (m_nDen < 0) {
        if (m_nNum == std::numeric_limits<std::int64_t>::min() ||
            m_nDen == std::numeric_limits<std::int64_t>::min())
            throw CFractionOverflow();  // 2^63 has no int64
        m_nNum = -m_nNum;
        m_nDen = -m_nDen;
    }
}

// In the four operations below both operands are in improper form with 0 < |den| <= 2^63 and
// |num| <= 2^63, so every 64 x 64-bit product is at most 2^126 in magnitude and fits Int128.

CFraction CFraction::operator*(CFraction& b) {
    if (IsZeroTriple(*this) || IsZeroTriple(b)) return CFraction();
    ToImproper();
    b.ToImproper();
    RequireDenominator(*this);
    RequireDenominator(b);
    return Canonical(Int128(m_nNum) * b.m_nNum, Int128(m_nDen) * b.m_nDen);
}

CFraction CFraction::operator/(CFraction& b) {
    if (IsZeroTriple(*this)) return CFraction();
    if (IsZeroTriple(b)) throw CDivisionByZero();
    ToImproper();
    b.ToImproper();
    RequireDenominator(*this);
    RequireDenominator(b);
    if (b.m_nNum == 0) {
        if (m_nNum == 0) return CFraction();
        throw CDivisionByZero();
    }
    return Canonical(Int128(m_nNum) * b.m_nDen, Int128(m_nDen) * b.m_nNum);
}

namespace {

// v / g for a divisor g of |v|, in 64-bit unsigned division (also for v = INT64_MIN, g = 1).
Int128 DivideBy(std::int64_t v, std::uint64_t g) {
    const Int128 q = Magnitude64(v) / g;
    return v < 0 ? -q : q;
}

// a/b ± c/d with b, d != 0. As in a careful rational addition, the denominators are first divided
// by g = gcd(|b|, |d|):
//     a/b ± c/d = (a·(d/g) ± c·(b/g)) / (b·(d/g)),
// which is the same quotient with smaller factors. It also proves that the numerator fits Int128:
// if g = 1, at most one of |b|, |d| can be 2^63 (else g would be 2^63), so
//     |a·(d/g)| + |c·(b/g)| <= 2^63·(2^63 − 1) + 2^63·2^63 < 2^127;
// if g >= 2, each term is at most 2^63·2^62 and the sum at most 2^126. The denominator
// |b·(d/g)| <= 2^126. Canonical then reduces fully (the operands need not be reduced) and
// decides whether the result fits 64 bits.
CFraction AddImproper(const CFraction& x, const CFraction& y, bool subtract) {
    RequireDenominator(x);
    RequireDenominator(y);
    const std::uint64_t g = Gcd64(Magnitude64(x.m_nDen), Magnitude64(y.m_nDen));
    const Int128 xd = DivideBy(x.m_nDen, g);
    const Int128 yd = DivideBy(y.m_nDen, g);
    const Int128 left = Int128(x.m_nNum) * yd;
    const Int128 right = Int128(y.m_nNum) * xd;
    return Canonical(subtract ? left - right : left + right, Int128(x.m_nDen) * yd);
}

}  // namespace

CFraction CFraction::operator+(CFraction& b) {
    if (IsZeroTriple(*this)) return b;
    if (IsZeroTriple(b)) return *this;
    ToImproper();
    b.ToImproper();
    return AddImproper(*this, b, false);
}

CFraction CFraction::operator-(CFraction& b) {
    ToImproper();
    b.ToImproper();
    return AddImproper(*this, b, true);
}

CFraction CFraction::operator*(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a * c;
}

CFraction CFraction::operator/(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a / c;
}

CFraction CFraction::operator+(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a + c;
}

CFraction CFraction::operator-(const CFraction& b) const {
    CFraction a = *this, c = b;
    return a - c;
}

bool CFraction::operator>(const CFraction& b) const { return Compare(*this, b) > 0; }
bool CFraction::operator>=(const CFraction& b) const { return Compare(*this, b) >= 0; }
bool CFraction::operator<(const CFraction& b) const { return Compare(*this, b) < 0; }

bool CFraction::operator==(const CFraction& b) const {
    const Wide wa = ImproperWide(*this);
    const Wide wb = ImproperWide(b);
    return wa.num == wb.num && wa.den == wb.den;
}

std::string CFraction::Int64ToText(std::int64_t value) {
    std::uint64_t magnitude = Magnitude64(value);  // INT64_MIN has no positive int64
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    text.reserve(n + 1);
    if (value < 0) text.push_back('-');
    while (n > 0) text.push_back(digits[--n]);
    return text;
}

std::string CFraction::ToString() const {
    if (m_nNum == 0) return Int64ToText(m_nWhole);
    if (m_nWhole == 0) {
        if (m_nDen == 1) return Int64ToText(m_nNum);
        return Int64ToText(m_nNum) + "/" + Int64ToText(m_nDen);
    }
    return Int64ToText(m_nWhole) + " " + Int64ToText(m_nNum) + "/" + Int64ToText(m_nDen);
}

std::string CFraction::ToDecimalString() {
    ToImproper();
    // Zero in any form is "0.000", also 0/-5, whose quotient would be a negative zero.
    const double q = m_nNum == 0 ? 0.0 : static_cast<double>(m_nNum) / static_cast<double>(m_nDen);
    char buffer[400];  // "%.4f" of the largest double has 309 digits before the point
    if (IsThousandthTie(q)) {
        // A tie has exactly four decimals, so "%.4f" prints it exactly; drop the final 5 and
        // round the remaining three decimals away from zero.
        std::snprintf(buffer, sizeof buffer, "%.4f", q);
        std::string text(buffer);
        text.pop_back();
        return IncrementLastDigit(text);
    }
    std::snprintf(buffer, sizeof buffer, "%.3f", q);
    return buffer;
}
