// 64-bit integers in and out of GMP integers. GMP's own *_si and *_ui functions take a long, which
// has 32 bits on some targets (WebAssembly among them): there a 64-bit value reaches GMP as a
// read-only GMP integer made on its limbs (no allocation) and comes back from its limbs, never
// through a long. Where a long holds 64 bits, each helper is the one GMP call it always was.
//
// Every function has a second form in gmp_int64::path<kWholeLong>, so that the tests run the
// path without a 64-bit long on machines that have one.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>

static_assert(GMP_NAIL_BITS == 0, "limbs without nail bits");

namespace gmp_int64 {

// What GMP's *_si and *_ui functions take.
using CGmpLong = long;
using CGmpULong = unsigned long;

// Whether GMP's long takes every int64_t and its unsigned long every uint64_t. A build with
// QUARVEX_GMP_NARROW_LONG defined takes the path for a 32-bit long on any machine, to compare
// its results with the usual build's.
#ifdef QUARVEX_GMP_NARROW_LONG
inline constexpr bool kLongHolds64 = false;
#else
inline constexpr bool kLongHolds64 = sizeof(CGmpLong) >= sizeof(std::int64_t);
#endif

// Limbs of a 64-bit magnitude.
inline constexpr int kLimbs64 = (64 + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;

inline std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// |z| mod 2^64, from z's limbs.
inline std::uint64_t LowMagnitude(mpz_srcptr z) {
    std::uint64_t m = 0;
    const std::size_t size = mpz_size(z);
    for (std::size_t l = 0; l < size && l < static_cast<std::size_t>(kLimbs64); ++l)
        m |= static_cast<std::uint64_t>(mpz_getlimbn(z, static_cast<mp_size_t>(l)))
             << (l * GMP_NUMB_BITS);
    return m;
}

// A read-only GMP integer of a 64-bit value, on limbs of its own: an operand for any GMP function
// (never a result), valid while the view lives. It points into itself, so it is neither copied
// nor moved (Of's result is made in place).
class CInt64View {
public:
    explicit CInt64View(std::uint64_t magnitude, bool negative = false) {
        mp_size_t size = 0;
        for (int l = 0; l < kLimbs64; ++l) {
            m_limbs[l] = static_cast<mp_limb_t>(magnitude >> (l * GMP_NUMB_BITS));
            if (m_limbs[l] != 0) size = l + 1;
        }
        mpz_roinit_n(m_z, m_limbs, negative ? -size : size);
    }
    static CInt64View Of(std::int64_t v) { return CInt64View(Magnitude(v), v < 0); }
    CInt64View(const CInt64View&) = delete;
    CInt64View& operator=(const CInt64View&) = delete;

    mpz_srcptr Get() const { return m_z; }

private:
    mp_limb_t m_limbs[kLimbs64] = {};
    mpz_t m_z;
};

template <bool kWholeLong>
struct path {
    // z ← v.
    static void SetInt64(mpz_ptr z, std::int64_t v) {
        if constexpr (kWholeLong)
            mpz_set_si(z, static_cast<CGmpLong>(v));
        else
            mpz_set(z, CInt64View::Of(v).Get());
    }
    static void SetUInt64(mpz_ptr z, std::uint64_t v) {
        if constexpr (kWholeLong)
            mpz_set_ui(z, static_cast<CGmpULong>(v));
        else
            mpz_set(z, CInt64View(v).Get());
    }

    // Whether z lies in [INT64_MIN, INT64_MAX].
    static bool FitsInt64(mpz_srcptr z) {
        if constexpr (kWholeLong) {
            return mpz_fits_slong_p(z) != 0;
        } else {
            if (mpz_size(z) > static_cast<std::size_t>(kLimbs64)) return false;
            const std::uint64_t m = LowMagnitude(z);
            constexpr std::uint64_t kTwoTo63 = std::uint64_t{1} << 63;
            return mpz_sgn(z) < 0 ? m <= kTwoTo63 : m < kTwoTo63;
        }
    }

    // z, which must fit an int64_t.
    static std::int64_t GetInt64(mpz_srcptr z) {
        if constexpr (kWholeLong) {
            return mpz_get_si(z);
        } else {
            const std::uint64_t m = LowMagnitude(z);
            // Modulo 2^64, which takes 2^63 to INT64_MIN.
            return static_cast<std::int64_t>(mpz_sgn(z) < 0 ? std::uint64_t{0} - m : m);
        }
    }

    // The sign of z − v.
    static int CompareInt64(mpz_srcptr z, std::int64_t v) {
        if constexpr (kWholeLong)
            return mpz_cmp_si(z, static_cast<CGmpLong>(v));
        else
            return mpz_cmp(z, CInt64View::Of(v).Get());
    }

    // out ← a·v.
    static void MulInt64(mpz_ptr out, mpz_srcptr a, std::int64_t v) {
        if constexpr (kWholeLong)
            mpz_mul_si(out, a, static_cast<CGmpLong>(v));
        else
            mpz_mul(out, a, CInt64View::Of(v).Get());
    }

    // out ← out + a·v and out ← out − a·v.
    static void AddMulUInt64(mpz_ptr out, mpz_srcptr a, std::uint64_t v) {
        if constexpr (kWholeLong)
            mpz_addmul_ui(out, a, static_cast<CGmpULong>(v));
        else
            mpz_addmul(out, a, CInt64View(v).Get());
    }
    static void SubMulUInt64(mpz_ptr out, mpz_srcptr a, std::uint64_t v) {
        if constexpr (kWholeLong)
            mpz_submul_ui(out, a, static_cast<CGmpULong>(v));
        else
            mpz_submul(out, a, CInt64View(v).Get());
    }

    // q ← n / d for a d (not 0) that divides n.
    static void DivExactUInt64(mpz_ptr q, mpz_srcptr n, std::uint64_t d) {
        if constexpr (kWholeLong)
            mpz_divexact_ui(q, n, static_cast<CGmpULong>(d));
        else
            mpz_divexact(q, n, CInt64View(d).Get());
    }
};

// The path of this machine.
using native = path<kLongHolds64>;

inline void SetInt64(mpz_ptr z, std::int64_t v) { native::SetInt64(z, v); }
inline void SetUInt64(mpz_ptr z, std::uint64_t v) { native::SetUInt64(z, v); }
inline bool FitsInt64(mpz_srcptr z) { return native::FitsInt64(z); }
inline std::int64_t GetInt64(mpz_srcptr z) { return native::GetInt64(z); }
inline int CompareInt64(mpz_srcptr z, std::int64_t v) { return native::CompareInt64(z, v); }
inline void MulInt64(mpz_ptr out, mpz_srcptr a, std::int64_t v) { native::MulInt64(out, a, v); }
inline void AddMulUInt64(mpz_ptr out, mpz_srcptr a, std::uint64_t v) {
    native::AddMulUInt64(out, a, v);
}
inline void SubMulUInt64(mpz_ptr out, mpz_srcptr a, std::uint64_t v) {
    native::SubMulUInt64(out, a, v);
}
inline void DivExactUInt64(mpz_ptr q, mpz_srcptr n, std::uint64_t d) {
    native::DivExactUInt64(q, n, d);
}

}  // namespace gmp_int64
