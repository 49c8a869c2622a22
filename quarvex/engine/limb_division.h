// Division of many GMP integers by one divisor of one or two limbs, as the content removal of the
// integer rows (integer_rows.cpp) needs it: the divisor's reciprocal is found once, and each limb
// of a quotient then costs two multiplications instead of a hardware division.
#pragma once

#include <gmp.h>

#include <cstdint>

static_assert(GMP_NUMB_BITS == 64, "limbs of 64 bits");

__extension__ using CLimbPair = unsigned __int128;

// What both divisors below share: numbers shifted left as their divisor was normalized, and the
// quotient and remainder written back in the place of GMP's numbers.
namespace limb_division {

// floor((2^128 - 1) / d) - 2^64, the reciprocal of a limb d whose top bit is set.
inline std::uint64_t Reciprocal(std::uint64_t d) {
    return static_cast<std::uint64_t>(((CLimbPair(~d) << 64) | ~std::uint64_t{0}) / d);
}

// The bits of `top` shifted out above it by `shift` (0..63); (x >> 1) >> (63 - shift) is 0 for
// no shift, where x >> 64 would not be defined.
inline std::uint64_t TopBits(std::uint64_t top, int shift) { return (top >> 1) >> (63 - shift); }

// Limb l of the number a shifted left by `shift`, with the bits limb l - 1 shifts into it.
inline std::uint64_t ShiftedLimb(const mp_limb_t* a, int l, int shift) {
    return (a[l] << shift) | (l > 0 ? TopBits(a[l - 1], shift) : 0);
}

// n's size for its quotient, held in its `limbs` lowest limbs, with the sign n had.
inline void FinishQuotient(mpz_ptr n, int limbs, bool negative) {
    while (limbs > 0 && n->_mp_d[limbs - 1] == 0) --limbs;
    n->_mp_size = negative ? -limbs : limbs;
}

// rest ← r (below 2^128) with the given sign.
inline void SetRemainder(mpz_ptr rest, CLimbPair r, bool negative) {
    if (rest->_mp_alloc < 2) mpz_realloc2(rest, 2 * GMP_NUMB_BITS);
    rest->_mp_d[0] = static_cast<std::uint64_t>(r);
    rest->_mp_d[1] = static_cast<std::uint64_t>(r >> 64);
    const int limbs = rest->_mp_d[1] != 0 ? 2 : (rest->_mp_d[0] != 0 ? 1 : 0);
    rest->_mp_size = negative ? -limbs : limbs;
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
        m_nShift = __builtin_clzll(mpz_getlimbn(d, 1));
        const CLimbPair value = ((CLimbPair(mpz_getlimbn(d, 1)) << 64) | mpz_getlimbn(d, 0))
                                << m_nShift;
        m_d1 = static_cast<std::uint64_t>(value >> 64);
        m_d0 = static_cast<std::uint64_t>(value);
        // The reciprocal of d1, then corrected for d0.
        std::uint64_t v = limb_division::Reciprocal(m_d1);
        std::uint64_t p = m_d1 * v + m_d0;
        if (p < m_d0) {
            --v;
            if (p >= m_d1) {
                --v;
                p -= m_d1;
            }
            p -= m_d1;
        }
        const CLimbPair t = CLimbPair(v) * m_d0;
        const auto t1 = static_cast<std::uint64_t>(t >> 64);
        const auto t0 = static_cast<std::uint64_t>(t);
        p += t1;
        if (p < t1) {
            --v;
            if (p > m_d1 || (p == m_d1 && t0 >= m_d0)) --v;
        }
        m_nReciprocal = v;
    }

    // n ← n / d truncated, rest ← the remainder (the sign of n), at the limb level and in place.
    void Divide(mpz_ptr n, mpz_ptr rest) const {
        const int signedSize = n->_mp_size;
        const int size = signedSize < 0 ? -signedSize : signedSize;
        if (size < 2) {  // below 2^64, so below d
            mpz_swap(rest, n);
            mpz_set_ui(n, 0);
            return;
        }
        using namespace limb_division;
        mp_limb_t* a = n->_mp_d;
        // The top two limbs of the shifted n are below d: the first is below 2^shift <= d1.
        CLimbPair r =
            (CLimbPair(TopBits(a[size - 1], m_nShift)) << 64) | ShiftedLimb(a, size - 1, m_nShift);
        // Quotient limb l replaces limb l of n, which no later limb of the shifted n reads.
        for (int l = size - 2; l >= 0; --l) {
            const std::uint64_t next = ShiftedLimb(a, l, m_nShift);
            a[l] = Divide3By2(r, next);
        }
        FinishQuotient(n, size - 1, signedSize < 0);
        SetRemainder(rest, r >> m_nShift, signedSize < 0);
    }

