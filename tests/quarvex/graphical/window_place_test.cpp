// Where the window "Графический метод" goes beside the editor, decided without a window: the
// editor's frame, the part of it that stays in sight, the screen's free part and the size wanted.
#include "quarvex/layout/window_place.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const CScreenRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

namespace {

constexpr CScreenSize kWanted{900, 660};
constexpr CScreenSize kSmallest{480, 360};

// The editor's frame at (left, top), and its left part with "Вычислить" under the menu's first
// items.
CScreenRect Editor(int left, int top) { return {left, top, 526, 372}; }
CScreenRect KeepClear(const CScreenRect& editor) {
    return {editor.left, editor.top, 200, editor.height};
}

TEST(WindowPlace, BesideTheEditorWhereTheScreenAllows) {
    // A case a line or two, as the table reads best.
    // clang-format off
    struct Case {
        const char* name;
        CScreenRect screen;
        CScreenRect editor;
        CScreenRect window;
        CScreenRect editorAfter;  // where the editor is then
    } cases[] = {
        {"RoomOnTheRight", {0, 0, 1920, 1080}, Editor(240, 150), {774, 150, 900, 660},
         Editor(240, 150)},
        {"EditorAtTheRightEdgeGoesLeft", {0, 0, 1920, 1080}, Editor(1300, 150),
         {392, 150, 900, 660}, Editor(1300, 150)},
        // Less than the whole width on the right, but a useful picture: narrower, beside.
        {"NarrowerOnTheRight", {0, 0, 1440, 900}, Editor(100, 100), {634, 100, 806, 660},
         Editor(100, 100)},
        // A portrait screen: under the editor, kept inside the screen's width.
        {"BelowOnATallScreen", {0, 0, 1000, 1200}, Editor(237, 50), {100, 430, 900, 660},
         Editor(237, 50)},
        // The editor centred on 1280 x 1024 leaves 369 pixels each side: it moves to the left
        // edge, and the window stands on its right, level with it.
        {"CentredEditorMovesLeft", {0, 0, 1280, 1024}, Editor(377, 326), {534, 326, 746, 660},
         Editor(0, 326)},
        {"CentredOn1024x768", {0, 0, 1024, 768}, Editor(249, 198), {534, 108, 490, 660},
         Editor(0, 198)},
        // Under the editor there is room for 900 x 370 only; moved to the left edge, it leaves
        // 746 x 660 on its right, which is worth the move.
        {"MovesRatherThanASquatWindow", {0, 0, 1280, 1024}, Editor(369, 296),
         {534, 296, 746, 660}, Editor(0, 296)},
        // A second screen to the right of the first.
        {"SecondScreen", {1920, 0, 1920, 1080}, Editor(2160, 150), {2694, 150, 900, 660},
         Editor(2160, 150)},
        // Too small for both: over the editor's right part, never over its left part.
        {"SmallScreenCoversOnlyTheRightPart", {0, 0, 800, 600}, Editor(137, 114),
         {345, 0, 455, 600}, Editor(137, 114)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const CWindowPlace place =
            PlaceBesideEditor(c.screen, c.editor, KeepClear(c.editor), kWanted, kSmallest);
        EXPECT_EQ(place.window, c.window) << c.name;
        EXPECT_EQ(place.editor, c.editorAfter) << c.name;
        EXPECT_TRUE(c.screen.Contains(place.window)) << c.name;
        EXPECT_TRUE(c.screen.Contains(place.editor)) << c.name;
        EXPECT_FALSE(place.window.Intersects(KeepClear(place.editor))) << c.name;
    }
}

TEST(WindowPlace, NeverOverTheKeptPartOnAnyScreen) {
    // Every editor position on screens from 640 x 480 up: the window is inside the screen, and
    // it covers the editor only when neither a side nor a move of the editor leaves it room.
    for (const CScreenRect screen :
         {CScreenRect{0, 0, 640, 480}, CScreenRect{0, 0, 800, 600}, CScreenRect{0, 0, 1024, 768},
          CScreenRect{0, 0, 1366, 768}, CScreenRect{0, 24, 1920, 1056}}) {
        for (int left = screen.left; left + 526 <= screen.Right(); left += 37)
            for (int top = screen.top; top + 372 <= screen.Bottom(); top += 41) {
                const CScreenRect editor = Editor(left, top);
                const CWindowPlace place =
                    PlaceBesideEditor(screen, editor, KeepClear(editor), kWanted, kSmallest);
                const std::string where = std::to_string(screen.width) + " at " +
                                          std::to_string(left) + ", " + std::to_string(top);
                EXPECT_TRUE(screen.Contains(place.window)) << where;
                EXPECT_FALSE(place.window.Intersects(KeepClear(place.editor))) << where;
                EXPECT_GT(place.window.width, 0) << where;
                EXPECT_GT(place.window.height, 0) << where;
                if (screen.width >= 1024) {
                    EXPECT_FALSE(place.window.Intersects(place.editor)) << where;
                }
            }
    }
}

TEST(WindowPlace, NeverLargerThanTheScreen) {
    const CScreenRect screen{0, 0, 600, 400};
    const CScreenRect editor{50, 10, 500, 380};
    const CWindowPlace place =
        PlaceBesideEditor(screen, editor, {50, 10, 150, 380}, kWanted, kSmallest);
    EXPECT_TRUE(screen.Contains(place.window));
    EXPECT_FALSE(place.window.Intersects({50, 10, 150, 380}));
}

}  // namespace
