// The plane picture's layout without a painter or a font: the view fitted round the set, the
// scale, where the legend stands and what it holds, and where labels go, with every text measured
// at a fixed width a letter.
#include "quarvex/plane/plane_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "quarvex/problem/problem_file.h"
#include "quarvex/run/results_run.h"
#include "tests/support/english_texts.h"
#include "tests/support/typed_problem_fixture.h"

void PrintTo(const CPixelRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}
void PrintTo(const CPixelPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

// Every letter (not byte) as wide as its font's letter, every line as high as its font's.
class FixedMeasure : public CTextMeasure {
public:
    static double Letter(CPictureFont font) {
        switch (font) {
            case CPictureFont::Text: return 8;
            case CPictureFont::Small: return 7;
            case CPictureFont::Bold: return 9;
            case CPictureFont::Notice: break;
        }
        return 11;
    }
    double Width(CPictureFont font, const std::string& text) const override {
        double letters = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++letters;
        return letters * Letter(font);
    }
    double Height(CPictureFont font) const override {
        switch (font) {
            case CPictureFont::Text: return 16;
            case CPictureFont::Small: return 15;
            case CPictureFont::Bold: return 17;
            case CPictureFont::Notice: break;
        }
        return 22;
    }
};

const FixedMeasure kMeasure;

// The fixed measure with its widths and heights stretched, standing for the fonts of other
// machines: the layout must keep its promises whatever the texts measure.
class StretchedMeasure : public FixedMeasure {
public:
    StretchedMeasure(double wide, double tall) : m_wide(wide), m_tall(tall) {}
    double Width(CPictureFont font, const std::string& text) const override {
        return FixedMeasure::Width(font, text) * m_wide;
    }
    double Height(CPictureFont font) const override { return FixedMeasure::Height(font) * m_tall; }

private:
    double m_wide, m_tall;
};

CPlaneProblem Plane(const CTypedProblem& typed) {
    CPlaneReading reading = ReadPlaneProblem(typed);
    EXPECT_TRUE(reading.m_problem.has_value()) << reading.m_strRefusal;
    return reading.m_problem.value_or(CPlaneProblem{});
}

CPathPoint Table(int x, int y, int tableau, bool outside = false) {
    return {{CFraction(x), CFraction(y)}, tableau, outside, !outside};
}

// A problem with its set and optimum, as the picture holds them.
struct CSolved {
    CPlaneProblem problem;
    CPlaneSet set;
    CPlaneOptimum optimum;
};
CSolved Solve(const CTypedProblem& typed) {
    CSolved s{Plane(typed), {}, {}};
    s.set = FindPlaneSet(s.problem);
    s.optimum = FindPlaneOptimum(s.problem, s.set);
    return s;
}

}  // namespace

TEST(PlaneLayout, RectanglesHoldTheirEdgesAndTouchingOnesDoNotIntersect) {
    const CPixelRect r{10, 20, 30, 40};  // 10..40 across, 20..60 down
    EXPECT_TRUE(r.Contains(CPixelPoint{10, 20}));
    EXPECT_TRUE(r.Contains(CPixelPoint{40, 60}));
    EXPECT_FALSE(r.Contains(CPixelPoint{40.5, 30}));
    EXPECT_FALSE((CPixelRect{10, 20, 0, 40}).Contains(CPixelPoint{10, 30}));
    EXPECT_TRUE(r.Contains(r));
    EXPECT_FALSE(r.Contains(CPixelRect{35, 20, 10, 10}));
    EXPECT_TRUE(r.Intersects(CPixelRect{39, 59, 5, 5}));
    EXPECT_FALSE(r.Intersects(CPixelRect{40, 20, 5, 5}));
    EXPECT_FALSE(r.Intersects(CPixelRect{10, 60, 5, 5}));
    EXPECT_EQ(r.Adjusted(1, 2, -3, -4), (CPixelRect{11, 22, 26, 34}));
}

TEST(PlaneLayout, DataBoxHoldsTheSetThePathAndNearCrossings) {
    struct Case {
        const char* name;
        CTypedProblem problem;
        std::vector<CPathPoint> path;
        CPlaneBox box;
    } cases[] = {
        // The far line's crossings at 100000 would shrink the set to a dot.
        {"FarCrossingsLeftOut",
         Typed("Max", {{"1", "1", "<=", "4"}, {"1", "1", "<=", "100000"}}, {"1", "2"}),
         {},
         {0, 4, 0, 4}},
        // x1 = 5 is within 1.3 times the set's extent of 4.
        {"NearCrossingKept",
         Typed("Max", {{"1", "1", "<=", "4"}, {"1", "0", "<=", "5"}}, {"1", "1"}),
         {},
         {0, 5, 0, 4}},
        // Nothing else shows where the constraints of an empty set are.
        {"EmptySetShowsEveryCrossing",
         Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "300"}}, {"1", "1"}),
         {},
         {0, 300, 0, 300}},
        // The plan (-2, 5) of a table outside the set.
        {"PathWidensTheBox",
         TwoSlackExample(),
         {Table(0, 0, 1), Table(-2, 5, 2, true)},
         {-2, 6, 0, 5}},
        // Half the larger side beyond the vertices along both rays.
        {"UnboundedGoesOn", Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}), {}, {0, 3, 0, 3}},
        {"ThinSetGetsATwentiethOfItsLength",
         Typed("Max", {{"1", "0", "<=", "100"}, {"0", "1", "<=", "1"}}, {"1", "1"}),
         {},
         {0, 100, 0, 5}},
    };
    for (const Case& c : cases) {
        const CSolved s = Solve(c.problem);
        const CPlaneBox box = FitPlaneData(s.problem, s.set, c.path);
        EXPECT_DOUBLE_EQ(box.x0, c.box.x0) << c.name;
        EXPECT_DOUBLE_EQ(box.x1, c.box.x1) << c.name;
        EXPECT_DOUBLE_EQ(box.y0, c.box.y0) << c.name;
        EXPECT_DOUBLE_EQ(box.y1, c.box.y1) << c.name;
    }
}

