/*
 * Tests the exact determinant, rank, inverse and linear solver against hand-worked tables and a
 * separate big-integer reference. ExpectSolves judges a solution by the reference and by
 * substitution into the system, so it needs no expected x. Families::Check runs the functions on
 * one square matrix and ties their answers together: rank, determinant and the existence of an
 * inverse must agree. CheckNonSquare then reuses the matrix with other sizes. The generator is
 * passed along by reference and advances with each draw, so changing the order of calls changes
 * the matrices that follow. Preconditions, reading beyond the size and use from several threads
 * have tests of their own.
 */
#include "exact/exact.h"

#include "core/determinant.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::ExactSolution;
using kv::Fraction;
using kv::TMatrix;
using kvtest::Big;
using kvtest::Column;
using kvtest::MatrixOf;
using Kind = ExactSolution::Kind;

constexpr bool Optimised = kvtest::OptimisedBuild;
constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

using kvtest::SeedOf;

// The pairs are taken as written, with no reduction, so expected values must already have the form
// the results are compared in: lowest terms, sign on the numerator, whole numbers over 1 and zero
// as 0/1. A matrix is listed row by row.
std::vector<Fraction> Fractions(std::initializer_list<std::pair<const char*, const char*>> v) {
    std::vector<Fraction> out;
    for (auto [n, d] : v) {
        out.push_back(Fraction{n, d});
    }
    return out;
}

// Everything a solution must satisfy, decided by the reference alone: the rank
// of a, consistency from the rank of [a | b], then a x = b with every unknown
// off the pivot columns of a's RREF at 0.
void ExpectSolves(const TMatrix& a, const TMatrix& b, const ExactSolution& s) {
    // b adds one column to a, so the second rank is equal or one higher. It is higher just when
    // the equations contradict each other: for 0 x = 5, a has no pivot while [a | b] has one.
    const auto pivots = kvtest::PivotColumns(kvtest::BigPart(a));
    const auto augmented = kvtest::PivotColumns(kvtest::BigPart(a, &b));
    // A fatal failure leaves this function but not the test that called it, so the caller goes on
    // to its next check.
    ASSERT_EQ(s.rank, static_cast<int>(pivots.size()));
    if (augmented.size() > pivots.size()) {
        EXPECT_EQ(s.kind, Kind::None);
        EXPECT_TRUE(s.x.empty());
        return;
    }
    EXPECT_EQ(s.kind, pivots.size() == a.Cols ? Kind::Unique : Kind::Many);
    ASSERT_EQ(s.x.size(), a.Cols);
    std::vector<bool> pivot(a.Cols, false);
    for (std::size_t c : pivots) {
        pivot[c] = true;
    }
    for (std::size_t c = 0; c < a.Cols; ++c) {
        EXPECT_TRUE(kvtest::IsReduced(s.x[c]))
            << "x" << c + 1 << " = " << s.x[c].num << "/" << s.x[c].den;
        if (!pivot[c]) {
            EXPECT_EQ(s.x[c], (Fraction{"0", "1"})) << "free unknown x" << c + 1;
        }
    }
    // Puts the fractions over a common denominator l, x = y / l, so that a y = l b can be checked
    // in whole numbers. For x = (4/5, 7/5) in the square case of the table below, l = 5 and y =
    // (4, 7): 2 * 4 + 7 = 15 = 5 * 3 and 4 + 3 * 7 = 25 = 5 * 5.
    const auto [l, y] = kvtest::ClearDenominators(s.x);
    std::vector<Big> rhs;
    for (std::size_t r = 0; r < b.Rows; ++r) {
        rhs.push_back(b.Grid[r][0]);
    }
    EXPECT_TRUE(kvtest::TimesEquals(kvtest::BigPart(a), y, l, rhs)) << "a x != b";
}

