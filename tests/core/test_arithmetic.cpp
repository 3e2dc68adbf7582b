#include "core/arithmetic.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>

namespace {

using kvtest::Marked;
using kvtest::MatrixOf;

using Operation = std::optional<kv::Refusal> (*)(const kv::TMatrix&, const kv::TMatrix&,
                                                 kv::TMatrix&);

struct NamedOperation {
    const char* name;
    Operation op;
};

const NamedOperation kOperations[] = {
    {"AddAB", kv::AddAB}, {"SubAB", kv::SubAB}, {"SubBA", kv::SubBA},
    {"MulAB", kv::MulAB}, {"MulBA", kv::MulBA},
};

// Every position of `m` outside rows x cols still holds the marker.
::testing::AssertionResult OutsideKept(const kv::TMatrix& m, int rows, int cols) {
    for (int r = 0; r < kv::MaxDim; ++r) {
        for (int c = 0; c < kv::MaxDim; ++c) {
            if ((r >= rows || c >= cols) && m.Grid[r][c] != kvtest::Marker(r, c)) {
                return ::testing::AssertionFailure()
                       << "position " << r + 1 << "," << c + 1 << " holds " << m.Grid[r][c];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

const std::string kNoA = "Матрица A не существует";
const std::string kNoB = "Матрица B не существует";
const std::string kSizes = "Размеры матриц A и B не совпадают";
const std::string kNoProduct = "Матрицы A и B нельзя перемножить";

struct ShapeCase {
    const char* name;
    int aRows, aCols, bRows, bCols;
    // Per operation, in the order of kOperations: the refusal text, or empty
    // with the counts of C.
    struct Outcome {
        std::string refusal;
        int rows = 0, cols = 0;
    } outcome[5];
};

const ShapeCase kShapes[] = {
    {"BothEmpty", 0, 0, 0, 0, {{kNoA}, {kNoA}, {kNoA}, {kNoA}, {kNoA}}},
    {"NoRowsInA", 0, 3, 2, 2, {{kNoA}, {kNoA}, {kNoA}, {kNoA}, {kNoA}}},
    {"NoColsInA", 3, 0, 0, 0, {{kNoA}, {kNoA}, {kNoA}, {kNoA}, {kNoA}}},
    {"OnlyAFilled", 2, 2, 0, 0, {{kNoB}, {kNoB}, {kNoB}, {kNoB}, {kNoB}}},
    {"NoColsInB", 2, 3, 4, 0, {{kNoB}, {kNoB}, {kNoB}, {kNoB}, {kNoB}}},
    {"NoRowsInB", 2, 3, 0, 2, {{kNoB}, {kNoB}, {kNoB}, {kNoB}, {kNoB}}},
    {"TransposedShapes", 2, 3, 3, 2, {{kSizes}, {kSizes}, {kSizes}, {"", 2, 2}, {"", 3, 3}}},
    {"OnlyABFits", 2, 3, 3, 4, {{kSizes}, {kSizes}, {kSizes}, {"", 2, 4}, {kNoProduct}}},
    {"OnlyBAFits", 2, 3, 4, 2, {{kSizes}, {kSizes}, {kSizes}, {kNoProduct}, {"", 4, 3}}},
    {"SameShape", 2, 3, 2, 3, {{"", 2, 3}, {"", 2, 3}, {"", 2, 3}, {kNoProduct}, {kNoProduct}}},
    {"OneByOne", 1, 1, 1, 1, {{"", 1, 1}, {"", 1, 1}, {"", 1, 1}, {"", 1, 1}, {"", 1, 1}}},
    {"RowTimesColumn", 1, 100, 100, 1, {{kSizes}, {kSizes}, {kSizes}, {"", 1, 1}, {"", 100, 100}}},
    {"Full",
     100,
     100,
     100,
     100,
     {{"", 100, 100}, {"", 100, 100}, {"", 100, 100}, {"", 100, 100}, {"", 100, 100}}},
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, RefusesInOrderAndWritesOnlyInsideTheNewSize) {
    const ShapeCase& sc = GetParam();
    std::mt19937 gen(11);
    const kv::TMatrix A = kvtest::RandomMatrix(sc.aRows, sc.aCols, gen);
    const kv::TMatrix B = kvtest::RandomMatrix(sc.bRows, sc.bCols, gen);
    for (std::size_t i = 0; i < std::size(kOperations); ++i) {
        SCOPED_TRACE(kOperations[i].name);
        const auto& want = sc.outcome[i];
        kv::TMatrix a = A;
        kv::TMatrix b = B;
        kv::TMatrix c = Marked(7, 9);
        const std::optional<kv::Refusal> got = kOperations[i].op(a, b, c);
        EXPECT_EQ(a, A);
        EXPECT_EQ(b, B);
        if (!want.refusal.empty()) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->kind, kv::MsgKind::Warning);
            EXPECT_EQ(got->text, want.refusal);
            EXPECT_EQ(c, Marked(7, 9)); // untouched, counts included
        } else {
            EXPECT_EQ(got, std::nullopt);
            EXPECT_EQ(c.Rows, want.rows);
            EXPECT_EQ(c.Cols, want.cols);
            EXPECT_TRUE(OutsideKept(c, want.rows, want.cols));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operands, ShapeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    Operation op;
    kv::TMatrix a, b, c;
};

const ValueCase kValues[] = {
    {"AddSmall", kv::AddAB, MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{0, 1}, {1, 0}}),
     MatrixOf({{1, 3}, {4, 4}})},
    {"SubABSmall", kv::SubAB, MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{0, 1}, {1, 0}}),
     MatrixOf({{1, 1}, {2, 4}})},
    {"SubBASmall", kv::SubBA, MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{0, 1}, {1, 0}}),
     MatrixOf({{-1, -1}, {-2, -4}})},
    {"MulABSmall", kv::MulAB, MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{0, 1}, {1, 0}}),
     MatrixOf({{2, 1}, {4, 3}})},
    {"MulBASmall", kv::MulBA, MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{0, 1}, {1, 0}}),
     MatrixOf({{3, 4}, {1, 2}})},
    {"MulABRectangular", kv::MulAB, MatrixOf({{1, 2, 3}, {4, 5, 6}}),
     MatrixOf({{1, 0, 2, -1}, {0, 1, 3, 0}, {1, 1, 0, 2}}),
     MatrixOf({{4, 5, 8, 5}, {10, 11, 23, 8}})},
    {"AddWraps", kv::AddAB, MatrixOf({{INT32_MAX}}), MatrixOf({{1}}), MatrixOf({{INT32_MIN}})},
    {"SubBAAfterWrapCase", kv::SubBA, MatrixOf({{INT32_MAX}}), MatrixOf({{1}}),
     MatrixOf({{-2147483646}})},
    {"SubWraps", kv::SubAB, MatrixOf({{INT32_MIN}}), MatrixOf({{1}}), MatrixOf({{INT32_MAX}})},
    {"SubBAMinusIntMin", kv::SubBA, MatrixOf({{INT32_MIN}}), MatrixOf({{0}}),
     MatrixOf({{INT32_MIN}})},
    {"Add65536", kv::AddAB, MatrixOf({{65536}}), MatrixOf({{65536}}), MatrixOf({{131072}})},
    {"Mul65536IsZero", kv::MulAB, MatrixOf({{65536}}), MatrixOf({{65536}}), MatrixOf({{0}})},
    {"MulIntMinByMinusOne", kv::MulAB, MatrixOf({{INT32_MIN}}), MatrixOf({{-1}}),
     MatrixOf({{INT32_MIN}})},
    // (2^31-1)^2 = 2^62 - 2^32 + 1 = 1 modulo 2^32, twice: 2.
    {"ProductSumWraps", kv::MulAB, MatrixOf({{INT32_MAX, INT32_MAX}}),
     MatrixOf({{INT32_MAX}, {INT32_MAX}}), MatrixOf({{2}})},
    // Each term is 2^30 and four of them make 2^32 = 0.
    {"SumOfTermsWrapsToZero", kv::MulBA, MatrixOf({{32768}, {32768}, {32768}, {32768}}),
     MatrixOf({{32768, 32768, 32768, 32768}}), MatrixOf({{0}})},
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, ComputesWrappingElements) {
    const ValueCase& vc = GetParam();
    kv::TMatrix c;
    ASSERT_EQ(vc.op(vc.a, vc.b, c), std::nullopt);
    EXPECT_EQ(c, vc.c);
}

