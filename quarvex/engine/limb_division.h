// Division of many GMP integers by one divisor of one or two limbs, as the content removal of the
// integer rows (integer_rows.cpp) needs it: the divisor's reciprocal is found once, and each limb
// of a quotient then costs two multiplications instead of a hardware division. A longer divisor
// gets an exact division that also tests whether it divides (CLongExactDivisor).
#pragma once

#include <gmp.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

static_assert(GMP_NAIL_BITS == 0, "limbs without nail bits");

// The bits of a limb, 64 or 32, and an unsigned number of two limbs.
inline constexpr int kLimbBits = GMP_NUMB_BITS;
__extension__ using CLimbPair =
    std::conditional_t<kLimbBits == 64, unsigned __int128, std::uint64_t>;

// What both divisors below share: numbers shifted left as their divisor was normalized, and the
// quotient and remainder written back in the place of GMP's numbers.
namespace limb_division {

// floor((B^2 - 1) / d) - B, B = 2^kLimbBits, the reciprocal of a limb d whose top bit is set.
inline mp_limb_t Reciprocal(mp_limb_t d) {
    return static_cast<mp_limb_t>(((CLimbPair(~d) << kLimbBits) | ~mp_limb_t{0}) / d);
}

// The bits of `top` shifted out above it by `shift` (0..kLimbBits - 1); (x >> 1) >> (bits - 1 -
// shift) is 0 for no shift, where x >> kLimbBits would not be defined.
inline mp_limb_t TopBits(mp_limb_t top, int shift) { return (top >> 1) >> (kLimbBits - 1 - shift); }

// Limb l of the number a shifted left by `shift`, with the bits limb l - 1 shifts into it.
inline mp_limb_t ShiftedLimb(const mp_limb_t* a, int l, int shift) {
    return (a[l] << shift) | (l > 0 ? TopBits(a[l - 1], shift) : 0);
}

// n ← the quotient held in its `limbs` lowest limbs, with the sign n had.
inline void FinishQuotient(mpz_ptr n, int limbs, bool negative) {
    mpz_limbs_finish(n, negative ? -limbs : limbs);  // without the quotient's zero top limbs
}

// rest ← r (below B^2) with the given sign.
inline void SetRemainder(mpz_ptr rest, CLimbPair r, bool negative) {
    mp_limb_t* limbs = mpz_limbs_write(rest, 2);
    limbs[0] = static_cast<mp_limb_t>(r);
    limbs[1] = static_cast<mp_limb_t>(r >> kLimbBits);
    mpz_limbs_finish(rest, negative ? -2 : 2);
}

}  // namespace limb_division

// A divisor of two limbs made ready for dividing many numbers by it: normalized (shifted left
// until its top bit is set) and with its reciprocal, so that each limb of a quotient costs two
// multiplications instead of a division (Möller and Granlund, "Improved division by invariant
// integers", IEEE Trans. Computers 60, 2011: the 3/2 division and its reciprocal).
class CTwoLimbDivisor {
public:
    // d must have exactly two limbs.
    explicit CTwoLimbDivisor(mpz_srcptr d) {
        m_nShift = std::countl_zero(mpz_getlimbn(d, 1));
        const CLimbPair value = ((CLimbPair(mpz_getlimbn(d, 1)) << kLimbBits) | mpz_getlimbn(d, 0))
                                << m_nShift;
        m_d1 = static_cast<mp_limb_t>(value >> kLimbBits);
        m_d0 = static_cast<mp_limb_t>(value);
        // The reciprocal of d1, then corrected for d0.
        mp_limb_t v = limb_division::Reciprocal(m_d1);
        mp_limb_t p = m_d1 * v + m_d0;
        if (p < m_d0) {
            --v;
            if (p >= m_d1) {
                --v;
                p -= m_d1;
            }
            p -= m_d1;
        }
        const CLimbPair t = CLimbPair(v) * m_d0;
        const auto t1 = static_cast<mp_limb_t>(t >> kLimbBits);
        const auto t0 = static_cast<mp_limb_t>(t);
        p += t1;
        if (p < t1) {
            --v;
            if (p > m_d1 || (p == m_d1 && t0 >= m_d0)) --v;
        }
        m_nReciprocal = v;
    }