    // |n| mod d.
    CLimbPair Remainder(mpz_srcptr n) const {
        using namespace limb_division;
        const int size = n->_mp_size < 0 ? -n->_mp_size : n->_mp_size;
        if (size == 0) return 0;
        const mp_limb_t* a = n->_mp_d;
        if (size == 1) return a[0];
        CLimbPair r =
            (CLimbPair(TopBits(a[size - 1], m_nShift)) << 64) | ShiftedLimb(a, size - 1, m_nShift);
        for (int l = size - 2; l >= 0; --l) Divide3By2(r, ShiftedLimb(a, l, m_nShift));
        return r >> m_nShift;
    }

private:
    // The quotient limb of (r, u0) / d, where r < d, and the remainder into r.
    std::uint64_t Divide3By2(CLimbPair& r, std::uint64_t u0) const {
        const auto u2 = static_cast<std::uint64_t>(r >> 64);
        const auto u1 = static_cast<std::uint64_t>(r);
        const CLimbPair d = (CLimbPair(m_d1) << 64) | m_d0;
        CLimbPair q = CLimbPair(m_nReciprocal) * u2 + r;
        auto q1 = static_cast<std::uint64_t>(q >> 64);
        const auto q0 = static_cast<std::uint64_t>(q);
        const std::uint64_t r1 = u1 - m_d1 * q1;
        CLimbPair rest = ((CLimbPair(r1) << 64) | u0) - d - CLimbPair(m_d0) * q1;
        ++q1;
        if (static_cast<std::uint64_t>(rest >> 64) >= q0) {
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

    std::uint64_t m_d1 = 0, m_d0 = 0, m_nReciprocal = 0;
    int m_nShift = 0;
};

// The same for a divisor of one limb (the 2/1 division of the same paper).
class COneLimbDivisor {
public:
    // d must not be 0.
    explicit COneLimbDivisor(std::uint64_t d)
        : m_nShift(__builtin_clzll(d)),
          m_d(d << m_nShift),
          m_nReciprocal(limb_division::Reciprocal(m_d)) {}

    // n ← n / d truncated, rest ← the remainder (the sign of n), at the limb level and in place.
    void Divide(mpz_ptr n, mpz_ptr rest) const {
        using namespace limb_division;
        const int signedSize = n->_mp_size;
        const int size = signedSize < 0 ? -signedSize : signedSize;
        std::uint64_t r = 0;
        if (size > 0) {
            mp_limb_t* a = n->_mp_d;
            // The bits shifted out of the top limb are below 2^shift, so below the normalized d.
            r = TopBits(a[size - 1], m_nShift);
            for (int l = size - 1; l >= 0; --l) a[l] = Divide2By1(r, ShiftedLimb(a, l, m_nShift));
            FinishQuotient(n, size, signedSize < 0);
        }
        SetRemainder(rest, r >> m_nShift, signedSize < 0);
    }

    // |n| mod d.
    std::uint64_t Remainder(mpz_srcptr n) const {
        using namespace limb_division;
        const int size = n->_mp_size < 0 ? -n->_mp_size : n->_mp_size;
        if (size == 0) return 0;
        const mp_limb_t* a = n->_mp_d;
        std::uint64_t r = TopBits(a[size - 1], m_nShift);
        for (int l = size - 1; l >= 0; --l) Divide2By1(r, ShiftedLimb(a, l, m_nShift));
        return r >> m_nShift;
    }

private:
    // The quotient limb of (r, u0) / d, where r < d, and the remainder into r.
    std::uint64_t Divide2By1(std::uint64_t& r, std::uint64_t u0) const {
        const CLimbPair q = CLimbPair(m_nReciprocal) * r + ((CLimbPair(r) << 64) | u0);
        auto q1 = static_cast<std::uint64_t>(q >> 64) + 1;
        const auto q0 = static_cast<std::uint64_t>(q);
        std::uint64_t rest = u0 - q1 * m_d;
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
    std::uint64_t m_d;
    std::uint64_t m_nReciprocal;
};
