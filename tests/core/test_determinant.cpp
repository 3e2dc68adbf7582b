#include "core/determinant.h"
#include "core/wrap.h"

#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using kv::TMatrix;
using kvtest::MatrixOf;

// The big-integer reference costs seconds at order 100 (ten times more
// without optimisation). The sanitizer build runs every family at every order
// against it too, on fewer matrices and with sampled cofactors at order 20 up.
constexpr bool Optimised = kvtest::OptimisedBuild;
constexpr int SmallReps = Optimised ? 6 : 1;

using kvtest::SeedOf;

// A * B modulo 2^32, n x n.
TMatrix WrapProduct(const TMatrix& a, const TMatrix& b, int n) {
    TMatrix p;
    p.Rows = static_cast<std::uint8_t>(n);
    p.Cols = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
            std::uint32_t s = 0;
            for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
                s += kv::U(a.Grid[i][k]) * kv::U(b.Grid[k][j]);
            }
            p.Grid[i][j] = kv::S(s);
        }
    }
    return p;
}

TMatrix ScalarIdentity(std::int32_t d, int n) {
    TMatrix p;
    p.Rows = static_cast<std::uint8_t>(n);
    p.Cols = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        p.Grid[i][i] = d;
    }
    return p;
}

// Every position outside rows x cols is 0.
::testing::AssertionResult ZeroOutside(const TMatrix& m) {
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            if ((r >= m.Rows || c >= m.Cols) && m.Grid[r][c] != 0) {
                return ::testing::AssertionFailure()
                       << "position (" << r + 1 << ", " << c + 1 << ") holds " << m.Grid[r][c];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct DetRow {
    const char* name;
    TMatrix m;
    std::int32_t det;
};

TEST(GetDet, LiteralCases) {
    TMatrix wide = MatrixOf({{2, 0, 77}, {1, 3, 99}});
    TMatrix noRows = MatrixOf({{1, 2}});
    noRows.Rows = 0;
    const DetRow rows[] = {
        {"no rows", noRows, 0},
        {"1x1", MatrixOf({{-7}}), -7},
        {"1x1 even, no 'odd pivot or zero'", MatrixOf({{-2}}), -2},
        {"1x1 INT32_MIN", MatrixOf({{INT32_MIN}}), INT32_MIN},
        {"least valuation, not first non-zero", MatrixOf({{-2, -1}, {-1, 0}}), -1},
        {"sign of a swap", MatrixOf({{0, -1}, {-1, 0}}), -1},
        {"full-width inverse of the pivot", MatrixOf({{-3, -1}, {-1, 0}}), -1},
        {"valuation 31 is not yet 0", MatrixOf({{1 << 30, 0}, {0, -2}}), INT32_MIN},
        {"2^32 wraps to 0", MatrixOf({{65536, 0}, {0, 65536}}), 0},
        {"3x3", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), 6},
        {"2x2", MatrixOf({{1, 2}, {3, 4}}), -2},
        {"2x2 wrapping", MatrixOf({{INT32_MAX, 2}, {INT32_MIN, 3}}),
         kv::WrapSub(kv::WrapMul(INT32_MAX, 3), kv::WrapMul(2, INT32_MIN))},
        {"singular 3x3", MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 0},
        {"zero column", MatrixOf({{1, 0, 3}, {4, 0, 6}, {7, 0, 9}}), 0},
        {"4x4 permutation, odd", MatrixOf({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}),
         1},
        {"4x4 scaled identity",
         MatrixOf({{256, 0, 0, 0}, {0, 256, 0, 0}, {0, 0, 256, 0}, {0, 0, 0, 256}}), 0},
        {"Cols not consulted", wide, 6},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kv::Get_Det(row.m), row.det) << row.name;
        if (row.m.Rows > 0) {
            EXPECT_EQ(kvtest::RefDet(row.m), row.det) << row.name << " (reference)";
        }
    }
}

