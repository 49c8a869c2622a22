#include "quarvex/engine/limb_products.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/quarvex/engine/gmp_integer.h"

namespace {

// n ← 0..`maxLimbs` limbs of either sign; a third of the numbers have limbs of all ones, which
// carry through every limb of a product and a sum.
void SetRandom(std::mt19937_64& random, int maxLimbs, mpz_ptr n) {
    const int size = static_cast<int>(random() % static_cast<std::uint64_t>(maxLimbs + 1));
    if (size == 0) {
        mpz_set_ui(n, 0);
        return;
    }
    const bool ones = random() % 3 == 0;
    mp_limb_t* limbs = mpz_limbs_write(n, size);
    for (int l = 0; l < size; ++l) limbs[l] = ones ? ~std::uint64_t{0} : random();
    limbs[size - 1] |= 1;
    mpz_limbs_finish(n, random() % 2 == 0 ? size : -size);
}

CLimbFactor RandomFactor(std::mt19937_64& random) {
    const std::uint64_t kinds[] = {1, 2, ~std::uint64_t{0}, random() | 1};
    return {kinds[random() % 4], random() % 2 == 0};
}

void SetFactor(mpz_ptr z, const CLimbFactor& f) {
    mpz_set_ui(z, f.m_nMagnitude);
    if (f.m_bNegative) mpz_neg(z, z);
}

// a·k + b·f on the limbs is GMP's, for every size up to the limit, both signs of every number,
// products that cancel exactly and sums that carry into a new limb.
TEST(LimbProducts, MultiplyAddIsGmps) {
    std::mt19937_64 random(20261225);
    CInteger a, b, k, f, expected, out;
    for (int trial = 0; trial < 200000; ++trial) {
        SetRandom(random, 4, a.z);
        SetRandom(random, 4, b.z);
        const CLimbFactor kf = RandomFactor(random);
        CLimbFactor ff = RandomFactor(random);
        if (trial % 7 == 0) {  // b·f = a·k exactly, of either sign
            mpz_set(b.z, a.z);
            ff = kf;
            if (trial % 2 == 0) ff.m_bNegative = !ff.m_bNegative;
        }
        SetFactor(k.z, kf);
        SetFactor(f.z, ff);
        mpz_mul(expected.z, a.z, k.z);
        mpz_addmul(expected.z, b.z, f.z);
        mpz_realloc2(out.z, 6 * GMP_NUMB_BITS);
        mpz_set_si(out.z, 12345);  // a stale value the result must replace
        ASSERT_TRUE(LimbMultiplyAdd(out.z, a.z, kf, b.z, ff, 4));
        ASSERT_EQ(mpz_cmp(out.z, expected.z), 0)
            << Text(a.z) << "·" << Text(k.z) << " + " << Text(b.z) << "·" << Text(f.z) << " = "
            << Text(expected.z) << ", not " << Text(out.z);
    }
}

// A number longer than the limit is left to GMP, and `out` stays as it was.
TEST(LimbProducts, LongerNumbersAreRefused) {
    CInteger a, b, out;
    mpz_ui_pow_ui(a.z, 2, 64 * 4);  // five limbs
    mpz_set_ui(b.z, 3);
    mpz_set_ui(out.z, 7);
    EXPECT_FALSE(LimbMultiplyAdd(out.z, a.z, {2, false}, b.z, {1, false}, 4));
    EXPECT_FALSE(LimbMultiplyAdd(out.z, b.z, {2, false}, a.z, {1, false}, 4));
    EXPECT_EQ(mpz_cmp_ui(out.z, 7), 0);
}

}  // namespace