TEST(PlaneLayout, ViewAddsMarginsAndKeepsTheScalesWithinThreeTimes) {
    struct Case {
        const char* name;
        CPlaneBox data;
        CPixelRect plot;
        double x1, y1;  // the view's far ends; it starts at the margin before the data
        double sxOverSy;
    } cases[] = {
        // 8% margins of a box of 10, and 40 pixels a unit both ways.
        {"Square", {0, 10, 0, 10}, {0, 0, 464, 464}, 10.8, 10.8, 1},
        // Twice as wide: the scales stay alike and the view shows more of x.
        {"TwiceAsWide", {0, 10, 0, 10}, {0, 0, 928, 464}, 22.4, 10.8, 1},
        // Four times as wide: x is stretched, but no more than three times y.
        {"FourTimesAsWide", {0, 10, 0, 10}, {0, 0, 1856, 464}, -0.8 + 1856.0 / 120, 10.8, 3},
        {"FourTimesAsTall", {0, 10, 0, 10}, {0, 0, 464, 1856}, 10.8, -0.8 + 1856.0 / 120, 1.0 / 3},
    };
    for (const Case& c : cases) {
        const CPlaneView v = FitPlaneView(c.data, c.plot);
        EXPECT_DOUBLE_EQ(v.x0, -0.8) << c.name;
        EXPECT_DOUBLE_EQ(v.y0, -0.8) << c.name;
        EXPECT_NEAR(v.x1, c.x1, 1e-9) << c.name;
        EXPECT_NEAR(v.y1, c.y1, 1e-9) << c.name;
        EXPECT_NEAR(v.Sx() / v.Sy(), c.sxOverSy, 1e-9) << c.name;
        EXPECT_EQ(v.plot, c.plot) << c.name;
    }
    // A thin box far from the origin: the axis is still 6% of the larger side inside the edge.
    const CPlaneView thin = FitPlaneView({0, 100, 0, 1}, {0, 0, 500, 500});
    EXPECT_DOUBLE_EQ(thin.x0, -8);
    EXPECT_DOUBLE_EQ(thin.y0, -6);
}

TEST(PlaneLayout, LinesAreCutToTheViewFromLeftToRight) {
    const CPlaneView view{0, 10, 0, 10, {0, 0, 100, 100}};
    struct Case {
        const char* name;
        double a1, a2, b;
        std::optional<std::pair<CPixelPoint, CPixelPoint>> segment;
    } cases[] = {
        {"Slanting", 1, 1, 5, {{{0, 50}, {50, 100}}}},
        {"Level", 0, 1, 3, {{{0, 70}, {100, 70}}}},
        // Upright lines run from the bottom up.
        {"Upright", 1, 0, 3, {{{30, 100}, {30, 0}}}},
        {"Diagonal", -1, 1, 0, {{{0, 100}, {100, 0}}}},
        {"BeyondTheView", 1, 1, 50, std::nullopt},
        {"NoLine", 0, 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto segment = LineInView(c.a1, c.a2, c.b, view);
        ASSERT_EQ(segment.has_value(), c.segment.has_value()) << c.name;
        if (!segment) continue;
        EXPECT_EQ(segment->from, c.segment->first) << c.name;
        EXPECT_EQ(segment->to, c.segment->second) << c.name;
    }
    EXPECT_EQ(RayExit(2, 3, 1, 0, view), std::make_pair(10.0, 3.0));
    EXPECT_EQ(RayExit(2, 3, 1, 1, view), std::make_pair(9.0, 10.0));
}

TEST(PlaneLayout, ScaleStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double value, step;
    } steps[] = {{0.7, 1},     {1, 1},      {1.001, 1} /* within a thousandth */,
                 {1.5, 2},     {3, 5},      {7, 10},
                 {0.03, 0.05}, {2000, 2000}};
    for (const Case& c : steps) EXPECT_DOUBLE_EQ(NiceStep(c.value), c.step) << c.value;

    // 11.6 over 700 pixels at a line per 70: steps of 2 from the first multiple inside.
    const CPlaneScale scale = PlaneScale(-0.8, 10.8, 700, 70);
    EXPECT_DOUBLE_EQ(scale.step, 2);
    EXPECT_EQ(scale.values, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    // A short axis still has two steps.
    EXPECT_EQ(PlaneScale(-0.8, 10.8, 100, 70).values, (std::vector<double>{0, 10}));
}

TEST(PlaneLayout, LabelBoxesSitAtTheirAnchorAndMoveInsideTheRoom) {
    const CPixelPoint at{100, 100};
    EXPECT_EQ(LabelRect(20, 10, at, {CAnchorX::Left, CAnchorY::Top}),
              (CPixelRect{100, 100, 24, 10}));
    EXPECT_EQ(LabelRect(20, 10, at, {CAnchorX::Right, CAnchorY::Bottom}),
              (CPixelRect{76, 90, 24, 10}));
    EXPECT_EQ(LabelRect(20, 10, at, {CAnchorX::Centre, CAnchorY::Middle}),
              (CPixelRect{88, 95, 24, 10}));

    // Set off up and to the right, the box's bottom left corner is at the anchor.
    struct Toward {
        CPixelPoint d;
        CAnchorX x;
        CAnchorY y;
    } towards[] = {{{1, -1}, CAnchorX::Left, CAnchorY::Bottom},
                   {{-1, 1}, CAnchorX::Right, CAnchorY::Top},
                   {{0, 0}, CAnchorX::Left, CAnchorY::Top}};
    for (const Toward& t : towards) {
        const CLabelAnchor a = AnchorToward(t.d);
        EXPECT_EQ(a.x, t.x) << t.d.x << ", " << t.d.y;
        EXPECT_EQ(a.y, t.y) << t.d.x << ", " << t.d.y;
    }

    const CPixelRect room{0, 0, 200, 100};
    struct Keep {
        CPixelRect box, kept;
    } keeps[] = {
        {{50, 40, 20, 10}, {50, 40, 20, 10}},
        {{190, 40, 20, 10}, {180, 40, 20, 10}},
        {{-5, -3, 20, 10}, {0, 0, 20, 10}},
        {{50, 95, 20, 10}, {50, 90, 20, 10}},
        // Larger than the room: it keeps to the room's top left.
        {{-50, -50, 300, 300}, {0, 0, 300, 300}},
    };
    for (const Keep& k : keeps) EXPECT_EQ(KeepInside(k.box, room), k.kept);
}

TEST(PlaneLayout, PlaceAlongTakesThePointInsideTheRoomFarthestFromTheTaken) {
    const CPixelPoint from{0, 0}, to{200, 0};
    const CPixelRect all{-10, -10, 220, 20};
    // Nothing taken: the first point inside.
    EXPECT_EQ(PlaceAlong(from, to, {}, all), (CPixelPoint{10, 0}));
    EXPECT_EQ(PlaceAlong(from, to, {{0, 0}}, all), (CPixelPoint{190, 0}));
    EXPECT_EQ(PlaceAlong(from, to, {{0, 0}, {200, 0}}, all), (CPixelPoint{100, 0}));
    // The room holds only the left part of the segment.
    EXPECT_EQ(PlaceAlong(from, to, {{0, 0}}, {-10, -10, 70, 20}), (CPixelPoint{60, 0}));
    // No point inside: the middle.
    EXPECT_EQ(PlaceAlong(from, to, {{0, 0}}, {0, 50, 200, 20}), (CPixelPoint{100, 0}));
}

TEST(PlaneLayout, LegendListsTheConstraintsAndTheMarksThePictureUses) {
    using S = CLegendSample;
    struct Case {
        const char* name;
        CTypedProblem problem;
        std::vector<CPathPoint> path;
        std::vector<CLegendSample> samples;
        std::vector<std::string> texts;  // of the entries after the constraints
    } cases[] = {
        {"UniqueWithAPathInAndOut",
         TwoSlackExample(),
         {Table(0, 0, 1, true), Table(4, 0, 2)},
         {S::Constraint, S::Constraint, S::Set, S::LevelLine, S::Optimum, S::Direction, S::Plan,
          S::PlanOutside},
         {"множество планов", "линия уровня через оптимум", "оптимальный план",
          "c: направление роста F", "план таблицы (номер таблицы)",
          "план таблицы вне множества планов"}},
        {"ManyOptimaOfAMinimum",
         Typed("Min", {{"1", "1", "<=", "4"}, {"1", "0", "<=", "3"}}, {"-1", "-1"}),
         {},
         {S::Constraint, S::Constraint, S::Set, S::LevelLine, S::Optimum, S::Direction},
         {"множество планов", "линия уровня через оптимум", "оптимальные планы",
          "−c: направление убывания F"}},
        {"Empty",
         Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}),
         {},
         {S::Constraint, S::Constraint, S::Direction},
         {"c: направление роста F"}},
        {"Unbounded",
         Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}),
         {},
         {S::Constraint, S::Set, S::Direction},
         {"множество планов", "c: направление роста F"}},
        {"ZeroObjective",
         Typed("Max", {{"1", "1", "<=", "4"}}, {"0", "0"}),
         {Table(0, 0, 1)},
         {S::Constraint, S::Set, S::Plan},
         {"множество планов", "план таблицы (номер таблицы)"}},
    };
    for (const Case& c : cases) {
        const CSolved s = Solve(c.problem);
        const std::vector<CLegendEntry> entries =
            PlaneLegendEntries(s.problem, s.set, s.optimum, c.path, 0);
        std::vector<CLegendSample> samples;
        std::vector<std::string> texts;
        for (const CLegendEntry& e : entries) {
            samples.push_back(e.sample);
            if (e.sample != S::Constraint) texts.push_back(e.text);
        }
        EXPECT_EQ(samples, c.samples) << c.name;
        EXPECT_EQ(texts, c.texts) << c.name;
    }
    const CSolved s = Solve(TwoSlackExample());
    const auto entries = PlaneLegendEntries(s.problem, s.set, s.optimum, {}, 0);
    EXPECT_EQ(entries[0].text, "1) x1 + x2 ≤ 4");
    EXPECT_EQ(entries[1].text, "2) x1 + 3x2 ≤ 6");
    EXPECT_EQ(entries[1].row, 1u);
}

