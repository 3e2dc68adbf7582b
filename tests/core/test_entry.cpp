#include "core/entry.h"
#include "core/layout.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kvtest::Marked;

const std::string kBadNumber = "Номер записи указан не верно";
const std::string kBadElement = "Элемент записан не верно";

struct Placed {
    int r, c; // 1-based
    std::int32_t v;
};

struct EntryCase {
    const char* name;
    int rows, cols; // the matrix before the entry
    bool column;
    std::string_view number;
    std::string_view elements;
    std::string refusal; // empty: accepted
    int newRows, newCols;
    std::vector<Placed> placed; // every grid write; the rest keeps its marker
};

const EntryCase kEntries[] = {
    {"RowIntoEmptyMatrix", 0, 0, false, "2", "1.2.3.", "", 2, 0, {{2, 1, 1}, {2, 2, 2}, {2, 3, 3}}},
    {"ColumnInsideTheSize", 3, 3, true, "2", "7.8.", "", 3, 3, {{1, 2, 7}, {2, 2, 8}}},
    {"ZeroActsAsOne", 2, 2, false, "0", "4.", "", 2, 2, {{1, 1, 4}}},
    {"NegativeActsAsOne", 2, 2, true, "-5", "4.5.", "", 2, 2, {{1, 1, 4}, {2, 1, 5}}},
    {"IntMinActsAsOne", 0, 0, false, "-2147483648", "4.", "", 1, 0, {{1, 1, 4}}},
    {"TextAfterTheLastStopIgnored", 1, 3, false, "1", "1.2.3", "", 1, 3, {{1, 1, 1}, {1, 2, 2}}},
    {"JunkAfterTheLastStopIgnored", 1, 1, false, "1", "5.x", "", 1, 1, {{1, 1, 5}}},
    {"NoStopNoElement", 1, 1, false, "1", "123", "", 1, 1, {}},
    {"SignsAndHex", 1, 3, false, "1", "-3.+4.$1F.", "", 1, 3, {{1, 1, -3}, {1, 2, 4}, {1, 3, 31}}},
    {"BlanksBeforeElements",
     1,
     3,
     false,
     "1",
     "1. 2.  3.",
     "",
     1,
     3,
     {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}}},
    {"EmptyElementsStillGrow", 2, 2, false, "5", "", "", 5, 2, {}},
    {"RowLongerThanTheColumns",
     2,
     2,
     false,
     "2",
     "1.2.3.4.5.",
     "",
     2,
     2,
     {{2, 1, 1}, {2, 2, 2}, {2, 3, 3}, {2, 4, 4}, {2, 5, 5}}},
    {"NoShrink", 5, 5, false, "2", "9.", "", 5, 5, {{2, 1, 9}}},
    {"ColumnGrowsColsOnly", 2, 2, true, "4", "1.", "", 2, 4, {{1, 4, 1}}},
    {"LastRow", 0, 0, false, "100", "1.", "", 100, 0, {{100, 1, 1}}},
    {"LastColumnHex", 3, 3, true, "$64", "1.2.", "", 3, 100, {{1, 100, 1}, {2, 100, 2}}},
    {"NumberWithLeadingBlanks", 3, 3, false, "  3", "6.", "", 3, 3, {{3, 1, 6}}},
    {"ElementLimits",
     1,
     2,
     false,
     "1",
     "2147483647.-2147483648.",
     "",
     1,
     2,
     {{1, 1, INT32_MAX}, {1, 2, INT32_MIN}}},
    // Malformed elements: only the growth happens.
    {"EmptyFirstElement", 2, 2, false, "4", ".5.", kBadElement, 4, 2, {}},
    {"BlankBeforeTheStop", 2, 2, false, "1", "1 .2.", kBadElement, 2, 2, {}},
    {"EmptyElementBetweenStops", 2, 2, true, "3", "1..2.", kBadElement, 2, 3, {}},
    {"LaterElementMalformed", 2, 2, false, "1", "1.2.x.", kBadElement, 2, 2, {}},
    {"ElementOutOfRange", 2, 2, false, "1", "1.2147483648.", kBadElement, 2, 2, {}},
    {"LonePrefixElement", 2, 2, false, "1", "$.", kBadElement, 2, 2, {}},
    {"TabBeforeElement", 2, 2, false, "1", "\t1.", kBadElement, 2, 2, {}},
    // Malformed or impossible numbers: nothing changes.
    {"EmptyNumber", 2, 2, false, "", "1.", kBadNumber, 2, 2, {}},
    {"NumberWithTrailingBlank", 2, 2, false, "3 ", "1.", kBadNumber, 2, 2, {}},
    {"NumberWithTab", 2, 2, false, "\t3", "1.", kBadNumber, 2, 2, {}},
    {"NumberAbove100", 2, 2, false, "101", "1.", kBadNumber, 2, 2, {}},
    {"HexNumberAbove100", 2, 2, true, "$65", "1.", kBadNumber, 2, 2, {}},
    {"HugeNumber", 2, 2, true, "2147483647", "1.", kBadNumber, 2, 2, {}},
    {"HexAllOnesActsAsOne", 2, 2, true, "$FFFFFFFF", "1.", "", 2, 2, {{1, 1, 1}}},
    {"NumberCheckedBeforeElements", 2, 2, false, "x", ".", kBadNumber, 2, 2, {}},
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, GrowsThenPlaces) {
    const EntryCase& ec = GetParam();
    kv::TMatrix m = Marked(ec.rows, ec.cols);
    const std::optional<kv::Refusal> got = kv::EnterLine(m, ec.column, ec.number, ec.elements);
    if (ec.refusal.empty()) {
        EXPECT_EQ(got, std::nullopt);
    } else {
        EXPECT_EQ(got, (kv::Refusal{kv::MsgKind::Error, ec.refusal}));
    }
    kv::TMatrix want = Marked(ec.newRows, ec.newCols);
    for (const Placed& p : ec.placed) {
        want.at(p.r, p.c) = p.v;
    }
    EXPECT_EQ(m.Rows, want.Rows);
    EXPECT_EQ(m.Cols, want.Cols);
    EXPECT_EQ(m, want);
}

