#include "quarvex/engine/limb_division.h"

#include "quarvex/numbers/fraction_gmp.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/quarvex/engine/gmp_integer.h"

namespace {

// A limb whose top bit is bit `bits` - 1 (1..64), the bits below it random.
std::uint64_t LimbOfBits(std::mt19937_64& random, int bits) {
    return (random() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
}

// n ← a random number of 1..8 limbs, of either sign; for every fifth trial all its limbs are
// ones, which carry through every limb of a division.
void SetRandomNumber(std::mt19937_64& random, int trial, mpz_ptr n) {
    const int size = 1 + static_cast<int>(random() % 8);
    mp_limb_t* limbs = mpz_limbs_write(n, size);
    for (int l = 0; l < size; ++l) limbs[l] = trial % 5 == 0 ? ~std::uint64_t{0} : random();
    limbs[size - 1] |= 1;
    mpz_limbs_finish(n, trial % 2 == 0 ? size : -size);
}

// The number a pair of limbs holds.
void SetPair(mpz_ptr z, CLimbPair v) {
    mpz_set_ui(z, static_cast<std::uint64_t>(v >> 64));
    mpz_mul_2exp(z, z, 64);
    mpz_add_ui(z, z, static_cast<std::uint64_t>(v));
}

// The remainder a division reports: the one it wrote when it says d does not divide n, else 0
// (and then `rest` must still hold the stale value it was given).
template <typename TDivisor>
void ExpectRemainder(const TDivisor& divisor, mpz_ptr quotient, mpz_srcptr expectedRest,
                     mpz_srcptr n) {
    CInteger rest("-0x123456789abcdef0123456789");  // stale, to be replaced or left alone
    const bool divides = divisor.Divide(quotient, rest.z);
    EXPECT_EQ(divides, mpz_sgn(expectedRest) == 0) << Text(n);
    if (divides)
        EXPECT_EQ(Text(rest.z), "-123456789abcdef0123456789") << Text(n);
    else
        EXPECT_EQ(mpz_cmp(rest.z, expectedRest), 0) << Text(n);
}

// Divides n by d both ways, the divisor's and GMP's, and compares quotient and remainder; and the
// remainder alone, of |n|.
void ExpectSameAsGmp(mpz_srcptr n, mpz_srcptr d) {
    CInteger quotient, expectedQuotient, expectedRest, remainder;
    mpz_tdiv_qr(expectedQuotient.z, expectedRest.z, n, d);
    mpz_set(quotient.z, n);
    const CTwoLimbDivisor divisor(d);
    ExpectRemainder(divisor, quotient.z, expectedRest.z, n);
    EXPECT_EQ(mpz_cmp(quotient.z, expectedQuotient.z), 0) << Text(n);
    SetPair(remainder.z, divisor.Remainder(n));
    mpz_abs(expectedRest.z, expectedRest.z);
    EXPECT_EQ(mpz_cmp(remainder.z, expectedRest.z), 0) << Text(n);
}

// The same with a divisor of one limb, whose remainder alone is asked for too.
void ExpectSameAsGmp(mpz_srcptr n, std::uint64_t d) {
    CInteger quotient, expectedQuotient, expectedRest;
    mpz_tdiv_qr_ui(expectedQuotient.z, expectedRest.z, n, d);
    mpz_set(quotient.z, n);
    const COneLimbDivisor divisor(d);
    ExpectRemainder(divisor, quotient.z, expectedRest.z, n);
    EXPECT_EQ(mpz_cmp(quotient.z, expectedQuotient.z), 0) << Text(n) << " / " << d;
    EXPECT_EQ(divisor.Remainder(n), mpz_tdiv_ui(n, d)) << Text(n) << " / " << d;
}

// Numbers: below a divisor's size, one limb, a divisor's neighbours, long ones, and numbers of
// ones that carry through every limb.
const char* const kNumbers[] = {
    "0",
    "1",
    "-1",
    "0xffffffffffffffff",
    "0x10000000000000000",
    "0xffffffffffffffffffffffffffffffff",
    "-0x100000000000000000000000000000000",
    "0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "-0x123456789abcdef0123456789abcdef0123456789abcdef0123456789abc",
    "0x8000000000000000000000000000000000000000000000000000000000000001"};

TEST(OneLimbDivisor, EdgesOfTheDivisorAndTheNumber) {
    // Divisors: 1, 2 (the largest shift), 3, a power of two, no shift, the largest.
    const std::uint64_t divisors[] = {1,
                                      2,
                                      3,
                                      std::uint64_t{1} << 40,
                                      std::uint64_t{1} << 63,
                                      0x8000000000000001,
                                      0xfedcba9876543210,
                                      ~std::uint64_t{0}};
    for (const std::uint64_t d : divisors)
        for (const char* number : kNumbers) {
            CInteger n(number);
            ExpectSameAsGmp(n.z, d);
            CInteger multiple;
            mpz_mul_ui(multiple.z, n.z, d);
            ExpectSameAsGmp(multiple.z, d);
            mpz_sub_ui(multiple.z, multiple.z, 1);
            ExpectSameAsGmp(multiple.z, d);
        }
}

TEST(OneLimbDivisor, RandomNumbersAsGmpDividesThem) {
    std::mt19937_64 random(1225);
    CInteger n;
    for (int trial = 0; trial < 200000; ++trial) {
        const std::uint64_t d = LimbOfBits(random, 1 + static_cast<int>(random() % 64));
        SetRandomNumber(random, trial, n.z);
        ExpectSameAsGmp(n.z, d);
        if (HasFailure()) return;
    }
}

TEST(TwoLimbDivisor, EdgesOfTheDivisorAndTheNumber) {
    // Divisors: smallest and largest of two limbs, a top limb of one bit, no shift, a low limb
    // of zeros and of ones.
    const char* divisors[] = {"0x10000000000000000",
                              "0xffffffffffffffffffffffffffffffff",
                              "0x1ffffffffffffffff",
                              "0x8000000000000000ffffffffffffffff",
                              "0x12345678900000000000000000000000",
                              "0xfedcba9876543210fedcba9876543210"};
    for (const char* divisor : divisors) {
        CInteger d(divisor);
        for (const char* number : kNumbers) {
            CInteger n(number);
            ExpectSameAsGmp(n.z, d.z);
            // The divisor's own multiples, and one next to them.
            CInteger multiple;
            mpz_mul(multiple.z, n.z, d.z);
            ExpectSameAsGmp(multiple.z, d.z);
            mpz_sub_ui(multiple.z, multiple.z, 1);
            ExpectSameAsGmp(multiple.z, d.z);
        }
    }
}

TEST(TwoLimbDivisor, RandomNumbersAsGmpDividesThem) {
    std::mt19937_64 random(20261225);
    CInteger d, n;
    for (int trial = 0; trial < 200000; ++trial) {
        const std::uint64_t top = LimbOfBits(random, 1 + static_cast<int>(random() % 64));
        mp_limb_t* dl = mpz_limbs_write(d.z, 2);
        dl[0] = trial % 7 == 0 ? 0 : random();
        dl[1] = top;
        mpz_limbs_finish(d.z, 2);
        SetRandomNumber(random, trial, n.z);
        ExpectSameAsGmp(n.z, d.z);
        if (HasFailure()) return;
    }
}

// The 128-bit gcd the content removal takes with a two-limb candidate (of non-zero numbers).
TEST(WideGcd, AsGmpFindsIt) {
    std::mt19937_64 random(20261226);
    CInteger a, b, expected, found;
    auto pair = [&](int kind) -> CLimbPair {
        switch (kind) {
            case 1: return CLimbPair(1) << (random() % 128);  // a power of two
            case 2: return random();                          // one limb
            default: return (CLimbPair(random()) << 64) | random();
        }
    };
    for (int trial = 0; trial < 200000; ++trial) {
        CLimbPair x = pair(1 + static_cast<int>(random() % 5));
        CLimbPair y = trial % 9 == 0 ? x : pair(1 + static_cast<int>(random() % 5));
        if (x == 0) x = 1;  // a random limb of zeros
        if (y == 0) y = 1;
        // A common factor of many twos, or of an odd number, now and then.
        if (trial % 4 == 1 && x < (CLimbPair(1) << 100) && y < (CLimbPair(1) << 100)) {
            const CLimbPair factor = trial % 8 == 1 ? CLimbPair(1) << 20 : CLimbPair(1000003);
            x *= factor;
            y *= factor;
        }
        SetPair(a.z, x);
        SetPair(b.z, y);
        mpz_gcd(expected.z, a.z, b.z);
        SetPair(found.z, WideGcd(x, y));
        EXPECT_EQ(mpz_cmp(found.z, expected.z), 0) << Text(a.z) << ", " << Text(b.z);
        if (HasFailure()) return;
    }
}

}  // namespace

namespace {

// Divides n by d both ways, the long divisor's and GMP's: the same answer to whether d divides
// n, the exact quotient when it does, and n untouched when it does not.
void ExpectSameAsGmpExactly(mpz_srcptr n, mpz_srcptr d) {
    const bool divides = mpz_divisible_p(n, d) != 0;
    CInteger quotient;
    mpz_set(quotient.z, n);
    const CLongExactDivisor divisor(d);
    ASSERT_EQ(divisor.Divide(quotient.z), divides) << Text(n) << " / " << Text(d);
    CInteger expected;
    if (divides)
        mpz_divexact(expected.z, n, d);
    else
        mpz_set(expected.z, n);
    EXPECT_EQ(mpz_cmp(quotient.z, expected.z), 0) << Text(n) << " / " << Text(d);
}

// Divisors of three limbs and more: odd, even (a shift), with whole zero limbs below, of ones,
// and a power of two; each against its multiples by the numbers above, their neighbours one
// away, one limb's base away and one divisor's odd part away, and numbers below it.
TEST(LongExactDivisor, MultiplesAndNearMissesOfEveryKindOfDivisor) {
    const char* const divisors[] = {
        "0x100000000000000000000000000000001",
        "0x123456789abcdef0123456789abcdef0123456789abcdef1",
        "0x123456789abcdef0123456789abcdef0123456789abcdef0",  // even: a shift of 4
        "0x8000000000000000000000000000000000000000000000000",
        "0x1234567890000000000000000000000000000000000000000",  // zero limbs below
        "0xffffffffffffffffffffffffffffffffffffffffffffffff",
        "0x5555555555555555555555555555555555555555555555555555555555555555555"};
    for (const char* text : divisors) {
        CInteger d(text);
        ASSERT_GE(mpz_size(d.z), 3U) << text;
        CInteger odd;
        mpz_tdiv_q_2exp(odd.z, d.z, mpz_scan1(d.z, 0));
        for (const char* number : kNumbers) {
            CInteger n(number);
            ExpectSameAsGmpExactly(n.z, d.z);  // below d, but 0
            CInteger multiple;
            mpz_mul(multiple.z, n.z, d.z);
            ExpectSameAsGmpExactly(multiple.z, d.z);
            CInteger near;
            for (int sign : {1, -1}) {
                mpz_set(near.z, multiple.z);
                if (sign > 0)
                    mpz_add_ui(near.z, near.z, 1);
                else
                    mpz_sub_ui(near.z, near.z, 1);
                ExpectSameAsGmpExactly(near.z, d.z);
                mpz_set(near.z, multiple.z);
                CInteger step;
                mpz_set_ui(step.z, 1);
                mpz_mul_2exp(step.z, step.z, 64 * static_cast<unsigned>(mpz_size(d.z)));
                (sign > 0 ? mpz_add : mpz_sub)(near.z, near.z, step.z);
                ExpectSameAsGmpExactly(near.z, d.z);  // the same low limbs as a multiple
                mpz_set(near.z, multiple.z);
                (sign > 0 ? mpz_add : mpz_sub)(near.z, near.z, odd.z);
                ExpectSameAsGmpExactly(near.z, d.z);  // a multiple of the odd part only
            }
        }
    }
}

TEST(LongExactDivisor, RandomMultiplesAndNumbersAsGmpDividesThem) {
    std::mt19937_64 random(20270105);
    CInteger d, q, n;
    for (int trial = 0; trial < 100000; ++trial) {
        const int size = 3 + static_cast<int>(random() % 6);
        mp_limb_t* limbs = mpz_limbs_write(d.z, size);
        for (int l = 0; l < size; ++l) limbs[l] = random();
        if (trial % 3 == 1) limbs[0] &= ~std::uint64_t{0} << (random() % 64);  // a shift
        if (trial % 7 == 2) limbs[0] = 0;                                      // a zero limb
        limbs[size - 1] |= 1;
        mpz_limbs_finish(d.z, size);
        SetRandomNumber(random, trial, q.z);
        mpz_mul(n.z, q.z, d.z);
        if (trial % 2 == 1) {
            mp_limb_t* low = mpz_limbs_modify(n.z, static_cast<mp_size_t>(mpz_size(n.z)));
            low[random() % mpz_size(n.z)] ^= std::uint64_t{1} << (random() % 64);  // one bit off
            mpz_limbs_finish(n.z, mpz_sgn(q.z) < 0 ? -static_cast<mp_size_t>(mpz_size(n.z))
                                                   : static_cast<mp_size_t>(mpz_size(n.z)));
        }
        ExpectSameAsGmpExactly(n.z, d.z);
        if (HasFailure()) return;
    }
}

}  // namespace