namespace {

// count entries whose text is `letters` letters long.
std::vector<CLegendEntry> Entries(int count, int letters) {
    std::vector<CLegendEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({std::string(static_cast<std::size_t>(letters), 'a'),
                           CLegendSample::Constraint, static_cast<std::size_t>(i)});
    return entries;
}

}  // namespace

TEST(PlaneLayout, LegendGoesBesideOrBelowTheBiggerSquareOrNowhere) {
    const double heading = 50;
    // Room for "-0000.0" in the text font left of the plot.
    const double tickRoom = 7 * FixedMeasure::Letter(CPictureFont::Text) + 6;
    // 20 small letters, a sample and their room: 188 pixels an entry.
    const double entry = 20 * FixedMeasure::Letter(CPictureFont::Small) + kLegendSample + 18;

    // Narrower than 560: no legend at all, the plot runs to the right margin.
    for (double width : {320.0, 559.0}) {
        const CLegendPlacement p =
            PlaceLegend(Entries(5, 20), {0, 0, width, 600}, heading, kMeasure);
        EXPECT_TRUE(p.cells.empty()) << width;
        EXPECT_DOUBLE_EQ(p.plot.Right(), width - kPicturePad) << width;
        EXPECT_DOUBLE_EQ(p.plot.left, kPicturePad + tickRoom) << width;
        EXPECT_DOUBLE_EQ(p.plot.top, heading + 16 + 4) << width;
    }

    EXPECT_EQ(
        PlaceLegend(Entries(5, 20), {0, 0, kLegendMinWidth, 600}, heading, kMeasure).cells.size(),
        5u);

    // 800 x 600: beside the plot, one column under the heading; the plot ends 14 before it.
    const CLegendPlacement beside =
        PlaceLegend(Entries(5, 20), {0, 0, 800, 600}, heading, kMeasure);
    EXPECT_FALSE(beside.below);
    EXPECT_DOUBLE_EQ(beside.rowHeight, 21);
    ASSERT_EQ(beside.cells.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(beside.cells[i].cell,
                  (CPixelRect{800 - kPicturePad - entry, heading + 4 + 21 * static_cast<double>(i),
                              entry, 21}))
            << i;
    EXPECT_DOUBLE_EQ(beside.plot.Right(), 800 - kPicturePad - entry - 14);
    EXPECT_DOUBLE_EQ(beside.plot.Bottom(), 600 - kPicturePad - 16 - 8);

    // A tall picture: under the plot in three columns, the plot's scale clear of it.
    const CLegendPlacement below =
        PlaceLegend(Entries(5, 20), {0, 0, 600, 1000}, heading, kMeasure);
    EXPECT_TRUE(below.below);
    ASSERT_EQ(below.cells.size(), 5u);
    const double column = (600 - 2 * kPicturePad) / 3, legendTop = 1000 - kPicturePad - 2 * 21;
    EXPECT_EQ(below.cells[0].cell, (CPixelRect{kPicturePad, legendTop, column - 8, 21}));
    EXPECT_EQ(below.cells[2].cell,
              (CPixelRect{kPicturePad + 2 * column, legendTop, column - 8, 21}));
    EXPECT_EQ(below.cells[4].cell,
              (CPixelRect{kPicturePad + column, legendTop + 21, column - 8, 21}));
    EXPECT_DOUBLE_EQ(below.plot.Right(), 600 - kPicturePad);
    EXPECT_NEAR(below.plot.Bottom(), legendTop - 6 - 16 - 8, 1e-9);

    // Under the plot only while it takes less than 45% of the height: 21 rows of 21 pixels do,
    // 25 do not, though the plot would still be the larger square there.
    EXPECT_TRUE(PlaceLegend(Entries(21, 80), {0, 0, 600, 1000}, heading, kMeasure).below);
    const CLegendPlacement long25 =
        PlaceLegend(Entries(25, 80), {0, 0, 600, 1000}, heading, kMeasure);
    EXPECT_FALSE(long25.below);
    // Beside, a wide entry is held to 36% of the width.
    EXPECT_DOUBLE_EQ(long25.cells.front().cell.width, 600 * 0.36);

    // A low picture: the rows beside the plot that would run past its bottom are left out.
    const CLegendPlacement low = PlaceLegend(Entries(10, 20), {0, 0, 1200, 240}, heading, kMeasure);
    EXPECT_FALSE(low.below);
    ASSERT_EQ(low.cells.size(), 8u);
    for (std::size_t i = 0; i < low.cells.size(); ++i) {
        EXPECT_EQ(low.cells[i].entry.row, i);
        EXPECT_LE(low.cells[i].cell.Bottom(), 240);
    }
    EXPECT_GT(low.cells.back().cell.Bottom() + 21, 240);
}

// The outcome line of each kind of optimum, in both languages: whole sentences with their values in
// place, the value of the optimum last, so that a narrow picture moves it onto a line of its own.
namespace {

struct COutcomeCase {
    const char* name;
    CTypedProblem problem;
    bool dual;
    std::string russian, english;
};

std::vector<COutcomeCase> OutcomeCases() {
    return {
        {"Unique", TwoSlackExample(), false, "Оптимальный план x* = (4, 0), f(x*) = 12",
         "Optimal plan x* = (4, 0), f(x*) = 12"},
        {"UniqueOfADual", TwoSlackExample(), true, "Оптимальный план y* = (4, 0), f(x*) = 12",
         "Optimal plan y* = (4, 0), f(x*) = 12"},
        {"Segment", ManyOptimaExample(), false,
         "Бесконечное множество оптимальных планов: отрезок (0, 4) – (3, 1), f(x*) = 4",
         "Infinitely many optimal plans: the segment (0, 4) – (3, 1), f(x*) = 4"},
        {"Ray", Typed("Min", {{"0", "1", ">=", "1"}}, {"0", "1"}), false,
         "Бесконечное множество оптимальных планов: луч из (0, 1), f(x*) = 1",
         "Infinitely many optimal plans: a ray from (0, 1), f(x*) = 1"},
        {"Unbounded", Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}), false,
         "Функция не ограничена на множестве планов",
         "The objective is unbounded on the set of plans"},
        {"Empty", Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}), false,
         "Множество планов пусто: ограничения несовместны",
         "The set of plans is empty: the constraints are inconsistent"},
        {"Everywhere", Typed("Max", {{"1", "1", "<=", "4"}}, {"0", "0"}), false,
         "Целевая функция равна 0: оптимален любой план",
         "The objective function is 0: every plan is optimal"},
    };
}

