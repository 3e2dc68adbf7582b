#include "core/arrange.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace kv {
void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}
} // namespace kv

namespace {

using kv::Box;
using kv::Extent;
using kv::SizeRange;

constexpr int Any = 1 << 20;

SizeRange fixedAt(int w, int h) {
    return {{w, h}, {w, h}};
}
SizeRange atLeast(int w, int h) {
    return {{w, h}, {Any, Any}};
}

// The child windows of the program in their frames: the views of A, B and C,
// the linear-system window, the editors and "Точный расчёт".
const SizeRange View = atLeast(670, 470);
const SizeRange System = fixedAt(408, 303);
const SizeRange Editor = fixedAt(576, 414);
const SizeRange Exact = atLeast(420, 260);

struct TileCase {
    const char* name;
    Box area;
    std::vector<SizeRange> windows;
    bool fits;
};

const TileCase kTiles[] = {
    {"NoWindows", {0, 0, 800, 600}, {}, true},
    {"OneFillsTheArea", {0, 0, 800, 600}, {atLeast(100, 100)}, true},
    {"ExactlyTheArea", {10, 20, 300, 200}, {fixedAt(300, 200)}, true},
    {"OnePixelTooWide", {0, 0, 300, 200}, {fixedAt(301, 200)}, false},
    {"OnePixelTooHigh", {0, 0, 300, 200}, {fixedAt(300, 201)}, false},
    {"SideBySideExactly", {0, 0, 400, 100}, {fixedAt(200, 100), fixedAt(200, 100)}, true},
    {"StackedExactly", {0, 0, 100, 400}, {fixedAt(100, 200), fixedAt(100, 200)}, true},
    {"ThreeInTwoColumns",
     {0, 0, 400, 400},
     {atLeast(200, 200), atLeast(200, 200), atLeast(200, 200)},
     true},
    {"FiveOfAQuarterDoNot",
     {0, 0, 400, 400},
     {atLeast(200, 200), atLeast(200, 200), atLeast(200, 200), atLeast(200, 200),
      atLeast(200, 200)},
     false},
    // A short window beside a tall one, another under the short one.
    {"ShortOnesShareAColumn",
     {0, 0, 300, 200},
     {fixedAt(100, 200), fixedAt(200, 100), fixedAt(200, 100)},
     true},
    {"StartAt1920x1080", {0, 0, 1920, 990}, {View, View, View, System}, true},
    {"SixAndExactAt1920x1080",
     {0, 0, 1920, 990},
     {View, View, View, System, Editor, Editor, Exact},
     true},
    {"StartAt1280x1024", {0, 0, 1280, 934}, {View, View, View, System}, false},
    {"TwoViewsStacked", {0, 0, 1280, 940}, {View, View}, true},
    {"TwoViewsOnePixelShort", {0, 0, 1280, 939}, {View, View}, false},
    {"EmptyArea", {0, 0, 0, 0}, {fixedAt(1, 1)}, false},
};

void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.name;
}

class TileTest : public testing::TestWithParam<TileCase> {};