    // n ← n / d truncated, at the limb level and in place; true when d divides n, else false
    // with rest ← the remainder (the sign of n). A remainder of 0 is not written: most numbers
    // this divides are multiples of d.
    bool Divide(mpz_ptr n, mpz_ptr rest) const {
        const auto size = static_cast<int>(mpz_size(n));
        if (size == 0) return true;
        if (size == 1) {  // below d
            mpz_swap(rest, n);
            mpz_set_ui(n, 0);
            return false;
        }
        using namespace limb_division;
        const bool negative = mpz_sgn(n) < 0;
        mp_limb_t* a = mpz_limbs_modify(n, size);
        // The top two limbs of the shifted n are below d: the first is below 2^shift <= d1.
        CLimbPair r = (CLimbPair(TopBits(a[size - 1], m_nShift)) << kLimbBits) |
                      ShiftedLimb(a, size - 1, m_nShift);
        // Quotient limb l replaces limb l of n, which no later limb of the shifted n reads.
        for (int l = size - 2; l >= 0; --l) {
            const mp_limb_t next = ShiftedLimb(a, l, m_nShift);
            a[l] = Divide3By2(r, next);
        }
        FinishQuotient(n, size - 1, negative);
        if (r == 0) return true;
        SetRemainder(rest, r >> m_nShift, negative);
        return false;
    }

    // |n| mod d.
    CLimbPair Remainder(mpz_srcptr n) const {
        using namespace limb_division;
        const auto size = static_cast<int>(mpz_size(n));
        if (size == 0) return 0;
        const mp_limb_t* a = mpz_limbs_read(n);
        if (size == 1) return a[0];
        CLimbPair r = (CLimbPair(TopBits(a[size - 1], m_nShift)) << kLimbBits) |
                      ShiftedLimb(a, size - 1, m_nShift);
        for (int l = size - 2; l >= 0; --l) Divide3By2(r, ShiftedLimb(a, l, m_nShift));
        return r >> m_nShift;
    }

private:
    // The quotient limb of (r, u0) / d, where r < d, and the remainder into r.
    mp_limb_t Divide3By2(CLimbPair& r, mp_limb_t u0) const {
        const auto u2 = static_cast<mp_limb_t>(r >> kLimbBits);
        const auto u1 = static_cast<mp_limb_t>(r);
        const CLimbPair d = (CLimbPair(m_d1) << kLimbBits) | m_d0;
        CLimbPair q = CLimbPair(m_nReciprocal) * u2 + r;
        auto q1 = static_cast<mp_limb_t>(q >> kLimbBits);
        const auto q0 = static_cast<mp_limb_t>(q);
        const mp_limb_t r1 = u1 - m_d1 * q1;
        CLimbPair rest = ((CLimbPair(r1) << kLimbBits) | u0) - d - CLimbPair(m_d0) * q1;
        ++q1;
        if (static_cast<mp_limb_t>(rest >> kLimbBits) >= q0) {
            --q1;
            rest += d;
        }
        if (rest >= d) {
            ++q1;
            rest -= d;
        }
        r = rest;
        return q1;
    }

    mp_limb_t m_d1 = 0, m_d0 = 0, m_nReciprocal = 0;
    int m_nShift = 0;
};

// The same for a divisor of one limb (the 2/1 division of the same paper).
class COneLimbDivisor {
public:
    // d must not be 0.
    explicit COneLimbDivisor(mp_limb_t d)
        : m_nShift(std::countl_zero(d)),
          m_d(d << m_nShift),
          m_nReciprocal(limb_division::Reciprocal(m_d)) {}

    // n ← n / d truncated, at the limb level and in place; true when d divides n, else false
    // with rest ← the remainder (the sign of n).
    bool Divide(mpz_ptr n, mpz_ptr rest) const {
        using namespace limb_division;
        const auto size = static_cast<int>(mpz_size(n));
        const bool negative = mpz_sgn(n) < 0;
        mp_limb_t r = 0;
        if (size > 0) {
            mp_limb_t* a = mpz_limbs_modify(n, size);
            // The bits shifted out of the top limb are below 2^shift, so below the normalized d.
            r = TopBits(a[size - 1], m_nShift);
            for (int l = size - 1; l >= 0; --l) a[l] = Divide2By1(r, ShiftedLimb(a, l, m_nShift));
            FinishQuotient(n, size, negative);
        }
        if (r == 0) return true;
        SetRemainder(rest, r >> m_nShift, negative);
        return false;
    }

    // |n| mod d.
    mp_limb_t Remainder(mpz_srcptr n) const {
        using namespace limb_division;
        const auto size = static_cast<int>(mpz_size(n));
        if (size == 0) return 0;
        const mp_limb_t* a = mpz_limbs_read(n);
        mp_limb_t r = TopBits(a[size - 1], m_nShift);
        for (int l = size - 1; l >= 0; --l) Divide2By1(r, ShiftedLimb(a, l, m_nShift));
        return r >> m_nShift;
    }

private:
    // The quotient limb of (r, u0) / d, where r < d, and the remainder into r.
    mp_limb_t Divide2By1(mp_limb_t& r, mp_limb_t u0) const {
        const CLimbPair q = CLimbPair(m_nReciprocal) * r + ((CLimbPair(r) << kLimbBits) | u0);
        auto q1 = static_cast<mp_limb_t>(q >> kLimbBits) + 1;
        const auto q0 = static_cast<mp_limb_t>(q);
        mp_limb_t rest = u0 - q1 * m_d;
        if (rest > q0) {
            --q1;
            rest += m_d;
        }
        if (rest >= m_d) {
            ++q1;
            rest -= m_d;
        }
        r = rest;
        return q1;
    }