// The outcome line of each case in the current language.
void ExpectOutcomeTexts(bool english) {
    for (const COutcomeCase& c : OutcomeCases()) {
        CSolved s = Solve(c.problem);
        s.problem.m_bDual = c.dual;
        EXPECT_EQ(PlaneOutcomeText(s.problem, s.optimum, 0), english ? c.english : c.russian)
            << c.name;
    }
}

}  // namespace

TEST(PlaneLayout, OutcomeTexts) { ExpectOutcomeTexts(false); }

TEST(PlaneLayout, OutcomeValueGoesOntoASecondLineOnlyWhenTheLineIsTooWide) {
    const std::string unique = "Оптимальный план x* = (4, 0), f(x*) = 12";  // 40 letters
    const double wide = 40 * FixedMeasure::Letter(CPictureFont::Text);
    EXPECT_EQ(OutcomeLines(unique, wide, kMeasure), std::vector<std::string>{unique});
    EXPECT_EQ(OutcomeLines(unique, wide - 1, kMeasure),
              (std::vector<std::string>{"Оптимальный план x* = (4, 0),", "f(x*) = 12"}));
    // Without a value there is nothing to move: the line is cut when drawn.
    const std::string unbounded = "Функция не ограничена на множестве планов";
    EXPECT_EQ(OutcomeLines(unbounded, 10, kMeasure), std::vector<std::string>{unbounded});
}