TEST_P(TileTest, EveryWindowInsideNoneOverlappingEachWithinItsSizes) {
    const TileCase& c = GetParam();
    const auto boxes = kv::TileBoxes(c.area, c.windows);
    ASSERT_EQ(boxes.has_value(), c.fits);
    if (!boxes) {
        return;
    }
    ASSERT_EQ(boxes->size(), c.windows.size());
    for (std::size_t i = 0; i < boxes->size(); ++i) {
        const Box& b = (*boxes)[i];
        EXPECT_TRUE(kv::Inside(b, c.area)) << "window " << i;
        EXPECT_GE(b.width, c.windows[i].least.width) << "window " << i;
        EXPECT_GE(b.height, c.windows[i].least.height) << "window " << i;
        EXPECT_LE(b.width, c.windows[i].most.width) << "window " << i;
        EXPECT_LE(b.height, c.windows[i].most.height) << "window " << i;
        for (std::size_t j = i + 1; j < boxes->size(); ++j) {
            EXPECT_FALSE(kv::Overlap(b, (*boxes)[j])) << "windows " << i << " and " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TileTest, testing::ValuesIn(kTiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Windows that may grow share the room: two alike side by side each take
// half, a lone one takes everything.
TEST(Tile, GrowingWindowsShareTheArea) {
    EXPECT_EQ(kv::TileBoxes({5, 7, 800, 600}, {atLeast(100, 100)}),
              (std::vector<Box>{{5, 7, 800, 600}}));
    EXPECT_EQ(kv::TileBoxes({0, 0, 400, 200}, {atLeast(100, 100), atLeast(100, 100)}),
              (std::vector<Box>{{0, 0, 200, 200}, {200, 0, 200, 200}}));
    // A, B and C of one height keep their order across the top.
    const auto views = kv::TileBoxes({0, 0, 2100, 500}, {View, View, View});
    ASSERT_TRUE(views.has_value());
    EXPECT_LT((*views)[0].x, (*views)[1].x);
    EXPECT_LT((*views)[1].x, (*views)[2].x);
}

// A fixed window keeps its size wherever it stands.
TEST(Tile, FixedWindowsKeepTheirSize) {
    const auto boxes = kv::TileBoxes({0, 0, 1000, 800}, {System, atLeast(100, 100)});
    ASSERT_TRUE(boxes.has_value());
    EXPECT_EQ((Extent{(*boxes)[0].width, (*boxes)[0].height}), System.least);
}

TEST(Cascade, StepsDownAndRightAndUsesTheWholeArea) {
    const Box area{0, 0, 1000, 800};
    const auto boxes =
        kv::CascadeBoxes(area, {atLeast(100, 100), atLeast(100, 100), fixedAt(50, 50)}, 20);
    EXPECT_EQ(boxes, (std::vector<Box>{{0, 0, 960, 760}, {20, 20, 960, 760}, {40, 40, 50, 50}}));
}

struct CascadeCase {
    const char* name;
    Box area;
    std::vector<SizeRange> windows;
};

const CascadeCase kCascades[] = {
    {"FitsTheArea", {0, 0, 1000, 800}, {atLeast(100, 100), atLeast(100, 100), fixedAt(50, 50)}},
    // The fixed windows pass the area from the third on: the steps go on.
    {"FixedWindowsPassTheArea",
     {0, 0, 300, 300},
     {fixedAt(250, 250), fixedAt(250, 250), fixedAt(250, 250), fixedAt(250, 250)}},
    // The views at their least size are higher than the area of the main
    // window at its first size: "Мозаикой" falls back to this.
    {"MainWindowAtItsFirstSize", {0, 0, 735, 440}, {View, View, View, System}},
    {"SixAndExactIn1280x934",
     {0, 0, 1280, 934},
     {View, View, View, System, Editor, Editor, Editor, Editor, Editor, Editor, Exact}},
    {"WiderThanTheArea", {0, 0, 200, 200}, {atLeast(300, 100), atLeast(300, 100)}},
    {"AreaNotAtTheOrigin", {40, 30, 500, 400}, {View, View}},
    {"FortyEditorsInASmallArea", {0, 0, 640, 480}, std::vector<SizeRange>(40, Editor)},
    {"EmptyArea", {0, 0, 0, 0}, {fixedAt(10, 10), fixedAt(10, 10)}},
};

void PrintTo(const CascadeCase& c, std::ostream* os) {
    *os << c.name;
}

class CascadeTest : public testing::TestWithParam<CascadeCase> {};

// Window i stands i steps right and down from the area's top left, within
// its sizes, and no later window (each raised over those before it) covers
// any of its title bar, one step high.
TEST_P(CascadeTest, EveryTitleBarInSight) {
    constexpr int Step = 24;
    const CascadeCase& c = GetParam();
    const auto boxes = kv::CascadeBoxes(c.area, c.windows, Step);
    ASSERT_EQ(boxes.size(), c.windows.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const int offset = static_cast<int>(i) * Step;
        EXPECT_EQ(b.x, c.area.x + offset) << "window " << i;
        EXPECT_EQ(b.y, c.area.y + offset) << "window " << i;
        EXPECT_GE(b.width, c.windows[i].least.width) << "window " << i;
        EXPECT_GE(b.height, c.windows[i].least.height) << "window " << i;
        EXPECT_LE(b.width, c.windows[i].most.width) << "window " << i;
        EXPECT_LE(b.height, c.windows[i].most.height) << "window " << i;
        const Box titleBar{b.x, b.y, b.width, Step};
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(kv::Overlap(titleBar, boxes[j])) << "window " << j << " over " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeTest, testing::ValuesIn(kCascades),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cascade, NeverBelowTheLeastSize) {
    const auto boxes = kv::CascadeBoxes({0, 0, 200, 200}, {atLeast(300, 100)}, 20);
    EXPECT_EQ(boxes, (std::vector<Box>{{0, 0, 300, 200}}));
}

struct PlaceCase {
    const char* name;
    Box area;
    Extent size;
    int x;
    int y;
    Box placed;
};

const PlaceCase kPlaces[] = {
    {"AlreadyInside", {0, 0, 800, 600}, {100, 100}, 50, 60, {50, 60, 100, 100}},
    {"PastTheRightEdge", {0, 0, 800, 600}, {300, 100}, 700, 10, {500, 10, 300, 100}},
    {"PastTheBottom", {0, 0, 800, 600}, {100, 300}, 10, 500, {10, 300, 100, 300}},
    {"PastBoth", {0, 0, 800, 600}, {300, 300}, 700, 500, {500, 300, 300, 300}},
    {"LargerThanTheArea", {0, 0, 800, 600}, {900, 700}, 40, 40, {0, 0, 900, 700}},
    {"AboveAndLeft", {10, 10, 800, 600}, {100, 100}, -5, 0, {10, 10, 100, 100}},
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, MovesJustFarEnoughToBeInside) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(kv::PlaceInside(c.area, c.size, c.x, c.y), c.placed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceTest, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
