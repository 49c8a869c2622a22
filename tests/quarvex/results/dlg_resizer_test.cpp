// The resizer's geometry on a dialog that exists only as rectangles: the results dialog's own rule
// table, proportional and relative rules, overlap hiding and passes that leave no trace.
#include "quarvex/layout/dlg_resizer.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

// Exercises rule-driven control placement without a window: a fake host keeps the client rectangle
// and control rectangles in memory, and a resizer reads and writes them through the host
// interface. Tests set the size and controls, call Init to take that layout as the start, change
// the client size, call OnSize and compare the rectangles left in the map. The host must be filled
// before Init, because later placements are measured from what it held then. A smaller group of
// checks calls the edge arithmetic directly.
void PrintTo(const ResizerRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Stands in for the dialog window. Tests write its public fields directly, while the resizer sees
// them through the CResizeHost overrides, so a moved control is read back from the same map that
// supplied its starting rectangle.
class FakeDialog : public CResizeHost {
public:
    ResizerRect client;
    std::map<std::int32_t, ResizerRect> controls;
    // The flag is inverted against the method that reads it: true takes the control out of the
    // test, and an id with no entry takes part.
    std::map<std::int32_t, bool> outOfOverlapTest;  // hidden, or clipping its siblings
    // Counts MoveControl calls, so a test can tell a pass that moved nothing from one that rewrote
    // the same rectangles.
    int moves = 0;

    ResizerRect ClientRect() const override { return client; }
    // For an unknown id this returns false and leaves rect untouched, so the caller must check the
    // result before using it.
    bool ControlRect(std::int32_t id, ResizerRect& rect) const override {
        auto it = controls.find(id);
        if (it == controls.end()) return false;
        rect = it->second;
        return true;
    }
    bool TakesPartInOverlapTest(std::int32_t id) const override {
        auto it = outOfOverlapTest.find(id);
        return it == outOfOverlapTest.end() || !it->second;
    }
    void MoveControl(std::int32_t id, const ResizerRect& rect) override {
        controls[id] = rect;
        ++moves;
    }
    void Resize(std::int32_t width, std::int32_t height) { client = {0, 0, width, height}; }
};

// Takes a width and height, whereas a braced ResizerRect takes right and bottom: R(10, 80, 20, 10)
// is {10, 80, 30, 90}.
ResizerRect R(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return {left, top, left + width, top + height};
}

// The results dialog at 1.5 pixels per dialog unit, from its resource layout.
FakeDialog ResultsDialog() {
    FakeDialog d;
    d.Resize(654, 297);
    // Position and size are scaled and truncated separately, so right is not the scaled right
    // edge. The grid's x 7 becomes 10 and its width 422 becomes 633, giving right 643.
    auto du = [](int x, int y, int w, int h) {
        return R(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2);
    };
    d.controls[1012] = du(7, 7, 422, 103);
    d.controls[1022] = du(16, 119, 115, 15);
    d.controls[1023] = du(147, 119, 60, 13);
    d.controls[1024] = du(119, 137, 196, 54);
    d.controls[1025] = du(29, 154, 63, 13);
    d.controls[1026] = du(29, 172, 63, 13);
    d.controls[1029] = du(337, 119, 88, 15);
    d.controls[1027] = du(346, 138, 63, 18);
    d.controls[1031] = du(29, 136, 63, 13);
    return d;
}

// Builds a rule that shifts an edge by as much as the reference edge has moved since the start.
// Reference 0 means the client area; another value is the id of a control.
constexpr EDGE_RULE Offset(std::int32_t edge, std::int32_t reference = 0) {
    return {RESIZE_OFFSET, reference, edge};
}

}  // namespace

