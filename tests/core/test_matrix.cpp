#include "core/matrix.h"
#include "core/workspace.h"
#include "core/wrap.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

TEST(Matrix, AtIsOneBasedOverTheWholeGrid) {
    kv::TMatrix m;
    m.at(1, 1) = 3;
    m.at(100, 100) = 9;
    m.at(5, 7) = -4;
    EXPECT_EQ(m.Grid[0][0], 3);
    EXPECT_EQ(m.Grid[99][99], 9);
    EXPECT_EQ(m.Grid[4][6], -4);
    EXPECT_EQ(std::as_const(m).at(5, 7), -4);
}

TEST(Matrix, IndexOutsideTheGridIsARangeError) {
    kv::TMatrix m;
    const std::pair<int, int> bad[] = {{0, 1}, {1, 0}, {101, 1}, {1, 101}, {-1, 5}};
    for (auto [r, c] : bad) {
        EXPECT_THROW(m.at(r, c), kv::RangeError) << r << "," << c;
    }
    try {
        m.at(0, 0);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Range check error");
    }
}

TEST(Matrix, ExistsNeedsBothCounts) {
    kv::TMatrix m;
    EXPECT_FALSE(m.exists());
    m.Rows = 3;
    EXPECT_FALSE(m.exists());
    m.Rows = 0;
    m.Cols = 3;
    EXPECT_FALSE(m.exists());
    m.Rows = 1;
    EXPECT_TRUE(m.exists());
}

TEST(Matrix, CopyCarriesPositionsOutsideTheSize) {
    kv::TMatrix a;
    a.Rows = 2;
    a.Cols = 2;
    a.at(5, 5) = 7;
    kv::TMatrix b;
    b = a;
    b.Rows = 5;
    b.Cols = 5;
    EXPECT_EQ(b.at(5, 5), 7);
}

TEST(Wrap, ArithmeticWrapsModulo2To32) {
    EXPECT_EQ(kv::WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(kv::WrapMul(65536, 65536), 0);
    EXPECT_EQ(kv::WrapMul(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(kv::WrapSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(kv::WrapDiv(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(kv::WrapDiv(-7, 2), -3);
}

TEST(Workspace, CellsAreNumberedOneTo300) {
    kv::ResetWorkspace();
    kv::MatCells[1].Rows = 1;
    kv::MatCells[300].Cols = 4;
    EXPECT_EQ(kv::MatCells[300].Cols, 4);
    EXPECT_THROW(kv::MatCells[0], kv::RangeError);
    EXPECT_THROW(kv::MatCells[301], kv::RangeError);
    kv::ResetWorkspace();
    EXPECT_EQ(kv::MatCells[1].Rows, 0);
    EXPECT_EQ(kv::MatCells[300].Cols, 0);
}

} // namespace