// The reference inverse cofactor by cofactor, for small orders.
std::vector<Fraction> RefInverse(const TMatrix& m) {
    const std::size_t n = m.Rows;
    const kvtest::BigMatrix a = kvtest::BigBlock(m, n);
    // Divides every cofactor below, so the caller must have established that it is not 0.
    const Big det = kvtest::BareissDet(a);
    std::vector<Fraction> out(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // At order 1 the minor has no rows or columns left and has to count as 1, which makes
            // the inverse 1/det.
            const Big minor = kvtest::BareissDet(kvtest::BigMinor(a, i, j));
            const Big cofactor = (i + j) % 2 == 0 ? minor : Big(-minor);
            // Row and column change places, as the inverse is the transposed cofactors over det.
            // For {{2, 4}, {1, 3}} with det 2, i = 0 and j = 1 give the minor 1 and the cofactor
            // -1, stored at 1 * 2 + 0 = 2 as -1/2.
            out[j * n + i] = kvtest::FromRational(kvtest::Ratio(cofactor, det));
        }
    }
    return out;
}

TEST(ExactDet, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        const char* det;
    } cases[] = {
        {"one by one", MatrixOf({{-7}}), "-7"},
        {"lowest entry", MatrixOf({{Min}}), "-2147483648"},
        {"2^32 wraps to 0", MatrixOf({{65536, 0}, {0, 65536}}), "4294967296"},
        {"2^32 - 1 wraps to -1", MatrixOf({{Min, Max}, {Max, Min}}), "4294967295"},
        {"all lowest, singular", MatrixOf({{Min, Min}, {Min, Min}}), "0"},
        {"three-digit entries", MatrixOf({{999, -998, 997}, {-996, 995, 994}, {993, 992, -991}}),
         "-3940265694"},
        {"textbook", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactDet(c.m), c.det);
        // Holds the reference to the hand-worked value as well, since the generated tests rest on
        // it.
        EXPECT_EQ(kv::ExactDet(c.m), kvtest::BareissDet(kvtest::BigBlock(c.m, c.m.Rows)).str());
    }
}

TEST(ExactRank, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        int rank;
    } cases[] = {
        {"zero 1 x 1", MatrixOf({{0}}), 0},
        {"lowest 1 x 1", MatrixOf({{Min}}), 1},
        {"zero 3 x 4", MatrixOf({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), 0},
        {"one row", MatrixOf({{0, 0, 5}}), 1},
        {"proportional rows", MatrixOf({{1, 2, 3}, {2, 4, 6}}), 1},
        {"wide", MatrixOf({{1, 2, 3}, {4, 5, 6}}), 2},
        {"tall, a zero column", MatrixOf({{0, 1}, {0, 2}, {0, 3}}), 1},
        // 2^32 times the first row: a 32-bit view would see a zero row.
        {"rows apart by 2^32 only in the true values", MatrixOf({{65536, 1}, {65536, 65536}}), 2},
        {"all lowest", MatrixOf({{Min, Min}, {Min, Min}}), 1},
        {"textbook singular", MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactRank(c.m), c.rank);
        EXPECT_EQ(kvtest::RefRank(c.m), c.rank);
    }
}

// Rank accepts an empty matrix and answers 0, whereas ExactDet, ExactInverse and ExactSolve throw
// for one, as ViolatedPreconditionsThrow shows.
TEST(ExactRank, MatrixThatDoesNotExistHasRankZero) {
    TMatrix m = kvtest::Marked(3, 0);
    EXPECT_EQ(kv::ExactRank(m), 0);
    m = kvtest::Marked(0, 3);
    EXPECT_EQ(kv::ExactRank(m), 0);
    EXPECT_EQ(kv::ExactRank(TMatrix{}), 0);
}

