#include "core/layout.h"
#include "core/numtext.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// Read as [first, last) in a failure.
void PrintTo(const CellSpan& s, std::ostream* os) {
    *os << "[" << s.first << ", " << s.last << ")";
}

} // namespace kv

namespace {

using kvtest::MatrixOf;

struct WidthCase {
    const char* name;
    std::int32_t mx;
    std::int32_t mn;
    int width;
};

const WidthCase kWidths[] = {
    {"WiderNegativeMin", 300, -20, 4}, // text of -300
    {"EqualMagnitudes", 5, -5, 1},     // no room for the minus of -5
    {"AllNegative", -7, -12, 3},       // text of -12
    {"Zeros", 0, 0, 1},
    {"SingleNegative", -3, -3, 2},
    {"NonNegativeMin", 12, 3, 2}, // text of 12, no minus needed
    {"ZeroMin", 7, 0, 1},
    {"MinWiderThanMax", 99, -100, 4},               // text of -100
    {"MaxWiderThanMin", 100, -99, 4},               // text of -100, from -mx
    {"IntMinIsSmallestMagnitude", 5, INT32_MIN, 2}, // text of -5
    {"ZeroAndIntMin", 0, INT32_MIN, 1},             // text of -0 is "0"
    {"NegativeMaxAndIntMin", -5, INT32_MIN, 1},     // text of 5
    {"FullRange", INT32_MAX, INT32_MIN, 11},
    {"OnlyIntMin", INT32_MIN, INT32_MIN, 11},
    {"OnlyIntMax", INT32_MAX, INT32_MAX, 10},
    {"SymmetricExtremes", INT32_MAX, -INT32_MAX, 10},
    {"MaxAndMinusOne", INT32_MAX, -1, 11},
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidthTest, FollowsTheWidthRule) {
    EXPECT_EQ(kv::ColumnWidth(GetParam().mx, GetParam().mn), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Rows, ColumnWidthTest, testing::ValuesIn(kWidths),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    kv::TMatrix m;
    const char* text;
    const char* maxMin;
};

const LayoutCase kLayouts[] = {
    {"MixedWidths", MatrixOf({{1, -20}, {300, 4}}), "    1  -20\n  300    4\n", "Max=300,Min=-20"},
    {"EqualMagnitudes", MatrixOf({{5, -5}}), " 5-5\n", "Max=5,Min=-5"},
    {"AllNegative", MatrixOf({{-7, -12}}), "  -7 -12\n", "Max=-7,Min=-12"},
    {"Zeros", MatrixOf({{0, 0}, {0, 0}}), " 0 0\n 0 0\n", "Max=0,Min=0"},
    {"OneByOneNegative", MatrixOf({{-3}}), " -3\n", "Max=-3,Min=-3"},
    {"OneByOneZero", MatrixOf({{0}}), " 0\n", "Max=0,Min=0"},
    {"IntMinBesideSmall", MatrixOf({{5, INT32_MIN}}), "  5-2147483648\n", "Max=5,Min=-2147483648"},
    {"FullRange", MatrixOf({{INT32_MAX, INT32_MIN}}), "  2147483647 -2147483648\n",
     "Max=2147483647,Min=-2147483648"},
    {"NegativeMaxAndIntMin", MatrixOf({{-5, INT32_MIN}}), "-5-2147483648\n",
     "Max=-5,Min=-2147483648"},
    {"ColumnNeedsRoomForMinusTen", MatrixOf({{1}, {-1}, {10}}), "   1\n  -1\n  10\n",
     "Max=10,Min=-1"},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTextTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTextTest, RightAlignsEveryCell) {
    EXPECT_EQ(kv::LayoutText(GetParam().m), GetParam().text);
    EXPECT_EQ(kv::MaxMinText(GetParam().m), GetParam().maxMin);
}

INSTANTIATE_TEST_SUITE_P(Matrices, LayoutTextTest, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every span holds its element's text, and only blanks lie between spans:
// what the view colours is exactly the number, whatever the layout did.
void ExpectSpansHoldTheNumbers(const kv::TMatrix& m) {
    const kv::CellLayout layout = kv::LayoutWithSpans(m);
    ASSERT_EQ(layout.text, kv::LayoutText(m));
    ASSERT_EQ(layout.rows, m.Rows);
    ASSERT_EQ(layout.cols, m.Cols);
    ASSERT_EQ(layout.spans.size(), std::size_t{m.Rows} * m.Cols);
    std::string_view text = layout.text;
    for (int r = 1; r <= m.Rows; ++r) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(line.size() + 1);
        int end = 0;
        for (int c = 1; c <= m.Cols; ++c) {
            const kv::CellSpan s = layout.span(r, c);
            ASSERT_LE(end, s.first) << r << "," << c;
            ASSERT_LT(s.first, s.last) << r << "," << c;
            EXPECT_EQ(
                line.substr(static_cast<std::size_t>(end), static_cast<std::size_t>(s.first - end))
                    .find_first_not_of(' '),
                std::string_view::npos)
                << r << "," << c;
            EXPECT_EQ(line.substr(static_cast<std::size_t>(s.first),
                                  static_cast<std::size_t>(s.last - s.first)),
                      std::to_string(m.at(r, c)))
                << r << "," << c;
            end = s.last;
        }
        EXPECT_EQ(end, static_cast<int>(line.size())) << r;
    }
    EXPECT_TRUE(text.empty());
}

TEST_P(LayoutTextTest, SpansHoldTheNumbers) {
    ExpectSpansHoldTheNumbers(GetParam().m);
}

TEST(LayoutWithSpans, WhereEachNumberStands) {
    using Spans = std::vector<kv::CellSpan>;
    const struct {
        const char* name;
        kv::TMatrix m;
        Spans spans;
    } cases[] = {
        {"mixed widths", MatrixOf({{1, -20}, {300, 4}}), Spans{{4, 5}, {7, 10}, {2, 5}, {9, 10}}},
        {"equal magnitudes: the minus touches its neighbour", MatrixOf({{5, -5}}),
         Spans{{1, 2}, {2, 4}}},
        {"-2147483648 overruns its cell", MatrixOf({{5, INT32_MIN}, {6, 7}}),
         Spans{{2, 3}, {3, 14}, {2, 3}, {5, 6}}},
        {"the row after an overrun starts afresh", MatrixOf({{INT32_MIN, 1}, {2, 3}}),
         Spans{{0, 11}, {13, 14}, {2, 3}, {5, 6}}},
        {"one by one", MatrixOf({{-3}}), Spans{{1, 3}}},
        {"a column", MatrixOf({{1}, {-1}, {10}}), Spans{{3, 4}, {2, 4}, {2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::LayoutWithSpans(c.m).spans, c.spans);
        ExpectSpansHoldTheNumbers(c.m);
    }
    for (auto [rows, cols] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{0, 3}}) {
        const kv::CellLayout none = kv::LayoutWithSpans(kvtest::Marked(rows, cols));
        EXPECT_EQ(none.text, "Матрица не существует");
        EXPECT_EQ(none.rows, 0);
        EXPECT_EQ(none.cols, 0);
        EXPECT_TRUE(none.spans.empty());
    }
}

// Every other column is shaded exactly when some two numbers of a row
// touch; a shaded stretch is the whole cell of an even column, so that the
// unshaded and the shaded cells between them cover each row.
TEST(ColumnBands, ShadeEveryOtherColumnWhereNumbersTouch) {
    using Row = std::vector<kv::CellSpan>;
    using Bands = std::vector<Row>;
    const struct {
        const char* name;
        kv::TMatrix m;
        Bands bands;
    } cases[] = {
        {"blanks between all numbers", MatrixOf({{1, -20}, {300, 4}}), Bands{}},
        {"all negative, one blank", MatrixOf({{-7, -12}}), Bands{}},
        {"zeros", MatrixOf({{0, 0}, {0, 0}}), Bands{}},
        {"one by one", MatrixOf({{-3}}), Bands{}},
        {"a column cannot touch", MatrixOf({{5}, {-5}}), Bands{}},
        {"2 -9 -1 6 5 under a 9", MatrixOf({{2, -9, -1, 6, 5}, {9, 0, 0, 0, 0}}),
         Bands{Row{{2, 4}, {6, 8}}, Row{{2, 4}, {6, 8}}}},
        {"2 -9 -1 6 5 alone has room", MatrixOf({{2, -9, -1, 6, 5}}), Bands{}},
        {"one touching pair shades every row", MatrixOf({{5, -5, 1}, {1, 2, 3}}),
         Bands{Row{{2, 4}}, Row{{2, 4}}}},
        {"-2147483648 overruns its cell", MatrixOf({{5, INT32_MIN}, {6, 7}}),
         Bands{Row{{3, 14}}, Row{{3, 6}}}},
        {"a negative largest beside -2147483648", MatrixOf({{-5, INT32_MIN, -5}}),
         Bands{Row{{2, 13}}}},
        {"does not exist", kvtest::Marked(3, 0), Bands{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ColumnBands(kv::LayoutWithSpans(c.m)), c.bands);
    }
}

// A full matrix of -9..9 (the generator's small entries): every row has its
// 50 even cells shaded, each two characters wide, and they tile the even
// columns' cells of the text.
TEST(ColumnBands, FullMatrixOfSmallEntries) {
    kv::TMatrix m = kvtest::Marked(100, 100);
    std::mt19937 gen(26);
    std::uniform_int_distribution<std::int32_t> digit(-9, 9);
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c) {
            m.at(r, c) = digit(gen);
        }
    }
    m.at(1, 1) = 9;
    m.at(1, 2) = -9;
    const auto bands = kv::ColumnBands(kv::LayoutWithSpans(m));
    ASSERT_EQ(bands.size(), 100U);
    for (const auto& row : bands) {
        ASSERT_EQ(row.size(), 50U);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int first = static_cast<int>(4 * i + 2);
            EXPECT_EQ(row[i], (kv::CellSpan{first, first + 2}));
        }
    }
}

TEST(LayoutText, MatrixThatDoesNotExist) {
    for (auto [rows, cols] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{0, 3}}) {
        kv::TMatrix m = kvtest::Marked(rows, cols);
        EXPECT_EQ(kv::LayoutText(m), "Матрица не существует") << rows << "x" << cols;
        EXPECT_EQ(kv::MaxElement(m), 0);
        EXPECT_EQ(kv::MinElement(m), 0);
    }
}

