// The multiply-add of a step of the integer rows (integer_rows.cpp), out = a·k + b·f for the
// row's own numbers a, the key row's b and the step's factors k and f of one limb each. It runs
// on GMP's limb loops straight into out's limbs: mpz_mul and mpz_addmul spend most of their
// instructions on their calls, sizes, signs and a temporary at the sizes of these rows (one to
// four limbs).
#pragma once

#include <gmp.h>

// A factor of one limb with its sign.
struct CLimbFactor {
    mp_limb_t m_nMagnitude = 0;
    bool m_bNegative = false;
};

// out ← a·k + b·f, for a and b of at most `maxLimbs` limbs (false, with out unchanged, else: the
// caller then asks GMP). out must be neither a nor b; it is given room for `maxLimbs` + 2 limbs
// either way, keeping its value.
inline bool LimbMultiplyAdd(mpz_ptr out, mpz_srcptr a, const CLimbFactor& k, mpz_srcptr b,
                            const CLimbFactor& f, int maxLimbs) {
    // The sizes and signs first: a call into GMP could change them as far as the compiler knows.
    const auto an = static_cast<int>(mpz_size(a));
    const auto bn = static_cast<int>(mpz_size(b));
    const bool aNegative = (mpz_sgn(a) < 0) != k.m_bNegative;
    const bool bNegative = (mpz_sgn(b) < 0) != f.m_bNegative;
    mp_limb_t* r = mpz_limbs_modify(out, maxLimbs + 2);
    if (an > maxLimbs || bn > maxLimbs) return false;
    if (bn == 0 || an == 0) {  // one product, or none
        const int n = an != 0 ? an : bn;
        if (n == 0) {
            mpz_limbs_finish(out, 0);
            return true;
        }
        r[n] = an != 0 ? mpn_mul_1(r, mpz_limbs_read(a), an, k.m_nMagnitude)
                       : mpn_mul_1(r, mpz_limbs_read(b), bn, f.m_nMagnitude);
        const int size = n + 1;  // without a top limb of 0
        mpz_limbs_finish(out, (an != 0 ? aNegative : bNegative) ? -size : size);
        return true;
    }
    // a·k into n + 1 limbs, n the longer size and one, then b·f added or taken away in place.
    const int n = (an > bn ? an : bn) + 1;
    r[an] = mpn_mul_1(r, mpz_limbs_read(a), an, k.m_nMagnitude);
    // n >= an + 1; only a longer b needs more (a loop alone becomes a call of memset).
    r[an + 1] = 0;
    for (int l = an + 2; l <= n; ++l) r[l] = 0;
    bool negative = aNegative;
    if (aNegative == bNegative) {
        const mp_limb_t carry = mpn_addmul_1(r, mpz_limbs_read(b), bn, f.m_nMagnitude);
        mpn_add_1(r + bn, r + bn, n + 1 - bn, carry);  // the sum is below B^(n + 1)
    } else {
        // A borrow out of the top means b·f was the larger: the limbs hold the two's complement
        // of the difference.
        const mp_limb_t borrow = mpn_submul_1(r, mpz_limbs_read(b), bn, f.m_nMagnitude);
        if (mpn_sub_1(r + bn, r + bn, n + 1 - bn, borrow) != 0) {
            mpn_neg(r, r, n + 1);
            negative = !negative;
        }
    }
    const int size = n + 1;  // without its top limbs of 0
    mpz_limbs_finish(out, negative ? -size : size);
    return true;
}