TEST(PlaneLayout, VertexLabelsLeanAwayFromTheSetAndTurnBackAtThePlotsEdge) {
    const CPixelRect plot{0, 0, 400, 300};
    const CPixelPoint centre{200, 150};
    struct Case {
        const char* name;
        CPixelPoint vertex;
        bool right, below;  // where the box is, from the vertex
    } cases[] = {
        {"UpRight", {300, 100}, true, false},
        {"DownLeft", {100, 200}, false, true},
        {"RightEdgeTurnsLeft", {390, 100}, false, false},
        {"TopEdgeTurnsDown", {300, 5}, true, true},
        {"BottomLeftCorner", {5, 295}, true, false},
        // At the middle itself: up and to the right.
        {"AtTheMiddle", {200, 150}, true, false},
    };
    for (const Case& c : cases) {
        const auto labels = PlaceVertexLabels({c.vertex}, {"(1, 2)"}, centre, plot, kMeasure);
        ASSERT_EQ(labels.size(), 1u);
        const CPixelRect& box = labels[0].box;
        EXPECT_EQ(labels[0].text, "(1, 2)");
        EXPECT_DOUBLE_EQ(box.width, 6 * 7 + 4) << c.name;
        EXPECT_DOUBLE_EQ(box.height, 15) << c.name;
        EXPECT_EQ(c.right ? box.left > c.vertex.x : box.Right() < c.vertex.x, true) << c.name;
        EXPECT_EQ(c.below ? box.top > c.vertex.y : box.Bottom() < c.vertex.y, true) << c.name;
        EXPECT_TRUE(plot.Contains(box)) << c.name;
    }
}

TEST(PlaneLayout, VertexLabelOverOnePlacedAlreadyTakesAFreeCorner) {
    const CPixelRect plot{0, 0, 400, 400};
    // Both up and to the right of the middle: the second label would lie over the first.
    const std::vector<CPixelPoint> vertices = {{100, 100}, {110, 95}};
    const std::vector<std::string> texts = {"(11/3, 7/2)", "(4, 11/3)"};
    const auto labels = PlaceVertexLabels(vertices, texts, {0, 200}, plot, kMeasure);
    ASSERT_EQ(labels.size(), 2u);
    // The first is where it leans; the second goes under its vertex, clear of the first.
    EXPECT_LT(labels[0].box.Bottom(), vertices[0].y);
    EXPECT_GT(labels[0].box.left, vertices[0].x);
    EXPECT_FALSE(labels[0].box.Intersects(labels[1].box));
    EXPECT_GT(labels[1].box.top, vertices[1].y);
    EXPECT_GT(labels[1].box.left, vertices[1].x);

    // Far apart, each keeps its first place.
    const auto apart =
        PlaceVertexLabels({{100, 100}, {300, 100}}, texts, {200, 300}, plot, kMeasure);
    EXPECT_LT(apart[0].box.Right(), 100);
    EXPECT_GT(apart[1].box.left, 300);
}

TEST(PlaneLayout, WholePictureKeepsItsLabelsInsideThePlotAndClearOfTheMarks) {
    const CSolved s = Solve(TwoSlackExample());
    // Two tables at the origin share one label.
    const std::vector<CPathPoint> path = {Table(0, 0, 1, true), Table(0, 0, 2, true),
                                          Table(4, 0, 3), Table(3, 1, 4)};
    const CPlaneLayout layout =
        LayOutPlane(s.problem, s.set, s.optimum, path, 0, {0, 0, 800, 600}, kMeasure);
    const CPixelRect plot = layout.view.plot;

    EXPECT_EQ(layout.objective.text, "F(x) = 3x1 + 2x2 → max");
    ASSERT_EQ(layout.outcome.size(), 1u);
    EXPECT_EQ(layout.outcome[0].text, "Оптимальный план x* = (4, 0), f(x*) = 12");
    EXPECT_DOUBLE_EQ(layout.headingBottom, kPicturePad + 17 + 2 + 16 + 8);
    EXPECT_EQ(layout.legend.cells.size(), 8u);
    EXPECT_FALSE(layout.legend.below);

    std::vector<CPlacedText> boxed = {layout.axis1, layout.level->value, layout.direction->name};
    for (const CVertexLabel& v : layout.vertices) boxed.push_back(v.coordinates);
    for (const CPlacedText& t : layout.tables) boxed.push_back(t);
    for (const CPlacedText& t : boxed) EXPECT_TRUE(plot.Contains(t.box)) << t.text;

    ASSERT_EQ(layout.vertices.size(), 4u);
    for (const CVertexLabel& v : layout.vertices) EXPECT_TRUE(plot.Contains(v.vertex));
    EXPECT_EQ(layout.level->value.text, "F = 12");
    EXPECT_EQ(layout.direction->name.text, "c");
    ASSERT_EQ(layout.tables.size(), 3u);
    EXPECT_EQ(layout.tables[0].text, "1, 2");
    EXPECT_EQ(layout.tables[1].text, "3");
    EXPECT_EQ(layout.tables[2].text, "4");

    // Each line's number is well inside the plot and off the vertices and the plans.
    ASSERT_EQ(layout.lines.size(), 2u);
    const double r = layout.numberRadius;
    EXPECT_DOUBLE_EQ(r, 15 * 0.62);
    for (const CConstraintLine& line : layout.lines) {
        EXPECT_TRUE(plot.Adjusted(r + 16, r + 16, -r - 16, -r - 16).Contains(line.number))
            << line.row;
        for (const CVertexLabel& v : layout.vertices)
            EXPECT_GT(Distance(line.number, v.vertex), 2 * r) << line.row;
    }
    EXPECT_GT(Distance(layout.lines[0].number, layout.lines[1].number), 2 * r);

    // The scale's numbers stand under the plot and left of it.
    ASSERT_FALSE(layout.ticksX.empty());
    ASSERT_FALSE(layout.ticksY.empty());
    for (const CTick& t : layout.ticksX) EXPECT_GT(t.box.top, plot.Bottom());
    for (const CTick& t : layout.ticksY) EXPECT_LT(t.box.Right(), plot.left);
    EXPECT_FALSE(layout.emptyNotice);
    EXPECT_TRUE(layout.rays.empty());
}