INSTANTIATE_TEST_SUITE_P(Texts, EntryTest, testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Elements(int count, int first = 1) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(first + i) + ".";
    }
    return text;
}

TEST(EnterLine, KeepsTheFirstHundredElements) {
    for (bool column : {false, true}) {
        SCOPED_TRACE(column ? "column" : "row");
        kv::TMatrix m = Marked(3, 3);
        ASSERT_EQ(kv::EnterLine(m, column, "3", Elements(101)), std::nullopt);
        kv::TMatrix want = Marked(3, 3);
        for (int k = 1; k <= 100; ++k) {
            (column ? want.at(k, 3) : want.at(3, k)) = k;
        }
        EXPECT_EQ(m, want);
    }
}

TEST(EnterLine, ElementBeyondTheHundredthIsStillChecked) {
    kv::TMatrix m = Marked(3, 3);
    const std::optional<kv::Refusal> got =
        kv::EnterLine(m, false, "7", Elements(100) + "1.2.oops.");
    EXPECT_EQ(got, (kv::Refusal{kv::MsgKind::Error, kBadElement}));
    EXPECT_EQ(m, Marked(7, 3)); // grown, nothing placed
}

TEST(EnterLine, FullRowAndColumnAtTheEdgeOfTheGrid) {
    kv::TMatrix m;
    ASSERT_EQ(kv::EnterLine(m, false, "100", Elements(100, 1)), std::nullopt);
    ASSERT_EQ(kv::EnterLine(m, true, "100", Elements(100, 1001)), std::nullopt);
    EXPECT_EQ(m.Rows, 100);
    EXPECT_EQ(m.Cols, 100);
    EXPECT_EQ(m.at(100, 1), 1);
    EXPECT_EQ(m.at(1, 100), 1001);
    EXPECT_EQ(m.at(100, 100), 1100); // the column entry wrote over the row's last element
    EXPECT_EQ(m.at(99, 99), 0);
}

TEST(EnterLine, RowShowsOnceTheColumnsGrow) {
    kv::TMatrix m;
    ASSERT_EQ(kv::EnterLine(m, false, "2", "1.2.3."), std::nullopt);
    EXPECT_EQ(kv::LayoutText(m), "Матрица не существует");
    m.Cols = 3;
    EXPECT_EQ(kv::LayoutText(m), " 0 0 0\n 1 2 3\n");
}

} // namespace