    int m_nShift;
    mp_limb_t m_d;
    mp_limb_t m_nReciprocal;
};

// Exact division by a divisor of three limbs or more, made ready once for many numbers: Hensel's
// division from the lowest limb up (each quotient limb is the low limb of the rest times the
// divisor's inverse modulo a limb's base, then one multiply-subtract of the divisor), which needs
// no normalized divisor, no quotient estimate and no correction steps. It also tells whether the
// division is exact: the rest is zero at the end exactly when the divisor divides the number,
// and a borrow on the way shows at once that it does not.
class CLongExactDivisor {
public:
    // d > 0, with three limbs or more.
    explicit CLongExactDivisor(mpz_srcptr d) {
        const std::size_t size = mpz_size(d);
        const mp_limb_t* limbs = mpz_limbs_read(d);
        std::size_t low = 0;
        while (limbs[low] == 0) ++low;  // whole zero limbs come off as limbs
        m_nZeroLimbs = low;
        m_nShift = std::countr_zero(limbs[low]);
        m_d.resize(size - low);
        if (m_nShift > 0)
            mpn_rshift(m_d.data(), limbs + low, static_cast<mp_size_t>(size - low), m_nShift);
        else
            std::copy(limbs + low, limbs + size, m_d.begin());
        while (m_d.back() == 0) m_d.pop_back();
        // The inverse of the odd low limb modulo B by Newton's steps, each doubling the bits
        // right (3·d0 XOR 2 is right in the low five).
        const mp_limb_t d0 = m_d[0];
        mp_limb_t inverse = (3 * d0) ^ 2;
        for (int bits = 5; bits < kLimbBits; bits *= 2) inverse *= 2 - d0 * inverse;
        m_nInverse = inverse;
    }

    // n ← n / d when d divides n (true); n as it was when it does not (false).
    bool Divide(mpz_ptr n) const {
        const std::size_t size = mpz_size(n);
        if (size == 0) return true;
        const mp_limb_t* a = mpz_limbs_read(n);
        // The divisor's factor 2^(zero limbs · bits + shift) first: n's low bits must be 0.
        for (std::size_t l = 0; l < m_nZeroLimbs; ++l)
            if (a[l] != 0) return false;
        if (size <= m_nZeroLimbs) return false;
        if ((a[m_nZeroLimbs] & ((mp_limb_t{1} << m_nShift) - 1)) != 0) return false;
        std::size_t rest = size - m_nZeroLimbs;
        m_rest.resize(rest);
        if (m_nShift > 0)
            mpn_rshift(m_rest.data(), a + m_nZeroLimbs, static_cast<mp_size_t>(rest), m_nShift);
        else
            std::copy(a + m_nZeroLimbs, a + size, m_rest.begin());
        while (rest > 0 && m_rest[rest - 1] == 0) --rest;
        const std::size_t dSize = m_d.size();
        if (rest < dSize) return false;  // below the odd part of d, and not 0
        // Quotient limb i goes where the rest's limb i was, which the step makes 0.
        const std::size_t quotientLimbs = rest - dSize + 1;
        mp_limb_t* r = m_rest.data();
        for (std::size_t i = 0; i < quotientLimbs; ++i) {
            const mp_limb_t q = r[i] * m_nInverse;
            mp_limb_t borrow = mpn_submul_1(r + i, m_d.data(), static_cast<mp_size_t>(dSize), q);
            if (i + dSize < rest)
                borrow = mpn_sub_1(r + i + dSize, r + i + dSize,
                                   static_cast<mp_size_t>(rest - i - dSize), borrow);
            if (borrow != 0) return false;  // q·d beyond n: no exact quotient
            r[i] = q;
        }
        for (std::size_t l = quotientLimbs; l < rest; ++l)
            if (r[l] != 0) return false;
        const bool negative = mpz_sgn(n) < 0;
        mp_limb_t* out = mpz_limbs_write(n, static_cast<mp_size_t>(quotientLimbs));
        std::copy(r, r + quotientLimbs, out);
        const auto limbs = static_cast<mp_size_t>(quotientLimbs);
        mpz_limbs_finish(n, negative ? -limbs : limbs);
        return true;
    }

private:
    std::vector<mp_limb_t> m_d;  // the odd part of d
    std::size_t m_nZeroLimbs = 0;
    int m_nShift = 0;  // d = m_d · 2^(m_nZeroLimbs · bits + m_nShift)
    mp_limb_t m_nInverse = 0;
    mutable std::vector<mp_limb_t> m_rest;  // scratch: the rest, then the quotient
};