TEST(PlaneLayout, SmallPictureHasNoLegendAndTwoOutcomeLines) {
    const CSolved s = Solve(TwoSlackExample());
    const CPlaneLayout layout =
        LayOutPlane(s.problem, s.set, s.optimum, {}, 0, {0, 0, 320, 240}, kMeasure);
    EXPECT_TRUE(layout.legend.cells.empty());
    ASSERT_EQ(layout.outcome.size(), 2u);
    EXPECT_EQ(layout.outcome[1].text, "f(x*) = 12");
    EXPECT_DOUBLE_EQ(layout.outcome[1].box.top, layout.outcome[0].box.Bottom());
}

TEST(PlaneLayout, EmptySetIsSaidInTheMiddleOfThePlot) {
    const CSolved s =
        Solve(Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}));
    const CPlaneLayout layout = LayOutPlane(s.problem, s.set, s.optimum, {Table(0, 0, 1, true)}, 0,
                                            {0, 0, 800, 600}, kMeasure);
    ASSERT_TRUE(layout.emptyNotice);
    EXPECT_EQ(layout.emptyNotice->text, "Множество планов пусто");
    EXPECT_NEAR(layout.emptyNotice->box.Center().x, layout.view.plot.Center().x, 1e-9);
    EXPECT_NEAR(layout.emptyNotice->box.Center().y, layout.view.plot.Center().y, 1e-9);
    EXPECT_TRUE(layout.vertices.empty());
    EXPECT_FALSE(layout.level);
    // Both lines cross the view, which holds every crossing with the axes.
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_GE(layout.view.x1, 3);
    EXPECT_GE(layout.view.y1, 3);
}

TEST(PlaneLayout, UnboundedSetsRaysRunToTheEdgeOfTheView) {
    const CSolved s = Solve(Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}));
    const CPlaneLayout layout =
        LayOutPlane(s.problem, s.set, s.optimum, {}, 0, {0, 0, 800, 600}, kMeasure);
    EXPECT_EQ(layout.outcome[0].text,
              "Функция не ограничена на множестве планов; множество планов не ограничено");
    ASSERT_EQ(layout.rays.size(), 2u);
    const CPixelRect plot = layout.view.plot;
    for (const CPixelSegment& ray : layout.rays) {
        const bool onEdge =
            std::abs(ray.to.x - plot.Right()) < 1e-6 || std::abs(ray.to.y - plot.top) < 1e-6;
        EXPECT_TRUE(onEdge) << ray.to.x << ", " << ray.to.y;
    }
    // The polygon that is filled reaches to the view's top right, less than a pixel beyond.
    double right = 0, top = 0;
    for (const CPlanePoint& p : PlaneSetInView(s.problem, s.set, layout.view)) {
        right = std::max(right, ToDouble(p.m_x));
        top = std::max(top, ToDouble(p.m_y));
    }
    EXPECT_GE(right, layout.view.x1);
    EXPECT_LT(right, layout.view.x1 + 1 / layout.view.Sx());
    EXPECT_GE(top, layout.view.y1);
    EXPECT_LT(top, layout.view.y1 + 1 / layout.view.Sy());
}

namespace {

// A two-variable example file with the path of a run of it: none, every table "Авто" shows, or
// every table "Результат" passes.
enum class CRunKind { None, Auto, Result };

std::vector<CPathPoint> RunPath(CTypedProblem typed, const CPlaneProblem& plane, CRunKind kind) {
    if (kind == CRunKind::None) return {};
    CProblemStore store;
    if (store.Build(typed).m_refusal.has_value()) return {};
    CResultsRun run(store);
    CRunPath path(plane, run.Engine());
    run.Open();
    if (kind == CRunKind::Result) {
        run.OnResult();
    } else {
        for (int i = 0; i < 50 && run.IsAutoEnabled(); ++i) run.OnAuto();
    }
    return path.Points();
}

// Every box a label is drawn in: the heading, the legend, the texts on the plot and the circles
// of the lines' numbers, with a name for the message.
std::vector<std::pair<std::string, CPixelRect>> LabelBoxes(const CPlaneLayout& layout) {
    std::vector<std::pair<std::string, CPixelRect>> boxes;
    auto add = [&boxes](const std::string& what, const CPlacedText& t) {
        if (!t.text.empty()) boxes.push_back({what + " \"" + t.text + "\"", t.box});
    };
    add("objective", layout.objective);
    for (const CPlacedText& t : layout.outcome) add("outcome", t);
    for (const CLegendCell& c : layout.legend.cells) add("legend", {c.entry.text, c.cell});
    add("axis", layout.axis1);
    add("axis", layout.axis2);
    for (const CVertexLabel& v : layout.vertices) add("vertex", v.coordinates);
    if (layout.level) add("level", layout.level->value);
    if (layout.direction) add("direction", layout.direction->name);
    for (const CPlacedText& t : layout.tables) add("tables", t);
    if (layout.emptyNotice) add("notice", *layout.emptyNotice);
    for (const CConstraintLine& line : layout.lines)
        if (line.numbered)
            add("line number",
                {std::to_string(line.row + 1), MarkBox(line.number, layout.numberRadius + 0.75)});
    return boxes;
}

// The marks as drawn: a vertex's dot of radius 3.5, a plan's mark of radius 5 with a pen of 2.
std::vector<std::pair<std::string, CPixelRect>> MarkBoxes(const CPlaneLayout& layout,
                                                          const std::vector<CPathPoint>& path) {
    std::vector<std::pair<std::string, CPixelRect>> marks;
    for (const CVertexLabel& v : layout.vertices)
        marks.push_back({"vertex dot", MarkBox(v.vertex, 3.5)});
    for (const CPathPoint& p : path)
        marks.push_back({"plan of table " + std::to_string(p.m_nTableau),
                         MarkBox(layout.view.Map(p.m_point), 6)});
    return marks;
}

// The heads of the arrows as drawn, by their tips and the middles of their triangles: the
// direction's (12 pixels long) at its end, and each step of the path's (11 pixels) 7 pixels short
// of the plan it goes to, for steps of 12 pixels or more.
std::vector<std::pair<std::string, CPixelPoint>> ArrowHeads(const CPlaneLayout& layout,
                                                            const std::vector<CPathPoint>& path) {
    std::vector<std::pair<std::string, CPixelPoint>> heads;
    const auto head = [&heads](const std::string& what, CPixelPoint tip, CPixelPoint u,
                               double length) {
        heads.push_back({"tip of the " + what, tip});
        heads.push_back({"middle of the " + what, tip - u * (length * 2 / 3)});
    };
    if (layout.direction) {
        const CPixelSegment& a = layout.direction->arrow;
        const double length = Distance(a.from, a.to);
        if (length > 1e-6) head("direction's head", a.to, (a.to - a.from) / length, 12);
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        const CPixelPoint a = layout.view.Map(path[i - 1].m_point);
        const CPixelPoint b = layout.view.Map(path[i].m_point);
        const double length = Distance(a, b);
        if (length < 12) continue;
        const CPixelPoint u = (b - a) / length;
        head("head of step " + std::to_string(i), b - u * 7, u, 11);
    }
    return heads;
}

// The heading's and the legend's lines stand one under the other and may touch; every label on
// the plot keeps clear of the others.
bool OnPlot(const std::string& what) {
    for (const char* heading : {"objective", "outcome", "legend"})
        if (what.rfind(heading, 0) == 0) return false;
    return true;
}

CPixelRect Grown(const CPixelRect& box) {
    return box.Adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap);
}