TEST(GetDet, SarrusAgreesAtOrderThree) {
    kvtest::Gen g(31);
    for (int t = 0; t < 200; ++t) {
        const TMatrix m = kvtest::UniformEntries(3, g);
        auto a = [&](int r, int c) { return m.at(r, c); };
        using kv::WrapAdd;
        using kv::WrapMul;
        using kv::WrapSub;
        const std::int32_t sarrus =
            WrapSub(WrapAdd(WrapAdd(WrapMul(WrapMul(a(1, 1), a(2, 2)), a(3, 3)),
                                    WrapMul(WrapMul(a(2, 1), a(3, 2)), a(1, 3))),
                            WrapMul(WrapMul(a(3, 1), a(1, 2)), a(2, 3))),
                    WrapAdd(WrapAdd(WrapMul(WrapMul(a(2, 1), a(1, 2)), a(3, 3)),
                                    WrapMul(WrapMul(a(1, 1), a(3, 2)), a(2, 3))),
                            WrapMul(WrapMul(a(3, 1), a(2, 2)), a(1, 3))));
        ASSERT_EQ(kv::Get_Det(m), sarrus) << t;
    }
}

struct InverseRow {
    const char* name;
    TMatrix m;
    TMatrix adjugate;
    TMatrix whole;
};

TEST(Inverse, LiteralCases) {
    const InverseRow rows[] = {
        {"pivot search past an even entry", MatrixOf({{0, -1}, {-2, -1}}),
         MatrixOf({{-1, 1}, {2, 0}}), MatrixOf({{0, 0}, {-1, 0}})},
        {"even pivot, row below zero", MatrixOf({{-2, 1}, {0, -1}}), MatrixOf({{-1, -1}, {0, -2}}),
         MatrixOf({{0, 0}, {0, -1}})},
        {"diagonal, even last pivot", MatrixOf({{-1, 0}, {0, -2}}), MatrixOf({{-2, 0}, {0, -1}}),
         MatrixOf({{-1, 0}, {0, 0}})},
        {"3x3 of det 6", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}),
         MatrixOf({{4, 1, -3}, {0, 3, -3}, {-2, -2, 6}}),
         MatrixOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 1}})},
        {"2x2 of det -2", MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{4, -2}, {-3, 1}}),
         MatrixOf({{-2, 1}, {1, 0}})},
        {"2x2 of det 1", MatrixOf({{2, 1}, {1, 1}}), MatrixOf({{1, -1}, {-1, 2}}),
         MatrixOf({{1, -1}, {-1, 2}})},
        {"1x1 (5)", MatrixOf({{5}}), MatrixOf({{1}}), MatrixOf({{0}})},
        {"1x1 (-1)", MatrixOf({{-1}}), MatrixOf({{1}}), MatrixOf({{-1}})},
        {"INT32_MIN / -1 wraps", MatrixOf({{1, 0}, {INT32_MIN, -1}}),
         MatrixOf({{-1, 0}, {INT32_MIN, 1}}), MatrixOf({{1, 0}, {INT32_MIN, -1}})},
        {"2^32 determinant, adjugate still exact", MatrixOf({{65536, 0}, {0, 65536}}),
         MatrixOf({{65536, 0}, {0, 65536}}), MatrixOf({{0, 0}, {0, 0}})},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kv::Adjugate(row.m), row.adjugate) << row.name;
        EXPECT_EQ(kvtest::RefAdjugate(row.m), row.adjugate) << row.name << " (reference)";
        EXPECT_EQ(kv::WholeInverse(row.m), row.whole) << row.name;
    }
}

TEST(Inverse, ResultHoldsZeroOutsideItsOrder) {
    TMatrix m = kvtest::Marked(3, 5);
    m.at(1, 1) = 2;
    m.at(1, 2) = 0;
    m.at(1, 3) = 1;
    m.at(2, 1) = 1;
    m.at(2, 2) = 3;
    m.at(2, 3) = 2;
    m.at(3, 1) = 1;
    m.at(3, 2) = 1;
    m.at(3, 3) = 2;
    // Rows is the order; columns 4 and 5 are not part of it.
    const TMatrix adj = kv::Adjugate(m);
    EXPECT_EQ(adj, MatrixOf({{4, 1, -3}, {0, 3, -3}, {-2, -2, 6}}));
    EXPECT_TRUE(ZeroOutside(adj));
    const TMatrix whole = kv::WholeInverse(m);
    EXPECT_EQ(whole, MatrixOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}));
    EXPECT_TRUE(ZeroOutside(whole));
}

TEST(Inverse, EmptyAndSingularInputs) {
    TMatrix none;
    EXPECT_EQ(kv::Adjugate(none), TMatrix{});
    EXPECT_EQ(kv::WholeInverse(none), TMatrix{});
    // Asked with a zero determinant anyway: a defined, all-zero answer.
    EXPECT_EQ(kv::WholeInverse(MatrixOf({{1, 2}, {2, 4}})), MatrixOf({{0, 0}, {0, 0}}));
    EXPECT_EQ(kv::Adjugate(MatrixOf({{1, 2}, {2, 4}})), MatrixOf({{4, -2}, {-2, 1}}));
    EXPECT_EQ(kv::Adjugate(MatrixOf({{0}})), MatrixOf({{1}}));
}

