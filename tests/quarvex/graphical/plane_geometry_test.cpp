/*
 * Checks exact plane geometry for linear problems in two variables. A typed problem is read into a
 * CPlaneProblem, FindPlaneSet turns that into vertices and rays, and FindPlaneOptimum needs both
 * the problem and its set, so the calls run in that order. Results are compared as text in exact
 * fractions, which keeps rounding out of the geometry checks and makes a failure readable. The
 * remaining tests cover clipping to a box, refused input, the wording of rows and axes, and
 * conversion to double.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "quarvex/plane/plane_geometry.h"
#include "tests/support/typed_problem_fixture.h"

namespace {

// Reads a problem that is expected to be accepted. The check is EXPECT and not ASSERT because a
// gtest ASSERT cannot be used in a function that returns a value; after a refusal the caller
// therefore goes on with a default problem, and the refusal text is in the log. Tests of refusals
// call ReadPlaneProblem themselves.
CPlaneProblem Plane(const CTypedProblem& typed) {
    CPlaneReading reading = ReadPlaneProblem(typed);
    EXPECT_TRUE(reading.m_problem.has_value()) << reading.m_strRefusal;
    return reading.m_problem.value_or(CPlaneProblem{});
}

// Mode 0 writes exact fractions such as 2/3, while mode 1 would write three decimals. Ray
// directions go through here too, so they are compared as "(x, y)" pairs.
std::string Text(const CPlanePoint& p) { return PlanePointText(p.m_x, p.m_y, 0); }

std::vector<std::string> Texts(const std::vector<CPlanePoint>& points) {
    std::vector<std::string> texts;
    for (const CPlanePoint& p : points) texts.push_back(Text(p));
    return texts;
}

const char* OutcomeText(CPlaneOutcome outcome) {
    switch (outcome) {
        case CPlaneOutcome::Empty: return "empty";
        case CPlaneOutcome::Unbounded: return "unbounded";
        case CPlaneOutcome::Unique: return "unique";
        case CPlaneOutcome::Many: return "many";
        case CPlaneOutcome::Everywhere: return "everywhere";
    }
    // Reached only by a value outside the enumerators; it matches no expected outcome, so the
    // comparison fails.
    return "?";
}

struct CPlaneCase {
    const char* name;
    CTypedProblem problem;
    // Counter-clockwise; a bounded set's list may start at any vertex, an unbounded set's chain
    // starts where the first ray comes in.
    std::vector<std::string> vertices;
    // A direction pointing away from the first vertex, although the chain comes in along it: for
    // x1 + x2 >= 2 the chain (0, 2), (2, 0) has the first ray (0, 1) and the last ray (1, 0).
    std::string firstRay;  // "" for a bounded set
    // Equals firstRay when the set is itself a single ray, as for x2 = 1.
    std::string lastRay;
    const char* outcome;
    std::vector<std::string> optimal;  // optimal vertices, in any order
    std::string optimalRay;            // "" when there is none
    // "" skips the check of the value, as for an empty set or an unbounded objective; a true zero
    // is written "0".
    std::string value;                 // c·x at the optimum
};

// Rows hold the coefficients, the sign and the right-hand side. Both variables are non-negative
// without a row saying so, which is why vertices on the axes are expected. In
// UnboundedSetBoundedMin the lines x1 + 2x2 = 2 and 2x1 + x2 = 2 cross at (2/3, 2/3), where the
// sum is 4/3, less than the 2 at either axis vertex, so the minimum is unique although the set is
// unbounded.
std::vector<CPlaneCase> Cases() {
    return {
        {"Bounded",
         TwoSlackExample(),
         {"(0, 0)", "(4, 0)", "(3, 1)", "(0, 2)"},
         "",
         "",
         "unique",
         {"(4, 0)"},
         "",
         "12"},
        {"ManyOptimaOnAnEdge",
         ManyOptimaExample(),
         {"(0, 0)", "(3, 0)", "(3, 1)", "(0, 4)"},
         "",
         "",
         "many",
         {"(3, 1)", "(0, 4)"},
         "",
         "4"},
        {"UnboundedObjective",
         Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}),
         {"(0, 2)", "(2, 0)"},
         "(0, 1)",
         "(1, 0)",
         "unbounded",
         {},
         "",
         ""},
        {"UnboundedSetBoundedMin",
         Typed("Min", {{"1", "2", ">=", "2"}, {"2", "1", ">=", "2"}}, {"1", "1"}),
         {"(0, 2)", "(2/3, 2/3)", "(2, 0)"},
         "(0, 1)",
         "(1, 0)",
         "unique",
         {"(2/3, 2/3)"},
         "",
         "4/3"},
        {"MinOverSegmentOfUnboundedSet",
         Typed("Min", {{"1", "1", ">=", "2"}}, {"1", "1"}),
         {"(0, 2)", "(2, 0)"},
         "(0, 1)",
         "(1, 0)",
         "many",
         {"(0, 2)", "(2, 0)"},
         "",
         "2"},
        {"RayOfOptima",
         Typed("Min", {{"0", "1", ">=", "1"}}, {"0", "1"}),
         {"(0, 1)"},
         "(0, 1)",
         "(1, 0)",
         "many",
         {"(0, 1)"},
         "(1, 0)",
         "1"},
        {"Empty",
         Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}),
         {},
         "",
         "",
         "empty",
         {},
         "",
         ""},
        {"EmptyByAZeroRow",
         Typed("Max", {{"0", "0", "<=", "-1"}}, {"1", "1"}),
         {},
         "",
         "",
         "empty",
         {},
         "",
         ""},
        {"ZeroRowThatAlwaysHoldsIsNoLine",
         Typed("Max", {{"0", "0", ">=", "-1"}, {"1", "1", "<=", "2"}}, {"1", "0"}),
         {"(0, 0)", "(2, 0)", "(0, 2)"},
         "",
         "",
         "unique",
         {"(2, 0)"},
         "",
         "2"},
        {"ThreeLinesThroughOneVertex",
         Typed("Max", {{"1", "1", "<=", "4"}, {"1", "0", "<=", "2"}, {"0", "1", "<=", "2"}},
               {"1", "1"}),
         {"(0, 0)", "(2, 0)", "(2, 2)", "(0, 2)"},
         "",
         "",
         "unique",
         {"(2, 2)"},
         "",
         "4"},
        {"SinglePoint",
         Typed("Max", {{"1", "0", "=", "1"}, {"0", "1", "=", "2"}}, {"1", "1"}),
         {"(1, 2)"},
         "",
         "",
         "unique",
         {"(1, 2)"},
         "",
         "3"},
        {"SinglePointAtOrigin",
         Typed("Min", {{"1", "1", "<=", "0"}}, {"1", "1"}),
         {"(0, 0)"},
         "",
         "",
         "unique",
         {"(0, 0)"},
         "",
         "0"},
        {"EquationGivesASegment",
         Typed("Max", {{"1", "1", "=", "4"}, {"1", "0", "<=", "3"}}, {"1", "0"}),
         {"(3, 1)", "(0, 4)"},
         "",
         "",
         "unique",
         {"(3, 1)"},
         "",
         "3"},
        {"WholeSegmentOptimal",
         Typed("Max", {{"1", "1", "=", "4"}, {"1", "0", "<=", "3"}}, {"2", "2"}),
         {"(3, 1)", "(0, 4)"},
         "",
         "",
         "many",
         {"(3, 1)", "(0, 4)"},
         "",
         "8"},
        {"EquationAlongAnAxisIsARay",
         Typed("Max", {{"0", "1", "=", "1"}}, {"-1", "0"}),
         {"(0, 1)"},
         "(1, 0)",
         "(1, 0)",
         "unique",
         {"(0, 1)"},
         "",
         "0"},
        {"NegativeRightHandSides",
         Typed("Max", {{"-1", "-1", ">=", "-4"}, {"-1", "0", ">=", "-3"}}, {"1", "1"}),
         {"(0, 0)", "(3, 0)", "(3, 1)", "(0, 4)"},
         "",
         "",
         "many",
         {"(3, 1)", "(0, 4)"},
         "",
         "4"},
        {"Fractions",
         Typed("Max", {{"1/2", "1", "<=", "3/2"}, {"1", "1/3", "<=", "1"}}, {"1", "1"}),
         {"(0, 0)", "(1, 0)", "(3/5, 6/5)", "(0, 3/2)"},
         "",
         "",
         "unique",
         {"(3/5, 6/5)"},
         "",
         "9/5"},
        {"DecimalsAndMixedNumbers",
         Typed("Max", {{"0.5", "1", "<=", "1 1/2"}, {"1", "0.25", "<=", "1"}}, {"0", "1"}),
         {"(0, 0)", "(1, 0)", "(5/7, 8/7)", "(0, 3/2)"},
         "",
         "",
         "unique",
         {"(0, 3/2)"},
         "",
         "3/2"},
        {"WholeQuadrant",
         Typed("Max", {{"1", "1", ">=", "0"}}, {"-1", "-2"}),
         {"(0, 0)"},
         "(0, 1)",
         "(1, 0)",
         "unique",
         {"(0, 0)"},
         "",
         "0"},
        {"ZeroObjective", TwoSlackExample(), {}, "", "", "everywhere", {}, "", "0"},
    };
}

class PlaneSetTest : public ::testing::TestWithParam<CPlaneCase> {};

TEST_P(PlaneSetTest, VerticesRaysAndOptimum) {
    // A copy, because the expected optimal vertices are sorted in place below.
    CPlaneCase c = GetParam();
    CPlaneProblem problem = Plane(c.problem);
    // The case borrows a problem with a real objective, so its coefficients are zeroed after
    // reading and before the optimum is sought.
    if (std::string(c.outcome) == "everywhere") {
        problem.m_c1 = CFraction(0);
        problem.m_c2 = CFraction(0);
    }
    const CPlaneSet set = FindPlaneSet(problem);
    const CPlaneOptimum optimum = FindPlaneOptimum(problem, set);
    EXPECT_EQ(OutcomeText(optimum.m_outcome), std::string(c.outcome));
    // Such a case lists no vertices or rays, so only the value is compared and the geometry checks
    // are skipped.
    if (std::string(c.outcome) == "everywhere") {
        EXPECT_EQ(optimum.m_value.ToString(), c.value);
        return;
    }
    EXPECT_EQ(set.m_bEmpty, c.vertices.empty());
    std::vector<std::string> vertices = Texts(set.m_vertices);
    // A bounded polygon is a cycle, so the found list is turned to begin at the expected first
    // vertex: (3, 1), (0, 2), (0, 0), (4, 0) becomes (0, 0), (4, 0), (3, 1), (0, 2). Turning keeps
    // the direction, so a clockwise list still fails. An unbounded chain has a fixed start and is
    // compared as it is.
    if (set.IsBounded() && !c.vertices.empty()) {
        const auto first = std::find(vertices.begin(), vertices.end(), c.vertices.front());
        // If the expected first vertex was not found, the list stays unturned and the comparison
        // below reports both lists.
        std::rotate(vertices.begin(), first == vertices.end() ? vertices.begin() : first,
                    vertices.end());
    }
    EXPECT_EQ(vertices, c.vertices);
    EXPECT_EQ(set.m_firstRay ? Text(*set.m_firstRay) : "", c.firstRay);
    EXPECT_EQ(set.m_lastRay ? Text(*set.m_lastRay) : "", c.lastRay);
    std::vector<std::string> optimal = Texts(optimum.m_vertices);
    // The order is that of the texts, not of the plane; it only has to be the same on both sides.
    std::sort(optimal.begin(), optimal.end());
    std::sort(c.optimal.begin(), c.optimal.end());
    EXPECT_EQ(optimal, c.optimal);
    EXPECT_EQ(optimum.m_ray ? Text(*optimum.m_ray) : "", c.optimalRay);
    if (!c.value.empty()) {
        EXPECT_EQ(optimum.m_value.ToString(), c.value);
    }
}

// The case name becomes part of the test's name, so gtest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Problems, PlaneSetTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The box runs from the origin to the given x1 and x2. Where the set goes on along its rays, the
// box's sides close the polygon, adding the corners (5, 0), (5, 3) and (0, 3). In the box of 1 by
// 1/2 the sum x1 + x2 reaches at most 3/2, short of 2, so nothing is left.
TEST(PlaneSet, ClippingFillsAnUnboundedSetToTheBox) {
    const CPlaneProblem problem = Plane(Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}));
    const std::vector<std::string> clipped =
        Texts(ClipPlaneSet(problem, CFraction(5), CFraction(3)));
    // Counter-clockwise from the lowest-angle corner seen from the middle.
    std::vector<std::string> expected = {"(2, 0)", "(5, 0)", "(5, 3)", "(0, 3)", "(0, 2)"};
    std::vector<std::string> rotated = clipped;
    const auto first = std::find(rotated.begin(), rotated.end(), expected.front());
    ASSERT_NE(first, rotated.end());
    std::rotate(rotated.begin(), first, rotated.end());
    EXPECT_EQ(rotated, expected);
    // A box that the set does not reach.
    EXPECT_TRUE(ClipPlaneSet(problem, CFraction(1), CFraction(0, 1, 2)).empty());
}

TEST(PlaneProblem, RefusesWhatHasNoPlanePicture) {
    CTypedProblem three = Typed("Max", {{"1", "1", "1", "<=", "4"}}, {"1", "1", "1"});
    EXPECT_EQ(ReadPlaneProblem(three).m_strRefusal, kPlaneTwoVariablesText);
    // The bad entry is the second coefficient of the first row, and the message counts both from
    // 1.
    CTypedProblem unreadable = Typed("Max", {{"1", "x", "<=", "4"}}, {"1", "1"});
    EXPECT_EQ(ReadPlaneProblem(unreadable).m_strRefusal,
              "Неправильный формат данных для 2 переменной 1 уравнения");
    EXPECT_FALSE(ReadPlaneProblem(unreadable).m_problem.has_value());
}

TEST(PlaneProblem, AxisNamesAndTexts) {
    CTypedProblem typed =
        Typed("Min", {{"1/2", "-1", ">=", "-3"}, {"0", "1", "=", "2"}}, {"3", "-1"});
    CPlaneProblem plain = Plane(typed);
    // A coefficient of 1 or -1 leaves only its sign, and a fraction is joined to the name by a
    // dot, unlike the whole 3 in "3x1".
    EXPECT_EQ(PlaneRowText(plain, plain.m_rows[0], 0), "1/2·x1 - x2 ≥ -3");
    // A term with a zero coefficient is dropped together with its sign.
    EXPECT_EQ(PlaneRowText(plain, plain.m_rows[1], 0), "x2 = 2");
    // Mode 1 turns the numbers into three decimals, but a unit coefficient is still left out.
    EXPECT_EQ(PlaneRowText(plain, plain.m_rows[0], 1), "0.500·x1 - x2 ≥ -3.000");
    EXPECT_EQ(PlaneObjectiveText(plain, 0), "3x1 - x2 → min");
    typed.m_columnCaptions = {"Столы", "Стулья", "Запас"};
    typed.RefreshHeaders();
    CPlaneProblem captioned = Plane(typed);
    EXPECT_EQ(captioned.m_strAxis1, "Столы");
    EXPECT_EQ(captioned.m_strAxis2, "Стулья");
    // The dual flag wins over captions: they are still set here, yet the axis is named y1.
    typed.m_bDual = true;
    typed.RefreshHeaders();
    EXPECT_EQ(Plane(typed).m_strAxis1, "y1");
    EXPECT_EQ(PlanePointText(CFraction(3), CFraction(0, 1, 3), 1), "(3.000, 0.333)");
}

// CFraction takes a whole part, a numerator and a denominator. A negative whole part carries the
// fraction with it, so (-3, 1, 2) is -3.5 and not -2.5. The numerator 9007199254740993 is 2^53 +
// 1, which a double cannot hold exactly, though its third is a whole number that fits.
TEST(PlaneNumbers, ToDoubleReadsEveryStoredForm) {
    struct {
        CFraction value;
        double expected;
    } cases[] = {
        {CFraction(7), 7.0},
        {CFraction(0, -7, 2), -3.5},
        {CFraction(3, 1, 2), 3.5},
        {CFraction(-3, 1, 2), -3.5},
        {CFraction(), 0.0},
        {CFraction(0, 1, 3), 1.0 / 3.0},
        {CFraction(0, 0, 10), 0.0},
        {CFraction(0, 9007199254740993, 3), 3002399751580331.0},
        {CFraction(0, -1, 9000000000000000000), -1.0 / 9e18},
        {CFraction(0, 123456789012345678, 1000000000000000000), 0.123456789012345678},
    };
    // EXPECT_DOUBLE_EQ accepts a difference of up to four units in the last place, so the results
    // need not match bit for bit.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ToDouble(c.value), c.expected) << c.value.ToString();
}

}  // namespace