// No two labels meet, and those on the plot do not even touch: each keeps kLabelGap clear round
// its box; no label covers a mark or an arrow's head; the axes' names and the vertices'
// coordinates each stand where they cannot be read as another's.
void ExpectLabelsApart(const CPlaneLayout& layout, const std::vector<CPathPoint>& path,
                       const std::string& where) {
    const auto labels = LabelBoxes(layout);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE((OnPlot(labels[i].first) && OnPlot(labels[j].first)
                              ? Grown(labels[i].second)
                              : labels[i].second)
                             .Intersects(labels[j].second))
                << where << labels[i].first << " over " << labels[j].first;
    // The axes' names keep wider clear of the labels beside them on the
    // plot, so that no coordinates beside an axis's end read as one text
    // with its name.
    for (const auto& caption : labels)
        if (caption.first.rfind("axis", 0) == 0)
            for (const auto& label : labels)
                if (OnPlot(label.first) && label.first.rfind("axis", 0) != 0) {
                    EXPECT_FALSE(caption.second.Adjusted(-kCaptionGap, 0, kCaptionGap, 0)
                                     .Intersects(label.second))
                        << where << label.first << " beside " << caption.first;
                }
    // Each vertex's coordinates lie beside it or nearer it than any other
    // vertex, or they would be read as that one's.
    for (const CVertexLabel& v : layout.vertices) {
        if (v.coordinates.text.empty()) continue;
        const double own = DistanceToBox(v.vertex, v.coordinates.box);
        if (own <= kLabelBeside) continue;
        for (const CVertexLabel& other : layout.vertices)
            if (Distance(other.vertex, v.vertex) >= 1) {
                EXPECT_LT(own, DistanceToBox(other.vertex, v.coordinates.box))
                    << where << v.coordinates.text << " nearer the vertex "
                    << other.coordinates.text;
            }
    }
    for (const auto& label : labels)
        for (const auto& mark : MarkBoxes(layout, path))
            EXPECT_FALSE(label.second.Intersects(mark.second))
                << where << label.first << " over " << mark.first;
    // Nor does a label on the plot hide the head of an arrow, which would
    // leave a step of the path or the direction without its way: the tip
    // and the middle of each head stay kLabelGap clear of every label.
    for (const auto& label : labels)
        if (OnPlot(label.first)) {
            for (const auto& head : ArrowHeads(layout, path))
                EXPECT_FALSE(Grown(label.second).Contains(head.second))
                    << where << label.first << " over the " << head.first;
        }
}

}  // namespace