TEST(LayoutText, ReadsOnlyTheElementsInsideTheSize) {
    kv::TMatrix m = MatrixOf({{1, 2}, {3, 4}});
    m.Grid[0][2] = 1000000;
    m.Grid[2][0] = -1000000;
    m.Grid[99][99] = INT32_MIN;
    EXPECT_EQ(kv::LayoutText(m), " 1 2\n 3 4\n");
    EXPECT_EQ(kv::MaxMinText(m), "Max=4,Min=1");
}

struct ExtremeCase {
    const char* name;
    kv::TMatrix m;
    std::int32_t mx;
    std::int32_t mn;
};

const ExtremeCase kExtremes[] = {
    {"Empty", kv::TMatrix{}, 0, 0},
    {"AllNegative", MatrixOf({{-9, -3}, {-4, -8}}), -3, -9},
    {"AllPositive", MatrixOf({{9, 3}, {4, 8}}), 9, 3},
    {"Single", MatrixOf({{42}}), 42, 42},
    {"LastPosition", MatrixOf({{0, 0}, {0, INT32_MAX}}), INT32_MAX, 0},
    {"Limits", MatrixOf({{INT32_MIN, INT32_MAX}}), INT32_MAX, INT32_MIN},
};

void PrintTo(const ExtremeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtremesTest : public testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremesTest, LargestAndSmallest) {
    EXPECT_EQ(kv::MaxElement(GetParam().m), GetParam().mx);
    EXPECT_EQ(kv::MinElement(GetParam().m), GetParam().mn);
}