INSTANTIATE_TEST_SUITE_P(Operands, ValueTest, testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

// 128 bits hold any sum of 100 products of 32-bit values exactly.
using Exact = boost::multiprecision::int128_t;

// The exact integer reduced into the signed 32-bit range.
std::int32_t Reduce(const Exact& exact) {
    Exact m = exact % Exact(4294967296u);
    if (m < 0) {
        m += Exact(4294967296u);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}

kv::TMatrix ExactProduct(const kv::TMatrix& l, const kv::TMatrix& r) {
    kv::TMatrix c = Marked(l.Rows, r.Cols);
    for (int i = 0; i < l.Rows; ++i) {
        for (int j = 0; j < r.Cols; ++j) {
            Exact sum = 0;
            for (int t = 0; t < l.Cols; ++t) {
                sum += Exact(l.Grid[i][t]) * r.Grid[t][j];
            }
            c.Grid[i][j] = Reduce(sum);
        }
    }
    return c;
}

TEST(Products, MatchTheExactSumReduced) {
    std::mt19937 gen(3);
    // The operands' grids are random beyond their size too: a loop over the
    // whole grid instead of the counts would change the result.
    const std::pair<std::pair<int, int>, std::pair<int, int>> shapes[] = {
        {{100, 100}, {100, 100}}, {{1, 100}, {100, 1}}, {{100, 1}, {1, 100}},
        {{37, 64}, {64, 99}},     {{3, 5}, {5, 2}},     {{1, 1}, {1, 1}},
    };
    for (const auto& [ls, rs] : shapes) {
        const kv::TMatrix l = kvtest::RandomMatrix(ls.first, ls.second, gen);
        const kv::TMatrix r = kvtest::RandomMatrix(rs.first, rs.second, gen);
        const kv::TMatrix want = ExactProduct(l, r);
        kv::TMatrix c = Marked();
        ASSERT_EQ(kv::MulAB(l, r, c), std::nullopt);
        EXPECT_EQ(c, want) << "A*B " << ls.first << "x" << ls.second;
        c = Marked();
        ASSERT_EQ(kv::MulBA(r, l, c), std::nullopt);
        EXPECT_EQ(c, want) << "B*A " << ls.first << "x" << ls.second;
    }
}

TEST(Sums, MatchTheExactSumReduced) {
    std::mt19937 gen(5);
    for (auto [rows, cols] : {std::pair{100, 100}, std::pair{1, 1}, std::pair{13, 71}}) {
        const kv::TMatrix a = kvtest::RandomMatrix(rows, cols, gen);
        const kv::TMatrix b = kvtest::RandomMatrix(rows, cols, gen);
        kv::TMatrix sum = Marked(), ab = Marked(), ba = Marked();
        ASSERT_EQ(kv::AddAB(a, b, sum), std::nullopt);
        ASSERT_EQ(kv::SubAB(a, b, ab), std::nullopt);
        ASSERT_EQ(kv::SubBA(a, b, ba), std::nullopt);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const Exact x = a.Grid[r][c];
                const Exact y = b.Grid[r][c];
                ASSERT_EQ(sum.Grid[r][c], Reduce(x + y));
                ASSERT_EQ(ab.Grid[r][c], Reduce(x - y));
                ASSERT_EQ(ba.Grid[r][c], Reduce(y - x));
            }
        }
        EXPECT_TRUE(OutsideKept(sum, rows, cols));
        EXPECT_TRUE(OutsideKept(ab, rows, cols));
        EXPECT_TRUE(OutsideKept(ba, rows, cols));
    }
}