// Growth of 100 by 50 takes the grid from {10, 10, 643, 164} to {10, 10, 743, 214}, while the
// other eight controls keep their size and drop by 50.
TEST(DlgResizer, ResultsDialogGridTakesTheGrowthOthersFollowTheBottomLeft) {
    FakeDialog d = ResultsDialog();
    const auto before = d.controls;
    CDlgResizer resizer;
    ASSERT_TRUE(resizer.Init(&d, nullptr, kResultsDlgResizeRules, kResultsDlgResizeRuleCount));
    ASSERT_EQ(kResultsDlgResizeRuleCount, 9);

    d.Resize(654 + 100, 297 + 50);
    EXPECT_EQ(resizer.OnSize(), 9);
    const ResizerRect grid = before.at(1012);
    EXPECT_EQ(d.controls.at(1012),
              (ResizerRect{grid.left, grid.top, grid.right + 100, grid.bottom + 50}));
    for (std::int32_t id : {1022, 1023, 1024, 1025, 1026, 1027, 1029, 1031}) {
        const ResizerRect o = before.at(id);
        EXPECT_EQ(d.controls.at(id), (ResizerRect{o.left, o.top + 50, o.right, o.bottom + 50}))
            << id;
    }

    // Shrinking below the start: the grid loses the difference, the others move up.
    d.Resize(654 - 40, 297 - 30);
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(1012),
              (ResizerRect{grid.left, grid.top, grid.right - 40, grid.bottom - 30}));
    EXPECT_EQ(d.controls.at(1027).top, before.at(1027).top - 30);

    // Back to the starting size: exactly the starting layout, whatever passes came between.
    for (int w : {300, 2000, 655, 11}) {
        // These sizes include extremes such as 11 by 5, where the grid's computed right edge falls
        // left of its left edge. Restoring the layout exactly afterwards requires each pass to
        // work from the starting rectangles; working from the previous pass would carry truncation
        // or hiding forward.
        d.Resize(w, w / 2);
        resizer.OnSize();
    }
    d.Resize(654, 297);
    resizer.OnSize();
    EXPECT_EQ(d.controls, before);
}

TEST(DlgResizer, SizeMessageBeforeInitOrAfterClearDoesNothing) {
    FakeDialog d = ResultsDialog();
    CDlgResizer resizer;
    EXPECT_EQ(resizer.OnSize(), 0);
    EXPECT_EQ(d.moves, 0);

    // Init records the start without moving anything, which the move count of 0 at the end also
    // covers.
    resizer.Init(&d, nullptr, kResultsDlgResizeRules, kResultsDlgResizeRuleCount);
    resizer.Clear();
    d.Resize(900, 500);
    EXPECT_EQ(resizer.OnSize(), 0);
    EXPECT_EQ(d.moves, 0);
}

// The new edge is the starting edge times the new extent over the starting extent, truncated: 100
// * 530 / 400 gives 132. A width of 0 simply gives 0, since the divisor is the starting width.
TEST(DlgResizer, ProportionalEdgeKeepsItsShareOfTheWidth) {
    FakeDialog d;
    d.Resize(400, 100);
    d.controls[1] = R(100, 10, 50, 20);  // left at a quarter of the width
    const RESIZE_RULE rules[] = {{1,
                                  {RESIZE_PROPORTIONAL, 0, EDGE_LEFT},
                                  Offset(EDGE_TOP),
                                  {RESIZE_KEEP_WIDTH, 0, 0},
                                  {RESIZE_KEEP_HEIGHT, 0, 0}}};
    CDlgResizer resizer;
    resizer.Init(&d, nullptr, rules, 1);

    struct Case {
        std::int32_t width;
        std::int32_t left;
    } cases[] = {{800, 200}, {530, 132} /* 132.5 truncated */, {401, 100}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        d.Resize(c.width, 100);
        resizer.OnSize();
        EXPECT_EQ(d.controls.at(1), R(c.left, 10, 50, 20)) << "width " << c.width;
    }
}

// A starting width of 0 would otherwise be a division by zero. With 1 in its place, left becomes 3
// * 10 / 1 = 30.
TEST(DlgResizer, ProportionalFromAnEmptyStartCountsTheExtentAsOne) {
    FakeDialog d;
    d.Resize(0, 0);
    d.controls[1] = R(3, 0, 5, 5);
    const RESIZE_RULE rules[] = {{1,
                                  {RESIZE_PROPORTIONAL, 0, EDGE_LEFT},
                                  Offset(EDGE_TOP),
                                  {RESIZE_KEEP_WIDTH, 0, 0},
                                  {RESIZE_KEEP_HEIGHT, 0, 0}}};
    CDlgResizer resizer;
    resizer.Init(&d, nullptr, rules, 1);
    d.Resize(10, 10);
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(1).left, 30);
}