// The lowest entry shows why the parts of a fraction are not 32-bit numbers: 1 / Min is
// -1/2147483648, and that denominator is Max + 1. A singular matrix gives nullopt and not an
// error.
TEST(ExactInverse, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        std::optional<std::vector<Fraction>> inverse;
    } cases[] = {
        {"one by one", MatrixOf({{5}}), Fractions({{"1", "5"}})},
        {"negative one by one: the sign goes on num", MatrixOf({{-6}}), Fractions({{"-1", "6"}})},
        {"lowest entry", MatrixOf({{Min}}), Fractions({{"-1", "2147483648"}})},
        {"zero", MatrixOf({{0}}), std::nullopt},
        {"two by two", MatrixOf({{2, 4}, {1, 3}}),
         Fractions({{"3", "2"}, {"-2", "1"}, {"-1", "2"}, {"1", "1"}})},
        {"whole inverse", MatrixOf({{2, 1}, {1, 1}}),
         Fractions({{"1", "1"}, {"-1", "1"}, {"-1", "1"}, {"2", "1"}})},
        {"textbook", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}),
         Fractions({{"2", "3"},
                    {"1", "6"},
                    {"-1", "2"},
                    {"0", "1"},
                    {"1", "2"},
                    {"-1", "2"},
                    {"-1", "3"},
                    {"-1", "3"},
                    {"1", "1"}})},
        // det 2^32: a 32-bit determinant of 0 would call it singular.
        {"determinant 2^32", MatrixOf({{65536, 0}, {0, 65536}}),
         Fractions({{"1", "65536"}, {"0", "1"}, {"0", "1"}, {"1", "65536"}})},
        {"singular", MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), std::nullopt},
        {"all lowest", MatrixOf({{Min, Min}, {Min, Min}}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactInverse(c.m), c.inverse);
    }
}

