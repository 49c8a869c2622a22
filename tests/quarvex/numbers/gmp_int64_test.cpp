#include "quarvex/numbers/gmp_int64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// A GMP integer of the test's own, made from decimal text: the expected values never pass
// through the helpers under test, nor through a long.
struct CNumber {
    mpz_t z;
    explicit CNumber(const std::string& text = "0") { mpz_init_set_str(z, text.c_str(), 10); }
    ~CNumber() { mpz_clear(z); }
    CNumber(const CNumber&) = delete;
    CNumber& operator=(const CNumber&) = delete;
};

std::string Text(mpz_srcptr z) {
    std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, z);
    text.resize(text.find('\0'));
    return text;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Values at and beyond 32 bits of either sign, where a value narrowed to a 32-bit long loses
// its top half or its sign, and the ends of int64_t.
const std::int64_t kValues[] = {0,
                                1,
                                -1,
                                2147483647,
                                -2147483647 - 1,
                                2147483648,
                                -2147483648 - 1,
                                4294967295,
                                4294967296,
                                4294967301,
                                -4294967301,
                                0x123456789abcdef,
                                -0x123456789abcdef,
                                std::int64_t{1} << 62,
                                kMax,
                                kMin + 1,
                                kMin};

// Numbers of every size a step meets: small, about 64 bits, just beyond them, and longer.
const char* const kNumbers[] = {"0",
                                "7",
                                "-7",
                                "4294967301",
                                "-4294967301",
                                "9223372036854775807",
                                "9223372036854775808",
                                "-9223372036854775808",
                                "-9223372036854775809",
                                "18446744073709551615",
                                "18446744073709551616",
                                "-18446744073709551621",
                                "340282366920938463463374607431768211457",
                                "-1267650600228229401496703205653"};

// Both ways to GMP: the one of this machine and the one for a 32-bit long, which runs here
// too, so that it is tested wherever the tests run.
template <typename TPath>
class GmpInt64 : public ::testing::Test {};
using Paths = ::testing::Types<gmp_int64::native, gmp_int64::path<false>>;
TYPED_TEST_SUITE(GmpInt64, Paths);

TYPED_TEST(GmpInt64, SetAndGetRoundTrip) {
    using P = TypeParam;
    for (const std::int64_t v : kValues) {
        CNumber z("-123456789012345678901234567890");  // a stale value to replace
        P::SetInt64(z.z, v);
        EXPECT_EQ(Text(z.z), std::to_string(v));
        EXPECT_TRUE(P::FitsInt64(z.z)) << v;
        EXPECT_EQ(P::GetInt64(z.z), v);
    }
    const std::uint64_t unsignedValues[] = {
        0, 1, 4294967295, 4294967296, 4294967301, std::uint64_t{1} << 63, ~std::uint64_t{0}};
    for (const std::uint64_t v : unsignedValues) {
        CNumber z("-5");
        P::SetUInt64(z.z, v);
        EXPECT_EQ(Text(z.z), std::to_string(v));
    }
}

TYPED_TEST(GmpInt64, FitsExactlyTheRangeOfInt64) {
    using P = TypeParam;
    const struct {
        const char* number;
        bool fits;
    } cases[] = {{"0", true},
                 {"9223372036854775807", true},
                 {"-9223372036854775808", true},
                 {"9223372036854775808", false},
                 {"-9223372036854775809", false},
                 {"18446744073709551615", false},
                 {"-18446744073709551615", false},
                 {"18446744073709551616", false},
                 {"-18446744073709551617", false},
                 {"340282366920938463463374607431768211457", false}};
    for (const auto& c : cases) {
        CNumber z(c.number);
        EXPECT_EQ(P::FitsInt64(z.z), c.fits) << c.number;
    }
}

TYPED_TEST(GmpInt64, ComparesAsGmpDoes) {
    using P = TypeParam;
    for (const char* number : kNumbers) {
        CNumber z(number);
        for (const std::int64_t v : kValues) {
            CNumber expected(std::to_string(v));
            EXPECT_EQ(Sign(P::CompareInt64(z.z, v)), Sign(mpz_cmp(z.z, expected.z)))
                << number << " against " << v;
        }
    }
}

// Products, multiply-adds and exact quotients against GMP's own on the same numbers, also with
// the result in the place of the operand.
TYPED_TEST(GmpInt64, ArithmeticAsGmpDoes) {
    using P = TypeParam;
    for (const char* number : kNumbers) {
        CNumber a(number);
        for (const std::int64_t v : kValues) {
            const std::string text = std::to_string(v);
            CNumber factor(text), expected, out("99"), inPlace(number);
            mpz_mul(expected.z, a.z, factor.z);
            P::MulInt64(out.z, a.z, v);
            EXPECT_EQ(Text(out.z), Text(expected.z)) << number << " · " << text;
            P::MulInt64(inPlace.z, inPlace.z, v);
            EXPECT_EQ(Text(inPlace.z), Text(expected.z)) << number << " · " << text;

            if (v == kMin) continue;  // a magnitude of 2^63 is no small number
            const std::uint64_t m = gmp_int64::Magnitude(v);
            CNumber magnitude(std::to_string(m)), sum("-18446744073709551621"),
                expectedSum("-18446744073709551621");
            mpz_addmul(expectedSum.z, a.z, magnitude.z);
            P::AddMulUInt64(sum.z, a.z, m);
            EXPECT_EQ(Text(sum.z), Text(expectedSum.z)) << number << " + · " << m;
            mpz_submul(expectedSum.z, a.z, magnitude.z);
            mpz_submul(expectedSum.z, a.z, magnitude.z);
            P::SubMulUInt64(sum.z, a.z, m);
            P::SubMulUInt64(sum.z, a.z, m);
            EXPECT_EQ(Text(sum.z), Text(expectedSum.z)) << number << " - · " << m;

            if (m == 0) continue;
            CNumber multiple, quotient;
            mpz_mul(multiple.z, a.z, magnitude.z);
            P::DivExactUInt64(quotient.z, multiple.z, m);
            EXPECT_EQ(Text(quotient.z), number) << number << " · " << m << " / " << m;
            P::DivExactUInt64(multiple.z, multiple.z, m);
            EXPECT_EQ(Text(multiple.z), number) << number << " · " << m << " / " << m;
        }
    }
}

}  // namespace