// The product must be formed in a type wider than 32 bits before dividing: 10,000,000,000 / 100000
// is 100000, which fits again.
TEST(DlgResizer, ProportionalOnLargeRectanglesDoesNotWrap) {
    FakeDialog d;
    d.Resize(100000, 100);
    d.controls[1] = R(50000, 0, 10, 10);
    const RESIZE_RULE rules[] = {{1,
                                  {RESIZE_PROPORTIONAL, 0, EDGE_LEFT},
                                  Offset(EDGE_TOP),
                                  {RESIZE_KEEP_WIDTH, 0, 0},
                                  {RESIZE_KEEP_HEIGHT, 0, 0}}};
    CDlgResizer resizer;
    resizer.Init(&d, nullptr, rules, 1);
    d.Resize(200000, 100);  // 50000 * 200000 does not fit 32 bits
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(1).left, 100000);
}

// Rules are applied in table order, and within a rule left and top are placed before right and
// bottom, so an edge may refer to a control placed earlier or to its own control's earlier edges.
// Control 1's right moves from 110 to 160, so control 2's left goes from 120 to 170, and its right
// follows that shift from 160 to 210.
TEST(DlgResizer, EdgesFollowEarlierControlsAndTheControlItself) {
    FakeDialog d;
    d.Resize(300, 200);
    d.controls[1] = R(10, 10, 100, 50);
    d.controls[2] = R(120, 10, 40, 20);  // 10 pixels right of control 1
    const RESIZE_RULE rules[] = {
        {1, Offset(EDGE_LEFT), Offset(EDGE_TOP), Offset(EDGE_RIGHT), Offset(EDGE_BOTTOM)},
        // Left follows control 1's right; right follows its own new left; bottom its own new top.
        {2, Offset(EDGE_RIGHT, 1), Offset(EDGE_VCENTER, 1), Offset(EDGE_LEFT, 2),
         Offset(EDGE_TOP, 2)},
    };
    CDlgResizer resizer;
    resizer.Init(&d, nullptr, rules, 2);
    d.Resize(350, 260);
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(1), (ResizerRect{10, 10, 160, 120}));
    // Control 1's vertical centre moved from 35 to 65.
    EXPECT_EQ(d.controls.at(2), (ResizerRect{170, 40, 210, 60}));
}

// A reference to a control not yet placed in this pass, or absent from the table, contributes no
// movement. Control 1 therefore keeps left and top at 10, while right and bottom still follow the
// client from 50 to 80 and from 30 to 80. Reordering a rule table can thus freeze an edge without
// an error.
TEST(DlgResizer, UnresolvedReferenceLeavesTheEdgeWhereItWas) {
    FakeDialog d;
    d.Resize(300, 200);
    d.controls[1] = R(10, 10, 40, 20);
    d.controls[2] = R(100, 100, 40, 20);
    const RESIZE_RULE rules[] = {
        // Control 2 is placed only after control 1; 99 is in no rule at all.
        {1, Offset(EDGE_LEFT, 2), Offset(EDGE_TOP, 99), Offset(EDGE_RIGHT), Offset(EDGE_BOTTOM)},
        {2,
         Offset(EDGE_LEFT),
         Offset(EDGE_BOTTOM),
         {RESIZE_KEEP_WIDTH, 0, 0},
         {RESIZE_KEEP_HEIGHT, 0, 0}},
    };
    CDlgResizer resizer;
    resizer.Init(&d, nullptr, rules, 2);
    d.Resize(330, 250);
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(1), (ResizerRect{10, 10, 80, 80}));
    EXPECT_EQ(d.controls.at(2), R(100, 150, 40, 20));
}

// Centres are the halved sum of two opposite edges, rounded toward zero, so negative coordinates
// round up: (-7 + 2) / 2 gives -2.
TEST(DlgResizer, UnknownSelectorsAndTypesGiveZero) {
    const ResizerRect r{-3, -7, 0, 2};
    struct Case {
        std::int32_t edge;
        std::int32_t value;
    } cases[] = {{EDGE_LEFT, -3},
                 {EDGE_TOP, -7},
                 {EDGE_RIGHT, 0},
                 {EDGE_BOTTOM, 2},
                 {EDGE_HCENTER, -1} /* -1.5 toward zero */,
                 {EDGE_VCENTER, -2} /* -2.5 */,
                 {0, 0},
                 {7, 0}};
    for (const Case& c : cases) EXPECT_EQ(RectEdge(r, c.edge), c.value) << "edge " << c.edge;

    const ResizerRect o = R(10, 10, 5, 5);
    // Rule type 9 is unknown, so the result is 0 and not the starting edge of 10, unlike an
    // unresolved reference, which leaves the edge in place.
    EXPECT_EQ(PlaceEdge({9, 0, EDGE_LEFT}, EDGE_LEFT, o, o, o, o), 0);
    // An offset to an unknown selector measures from 0 on both rectangles: the edge stays put.
    EXPECT_EQ(PlaceEdge({RESIZE_OFFSET, 0, 42}, EDGE_LEFT, o, R(0, 0, 1, 1), R(0, 0, 9, 9), o), 10);
}