struct RefusalRow {
    const char* name;
    TMatrix m;
    std::optional<kv::Refusal> refusal;
};

TEST(Inverse, RefusalsInOrder) {
    const kv::Refusal missing{kv::MsgKind::Error, "Матрица не существует"};
    const kv::Refusal notSquare{kv::MsgKind::Error, "Матрица должна быть квадратная"};
    const kv::Refusal zeroDet{kv::MsgKind::Error, "Определитель матрицы не должен быть равен нулю"};
    TMatrix rowsOnly = MatrixOf({{1, 2, 3}});
    rowsOnly.Cols = 0;
    TMatrix colsOnly = MatrixOf({{1, 2, 3}});
    colsOnly.Rows = 0;
    const RefusalRow rows[] = {
        {"never set", TMatrix{}, missing},
        {"rows without columns", rowsOnly, missing},
        {"columns without rows", colsOnly, missing},
        {"2x3", MatrixOf({{1, 2, 3}, {4, 5, 6}}), notSquare},
        {"2x3 of zeros is not square first", MatrixOf({{0, 0, 0}, {0, 0, 0}}), notSquare},
        {"singular", MatrixOf({{1, 2}, {2, 4}}), zeroDet},
        {"determinant wraps to 0", MatrixOf({{65536, 0}, {0, 65536}}), zeroDet},
        {"1x1 zero", MatrixOf({{0}}), zeroDet},
        {"invertible", MatrixOf({{1, 2}, {3, 4}}), std::nullopt},
        {"1x1", MatrixOf({{5}}), std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kv::InverseRefusal(row.m), row.refusal) << row.name;
    }
}

TEST(Inverse, DivisorText) {
    const std::pair<std::int32_t, const char*> rows[] = {
        {-6, "-6, 1/-6"}, {6, "6, 1/6"}, {-2, "-2, 1/-2"},
        {1, "1, 1/1"},    {5, "5, 1/5"}, {INT32_MIN, "-2147483648, 1/-2147483648"},
    };
    for (auto [d, text] : rows) {
        EXPECT_EQ(kv::DivisorText(d), text) << d;
    }
}

TEST(GetMinor, RemovesOneRowAndColumn) {
    const TMatrix m = MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    struct Row {
        int i, j;
        TMatrix minor;
    };
    const Row rows[] = {
        {2, 3, MatrixOf({{1, 2}, {7, 8}})},
        {1, 1, MatrixOf({{5, 6}, {8, 9}})},
        {3, 3, MatrixOf({{1, 2}, {4, 5}})},
        {3, 1, MatrixOf({{2, 3}, {5, 6}})},
    };
    for (const auto& row : rows) {
        TMatrix r = kvtest::Marked(7, 7);
        kv::Get_Minor(m, row.i, row.j, r);
        EXPECT_EQ(r, row.minor) << row.i << "," << row.j;
    }
    // Not square: the counts drop by one each.
    TMatrix r;
    kv::Get_Minor(MatrixOf({{1, 2, 3, 4}, {5, 6, 7, 8}}), 1, 4, r);
    EXPECT_EQ(r, MatrixOf({{5, 6, 7}}));
    kv::Get_Minor(MatrixOf({{-4}}), 1, 1, r);
    EXPECT_EQ(r.Rows, 0);
    EXPECT_EQ(r.Cols, 0);
    EXPECT_TRUE(ZeroOutside(r));
}

TEST(GetMinor, IntoItsOwnSource) {
    TMatrix m = kvtest::Marked(3, 3);
    const TMatrix src = MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    for (std::size_t r = 0; r < 3; ++r) {
        m.Grid[r] = src.Grid[r];
        for (std::size_t c = 3; c < kv::MaxDim; ++c) {
            m.Grid[r][c] = kvtest::Marker(r, c);
        }
    }
    kv::Get_Minor(m, 2, 2, m);
    EXPECT_EQ(m, MatrixOf({{1, 3}, {7, 9}}));
}

