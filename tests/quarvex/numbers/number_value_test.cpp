#include "quarvex/numbers/number_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "quarvex/numbers/fraction_gmp.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(NumberValue, IsZeroSeesEveryStoredFormOfZero) {
    EXPECT_TRUE(IsZero(CFraction()));
    EXPECT_TRUE(IsZero(CFraction(0)));
    EXPECT_TRUE(IsZero(CFraction(0, 0, 10)));
    EXPECT_TRUE(IsZero(CFraction(0, 0, -3)));
    EXPECT_FALSE(IsZero(CFraction(0, 1, 10000)));
    EXPECT_FALSE(IsZero(CFraction(-1, 0, 1)));
}

TEST(NumberValue, SameValueComparesValuesNotStoredForms) {
    CFraction large(kMax, 1, 2);  // kMax + 1/2: no improper form in 64 bits
    large.ToImproper();
    ASSERT_TRUE(large.IsLarge());
    struct Case {
        const char* name;
        CFraction a;
        CFraction b;
        bool same;
    };
    const Case cases[] = {
        {"2/4 and 1/2", CFraction(0, 2, 4), CFraction(0, 1, 2), true},
        {"0/10 and 0", CFraction(0, 0, 10), CFraction(0), true},
        {"all-zero triple and 0/-3", CFraction(), CFraction(0, 0, -3), true},
        {"3/-4 and -3/4", CFraction(0, 3, -4), CFraction(0, -3, 4), true},
        {"1 1/2 and 3/2", CFraction(1, 1, 2), CFraction(0, 3, 2), true},
        {"-1 1/2 and -3/2", CFraction(-1, 1, 2), CFraction(0, -3, 2), true},
        {"integer 5 and 10/2", CFraction(5), CFraction(0, 10, 2), true},
        {"large and its mixed form", large, CFraction(kMax, 1, 2), true},
        {"1/3 and 1/2", CFraction(0, 1, 3), CFraction(0, 1, 2), false},
        {"3/4 and -3/4", CFraction(0, 3, 4), CFraction(0, -3, 4), false},
        {"large and kMax", large, CFraction(kMax), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameValue(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(SameValue(c.b, c.a), c.same) << c.name;
    }
}

TEST(NumberValue, NumberTextFollowsTheNumberMode) {
    EXPECT_EQ(NumberText(0, CFraction(0, 7, 2)), "7/2");
    EXPECT_EQ(NumberText(1, CFraction(0, 7, 2)), "3.500");
    const CFraction mixed(3, 1, 2);
    EXPECT_EQ(NumberText(0, mixed), "3 1/2");
    EXPECT_EQ(NumberText(1, mixed), "3.500");
    EXPECT_EQ(mixed.m_nWhole, 3);  // the decimal text leaves the number in its own form
    EXPECT_EQ(NumberText(1, CFraction(0, -1, 3000)), "-0.000");
}

// The texts appended to a buffer that already holds text: the bytes of NumberText after what was
// there, in both number modes. The large cases go through the padding and the point written in place, where a text
// before them in the buffer shows a pad or a point put at the wrong place.
TEST(NumberValue, AppendedTextsFollowWhatTheBufferHolds) {
    const CFraction beyond = CFraction(kMax) * CFraction(kMax);  // 2^126 - 2^64 + 1
    const CFraction tinyLarge = CFraction(0, 1, kMax) * CFraction(0, 1, 2);
    struct Case {
        CFraction value;
        const char* common;
        const char* decimal;
    };
    const Case cases[] = {
        {CFraction(), "0", "0.000"},
        {CFraction(0, 0, -5), "0", "0.000"},
        {CFraction(-7), "-7", "-7.000"},
        {CFraction(0, -1, 3), "-1/3", "-0.333"},
        {CFraction(0, 2, 3), "2/3", "0.667"},
        {CFraction(0, 1, 2000), "1/2000", "0.001"},  // a tie goes away from zero
        {CFraction(0, -1, 3000), "-1/3000", "-0.000"},
        {CFraction(-3, 1, 2), "-3 1/2", "-3.500"},
        {CFraction(kMax, 1, 2), "9223372036854775807 1/2", "9223372036854775807.500"},
        {beyond, "85070591730234615847396907784232501249",
         "85070591730234615847396907784232501249.000"},
        {CFraction(0) - beyond / CFraction(8), "-85070591730234615847396907784232501249/8",
         "-10633823966279326980924613473029062656.125"},
        {tinyLarge, "1/18446744073709551614", "0.000"},
        // Pieces of nineteen digits that are all zeros, or begin with zeros.
        {CFraction(1000000000000000000) * CFraction(1000000000000000000) * CFraction(100),
         "100000000000000000000000000000000000000", "100000000000000000000000000000000000000.000"},
        {CFraction(0) - CFraction(1000000000000000000) * CFraction(1000000000000000000) *
                            CFraction(3) / CFraction(7),
         "-3000000000000000000000000000000000000/7", "-428571428571428571428571428571428571.429"},
        {CFraction(0) - tinyLarge, "-1/18446744073709551614", "-0.000"},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 1}) {
            std::string out = "x=";
            AppendNumberText(out, mode, c.value);
            const std::string text = mode == 0 ? c.common : c.decimal;
            EXPECT_EQ(out, "x=" + text) << "mode " << mode;
            EXPECT_EQ(NumberText(mode, c.value), text) << "mode " << mode;
        }
        std::string decimal = "y";
        c.value.AppendDecimalText(decimal);
        EXPECT_EQ(decimal, std::string("y") + c.decimal);
    }
}