// Hiding is done by giving a control an empty rectangle, and the control earlier in the table is
// the one that stays. Controls 2 and 3 do not overlap each other at the small size, as their
// vertical spans are 70..110 and 10..50, so control 1 alone causes both to vanish.
TEST(DlgResizer, OverlappingControlDisappearsUntilSeparatedAgain) {
    FakeDialog d;
    d.Resize(200, 200);
    d.controls[1] = R(0, 0, 100, 100);    // stays at the top left
    d.controls[2] = R(150, 150, 40, 40);  // keeps its distance to the bottom right
    d.controls[3] = R(150, 10, 40, 40);   // keeps its distance to the right, top fixed
    const EDGE_RULE keepW{RESIZE_KEEP_WIDTH, 0, 0};
    const EDGE_RULE keepH{RESIZE_KEEP_HEIGHT, 0, 0};
    const RESIZE_RULE rules[] = {
        {1, Offset(EDGE_LEFT), Offset(EDGE_TOP), keepW, keepH},
        {2, Offset(EDGE_RIGHT), Offset(EDGE_BOTTOM), keepW, keepH},
        {3, Offset(EDGE_RIGHT), Offset(EDGE_TOP), keepW, keepH},
    };
    CDlgResizer resizer;
    resizer.Init(&d, nullptr, rules, 3);

    d.Resize(120, 120);  // 2 moves onto 1 (70..110) and 3 onto 1 (70..110 x 10..50)
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(1), R(0, 0, 100, 100));
    EXPECT_EQ(d.controls.at(2), ResizerRect{});
    EXPECT_EQ(d.controls.at(3), ResizerRect{});

    // The hidden controls return at full size because their placement comes from the starting
    // rectangles, not from the empty ones now in the host: 150 + (400 - 200) = 350.
    d.Resize(400, 400);
    resizer.OnSize();
    EXPECT_EQ(d.controls.at(2), R(350, 350, 40, 40));
    EXPECT_EQ(d.controls.at(3), R(350, 10, 40, 40));

    // A control out of the test (hidden or clipping its siblings) is neither hidden nor hides.
    for (std::int32_t out : {1, 2}) {
        d.outOfOverlapTest.clear();
        d.outOfOverlapTest[out] = true;
        d.Resize(120, 120);
        resizer.OnSize();
        EXPECT_EQ(d.controls.at(2), R(70, 70, 40, 40)) << "out of the test: " << out;
        // 3 overlaps 1 but not 2.
        EXPECT_EQ(d.controls.at(3).IsEmpty(), out == 2) << "out of the test: " << out;
    }
}

// With a start rectangle passed to Init, movement is measured from it even though the dialog has
// not changed size since. Top goes from 80 to 80 + (500 - 100) = 480; with a null start the first
// pass would leave it at 80.
TEST(DlgResizer, GivenInitialClientRectReplacesTheDialogs) {
    FakeDialog d;
    d.Resize(500, 500);
    d.controls[1] = R(10, 80, 20, 10);
    const RESIZE_RULE rules[] = {{1,
                                  Offset(EDGE_LEFT),
                                  Offset(EDGE_BOTTOM),
                                  {RESIZE_KEEP_WIDTH, 0, 0},
                                  {RESIZE_KEEP_HEIGHT, 0, 0}}};
    const ResizerRect start{0, 0, 100, 100};
    CDlgResizer resizer;
    resizer.Init(&d, &start, rules, 1);
    resizer.OnSize();  // the dialog is 400 taller than the given start
    EXPECT_EQ(d.controls.at(1), R(10, 480, 20, 10));
}