TEST(GetMinor, IndexOutsideTheMatrixIsARangeError) {
    const TMatrix m = MatrixOf({{1, 2}, {3, 4}});
    const std::pair<int, int> bad[] = {{0, 1}, {1, 0}, {3, 1}, {1, 3}, {-1, 1}, {101, 1}};
    for (auto [i, j] : bad) {
        TMatrix r = MatrixOf({{9}});
        EXPECT_THROW(kv::Get_Minor(m, i, j, r), kv::RangeError) << i << "," << j;
        EXPECT_EQ(r, MatrixOf({{9}}));
    }
    TMatrix r;
    EXPECT_THROW(kv::Get_Minor(TMatrix{}, 1, 1, r), kv::RangeError);
}

TEST(GetTrans, SwapsRowsAndColumns) {
    const TMatrix m = MatrixOf({{1, 2, 3}, {4, 5, 6}});
    const TMatrix t = MatrixOf({{1, 4}, {2, 5}, {3, 6}});
    TMatrix r = kvtest::Marked(9, 9);
    kv::Get_Trans(m, r);
    EXPECT_EQ(r, t);
    // In place: the source is read whole before anything is written.
    TMatrix in = kvtest::Marked(2, 3);
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            in.Grid[i][j] = m.Grid[i][j];
        }
    }
    kv::Get_Trans(in, in);
    EXPECT_EQ(in, t);
    kv::Get_Trans(in, in);
    EXPECT_EQ(in, m);
    // A matrix without rows keeps its columns as rows.
    TMatrix colsOnly = m;
    colsOnly.Rows = 0;
    kv::Get_Trans(colsOnly, r);
    EXPECT_EQ(r.Rows, 3);
    EXPECT_EQ(r.Cols, 0);
    EXPECT_TRUE(ZeroOutside(r));
}

TEST(GetTrans, FullSizeInPlace) {
    kvtest::Gen g(7);
    const TMatrix m = kvtest::UniformEntries(100, g);
    TMatrix t = m;
    kv::Get_Trans(t, t);
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c) {
            ASSERT_EQ(t.at(c, r), m.at(r, c)) << r << "," << c;
        }
    }
    EXPECT_EQ(kv::Get_Det(t), kv::Get_Det(m));
}

class Families : public ::testing::TestWithParam<kvtest::Family> {
protected:
    // Get_Det, Adjugate and WholeInverse against the reference; the whole
    // adjugate, or the cofactors at `cells` only.
    static void Check(const TMatrix& m, bool wholeAdjugate,
                      const std::vector<std::pair<std::size_t, std::size_t>>& cells) {
        const int n = m.Rows;
        const std::int32_t det = kv::Get_Det(m);
        EXPECT_EQ(det, kvtest::RefDet(m));
        const TMatrix adj = kv::Adjugate(m);
        if (wholeAdjugate) {
            EXPECT_EQ(adj, kvtest::RefAdjugate(m));
        }
        for (auto [i, j] : cells) {
            EXPECT_EQ(adj.Grid[j][i], kvtest::RefCofactor(m, i, j)) << "cofactor " << i << "," << j;
        }
        if (det != 0) {
            TMatrix whole = adj;
            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
                    whole.Grid[i][j] = kv::WrapDiv(adj.Grid[i][j], det);
                }
            }
            EXPECT_EQ(kv::WholeInverse(m), whole);
        }
    }

    // What holds exactly under wrapping whatever the adjugate's rank:
    // A adj(A) = adj(A) A = det(A) I, and det(A^T) = det(A).
    static void CheckIdentities(const TMatrix& m) {
        const int n = m.Rows;
        const std::int32_t det = kv::Get_Det(m);
        const TMatrix adj = kv::Adjugate(m);
        EXPECT_EQ(WrapProduct(m, adj, n), ScalarIdentity(det, n));
        EXPECT_EQ(WrapProduct(adj, m, n), ScalarIdentity(det, n));
        TMatrix t;
        kv::Get_Trans(m, t);
        EXPECT_EQ(kv::Get_Det(t), det);
        EXPECT_EQ(kv::Adjugate(t), [&] {
            TMatrix at;
            kv::Get_Trans(adj, at);
            return at;
        }());
    }
};

