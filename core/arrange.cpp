#include "arrange.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

namespace kv {

namespace {

// The lower edge of what is placed, left to right: from x on, up to the
// next step, the free room starts at y.
struct Step {
    int x;
    int y;
};

// The lowest top edge at which a window width wide can stand with its left
// edge at x, over the steps of the skyline.
int restingHeight(const std::vector<Step>& line, int x, int width) {
    int y = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int end = i + 1 < line.size() ? line[i + 1].x : x + width;
        if (end > x && line[i].x < x + width) {
            y = std::max(y, line[i].y);
        }
    }
    return y;
}

// Raises the skyline under a box placed at (x, y) with the given extent.
void raise(std::vector<Step>& line, int x, int width, int bottom) {
    const int end = x + width;
    // The height that resumes at the box's right edge.
    int after = 0;
    for (const Step& s : line) {
        if (s.x <= end) {
            after = s.y;
        }
    }
    std::vector<Step> next;
    for (const Step& s : line) {
        if (s.x < x) {
            next.push_back(s);
        }
    }
    next.push_back({x, bottom});
    const bool endIsStep =
        std::any_of(line.begin(), line.end(), [end](const Step& s) { return s.x == end; });
    if (!endIsStep) {
        next.push_back({end, after});
    }
    for (const Step& s : line) {
        if (s.x >= end) {
            next.push_back(s);
        }
    }
    line = std::move(next);
}

// True when grown, box self made larger, meets none of the other boxes.
bool freeOfOthers(const std::vector<Box>& boxes, std::size_t self, const Box& grown) {
    for (std::size_t j = 0; j < boxes.size(); ++j) {
        if (j != self && Overlap(grown, boxes[j])) {
            return false;
        }
    }
    return true;
}

// Grows box self in one direction (its width or its height) as far as its
// most, the area and the other boxes let it, by halving the step.
void grow(std::vector<Box>& boxes, std::size_t self, const Box& area, int most, bool wide) {
    Box& b = boxes[self];
    int& size = wide ? b.width : b.height;
    const int room = wide ? area.x + area.width - b.x : area.y + area.height - b.y;
    const int limit = std::min(most, room);
    int step = limit - size;
    while (step > 0) {
        Box tried = b;
        (wide ? tried.width : tried.height) += step;
        if (freeOfOthers(boxes, self, tried)) {
            size += step;
            step = std::min(step, limit - size);
        } else {
            step /= 2;
        }
    }
}

bool isBetter(const Step& a, const Step& b, bool lowestFirst) {
    return lowestFirst ? (a.y < b.y || (a.y == b.y && a.x < b.x))
                       : (a.x < b.x || (a.x == b.x && a.y < b.y));
}

// The windows at their least sizes, in the given order, each where the
// skyline of those before it lets it stand lowest (or leftmost) within
// area's size; the boxes are relative to the area's top left. Nothing when
// one does not fit.
std::optional<std::vector<Box>> pack(const Box& area, const std::vector<SizeRange>& windows,
                                     const std::vector<std::size_t>& order, bool lowestFirst) {
    std::vector<Box> boxes(windows.size());
    std::vector<Step> line{{0, 0}};
    for (const std::size_t i : order) {
        const Extent least = windows[i].least;
        std::optional<Step> best;
        for (const Step& s : line) {
            if (s.x + least.width > area.width) {
                continue;
            }
            const Step at{s.x, restingHeight(line, s.x, least.width)};
            if (at.y + least.height <= area.height && (!best || isBetter(at, *best, lowestFirst))) {
                best = at;
            }
        }
        if (!best) {
            return std::nullopt;
        }
        boxes[i] = {best->x, best->y, least.width, least.height};
        raise(line, best->x, least.width, best->y + least.height);
    }
    return boxes;
}

// The area of the smallest box at the top left that holds every box.
long long usedArea(const std::vector<Box>& boxes) {
    int width = 0;
    int height = 0;
    for (const Box& b : boxes) {
        width = std::max(width, b.x + b.width);
        height = std::max(height, b.y + b.height);
    }
    return static_cast<long long>(width) * height;
}

} // namespace

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::optional<std::vector<Box>> TileBoxes(const Box& area, const std::vector<SizeRange>& windows) {
    std::vector<std::size_t> created(windows.size());
    std::iota(created.begin(), created.end(), std::size_t{0});
    std::vector<std::size_t> tallest = created;
    std::stable_sort(tallest.begin(), tallest.end(), [&windows](std::size_t a, std::size_t b) {
        return windows[a].least.height > windows[b].least.height;
    });
    // Of the packings that hold every window (no one order or rule of
    // placing packs every mix of the program's windows), the tightest: it
    // leaves the most room for the windows to grow into.
    std::optional<std::vector<Box>> packed;
    std::vector<std::size_t> order;
    long long tightest = 0;
    for (const auto& tried : {tallest, created}) {
        for (const bool lowestFirst : {true, false}) {
            auto boxes = pack(area, windows, tried, lowestFirst);
            if (!boxes) {
                continue;
            }
            const long long used = usedArea(*boxes);
            if (!packed || used < tightest) {
                packed = std::move(boxes);
                order = tried;
                tightest = used;
            }
        }
    }
    if (!packed) {
        return std::nullopt;
    }
    std::vector<Box>& boxes = *packed;
    // The packing fills the area's top left: stretched evenly over the whole
    // area, every window keeps a room of its own (a stretch keeps boxes
    // apart), at least as large as it was. A window that may grow fills its
    // room; a fixed one stands at the room's top left.
    int usedWidth = 1;
    int usedHeight = 1;
    for (const Box& b : boxes) {
        usedWidth = std::max(usedWidth, b.x + b.width);
        usedHeight = std::max(usedHeight, b.y + b.height);
    }
    const auto stretch = [](int v, int to, int from) {
        return static_cast<int>(static_cast<long long>(v) * to / from);
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Box& b = boxes[i];
        const int left = stretch(b.x, area.width, usedWidth);
        const int top = stretch(b.y, area.height, usedHeight);
        const int right = stretch(b.x + b.width, area.width, usedWidth);
        const int bottom = stretch(b.y + b.height, area.height, usedHeight);
        b = {area.x + left, area.y + top, std::min(windows[i].most.width, right - left),
             std::min(windows[i].most.height, bottom - top)};
    }
    // What a fixed neighbour leaves free, the windows that may grow take:
    // wider first, then taller.
    for (const std::size_t i : order) {
        grow(boxes, i, area, windows[i].most.width, true);
    }
    for (const std::size_t i : order) {
        grow(boxes, i, area, windows[i].most.height, false);
    }
    return packed;
}

std::vector<Box> CascadeBoxes(const Box& area, const std::vector<SizeRange>& windows, int step) {
    const int steps = windows.empty() ? 0 : static_cast<int>(windows.size()) - 1;
    const Extent common{area.width - steps * step, area.height - steps * step};
    std::vector<Box> boxes;
    int offset = 0;
    for (const SizeRange& w : windows) {
        const Extent size{std::max(w.least.width, std::min(common.width, w.most.width)),
                          std::max(w.least.height, std::min(common.height, w.most.height))};
        boxes.push_back({area.x + offset, area.y + offset, size.width, size.height});
        offset += step;
    }
    return boxes;
}

Box PlaceInside(const Box& area, const Extent& size, int x, int y) {
    const int left = std::max(area.x, std::min(x, area.x + area.width - size.width));
    const int top = std::max(area.y, std::min(y, area.y + area.height - size.height));
    return {left, top, size.width, size.height};
}

} // namespace kv