TEST(Products, OverwriteAnEarlierAnswer) {
    // C := A, then A+B: the operands stay, C becomes the sum.
    const kv::TMatrix A = MatrixOf({{1, 2}, {3, 4}});
    const kv::TMatrix B = MatrixOf({{10, 20}, {30, 40}});
    kv::TMatrix C = A;
    ASSERT_EQ(kv::AddAB(A, B, C), std::nullopt);
    EXPECT_EQ(C, MatrixOf({{11, 22}, {33, 44}}));
    EXPECT_EQ(A, MatrixOf({{1, 2}, {3, 4}}));
}

struct ScaleCase {
    const char* name;
    kv::TMatrix s;
    std::int32_t k;
    kv::TMatrix c;
};

const ScaleCase kScales[] = {
    {"MinusThree", MatrixOf({{1, -2}, {3, 4}}), -3, MatrixOf({{-3, 6}, {-9, -12}})},
    {"ZeroStillExists", MatrixOf({{1, -2}, {3, 4}}), 0, MatrixOf({{0, 0}, {0, 0}})},
    {"One", MatrixOf({{INT32_MIN, INT32_MAX}}), 1, MatrixOf({{INT32_MIN, INT32_MAX}})},
    {"Wraps65536", MatrixOf({{65536, 3}}), 65536, MatrixOf({{0, 196608}})},
    {"IntMinByMinusOne", MatrixOf({{INT32_MIN}, {-1}}), -1, MatrixOf({{INT32_MIN}, {1}})},
    {"ByIntMin", MatrixOf({{-1, 2}}), INT32_MIN, MatrixOf({{INT32_MIN, 0}})},
    {"MaxByTwo", MatrixOf({{INT32_MAX}}), 2, MatrixOf({{-2}})},
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, MultipliesEveryElement) {
    kv::TMatrix c = Marked(4, 4);
    ASSERT_EQ(kv::ScaleInto(GetParam().s, GetParam().k, c), std::nullopt);
    EXPECT_EQ(c, GetParam().c);
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleTest, testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleInto, PositionsOutsideTheSizeComeFromTheSourceUnscaled) {
    kv::TMatrix s = Marked(3, 2);
    s.Grid[0][0] = 5;
    kv::TMatrix c = MatrixOf({{9, 9, 9}});
    ASSERT_EQ(kv::ScaleInto(s, 2, c), std::nullopt);
    EXPECT_EQ(c.Rows, 3);
    EXPECT_EQ(c.Cols, 2);
    EXPECT_EQ(c.Grid[0][0], 10);
    EXPECT_EQ(c.Grid[2][1], kvtest::Marker(2, 1) * 2);
    EXPECT_TRUE(OutsideKept(c, 3, 2));
}

TEST(ScaleInto, SourceThatDoesNotExistIsCopiedAndRefused) {
    for (auto [rows, cols] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{4, 0}}) {
        const kv::TMatrix s = Marked(rows, cols);
        kv::TMatrix c = MatrixOf({{1, 2}, {3, 4}});
        const std::optional<kv::Refusal> got = kv::ScaleInto(s, 3, c);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, (kv::Refusal{kv::MsgKind::Warning, "Матрица не существует"}));
        EXPECT_EQ(c, s); // the whole copy, unscaled
    }
}

TEST(ScaleInto, SourceMayBeTheTarget) {
    kv::TMatrix m = MatrixOf({{1, -2}, {3, 4}});
    ASSERT_EQ(kv::ScaleInto(m, -3, m), std::nullopt);
    EXPECT_EQ(m, MatrixOf({{-3, 6}, {-9, -12}}));
}

} // namespace