TEST_P(Families, OrdersOneToTwelve) {
    const auto& family = GetParam();
    kvtest::Gen g(SeedOf(family.name));
    for (int n = family.minOrder; n <= 12; ++n) {
        for (int rep = 0; rep < SmallReps; ++rep) {
            SCOPED_TRACE(::testing::Message() << "order " << n << " rep " << rep);
            Check(family.make(n, g), true, {});
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_P(Families, OrderTwenty) {
    const auto& family = GetParam();
    kvtest::Gen g(SeedOf(family.name) + 20);
    const TMatrix m = family.make(20, g);
    Check(m, Optimised, {{0, 0}, {19, 19}, {7, 12}});
    CheckIdentities(m);
}

TEST_P(Families, OrderFifty) {
    const auto& family = GetParam();
    kvtest::Gen g(SeedOf(family.name) + 50);
    const TMatrix m = family.make(50, g);
    if (Optimised || family.smallEntries) {
        Check(m, false, {{49, 0}});
    }
    CheckIdentities(m);
}

// The reference at order 100 for a few families only; the identities for all.
TEST_P(Families, OrderHundred) {
    const auto& family = GetParam();
    kvtest::Gen g(SeedOf(family.name) + 100);
    const TMatrix m = family.make(100, g);
    const std::string name = family.name;
    if (family.smallEntries && Optimised) {
        Check(m, false, {{99, 98}});
    } else if (name == "Small") {
        Check(m, false, {});
    } else if (Optimised &&
               (name == "Uniform" || name == "ChosenValuation" || name == "RankLessOne")) {
        Check(m, false, {});
    }
    CheckIdentities(m);
}

INSTANTIATE_TEST_SUITE_P(All, Families, ::testing::ValuesIn(kvtest::Families()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FamilyBuilders, ChosenDeterminants) {
    kvtest::Gen g(5);
    for (int n : {1, 2, 3, 7, 30, 100}) {
        for (int rep = 0; rep < 4; ++rep) {
            std::uint32_t want = 0;
            const int valuation = kvtest::Between(g, 20, 31);
            const TMatrix m =
                kvtest::FromFactors(n, g, kvtest::PivotsOfValuation(n, valuation, g), want);
            ASSERT_EQ(std::countr_zero(want), valuation);
            EXPECT_EQ(kv::Get_Det(m), kv::S(want)) << n;
        }
    }
}

TEST(FamilyBuilders, ExactDeterminants) {
    kvtest::Gen g(6);
    const kvtest::Big two32 = kvtest::Big(1) << 32;
    for (int n : {2, 3, 5, 12}) {
        const TMatrix wraps = kvtest::ExactTwoTo32(n, g);
        const kvtest::Big det = kvtest::BareissDet(kvtest::BigBlock(wraps, wraps.Rows));
        EXPECT_TRUE(det == two32 || det == -two32) << n;
        EXPECT_EQ(kv::Get_Det(wraps), 0);
        EXPECT_NE(kv::Adjugate(wraps), TMatrix{});

        const TMatrix mod2 = kvtest::SingularMod2(n, g);
        const kvtest::Big d2 = kvtest::BareissDet(kvtest::BigBlock(mod2, mod2.Rows));
        EXPECT_NE(d2, 0);
        EXPECT_EQ(d2 % 2, 0);

        for (int deficit : {1, 2}) {
            const TMatrix low = kvtest::RankDeficient(n, deficit, g);
            EXPECT_EQ(kvtest::BareissDet(kvtest::BigBlock(low, low.Rows)), 0);
            EXPECT_EQ(kv::Get_Det(low), 0);
        }
    }
}

// Rank n - 1 has a non-zero adjugate of rank one; rank n - 2 none at all.
TEST(Adjugate, RankDeficientOverTheIntegers) {
    kvtest::Gen g(8);
    for (int n : {3, 6, 40}) {
        const TMatrix one = kvtest::RankDeficient(n, 1, g);
        const TMatrix adj = kv::Adjugate(one);
        EXPECT_NE(adj, ScalarIdentity(0, n)) << n;
        EXPECT_EQ(WrapProduct(one, adj, n), ScalarIdentity(0, n)) << n;
        EXPECT_EQ(adj.Grid[1][2], kvtest::RefCofactor(one, 2, 1)) << n;
        EXPECT_EQ(kv::Adjugate(kvtest::RankDeficient(n, 2, g)), ScalarIdentity(0, n)) << n;
    }
}

TEST(GetDet, MultiplicativeUnderWrapping) {
    kvtest::Gen g(9);
    for (int n : {4, 17, 100}) {
        const TMatrix a = kvtest::OddTimesPower(n, g);
        const TMatrix b = kvtest::UniformEntries(n, g);
        EXPECT_EQ(kv::Get_Det(WrapProduct(a, b, n)), kv::WrapMul(kv::Get_Det(a), kv::Get_Det(b)))
            << n;
    }
}

} // namespace