INSTANTIATE_TEST_SUITE_P(Matrices, ExtremesTest, testing::ValuesIn(kExtremes),
                         [](const auto& info) { return std::string(info.param.name); });

// The layout written the plain way, cell by cell from the width rule's table,
// to compare the real one against.
std::string ReferenceLayout(const kv::TMatrix& m) {
    std::int32_t mx = m.Grid[0][0];
    std::int32_t mn = m.Grid[0][0];
    for (int r = 0; r < m.Rows; ++r) {
        for (int c = 0; c < m.Cols; ++c) {
            mx = std::max(mx, m.Grid[r][c]);
            mn = std::min(mn, m.Grid[r][c]);
        }
    }
    auto mag = [](std::int32_t v) -> std::int64_t {
        return v == INT32_MIN ? INT32_MIN : (v < 0 ? -std::int64_t{v} : v);
    };
    std::string widthText;
    if (mag(mx) < mag(mn)) {
        widthText = std::to_string(mn);
    } else if (mag(mn) < mag(mx) && mn < 0) {
        widthText = std::to_string(-std::int64_t{mx});
    } else {
        widthText = std::to_string(mx);
    }
    const std::size_t cell = widthText.size() + 1;
    std::string text;
    for (int r = 0; r < m.Rows; ++r) {
        for (int c = 0; c < m.Cols; ++c) {
            std::string s = std::to_string(m.Grid[r][c]);
            if (s.size() < cell) {
                s.insert(0, cell - s.size(), ' ');
            }
            text += s;
        }
        text += '\n';
    }
    return text;
}