TEST(PlaneLayout, NoLabelCoversAnotherOrAMarkAtAnySize) {
    // Every shape from the graphical window's smallest canvas (320 x 240) up, on both sides of
    // the width where the legend comes in.
    std::vector<std::pair<double, double>> sizes;
    for (const double width : {320, 340, 360, 400, 440, 480, 520, 559, 560, 640, 800, 1000, 1600})
        for (const double height : {240, 260, 300, 330, 360, 420, 480, 600, 800, 1000})
            sizes.push_back({width, height});
    const StretchedMeasure wide(1.3, 1), tall(1, 1.25), large(1.3, 1.25);
    const CTextMeasure* const measures[] = {&kMeasure, &wide, &tall, &large};
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LP_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".txt") continue;
        auto read = ReadProblemFile(entry.path().string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << entry.path();
        const CTypedProblem typed = std::get<CTypedProblem>(read);
        const CPlaneReading reading = ReadPlaneProblem(typed);
        if (!reading.m_problem) continue;
        const CPlaneProblem& plane = *reading.m_problem;
        const CPlaneSet set = FindPlaneSet(plane);
        const CPlaneOptimum optimum = FindPlaneOptimum(plane, set);
        for (const CRunKind kind : {CRunKind::None, CRunKind::Auto, CRunKind::Result}) {
            const std::vector<CPathPoint> path = RunPath(typed, plane, kind);
            for (const int mode : {0, 1})
                for (const auto& [width, height] : sizes)
                    for (const CTextMeasure* measure : measures) {
                        ++pictures;
                        const CPlaneLayout layout = LayOutPlane(plane, set, optimum, path, mode,
                                                                {0, 0, width, height}, *measure);
                        const std::string where = entry.path().filename().string() + " run " +
                                                  std::to_string(static_cast<int>(kind)) +
                                                  " mode " + std::to_string(mode) + " at " +
                                                  std::to_string(int(width)) + " x " +
                                                  std::to_string(int(height)) +
                                                  (measure == &kMeasure ? "" : " stretched") + ": ";
                        ExpectLabelsApart(layout, path, where);
                        // From 640 x 480 up nothing is left out for want of room.
                        if (width >= 640 && height >= 480 && measure == &kMeasure) {
                            for (const CVertexLabel& v : layout.vertices)
                                EXPECT_FALSE(v.coordinates.text.empty()) << where << "a vertex";
                            for (const CConstraintLine& line : layout.lines)
                                EXPECT_TRUE(line.numbered) << where << "line " << line.row + 1;
                            EXPECT_FALSE(layout.axis1.text.empty()) << where;
                            if (set.m_bEmpty) {
                                EXPECT_TRUE(layout.emptyNotice) << where;
                            }
                        }
                    }
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST(PlaneLayout, LegendNoticeSaysWhatIsLeftOut) {
    CLegendPlacement legend;
    EXPECT_EQ(LegendNoticeText(legend), "");
    legend.hidden = 3;
    EXPECT_EQ(LegendNoticeText(legend), "Легенда скрыта: окно мало для неё, увеличьте его");
    legend.cells.push_back({});
    EXPECT_EQ(LegendNoticeText(legend),
              "Легенда показана не вся: окно мало для неё, увеличьте его");
    // A small picture leaves the whole legend out, and says so; a large one shows all of it.
    const CSolved s = Solve(TwoSlackExample());
    const auto entries = PlaneLegendEntries(s.problem, s.set, s.optimum, {}, 0);
    const CLegendPlacement small = PlaceLegend(entries, {0, 0, 400, 300}, 50, kMeasure);
    EXPECT_EQ(small.hidden, entries.size());
    const CLegendPlacement large = PlaceLegend(entries, {0, 0, 800, 600}, 50, kMeasure);
    EXPECT_EQ(large.hidden, 0u);
    EXPECT_EQ(LegendNoticeText(large), "");
}

// The picture's texts under English: whole sentences with their values in place, the value of
// the optimum still last so that a narrow picture moves it onto a line of its own.
TEST(PlaneLayout, EnglishTexts) {
    const lp_test::CEnglishTexts english;
    ASSERT_TRUE(english.Chosen());
    ExpectOutcomeTexts(true);
    const std::string unique = "Optimal plan x* = (4, 0), f(x*) = 12";
    EXPECT_EQ(OutcomeLines(unique, 10, kMeasure),
              (std::vector<std::string>{"Optimal plan x* = (4, 0),", "f(x*) = 12"}));

    const CSolved unbounded = Solve(Typed("Max", {{"1", "1", ">=", "2"}}, {"1", "1"}));
    const CPlaneLayout layout = LayOutPlane(unbounded.problem, unbounded.set, unbounded.optimum, {},
                                            0, {0, 0, 800, 600}, kMeasure);
    ASSERT_FALSE(layout.outcome.empty());
    EXPECT_EQ(layout.outcome[0].text,
              "The objective is unbounded on the set of plans; the set of plans is unbounded");

    const CSolved empty =
        Solve(Typed("Max", {{"1", "1", "<=", "1"}, {"1", "1", ">=", "3"}}, {"1", "1"}));
    const CPlaneLayout nothing = LayOutPlane(empty.problem, empty.set, empty.optimum,
                                             {Table(0, 0, 1, true)}, 0, {0, 0, 800, 600}, kMeasure);
    ASSERT_TRUE(nothing.emptyNotice);
    EXPECT_EQ(nothing.emptyNotice->text, "The set of plans is empty");

    CLegendPlacement legend;
    legend.hidden = 3;
    EXPECT_EQ(LegendNoticeText(legend),
              "Legend hidden: the window is too small for it, enlarge it");
    legend.cells.push_back({});
    EXPECT_EQ(LegendNoticeText(legend),
              "Legend not shown in full: the window is too small for it, enlarge it");

    const CPlaneReading three =
        ReadPlaneProblem(Typed("Max", {{"1", "1", "1", "<=", "4"}}, {"1", "1", "1"}));
    EXPECT_FALSE(three.m_problem);
    EXPECT_EQ(three.m_strRefusal, "The graphical method is for a problem with two variables");
}

// Every picture of the examples under English, at a few sizes: no Russian word but the axes'
// names (the problem's captions), and the labels, which take the English texts' widths, still
// apart.
TEST(PlaneLayout, EnglishPicturesHoldNoRussianAndKeepTheirLabelsApart) {
    const lp_test::CEnglishTexts english;
    ASSERT_TRUE(english.Chosen());
    const StretchedMeasure wide(1.3, 1.25);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LP_SOURCE_DIR) + "/examples")) {
        if (entry.path().extension() != ".txt") continue;
        auto read = ReadProblemFile(entry.path().string(), CTypedProblem());
        ASSERT_TRUE(std::holds_alternative<CTypedProblem>(read)) << entry.path();
        const CTypedProblem typed = std::get<CTypedProblem>(read);
        const CPlaneReading reading = ReadPlaneProblem(typed);
        if (!reading.m_problem) {
            EXPECT_EQ(lp_test::CyrillicWords(reading.m_strRefusal), std::vector<std::string>{})
                << entry.path();
            continue;
        }
        const CPlaneProblem& plane = *reading.m_problem;
        const CPlaneSet set = FindPlaneSet(plane);
        const CPlaneOptimum optimum = FindPlaneOptimum(plane, set);
        for (const CRunKind kind : {CRunKind::None, CRunKind::Auto})
            for (const auto& [width, height] :
                 {std::pair{320.0, 240.0}, std::pair{640.0, 480.0}, std::pair{1000.0, 800.0}})
                for (const CTextMeasure* measure : {static_cast<const CTextMeasure*>(&kMeasure),
                                                    static_cast<const CTextMeasure*>(&wide)}) {
                    const std::vector<CPathPoint> path = RunPath(typed, plane, kind);
                    const CPlaneLayout layout =
                        LayOutPlane(plane, set, optimum, path, 0, {0, 0, width, height}, *measure);
                    const std::string where = entry.path().filename().string() + " at " +
                                              std::to_string(int(width)) + " x " +
                                              std::to_string(int(height)) + ": ";
                    std::string texts = LegendNoticeText(layout.legend);
                    for (const auto& label : LabelBoxes(layout)) texts += label.first + "\n";
                    for (const CLegendEntry& e : PlaneLegendEntries(plane, set, optimum, path, 0))
                        texts += e.text + "\n";
                    EXPECT_EQ(lp_test::CyrillicWords(texts, {plane.m_strAxis1, plane.m_strAxis2}),
                              std::vector<std::string>{})
                        << where;
                    ExpectLabelsApart(layout, path, where);
                }
    }
}
