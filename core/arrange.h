#pragma once

// Where the child windows of the main window stand when the user arranges
// them: plain rectangles in the coordinates of the area that holds them.

#include <optional>
#include <vector>

namespace kv {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

struct Extent {
    int width = 0;
    int height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

// The sizes a window may take: least and most (equal for a fixed window).
struct SizeRange {
    Extent least;
    Extent most;
};

// True when a and b share some area (touching edges do not count).
bool Overlap(const Box& a, const Box& b);

// True when inner lies wholly inside outer.
bool Inside(const Box& inner, const Box& outer);

// "Мозаикой": one box per window, in the order given, every box inside area,
// no two overlapping, each at least its window's least size and at most its
// most. The windows are packed at their least sizes, each as high (or as far
// left) as those before it let it stand, the tallest first or in the order
// given, and the tightest of these packings is kept; it is then stretched
// over the whole area and every window that may grow takes the free room
// right of it and below it. Nothing when no such packing holds every window
// at its least size.
std::optional<std::vector<Box>> TileBoxes(const Box& area, const std::vector<SizeRange>& windows);

// "Каскадом": window i a step right and a step down from window i - 1, the
// first at the area's top left, every window as large as the area leaves it
// below and right of the last step (no larger than its most, no smaller than
// its least). The steps go on where the windows pass the area's right or
// lower edge (the area scrolls to them): each window's top strip, one step
// high, stays clear of every window after it, so that every title bar can
// be seen and clicked, however many windows there are and however small the
// area.
std::vector<Box> CascadeBoxes(const Box& area, const std::vector<SizeRange>& windows, int step);

// A window of the given size at (x, y), moved left and up just as far as it
// takes to lie inside area; at the area's top left when it is larger.
Box PlaceInside(const Box& area, const Extent& size, int x, int y);

} // namespace kv