TEST(LayoutText, MatchesTheCellByCellLayout) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> dim(1, kv::MaxDim);
    // Value ranges that put the width in every branch of the rule.
    const std::pair<std::int32_t, std::int32_t> ranges[] = {
        {0, 9},         {-9, 9}, {-1000, 5}, {-5, 1000}, {-99, -1}, {INT32_MIN, INT32_MAX},
        {INT32_MIN, 0}, {-3, 3},
    };
    for (int round = 0; round < 40; ++round) {
        const auto [lo, hi] = ranges[static_cast<std::size_t>(round) % std::size(ranges)];
        std::uniform_int_distribution<std::int32_t> value(lo, hi);
        kv::TMatrix m = kvtest::Marked(dim(gen), dim(gen));
        for (int r = 0; r < m.Rows; ++r) {
            for (int c = 0; c < m.Cols; ++c) {
                m.Grid[r][c] = value(gen);
            }
        }
        ASSERT_EQ(kv::LayoutText(m), ReferenceLayout(m)) << int{m.Rows} << "x" << int{m.Cols};
        ExpectSpansHoldTheNumbers(m);
    }
}

// A value of every text length from 1 to 11, both signs.
const std::int32_t kEveryWidth[] = {
    0,         -1,         12,         -12,         123,       -123,      1234,     -1234,
    12345,     -12345,     123456,     -123456,     1234567,   -1234567,  12345678, -12345678,
    123456789, -123456789, 1234567890, -1234567890, INT32_MAX, INT32_MIN, 7,        -7,
};

TEST(LayoutText, FullMatrixOfEveryWidth) {
    kv::TMatrix m;
    m.Rows = kv::MaxDim;
    m.Cols = kv::MaxDim;
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            m.Grid[r][c] = kEveryWidth[(r * kv::MaxDim + c) % std::size(kEveryWidth)];
        }
    }
    const std::string text = kv::LayoutText(m);
    // W = 11, so every cell takes 12 characters and every line 1201.
    ASSERT_EQ(text.size(), 100u * 1201u);
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        const std::string_view line = std::string_view(text).substr(r * 1201, 1201);
        ASSERT_EQ(line.back(), '\n');
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            std::string_view cell = line.substr(c * 12, 12);
            ASSERT_EQ(cell.front(), ' ');
            EXPECT_EQ(kv::ReadInteger(cell), m.Grid[r][c]) << r << "," << c;
        }
    }
    ExpectSpansHoldTheNumbers(m);
}

TEST(LayoutText, FullMatrixWithoutRoomForTheMinus) {
    // Equal magnitudes at the full size: each -9 fills its two characters.
    kv::TMatrix m;
    m.Rows = kv::MaxDim;
    m.Cols = kv::MaxDim;
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            m.Grid[r][c] = (r + c) % 2 == 0 ? 9 : -9;
        }
    }
    const std::string text = kv::LayoutText(m);
    ASSERT_EQ(text.size(), 100u * 201u);
    EXPECT_EQ(text.substr(0, 8), " 9-9 9-9");
    EXPECT_EQ(text.substr(201, 8), "-9 9-9 9");
    EXPECT_EQ(text, ReferenceLayout(m));
    ExpectSpansHoldTheNumbers(m);
}

} // namespace
