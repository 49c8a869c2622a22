#include "quarvex/layout/window_place.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

enum class CSide { Right, Left, Below, Above };

// The free room on one side of `of`, as wide (or high) as the screen.
CScreenRect RoomBeside(const CScreenRect& free, const CScreenRect& of, CSide side) {
    switch (side) {
        case CSide::Right: {
            const int left = std::max(free.left, of.Right() + kWindowGap);
            return {left, free.top, std::max(0, free.Right() - left), free.height};
        }
        case CSide::Left: {
            const int right = std::min(free.Right(), of.left - kWindowGap);
            return {free.left, free.top, std::max(0, right - free.left), free.height};
        }
        case CSide::Below: {
            const int top = std::max(free.top, of.Bottom() + kWindowGap);
            return {free.left, top, free.width, std::max(0, free.Bottom() - top)};
        }
        case CSide::Above: {
            const int bottom = std::min(free.Bottom(), of.top - kWindowGap);
            return {free.left, free.top, free.width, std::max(0, bottom - free.top)};
        }
    }
    return {};
}

// The window of the size in the room on that side, beside `of` and level with it where the
// room allows.
CScreenRect PutInRoom(const CScreenRect& room, const CScreenRect& of, CSide side,
                      CScreenSize size) {
    const int w = std::min(size.width, room.width), h = std::min(size.height, room.height);
    auto clamp = [](int value, int low, int high) {
        return std::clamp(value, low, std::max(low, high));
    };
    switch (side) {
        case CSide::Right: return {room.left, clamp(of.top, room.top, room.Bottom() - h), w, h};
        case CSide::Left:
            return {room.Right() - w, clamp(of.top, room.top, room.Bottom() - h), w, h};
        case CSide::Below: return {clamp(of.left, room.left, room.Right() - w), room.top, w, h};
        case CSide::Above:
            return {clamp(of.left, room.left, room.Right() - w), room.Bottom() - h, w, h};
    }
    return {};
}

constexpr std::array<CSide, 4> kSides = {CSide::Right, CSide::Left, CSide::Below, CSide::Above};

bool Holds(const CScreenRect& room, CScreenSize size) {
    return room.width >= size.width && room.height >= size.height;
}

long long Area(const CScreenRect& room, CScreenSize size) {
    return static_cast<long long>(std::min(size.width, room.width)) *
           std::min(size.height, room.height);
}

// The side of `of` whose room takes the largest part of the size wanted, among those that hold
// `least`; none when no side does.
bool BestSide(const CScreenRect& free, const CScreenRect& of, CScreenSize wanted, CScreenSize least,
              CScreenRect& place) {
    long long best = -1;
    for (CSide side : kSides) {
        const CScreenRect room = RoomBeside(free, of, side);
        if (!Holds(room, least)) continue;
        if (Area(room, wanted) > best) {
            best = Area(room, wanted);
            place = PutInRoom(room, of, side, wanted);
        }
    }
    return best >= 0;
}

}  // namespace

CWindowPlace PlaceBesideEditor(const CScreenRect& free, const CScreenRect& editor,
                               const CScreenRect& keepClear, CScreenSize wanted,
                               CScreenSize smallest) {
    wanted = {std::min(wanted.width, free.width), std::min(wanted.height, free.height)};
    smallest = {std::min(smallest.width, wanted.width), std::min(smallest.height, wanted.height)};
    CWindowPlace place{{}, editor};
    // The whole size on the first side that holds it.
    for (CSide side : kSides) {
        const CScreenRect room = RoomBeside(free, editor, side);
        if (Holds(room, wanted)) {
            place.window = PutInRoom(room, editor, side, wanted);
            return place;
        }
    }
    // A smaller window on the side with the most room, or the editor moved to the screen's left
    // edge (or its top) to make room on its other side: the move only when it gives the window
    // a third more of the size wanted, since the user may have put the editor where it is.
    CScreenRect inPlace{};
    const bool fitsInPlace = BestSide(free, editor, wanted, smallest, inPlace);
    const long long inPlaceArea =
        fitsInPlace ? static_cast<long long>(inPlace.width) * inPlace.height : 0;
    const int keptTop =
        std::clamp(editor.top, free.top, std::max(free.top, free.Bottom() - editor.height));
    const int keptLeft =
        std::clamp(editor.left, free.left, std::max(free.left, free.Right() - editor.width));
    const std::pair<CScreenRect, CSide> moves[] = {
        {{free.left, keptTop, editor.width, editor.height}, CSide::Right},
        {{keptLeft, free.top, editor.width, editor.height}, CSide::Below},
    };
    for (const auto& [moved, side] : moves) {
        const CScreenRect room = RoomBeside(free, moved, side);
        if (!Holds(room, smallest)) continue;
        const CScreenRect window = PutInRoom(room, moved, side, wanted);
        if (static_cast<long long>(window.width) * window.height * 3 > inPlaceArea * 4) {
            place.editor = moved;
            place.window = window;
            return place;
        }
    }
    if (fitsInPlace) {
        place.window = inPlace;
        return place;
    }
    // Over the editor, but beside the part of it that stays in sight.
    CScreenRect best{};
    long long bestArea = -1;
    for (CSide side : kSides) {
        const CScreenRect room = RoomBeside(free, keepClear, side);
        if (room.width <= 0 || room.height <= 0) continue;
        if (Area(room, wanted) > bestArea) {
            bestArea = Area(room, wanted);
            best = PutInRoom(room, editor, side, wanted);
        }
    }
    place.window =
        bestArea >= 0 ? best : CScreenRect{free.left, free.top, wanted.width, wanted.height};
    return place;
}