// Numbers of one limb to forty, of either sign, as numerator and denominator: the text is GMP's
// own, on both sides of the length from which GMP's conversion writes it.
TEST(NumberValue, LongNumbersReadAsGmpWritesThem) {
    UseFractionAllocation();
    std::mt19937_64 random(20270105);
    // z ← a number of `limbs` random limbs, its top limb not 0; for every fifth trial the limbs
    // are powers of ten's neighbours, whose texts have long runs of zeros or nines.
    auto fill = [&random](mpz_ptr z, int limbs, int trial) {
        mp_limb_t* l = mpz_limbs_write(z, limbs);
        for (int k = 0; k < limbs; ++k)
            l[k] = trial % 5 == 0 ? 10000000000000000000U - (random() % 2) : random();
        l[limbs - 1] |= 1;
        mpz_limbs_finish(z, limbs);
    };
    mpz_t num, den;
    mpz_init(num);
    mpz_init(den);
    for (int trial = 0; trial < 3000; ++trial) {
        const int limbs = 1 + trial % 40;
        fill(num, limbs, trial);
        mpz_set_ui(den, 1);
        if (trial % 3 == 0) fill(den, 1 + (trial / 3) % 40, trial);
        if (trial % 2 == 1) mpz_neg(num, num);
        const CFraction value = FractionFromIntegers(num, den);
        // The value is canonical: its own numerator and denominator are GMP's to write.
        mpq_t q;
        mpq_init(q);
        mpz_set(mpq_numref(q), num);
        mpz_set(mpq_denref(q), den);
        mpq_canonicalize(q);
        char* text = mpq_get_str(nullptr, 10, q);
        const std::string expected = text;
        void (*release)(void*, std::size_t) = nullptr;
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, expected.size() + 1);
        mpq_clear(q);
        std::string out = "=";
        value.AppendText(out);
        ASSERT_EQ(out, "=" + expected) << limbs << " limbs";
    }
    mpz_clear(num);
    mpz_clear(den);
}

}  // namespace

// The sign read from the fields agrees with the ordering for every stored form.
TEST(NumberValue, SignOfEveryStoredForm) {
    const std::int64_t big = std::int64_t{1} << 62;
    const CFraction large = CFraction(big) * CFraction(8);
    // Four stored forms a line, lined up.
    // clang-format off
    const CFraction forms[] = {
        CFraction(),          CFraction(0),          CFraction(0, 0, 10),     CFraction(0, 0, -3),
        CFraction(5),         CFraction(-5),         CFraction(0, 3, 4),      CFraction(0, -3, 4),
        CFraction(0, 3, -4),  CFraction(0, -3, -4),  CFraction(2, 1, 2),      CFraction(-2, 1, 2),
        CFraction(1, 0, 7),   CFraction(-1, 9, 4),   CFraction(1, -3, 2),     CFraction(-1, 3, -2),
        large,                CFraction(0) - large,  CFraction(1) / large,    CFraction(-1) / large,
    };
    // clang-format on
    for (const CFraction& f : forms) {
        const int expected = f < CFraction() ? -1 : (CFraction() < f ? 1 : 0);
        EXPECT_EQ(SignOf(f), expected) << f.ToString();
    }
    EXPECT_THROW(SignOf(CFraction(0, 1, 0)), CDivisionByZero);
}