// A None result carries the rank of a but an empty x. With free unknowns the expected x is the one
// solution that sets them to 0: in the case with pivots leftmost, x3 = 0 leaves 2 x2 = 4 and x1 +
// x2 = 3, so x = (1, 2, 0).
TEST(ExactSolve, HandWorked) {
    struct Case {
        const char* name;
        TMatrix a;
        TMatrix b;
        Kind kind;
        int rank;
        std::vector<Fraction> x;
    } cases[] = {
        {"one by one", MatrixOf({{2}}), Column({1}), Kind::Unique, 1, Fractions({{"1", "2"}})},
        {"negative quotient, reduced", MatrixOf({{-4}}), Column({6}), Kind::Unique, 1,
         Fractions({{"-3", "2"}})},
        {"lowest entries", MatrixOf({{Min}}), Column({Min}), Kind::Unique, 1,
         Fractions({{"1", "1"}})},
        {"zero 1 x 1, zero right side", MatrixOf({{0}}), Column({0}), Kind::Many, 0,
         Fractions({{"0", "1"}})},
        {"zero 1 x 1, inconsistent", MatrixOf({{0}}), Column({5}), Kind::None, 0, {}},
        {"square", MatrixOf({{2, 1}, {1, 3}}), Column({3, 5}), Kind::Unique, 2,
         Fractions({{"4", "5"}, {"7", "5"}})},
        {"wide: free unknowns last", MatrixOf({{1, 2, 3}, {2, 4, 6}}), Column({1, 2}), Kind::Many,
         1, Fractions({{"1", "1"}, {"0", "1"}, {"0", "1"}})},
        {"wide, inconsistent", MatrixOf({{1, 2, 3}, {2, 4, 6}}), Column({1, 3}), Kind::None, 1, {}},
        // The first column has no pivot, so x1 is the free one.
        {"zero column first", MatrixOf({{0, 1}, {0, 2}}), Column({3, 6}), Kind::Many, 1,
         Fractions({{"0", "1"}, {"3", "1"}})},
        // Pivots leftmost: columns 1 and 2, not 1 and 3.
        {"wide, pivots leftmost", MatrixOf({{1, 1, 2}, {0, 2, 2}}), Column({3, 4}), Kind::Many, 2,
         Fractions({{"1", "1"}, {"2", "1"}, {"0", "1"}})},
        {"tall, consistent", MatrixOf({{1, 1}, {1, -1}, {2, 0}}), Column({2, 0, 2}), Kind::Unique,
         2, Fractions({{"1", "1"}, {"1", "1"}})},
        {"tall, inconsistent",
         MatrixOf({{1, 1}, {1, -1}, {2, 0}}),
         Column({2, 0, 3}),
         Kind::None,
         2,
         {}},
        {"one equation", MatrixOf({{0, 0, 3}}), Column({-2}), Kind::Many, 1,
         Fractions({{"0", "1"}, {"0", "1"}, {"-2", "3"}})},
        {"singular square", MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), Column({6, 15, 24}),
         Kind::Many, 2, Fractions({{"0", "1"}, {"3", "1"}, {"0", "1"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExactSolution s = kv::ExactSolve(c.a, c.b);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.rank, c.rank);
        EXPECT_EQ(s.x, c.x);
        ExpectSolves(c.a, c.b, s);
    }
}

TEST(ExactLayer, ViolatedPreconditionsThrow) {
    const TMatrix wide = MatrixOf({{1, 2, 3}, {4, 5, 6}});
    const TMatrix none = kvtest::Marked(0, 0);
    const TMatrix noCols = kvtest::Marked(3, 0);
    EXPECT_THROW(kv::ExactDet(wide), std::invalid_argument);
    EXPECT_THROW(kv::ExactDet(none), std::invalid_argument);
    EXPECT_THROW(kv::ExactDet(noCols), std::invalid_argument);
    EXPECT_THROW(kv::ExactInverse(wide), std::invalid_argument);
    EXPECT_THROW(kv::ExactInverse(none), std::invalid_argument);
    const TMatrix b2 = Column({1, 2});
    EXPECT_THROW(kv::ExactSolve(none, b2), std::invalid_argument);
    EXPECT_THROW(kv::ExactSolve(noCols, Column({1, 2, 3})), std::invalid_argument);
    EXPECT_THROW(kv::ExactSolve(wide, Column({1, 2, 3})), std::invalid_argument);
    EXPECT_THROW(kv::ExactSolve(wide, MatrixOf({{1, 1}, {2, 2}})), std::invalid_argument);
    EXPECT_THROW(kv::ExactSolve(wide, none), std::invalid_argument);
    // The same a with a fitting b passes, so it is the shape of b that makes the three calls above
    // throw.
    EXPECT_NO_THROW(kv::ExactSolve(wide, b2));
}

// Only Rows x Cols counts: the marker values outside must not leak in.
TEST(ExactLayer, ReadsOnlyInsideTheSize) {
    // The four entries set next replace what Marked put inside the size, leaving markers only
    // outside it; one read by mistake would change the answers below.
    TMatrix m = kvtest::Marked(2, 2);
    m.Grid[0][0] = 2;
    m.Grid[0][1] = 4;
    m.Grid[1][0] = 1;
    m.Grid[1][1] = 3;
    TMatrix b = kvtest::Marked(2, 1);
    b.Grid[0][0] = 2;
    b.Grid[1][0] = 1;
    EXPECT_EQ(kv::ExactDet(m), "2");
    EXPECT_EQ(kv::ExactRank(m), 2);
    EXPECT_EQ(kv::ExactInverse(m), Fractions({{"3", "2"}, {"-2", "1"}, {"-1", "2"}, {"1", "1"}}));
    EXPECT_EQ(kv::ExactSolve(m, b).x, Fractions({{"1", "1"}, {"0", "1"}}));
}

// The windows call the layer from worker threads, several at once when a newer
// press supersedes an older run: the answers must not depend on that.
TEST(ExactLayer, SameAnswersFromConcurrentThreads) {
    kvtest::Gen g(9);
    std::vector<TMatrix> matrices;
    for (int i = 0; i < 6; ++i) {
        matrices.push_back(kvtest::UniformEntries(12 + i, g));
    }
    std::vector<std::string> dets;
    std::vector<std::optional<std::vector<Fraction>>> inverses;
    for (const auto& m : matrices) {
        dets.push_back(kv::ExactDet(m));
        inverses.push_back(kv::ExactInverse(m));
    }
    // int and not bool, because vector<bool> packs its elements into shared storage and threads
    // writing neighbouring ones would race. With int each thread writes an element of its own.
    std::vector<int> agree(matrices.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < matrices.size(); ++t) {
        // t is captured by value, as the loop goes on changing it; the vectors are captured by
        // reference and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            bool same = true;
            for (int rep = 0; rep < 20; ++rep) {
                // Starts each thread at a different matrix and moves round: with six matrices
                // thread 4 takes 4, 5, 0, 1 and so on, so 20 rounds bring every matrix to every
                // thread.
                const std::size_t k = (t + static_cast<std::size_t>(rep)) % matrices.size();
                same = same && kv::ExactDet(matrices[k]) == dets[k] &&
                       kv::ExactInverse(matrices[k]) == inverses[k];
            }
            agree[t] = same ? 1 : 0;
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(agree, std::vector<int>(matrices.size(), 1));
}

// The checks are static so that the plain test at order 100 can call them without a family
// parameter.
class Families : public ::testing::TestWithParam<kvtest::Family> {
public:
    // Everything about one square matrix: the determinant and the rank against
    // the reference, the inverse by A X = I (and entry by entry against the
    // cofactors at small orders), and two systems: a random right side and
    // one that is a column of A, consistent whatever the rank.
    static void Check(const TMatrix& m, kvtest::Gen& g, bool inverseByCofactors) {
        const int n = m.Rows;
        const Big det = kvtest::BareissDet(kvtest::BigBlock(m, m.Rows));
        const std::string exact = kv::ExactDet(m);
        EXPECT_EQ(exact, det.str());
        // The wrapped determinant of the views is this one modulo 2^32.
        EXPECT_EQ(kvtest::Wrap(Big(exact)), kv::Get_Det(m));

        const int rank = kv::ExactRank(m);
        EXPECT_EQ(rank, kvtest::RefRank(m));
        EXPECT_EQ(rank == n, det != 0);
        TMatrix t;
        kv::Get_Trans(m, t);
        EXPECT_EQ(kv::ExactRank(t), rank);

        const auto inverse = kv::ExactInverse(m);
        // Fatal, as RefInverse below divides by det and relies on an inverse being present just
        // when det is not 0.
        ASSERT_EQ(inverse.has_value(), det != 0);
        if (inverse) {
            for (const auto& f : *inverse) {
                ASSERT_TRUE(kvtest::IsReduced(f)) << f.num << "/" << f.den;
            }
            EXPECT_TRUE(kvtest::IsInverse(m, *inverse));
            if (inverseByCofactors) {
                EXPECT_EQ(*inverse, RefInverse(m));
            }
        }

        TMatrix b = kvtest::UniformEntries(n, g);
        b.Cols = 1;
        ExpectSolves(m, b, kv::ExactSolve(m, b));
        const auto j = static_cast<std::size_t>(kvtest::Between(g, 0, n - 1));
        for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
            b.Grid[r][0] = m.Grid[r][j];
        }
        const ExactSolution s = kv::ExactSolve(m, b);
        // The unit vector with 1 at j solves this system even when m is singular, so None would be
        // wrong. The x returned may be another solution, which ExpectSolves judges.
        EXPECT_NE(s.kind, Kind::None);
        ExpectSolves(m, b, s);
    }

    // Systems of other shapes from the same matrix: fewer or more unknowns
    // than equations (the grid past the order is noise, so the extra columns
    // are random), and fewer equations.
    static void CheckNonSquare(TMatrix m, kvtest::Gen& g) {
        // m is a copy whose Rows and Cols are changed to show other parts of the same grid, so the
        // order is kept apart in n.
        const int n = m.Rows;
        TMatrix b = kvtest::UniformEntries(std::min(n + 3, 100), g);
        b.Cols = 1;
        // Order 20 gives 18 and 23 unknowns for 20 equations. The limits matter at the ends: order
        // 1 gives 1 and 4, and past 97 the wider count stops at 100.
        for (int cols : {std::max(n - 2, 1), std::min(n + 3, 100)}) {
            m.Cols = static_cast<std::uint8_t>(cols);
            b.Rows = m.Rows;
            ExpectSolves(m, b, kv::ExactSolve(m, b));
            EXPECT_EQ(kv::ExactRank(m), kvtest::RefRank(m));
        }
        if (n > 1) {
            // Put back first, because the loop leaves Cols at its wider value. Order 5 then gives
            // 4 equations in 5 unknowns.
            m.Cols = static_cast<std::uint8_t>(n);
            m.Rows = static_cast<std::uint8_t>(n - 1);
            b.Rows = m.Rows;
            ExpectSolves(m, b, kv::ExactSolve(m, b));
        }
    }
};

TEST_P(Families, OrdersOneToTwelve) {
    const auto& family = GetParam();
    // The seed depends on the family's name, so a family gets the same matrices whichever other
    // families run.
    kvtest::Gen g(SeedOf(family.name));
    for (int n = family.minOrder; n <= 12; ++n) {
        for (int rep = 0; rep < (Optimised ? 4 : 1); ++rep) {
            SCOPED_TRACE(::testing::Message() << "order " << n << " rep " << rep);
            const TMatrix m = family.make(n, g);
            Check(m, g, n <= 7);
            CheckNonSquare(m, g);
            // Stops at the first bad matrix. HasFailure also sees fatal failures inside Check,
            // which by themselves end just that call.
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
    Check(m, g, false);
    CheckNonSquare(m, g);
}

TEST_P(Families, OrderFifty) {
    const auto& family = GetParam();
    kvtest::Gen g(SeedOf(family.name) + 50);
    const TMatrix m = family.make(50, g);
    Check(m, g, false);
}

// The family name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(All, Families, ::testing::ValuesIn(kvtest::Families()),
                         [](const auto& info) { return std::string(info.param.name); });

// The identities at order 100 are big-integer work of seconds per matrix (ten
// times more without optimisation), so a few families only.
TEST(FamiliesAtOrderHundred, FewFamilies) {
    // Names must match family.name exactly, as the loop passes over every family not listed here.
    const std::vector<std::string> chosen =
        Optimised ? std::vector<std::string>{"Small", "ExactTwoTo32", "Uniform", "RankLessTwo"}
                  : std::vector<std::string>{"Small", "ExactTwoTo32"};
    for (const auto& family : kvtest::Families()) {
        if (std::find(chosen.begin(), chosen.end(), family.name) == chosen.end()) {
            continue;
        }
        SCOPED_TRACE(family.name);
        kvtest::Gen g(SeedOf(family.name) + 100);
        const TMatrix m = family.make(100, g);
        Families::Check(m, g, false);
    }
}

// Rank equalities that hold for any matrices: rank [A; A] = rank A, rank of
// A B at most min(rank A, rank B), rank A = rank A^T, here on non-square ones.
TEST(ExactRank, Identities) {
    kvtest::Gen g(77);
    for (int rep = 0; rep < 20; ++rep) {
        const int rows = kvtest::Between(g, 1, 12);
        const int cols = kvtest::Between(g, 1, 12);
        const int inner = kvtest::Between(g, 1, 4);
        TMatrix l = kvtest::Square(
            12, g, [&](std::size_t, std::size_t) { return kvtest::Between(g, -3, 3); });
        // Both factors come from one 12 x 12 block: l keeps its first inner columns and r its
        // first inner rows.
        TMatrix r = l;
        l.Rows = static_cast<std::uint8_t>(rows);
        l.Cols = static_cast<std::uint8_t>(inner);
        r.Rows = static_cast<std::uint8_t>(inner);
        r.Cols = static_cast<std::uint8_t>(cols);
        // A rows x cols matrix of rank at most `inner`; the entries stay small,
        // so the product is exact in 32 bits.
        TMatrix a;
        a.Rows = static_cast<std::uint8_t>(rows);
        a.Cols = static_cast<std::uint8_t>(cols);
        for (std::size_t i = 0; i < a.Rows; ++i) {
            for (std::size_t j = 0; j < a.Cols; ++j) {
                for (std::size_t t = 0; t < static_cast<std::size_t>(inner); ++t) {
                    // Adds onto the zeros of a new TMatrix. With entries in -3..3 and at most 4
                    // terms, a sum lies within -36..36.
                    a.Grid[i][j] += l.Grid[i][t] * r.Grid[t][j];
                }
            }
        }
        SCOPED_TRACE(::testing::Message() << rows << " x " << cols << " of rank <= " << inner);
        const int rank = kv::ExactRank(a);
        EXPECT_EQ(rank, kvtest::RefRank(a));
        EXPECT_LE(rank, std::min({kv::ExactRank(l), kv::ExactRank(r)}));
        TMatrix t;
        kv::Get_Trans(a, t);
        EXPECT_EQ(kv::ExactRank(t), rank);
        if (2 * rows <= 100) {
            TMatrix twice = a;
            twice.Rows = static_cast<std::uint8_t>(2 * rows);
            for (std::size_t i = 0; i < a.Rows; ++i) {
                // Appends a below itself: with 3 rows, rows 0..2 go to 3..5. Repeated rows add
                // nothing to the rank.
                twice.Grid[rows + i] = a.Grid[i];
            }
            EXPECT_EQ(kv::ExactRank(twice), rank);
        }
    }
}

} // namespace
