// Where the window "Графический метод" goes on the screen beside the editor, decided without a
// window: from the editor's frame, the part of it that must stay in sight ("Вычислить" and the
// menu's first items), the free part of the screen and the size the window would like.
//
// Rectangles are whole pixels with their right and bottom edges outside them (right = left +
// width), frames included: the caller turns the window's frame into its client area.
#pragma once

struct CScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Contains(const CScreenRect& r) const {
        return r.left >= left && r.top >= top && r.Right() <= Right() && r.Bottom() <= Bottom();
    }
    bool Intersects(const CScreenRect& r) const {
        return r.left < Right() && left < r.Right() && r.top < Bottom() && top < r.Bottom();
    }
    bool operator==(const CScreenRect&) const = default;
};

struct CScreenSize {
    int width = 0;
    int height = 0;
};

// The pixels kept between the editor and the window.
inline constexpr int kWindowGap = 8;

struct CWindowPlace {
    CScreenRect window;  // the window's frame
    CScreenRect editor;  // the editor's frame: where it was, or moved aside to make room
};

// The window goes beside the editor, in this order of sides: right, left, below, above; it keeps
// the editor's top (or left) where the screen allows. When no side holds the size wanted, the
// side with the most room takes a smaller window, not smaller than `smallest`, unless moving the
// editor to the screen's left (or top) edge leaves room for a window a third larger beside it;
// when no side holds `smallest`, the editor moves so if that leaves room for it. Only a screen too small for both covers a part of the editor, never `keepClear`: the
// window then takes the largest room beside that part. The window is never larger than the
// screen's free part, nor outside it.
CWindowPlace PlaceBesideEditor(const CScreenRect& free, const CScreenRect& editor,
                               const CScreenRect& keepClear, CScreenSize wanted,
                               CScreenSize smallest);
