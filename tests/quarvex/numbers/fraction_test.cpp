#include "quarvex/numbers/fraction.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/address_space.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The three stored fields, so that a test can say which form a value is in, not only its value.
struct Triple {
    std::int64_t whole, num, den;
    bool operator==(const Triple&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Triple& t) {
    return os << "(" << t.whole << ", " << t.num << ", " << t.den << ")";
}

Triple Fields(const CFraction& f) { return {f.m_nWhole, f.m_nNum, f.m_nDen}; }

CFraction Q(std::int64_t num, std::int64_t den) { return CFraction(0, num, den); }

enum class Op { Mul, Div, Add, Sub };

const char* Name(Op op) {
    switch (op) {
        case Op::Mul: return "*";
        case Op::Div: return "/";
        case Op::Add: return "+";
        case Op::Sub: return "-";
    }
    return "?";
}

CFraction Apply(Op op, CFraction& a, CFraction& b) {
    switch (op) {
        case Op::Mul: return a * b;
        case Op::Div: return a / b;
        case Op::Add: return a + b;
        case Op::Sub: return a - b;
    }
    return {};
}

CFraction ApplyConst(Op op, const CFraction& a, const CFraction& b) {
    switch (op) {
        case Op::Mul: return a * b;
        case Op::Div: return a / b;
        case Op::Add: return a + b;
        case Op::Sub: return a - b;
    }
    return {};
}

struct OrderCase {
    CFraction a, b;
    int sign;  // of a - b
};

// Every comparison operator agrees with the sign of a - b, both ways round.
void ExpectOrder(const std::vector<OrderCase>& cases) {
    for (const OrderCase& c : cases) {
        const std::string what = "(" + c.a.ToString() + ") vs (" + c.b.ToString() + ")";
        EXPECT_EQ(c.a > c.b, c.sign > 0) << what << " >";
        EXPECT_EQ(c.a >= c.b, c.sign >= 0) << what << " >=";
        EXPECT_EQ(c.a < c.b, c.sign < 0) << what << " <";
        EXPECT_EQ(c.b<c.a, c.sign> 0) << what << " reversed <";
    }
}

struct ArithmeticCase {
    CFraction a;
    Op op;
    CFraction b;
    Triple expected;
};

std::string Describe(const ArithmeticCase& c) {
    return "(" + c.a.ToString() + ") " + Name(c.op) + " (" + c.b.ToString() + ")";
}

// Results that fit: checked field by field through both the in-place and the const operators.
const std::vector<ArithmeticCase> kArithmetic = {
    {Q(1, 2), Op::Add, Q(1, 3), {0, 5, 6}},
    {Q(1, 2), Op::Sub, Q(1, 2), {0, 0, 0}},
    {Q(2, 3), Op::Mul, Q(3, 2), {0, 1, 1}},
    {Q(-3, 4), Op::Div, Q(-1, 2), {0, 3, 2}},
    {Q(3, 4), Op::Div, Q(-1, 2), {0, -3, 2}},
    {Q(6, 8), Op::Mul, CFraction(1), {0, 3, 4}},
    {Q(-3, -4), Op::Mul, CFraction(1), {0, 3, 4}},
    {Q(3, -4), Op::Add, Q(1, 4), {0, -1, 2}},
    {Q(5, 15), Op::Sub, Q(14, -21), {0, 1, 1}},
    {Q(-4, 6), Op::Mul, Q(-4, 6), {0, 4, 9}},
    {CFraction(3, 1, 2), Op::Add, CFraction(-3, 1, 2), {0, 0, 0}},
    {CFraction(-3, 1, 2), Op::Mul, CFraction(2), {0, -7, 1}},
    {CFraction(10000), Op::Mul, Q(-1, 3), {0, -10000, 3}},
    {CFraction(0), Op::Sub, CFraction(5), {0, -5, 1}},
    {Q(0, 7), Op::Sub, Q(3, 9), {0, -1, 3}},
    {Q(0, 7), Op::Mul, Q(3, 9), {0, 0, 0}},
    {Q(0, 1), Op::Div, Q(0, 1), {0, 0, 0}},
    {Q(0, 5), Op::Div, Q(2, 3), {0, 0, 0}},
    // At the 64-bit edge: results that fit, some only after the 128-bit products are reduced.
    {CFraction(kMax), Op::Mul, CFraction(1), {0, kMax, 1}},
    {CFraction(kMin), Op::Mul, CFraction(1), {0, kMin, 1}},
    {CFraction(kMin), Op::Div, CFraction(kMin), {0, 1, 1}},
    {CFraction(kMin), Op::Add, CFraction(kMax), {0, -1, 1}},
    {CFraction(kMin), Op::Sub, CFraction(kMin), {0, 0, 0}},
    {CFraction(kMax), Op::Sub, CFraction(1), {0, kMax - 1, 1}},
    {CFraction(kMin + 1), Op::Mul, CFraction(-1), {0, kMax, 1}},
    {Q(kMax / 7, 1), Op::Mul, Q(7, kMax), {0, 1, 1}},
    {Q(kMax, 2), Op::Mul, Q(4, kMax), {0, 2, 1}},
    {Q(kMax, kMax - 1), Op::Mul, Q(kMax - 1, kMax), {0, 1, 1}},
    {Q(kMax, kMax - 1), Op::Div, Q(kMax, kMax - 1), {0, 1, 1}},
    {Q(1, kMax), Op::Add, Q(1, kMax), {0, 2, kMax}},
    {Q(1, kMax), Op::Sub, Q(1, kMax), {0, 0, 0}},
    {Q(kMax, kMax), Op::Add, Q(1, kMax - 1), {0, kMax, kMax - 1}},  // raw denominator ~2^126
    {Q(kMin, kMin), Op::Add, Q(kMin, kMin), {0, 2, 1}},             // raw numerator 2^127
    {Q(kMin, kMin), Op::Sub, Q(kMax, -kMax), {0, 2, 1}},
    {Q(2, kMin), Op::Mul, CFraction(1), {0, -1, std::int64_t(1) << 62}},
    {Q(kMin, 3), Op::Div, Q(1, 3), {0, kMin, 1}},
    {Q(kMin, 1), Op::Div, CFraction(2), {0, -(std::int64_t(1) << 62), 1}},
    {Q(1, 3), Op::Div, Q(1, kMin), {0, kMin, 3}},
    // The raw quotient's gcd, 31022983961012411120, is itself beyond 64 bits.
    {Q(-214557108481400, 2530339), Op::Div, Q(171645686785120, 722954), {0, -5, 14}},
};

TEST(FractionArithmetic, GivesCanonicalResults) {
    for (const ArithmeticCase& c : kArithmetic) {
        CFraction a = c.a, b = c.b;
        EXPECT_EQ(Fields(Apply(c.op, a, b)), c.expected) << Describe(c);
        EXPECT_EQ(Fields(ApplyConst(c.op, c.a, c.b)), c.expected) << Describe(c) << " (const)";
    }
}

// Results whose exact value has no 64-bit form are held large, never wrapped: exact, reduced,
// with all their digits, and the operands keep their values.
TEST(FractionArithmetic, ResultsBeyond64BitsAreHeldExactly) {
    struct Case {
        CFraction a;
        Op op;
        CFraction b;
        const char* text;
    };
    const std::vector<Case> cases = {
        {CFraction(kMax), Op::Add, CFraction(1), "9223372036854775808"},
        {CFraction(kMin), Op::Sub, CFraction(1), "-9223372036854775809"},
        {CFraction(kMax), Op::Sub, CFraction(kMin), "18446744073709551615"},
        {CFraction(kMin), Op::Mul, CFraction(-1), "9223372036854775808"},
        {CFraction(kMin), Op::Div, CFraction(-1), "9223372036854775808"},
        {CFraction(kMax), Op::Mul, CFraction(kMax), "85070591730234615847396907784232501249"},
        {Q(1, kMax), Op::Mul, Q(1, 2), "1/18446744073709551614"},
        {Q(1, kMax), Op::Add, Q(1, kMax - 1),
         "18446744073709551613/85070591730234615838173535747377725442"},
        {Q(1, kMax), Op::Div, CFraction(kMax), "1/85070591730234615847396907784232501249"},
        {Q(1, kMin), Op::Mul, CFraction(1), "-1/9223372036854775808"},
        {Q(1, 3), Op::Div, Q(kMin, 1), "-1/27670116110564327424"},
        {Q(kMin, 3), Op::Div, Q(-1, 3), "9223372036854775808"},
        {CFraction(kMax / 2 + 1, 0, 0), Op::Add, CFraction(kMax / 2 + 1), "9223372036854775808"},
        {CFraction(kMax, 1, 2), Op::Mul, CFraction(1), "18446744073709551615/2"},
        {CFraction(-3, 1, 2), Op::Mul, CFraction(kMax), "-64563604257983430649/2"},
    };
    for (const Case& c : cases) {
        const std::string what =
            "(" + c.a.ToString() + ") " + Name(c.op) + " (" + c.b.ToString() + ")";
        CFraction a = c.a, b = c.b;
        const CFraction result = Apply(c.op, a, b);
        EXPECT_TRUE(result.IsLarge()) << what;
        EXPECT_EQ(result.ToString(), c.text) << what;
        EXPECT_TRUE(a == c.a && b == c.b) << what << " changed an operand's value";
        EXPECT_EQ(ApplyConst(c.op, c.a, c.b).ToString(), c.text) << what << " (const)";
    }
}

// Values crossing 64 bits both ways: a large result that shrinks again is back in the fields in
// canonical form, and large values take part in every operation and comparison like any other.
TEST(FractionArithmetic, ValuesCrossSixtyFourBitsBothWays) {
    const CFraction max(kMax), one(1), two(2);
    const CFraction square = max * max;
    ASSERT_TRUE(square.IsLarge());
    EXPECT_EQ(Fields(square / max), (Triple{0, kMax, 1}));  // the product, divided back
    EXPECT_FALSE((square / max).IsLarge());
    EXPECT_EQ(Fields(square - square), (Triple{0, 0, 0}));
    EXPECT_EQ(Fields((max + one) - one), (Triple{0, kMax, 1}));  // the sum, taken back
    EXPECT_EQ(Fields((max + one) / (max + one)), (Triple{0, 1, 1}));
    EXPECT_EQ(Fields(Q(1, kMax) * Q(1, 2) * CFraction(2 * (kMax / 2) + 1)), (Triple{0, 1, 2}));
    const CFraction half = Q(1, 2);
    EXPECT_EQ((max + one) * half, CFraction(std::int64_t(1) << 62));  // 2^63 / 2 fits again

    // The zero shortcuts and the zero results stay the all-zero triple with large operands.
    EXPECT_EQ(Fields(CFraction() * square), (Triple{0, 0, 0}));
    EXPECT_EQ(Fields(CFraction() / square), (Triple{0, 0, 0}));
    EXPECT_EQ((CFraction() + square).ToString(), square.ToString());
    EXPECT_EQ((square + CFraction()).ToString(), square.ToString());
    EXPECT_THROW((void)(square / CFraction()), CDivisionByZero);
    EXPECT_THROW((void)(square / Q(0, 5)), CDivisionByZero);
    EXPECT_EQ(Fields(Q(0, 5) / square), (Triple{0, 0, 0}));

    // Comparisons across the edge and between large values.
    const std::vector<OrderCase> order = {
        {square, max, 1},
        {square * CFraction(-1), CFraction(kMin), -1},
        {max + one, Q(kMax, 1), 1},
        {max + one, CFraction(kMax, 1, 2), 1},
        {max + one, CFraction(kMax, 1, 1), 0},  // a mixed form with the same value
        {square, square + one, -1},
        {Q(1, kMax) * half, Q(1, kMax), -1},
        {Q(1, kMax) * half, CFraction(), 1},
        {Q(1, kMin) * one, Q(1, kMin), 0},  // -1/2^63 against the typed 1/INT64_MIN
    };
    ExpectOrder(order);
    // Equality stays of the stored numbers: the large 2^63 equals the mixed form whose improper
    // numbers it is, not the typed 1/INT64_MIN whose denominator carries the minus.
    EXPECT_TRUE(max + one == CFraction(kMax, 1, 1));
    EXPECT_TRUE(CFraction(kMax, 1, 1) == max + one);
    EXPECT_FALSE(max + one == max);
    EXPECT_FALSE(Q(1, kMin) * one == Q(1, kMin));
    EXPECT_TRUE(square == max * max);
    EXPECT_FALSE(square == square + one);

    // A large value is shared by its copies and outlives the one it was copied from.
    CFraction copy;
    {
        CFraction original = max * max;
        copy = original;
    }
    EXPECT_EQ(copy.ToString(), square.ToString());
    CFraction moved = std::move(copy);
    EXPECT_EQ(moved.ToString(), square.ToString());
    moved = moved;
    EXPECT_EQ(moved.ToString(), square.ToString());
}

TEST(FractionArithmetic, DivisionByZeroInAnyFormIsRefused) {
    const std::vector<CFraction> dividends = {Q(1, 2), CFraction(5), CFraction(-3, 1, 2), Q(3, 0)};
    const std::vector<CFraction> zeros = {CFraction(), CFraction(0), Q(0, 1), Q(0, -7),
                                          CFraction(0, 0, 5)};
    for (const CFraction& x : dividends) {
        for (const CFraction& z : zeros) {
            CFraction a = x, b = z;
            try {
                (void)(a / b);
                ADD_FAILURE() << x.ToString() << " / " << Fields(z) << " gave a result";
            } catch (const CDivisionByZero& e) {
                EXPECT_STREQ(e.what(), "Division by zero");
            }
        }
    }
    // A zero dividend: the all-zero triple never looks at its divisor, a typed zero gives zero
    // when the divisor is zero in another form as well.
    CFraction zero, typedZero(0, 0, 1), otherZero(0, 0, 1);
    CFraction allZeroDivisor;
    EXPECT_EQ(Fields(zero / allZeroDivisor), (Triple{0, 0, 0}));
    EXPECT_EQ(Fields(typedZero / otherZero), (Triple{0, 0, 0}));
    EXPECT_THROW((void)(typedZero / allZeroDivisor), CDivisionByZero);
}

// A fraction with a zero denominator and a non-zero numerator is no number; the arithmetic and
// the comparisons refuse it rather than make up a result.
TEST(FractionArithmetic, ZeroDenominatorOperandIsRefused) {
    const CFraction bad = Q(3, 0);
    for (Op op : {Op::Mul, Op::Div, Op::Add, Op::Sub}) {
        EXPECT_THROW(ApplyConst(op, bad, Q(1, 2)), CDivisionByZero) << Name(op);
        EXPECT_THROW(ApplyConst(op, Q(1, 2), bad), CDivisionByZero) << Name(op);
    }
    EXPECT_THROW((void)(bad < CFraction(0)), CDivisionByZero);
    EXPECT_THROW((void)(CFraction(0) >= bad), CDivisionByZero);
    CFraction unreduced = bad;
    EXPECT_THROW(unreduced.Reduce(), CDivisionByZero);
}

TEST(FractionArithmetic, ZeroShortcutsKeepTheOtherOperandAsItIs) {
    CFraction zero, five(5), mixed(-3, 1, 2), unnormalised(0, 3, -6);
    EXPECT_EQ(Fields(zero + five), (Triple{5, 0, 0}));  // still integer form
    EXPECT_EQ(Fields(unnormalised + zero), (Triple{0, 3, -6}));
    EXPECT_EQ(Fields(zero + mixed), (Triple{-3, 1, 2}));
    EXPECT_EQ(Fields(mixed * zero), (Triple{0, 0, 0}));
    EXPECT_EQ(Fields(mixed), (Triple{-3, 1, 2}));  // the shortcut does not convert the operand
    EXPECT_EQ(Fields(zero / mixed), (Triple{0, 0, 0}));
    EXPECT_EQ(Fields(mixed), (Triple{-3, 1, 2}));
    EXPECT_EQ(Fields(zero - five), (Triple{0, -5, 1}));
}

TEST(FractionArithmetic, InPlaceOperatorsLeaveOperandsImproper) {
    CFraction a(-3, 1, 2), b(4);
    EXPECT_EQ(Fields(a * b), (Triple{0, -14, 1}));
    EXPECT_EQ(Fields(a), (Triple{0, -7, 2}));
    EXPECT_EQ(Fields(b), (Triple{0, 4, 1}));

    const CFraction c(2, 1, 3), d(7);
    EXPECT_EQ(Fields(c - d), (Triple{0, -14, 3}));
    EXPECT_EQ(Fields(c), (Triple{2, 1, 3}));
    EXPECT_EQ(Fields(d), (Triple{7, 0, 0}));

    CFraction self(1, 1, 2);  // the same object on both sides
    EXPECT_EQ(Fields(self * self), (Triple{0, 9, 4}));
}

// Chained expressions of the kind the tableau step writes, with temporaries in between.
TEST(FractionArithmetic, PivotUpdateStaysExact) {
    CFraction a(0, -10001, 2), b(10000), c(0, 3, 7), d(0, -5, 3);
    const CFraction r = a - b * c / d;  // -10001/2 + 18000/7
    EXPECT_EQ(Fields(r), (Triple{0, -34007, 14}));
}

TEST(FractionConversion, ToImproperFoldsTheWholePartBySign) {
    struct Case {
        CFraction value;
        Triple expected;
    };
    const std::vector<Case> cases = {
        {CFraction(5), {0, 5, 1}},
        {CFraction(), {0, 0, 1}},
        {CFraction(3, 1, 2), {0, 7, 2}},
        {CFraction(-3, 1, 2), {0, -7, 2}},
        {CFraction(-1, 5, 10), {0, -15, 10}},
        {Q(6, -8), {0, 6, -8}},
        {CFraction(kMin), {0, kMin, 1}},
        {CFraction(-(std::int64_t(1) << 62), 0, 2), {0, kMin, 2}},
    };
    for (const Case& c : cases) {
        CFraction v = c.value;
        v.ToImproper();
        EXPECT_EQ(Fields(v), c.expected) << Fields(c.value);
    }
    // Mixed forms whose improper numerator leaves 64 bits: held large and reduced, or back in
    // the fields once reduced.
    struct Large {
        CFraction value;
        const char* text;
    };
    for (const Large& c :
         {Large{CFraction(kMax, 1, 2), "18446744073709551615/2"},
          Large{CFraction(-(std::int64_t(1) << 62), 1, 2), "-9223372036854775809/2"},
          Large{CFraction(kMax, 3, 6), "18446744073709551615/2"}}) {
        CFraction v = c.value;
        v.ToImproper();
        EXPECT_TRUE(v.IsLarge()) << Fields(c.value);
        EXPECT_EQ(v.ToString(), c.text) << Fields(c.value);
        EXPECT_TRUE(v == c.value || !(v < c.value || v > c.value)) << Fields(c.value);
    }
    CFraction fitsOnceReduced(kMin, 0, 2);  // -2^64 / 2
    fitsOnceReduced.ToImproper();
    EXPECT_EQ(Fields(fitsOnceReduced), (Triple{0, kMin, 1}));
}

TEST(FractionConversion, ReduceAndNormalizeSign) {
    CFraction zeroOverFive(0, 0, 5);
    zeroOverFive.Reduce();
    EXPECT_EQ(Fields(zeroOverFive), (Triple{0, 0, 5}));
    zeroOverFive.NormalizeSign();
    EXPECT_EQ(Fields(zeroOverFive), (Triple{0, 0, 0}));

    CFraction f(0, 6, -8);
    f.Reduce();
    EXPECT_EQ(Fields(f), (Triple{0, 3, -4}));
    f.NormalizeSign();
    EXPECT_EQ(Fields(f), (Triple{0, -3, 4}));

    CFraction edge(0, kMin, kMin);  // gcd 2^63
    edge.Reduce();
    EXPECT_EQ(Fields(edge), (Triple{0, -1, -1}));

    CFraction keepsWhole(7, 4, 6);
    keepsWhole.Reduce();
    EXPECT_EQ(Fields(keepsWhole), (Triple{7, 2, 3}));

    // A minus on INT64_MIN has no int64 to move to: the positive form is held large.
    CFraction noFieldsForm(0, 1, kMin);
    noFieldsForm.NormalizeSign();
    EXPECT_TRUE(noFieldsForm.IsLarge());
    EXPECT_EQ(noFieldsForm.ToString(), "-1/9223372036854775808");
    CFraction minOverMinusOne(0, kMin, -1);
    minOverMinusOne.NormalizeSign();
    EXPECT_EQ(minOverMinusOne.ToString(), "9223372036854775808");
}

TEST(FractionComparison, OrdersExactly) {
    const std::vector<OrderCase> cases = {
        {Q(1, 3), Q(1, 2), -1},
        {Q(-1, 2), CFraction(0), -1},
        {CFraction(5), CFraction(5), 0},
        {CFraction(10000), CFraction(9999), 1},
        {Q(2, 4), Q(1, 2), 0},
        {CFraction(-3, 1, 2), Q(-7, 2), 0},
        {CFraction(-3, 1, 2), CFraction(-3), -1},
        // A minus written on the denominator.
        {Q(3, -4), CFraction(0), -1},
        {Q(3, -4), Q(-1, 2), -1},
        {Q(3, -4), CFraction(-1), 1},
        {Q(3, -4), Q(-3, 4), 0},
        {Q(-3, -4), Q(1, 2), 1},
        {Q(1, -3), Q(1, -2), 1},
        {Q(0, -5), CFraction(0), 0},
        // At the 64-bit edge, where 64-bit cross products would wrap.
        {CFraction(kMax), CFraction(kMax - 1), 1},
        {CFraction(kMin), CFraction(kMax), -1},
        {Q(kMax - 1, kMax), Q(kMax - 2, kMax - 1), 1},
        {Q(1, kMax), Q(1, kMin), 1},
        {Q(kMin, kMax), CFraction(-1), -1},
        {Q(kMax, kMin), CFraction(-1), 1},
        {Q(kMin, kMin), CFraction(1), 0},
        {Q(kMin, -1), CFraction(kMax), 1},
        // Mixed forms whose improper numerator does not fit 64 bits.
        {CFraction(kMax, 1, 2), CFraction(kMax), 1},
        {CFraction(kMax, 1, 3), CFraction(kMax, 1, 2), -1},
        {CFraction(kMax, 2, 4), CFraction(kMax, 1, 2), 0},
        {CFraction(kMin, 1, 2), CFraction(kMin), -1},
        {CFraction(kMin, kMax, kMax), Q(kMin, 1), -1},
    };
    ExpectOrder(cases);
}

TEST(FractionComparison, EqualityIsOfTheStoredNumbers) {
    struct Case {
        CFraction a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {CFraction(2), Q(2, 1), true},
        {Q(0, 1), CFraction(), true},
        {CFraction(0), CFraction(), true},
        {CFraction(-3, 1, 2), Q(-7, 2), true},
        {Q(0, 5), CFraction(0), false},
        {Q(2, 4), Q(1, 2), false},
        {Q(3, -4), Q(-3, 4), false},
        {CFraction(999, 999, 999), Q(999000, 999), true},
        {CFraction(kMax, 1, 2), CFraction(kMax, 1, 2), true},      // no overflow, no throw
        {CFraction(kMax, 1, 2), CFraction(kMax - 1, 3, 2), true},  // both 2^64 - 1 over 2
        {CFraction(kMax, 1, 2), CFraction(kMax, 1, 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << Fields(c.a) << " == " << Fields(c.b);
}

TEST(FractionText, CommonFractionText) {
    struct Case {
        CFraction value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {Q(7, 2), "7/2"},
        {Q(-1, 3), "-1/3"},
        {CFraction(), "0"},
        {Q(0, 5), "0"},
        {CFraction(5), "5"},
        {Q(5, 1), "5"},
        {CFraction(3, 1, 2), "3 1/2"},
        {CFraction(-3, 1, 2), "-3 1/2"},
        {Q(3, -4), "3/-4"},
        {CFraction(kMin), "-9223372036854775808"},
        {Q(kMax, kMin), "9223372036854775807/-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << Fields(c.value);

    CFraction five(5);
    five.ToImproper();
    EXPECT_EQ(five.ToString(), "5");
    CFraction mixed(-3, 1, 2);
    mixed.ToImproper();
    EXPECT_EQ(mixed.ToString(), "-7/2");
}

TEST(FractionText, Int64ToText) {
    EXPECT_EQ(CFraction::Int64ToText(0), "0");
    EXPECT_EQ(CFraction::Int64ToText(-5), "-5");
    EXPECT_EQ(CFraction::Int64ToText(10000), "10000");
    EXPECT_EQ(CFraction::Int64ToText(kMax), "9223372036854775807");
    EXPECT_EQ(CFraction::Int64ToText(kMin), "-9223372036854775808");
    // Every count of digits, at both of its ends, in both signs: the digits are written in pairs.
    for (std::int64_t power = 1; power <= kMax / 10; power *= 10)
        for (std::int64_t v : {power - 1, power, power + 1, 10 * power - 1})
            for (std::int64_t signed_v : {v, -v}) {
                EXPECT_EQ(CFraction::Int64ToText(signed_v), std::to_string(signed_v));
                EXPECT_EQ(CFraction(signed_v).ToString(), std::to_string(signed_v));
            }
}

TEST(FractionText, DecimalTextRoundsTiesAwayFromZero) {
    struct Case {
        CFraction value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {Q(7, 2), "3.500"},
        {Q(-1, 3), "-0.333"},
        {Q(2, 3), "0.667"},
        {Q(1, 16), "0.063"},
        {Q(-1, 16), "-0.063"},
        {Q(3, 16), "0.188"},
        {Q(5, 16), "0.313"},  // the C library alone gives 0.312
        {Q(1, 8), "0.125"},
        {Q(19999, 2000), "10.000"},   // 9.9995, a tie, although its nearest double lies below
        {Q(159999, 16), "9999.938"},  // 9999.9375, a tie
        {Q(-15999, 16), "-999.938"},
        {Q(-16383, 16384), "-1.000"},
        {Q(1, 2000), "0.001"},  // 0.0005, a tie
        {CFraction(), "0.000"},
        {Q(0, 1), "0.000"},
        {Q(0, -5), "0.000"},
        {CFraction(5), "5.000"},
        {Q(-1, 3000), "-0.000"},
        {Q(3, -4), "-0.750"},
        {CFraction(-3, 1, 2), "-3.500"},
        // Exact ties and near-ties that a double quotient gets wrong.
        {Q(2375712, 12800), "185.603"},                                    // 185.6025 exactly
        {Q((std::int64_t(1) << 56) - 1, std::int64_t(1) << 60), "0.062"},  // just below 0.0625
        {Q(-2375712, 12800), "-185.603"},
        {Q(kMax, kMax - 1), "1.000"},
        {Q(kMin, 3), "-3074457345618258602.667"},
        {CFraction(kMax, 1, 2), "9223372036854775807.500"},  // improper form beyond 64 bits
        {CFraction(kMax) * CFraction(kMax), "85070591730234615847396907784232501249.000"},
        {Q(1, kMax) * Q(1, 2), "0.000"},
        {Q(-1, kMax) * Q(1, 2), "-0.000"},
        {(CFraction(kMax) * CFraction(16) + CFraction(1)) / CFraction(16),
         "9223372036854775807.063"},  // a tie of a large value
        {(CFraction(kMax) * CFraction(-16) - CFraction(1)) / CFraction(16),
         "-9223372036854775807.063"},
    };
    for (const Case& c : cases) {
        CFraction v = c.value;
        EXPECT_EQ(v.ToDecimalString(), c.text) << Fields(c.value);
        EXPECT_EQ(v.m_nWhole, 0) << Fields(c.value) << " left in improper form";
    }
}

// The decimal text is the program's own, not the C library's: a locale with a decimal comma
// changes nothing.
TEST(FractionText, DecimalTextHasAPointInEveryLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
        GTEST_SKIP() << "locale ru_RU.UTF-8 is missing (scripts/bootstrap.sh makes it)";
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    CFraction a = Q(7, 2), b = Q(-1, 3), c = CFraction(kMax) * CFraction(kMax) / CFraction(8);
    const std::string texts[] = {a.ToDecimalString(), b.ToDecimalString(), c.ToDecimalString()};
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(texts[0], "3.500");
    EXPECT_EQ(texts[1], "-0.333");
    EXPECT_EQ(texts[2], "10633823966279326980924613473029062656.125");
}

// Wide random values: whatever an operation gives must be exact, which the other operations and
// the comparisons confirm, and canonical: in the fields exactly when it fits them.
TEST(FractionArithmetic, RandomWideValuesAreExact) {
    std::mt19937_64 rng(20261222);
    auto wide = [&rng]() {
        const int bits = static_cast<int>(rng() % 63) + 1;
        std::int64_t v = static_cast<std::int64_t>(rng() >> (64 - bits));
        if (rng() & 1) v = -v;
        return v;
    };
    auto value = [&]() {
        std::int64_t den = wide();
        if (den == 0) den = 1;
        return Q(wide(), den);
    };
    auto canonical = [](const CFraction& f) {
        if (f.IsLarge()) return true;  // GMP keeps its rationals canonical
        if (f.m_nNum == 0) return Fields(f) == Triple{0, 0, 0};
        CFraction r = f;
        r.Reduce();
        return f.m_nWhole == 0 && f.m_nDen > 0 && Fields(r) == Fields(f);
    };
    int large = 0;
    for (int i = 0; i < 20000; ++i) {
        const CFraction a = value(), b = value();
        const CFraction sum = a + b;
        ASSERT_TRUE(canonical(sum) || a == CFraction() || b == CFraction()) << Fields(sum);
        const CFraction back = sum - b;
        EXPECT_FALSE(back < a || back > a) << Fields(a) << " + " << Fields(b);
        EXPECT_FALSE(back.IsLarge()) << Fields(a) << " + " << Fields(b);
        EXPECT_EQ(a < b, a - b < CFraction(0)) << Fields(a) << " ? " << Fields(b);
        const CFraction product = a * b;
        ASSERT_TRUE(canonical(product)) << Fields(product);
        large += sum.IsLarge() + product.IsLarge();
        if (b.m_nNum != 0) {
            const CFraction quotient = product / b;
            EXPECT_FALSE(quotient < a || quotient > a) << Fields(a) << " * " << Fields(b);
            EXPECT_FALSE(quotient.IsLarge()) << Fields(a) << " * " << Fields(b);
        }
    }
    // The draw must cross 64 bits often, or the test proves little.
    EXPECT_GT(large, 10000);
}

// The step's fused a + b·c gives field for field what the two operators give: zero shortcuts,
// unnormalised and integer forms, values near the 64-bit edge and large ones alike.
TEST(FractionArithmetic, MultiplyAddIsTheTwoOperators) {
    std::mt19937_64 rng(4242);
    const std::vector<CFraction> fixed = {CFraction(),
                                          CFraction(0),
                                          Q(0, 7),
                                          CFraction(5),
                                          Q(3, -4),
                                          Q(6, 8),
                                          CFraction(-3, 1, 2),
                                          Q(1, kMax),
                                          CFraction(kMax),
                                          CFraction(kMin),
                                          Q(kMax, 3),
                                          CFraction(kMax) * CFraction(kMax),
                                          Q(1 << 20, 3),
                                          Q(-(1 << 20) + 1, (1 << 20) + 7)};
    auto draw = [&]() -> CFraction {
        if (rng() % 3 == 0) return fixed[rng() % fixed.size()];
        const int bits = static_cast<int>(rng() % 40) + 1;
        const auto num = static_cast<std::int64_t>(rng() >> (64 - bits)) * ((rng() & 1) ? 1 : -1);
        const auto den = static_cast<std::int64_t>(rng() >> (64 - bits)) + 1;
        CFraction f(0, num, den);
        f.Reduce();
        return f;
    };
    for (int i = 0; i < 20000; ++i) {
        const CFraction a = draw(), b = draw(), c = draw();
        const CFraction fused = MultiplyAdd(a, b, c);
        const CFraction plain = a + b * c;
        ASSERT_EQ(Fields(fused), Fields(plain))
            << "(" << a.ToString() << ") + (" << b.ToString() << ") * (" << c.ToString() << ")";
        ASSERT_EQ(fused.ToString(), plain.ToString());
    }
}

using lp_test::LimitAddressSpace;

// Squares a large value until it has grown by `bytes` or more of limbs.
void Grow(CFraction& x, std::size_t bytes) {
    std::size_t bits = 31;
    while (bits / 8 < bytes) {
        x = x * x;
        bits *= 2;
    }
}

[[noreturn]] void EndWhenTheReserveIsSpent() {
    std::fputs("ended\n", stderr);
    std::_Exit(3);
}

// In a child process: memory runs out inside GMP beyond the reserve too: the program ends from
// the allocation function, never unwinding through GMP.
[[noreturn]] void ReserveSpentEndsTheProgram() {
    SetGmpMemoryEnd(EndWhenTheReserveIsSpent);
    KeepGmpMemoryReserve(std::size_t{1} << 20);
    CFraction x(2147483647);
    LimitAddressSpace(std::size_t{2} << 20);
    try {
        Grow(x, std::size_t{64} << 20);
    } catch (...) {
        std::_Exit(1);  // an exception out of GMP: the fault the end is there for
    }
    std::_Exit(2);
}

TEST(FractionMemory, GmpIsNeverLeftByAnException) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit leaves";
#endif
    // A child started afresh: the limits are measured on a process of one thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReserveSpentEndsTheProgram(), ::testing::ExitedWithCode(3), "ended");
}

}  // namespace
