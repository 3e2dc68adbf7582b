// The multimodular inverse and the square solve, against the big-integer
// reference: the inverse is unique and so are lowest terms, so A X = I with
// every fraction canonical fixes every byte of the answer.

#include "exact/exact.h"
#include "exact/inverse.h"

#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"
#include "support/exactref.h"

#include <boost/multiprecision/miller_rabin.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::Fraction;
using kv::TMatrix;
using kvtest::Big;
using kvtest::MatrixOf;

constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

Big RefDeterminant(const TMatrix& m) {
    return kvtest::BareissDet(kvtest::BigBlock(m, m.Rows));
}

// nullopt exactly when det = 0; otherwise canonical fractions with A X = I.
void ExpectTrueInverse(const TMatrix& m, const std::optional<std::vector<Fraction>>& inverse) {
    const Big det = RefDeterminant(m);
    ASSERT_EQ(inverse.has_value(), det != 0) << "det " << det;
    if (!inverse) {
        return;
    }
    for (const Fraction& f : *inverse) {
        ASSERT_TRUE(kvtest::IsReduced(f)) << f.num << "/" << f.den;
    }
    EXPECT_TRUE(kvtest::IsInverse(m, *inverse));
}

// A x = b with a single answer: rank n and canonical unknowns that solve it.
void ExpectUniqueSolution(const TMatrix& a, const TMatrix& b) {
    const kv::ExactSolution s = kv::ExactSolve(a, b);
    ASSERT_EQ(s.kind, kv::ExactSolution::Kind::Unique);
    EXPECT_EQ(s.rank, a.Rows);
    ASSERT_EQ(s.x.size(), a.Rows);
    for (const Fraction& f : s.x) {
        EXPECT_TRUE(kvtest::IsReduced(f)) << f.num << "/" << f.den;
    }
    const auto [l, y] = kvtest::ClearDenominators(s.x);
    std::vector<Big> rhs;
    for (std::size_t r = 0; r < b.Rows; ++r) {
        rhs.push_back(b.Grid[r][0]);
    }
    EXPECT_TRUE(kvtest::TimesEquals(kvtest::BigPart(a), y, l, rhs)) << "a x != b";
}

TMatrix ColumnOf(int n, kvtest::Gen& g) {
    TMatrix b = kvtest::UniformEntries(n, g);
    b.Cols = 1;
    return b;
}

// The first `count` primes above 2^bits: the range where word-size moduli are
// picked, so a determinant they divide makes the inverse pass them over.
std::vector<Big> PrimesAbove(int bits, int count) {
    std::vector<Big> primes;
    Big p = Big(1) << bits;
    while (static_cast<int>(primes.size()) < count) {
        ++p;
        if (boost::multiprecision::miller_rabin_test(p, 25)) {
            primes.push_back(p);
        }
    }
    return primes;
}

// Block diagonal, one 2 x 2 block of det p per prime (p < 2^62 + 2^31):
// [[-2^31, 1], [-(p mod 2^31), -(p div 2^31)]].
TMatrix BlocksOfDeterminants(const std::vector<Big>& primes) {
    TMatrix m =
        kvtest::Marked(static_cast<int>(2 * primes.size()), static_cast<int>(2 * primes.size()));
    for (std::size_t r = 0; r < m.Rows; ++r) {
        for (std::size_t c = 0; c < m.Cols; ++c) {
            m.Grid[r][c] = 0;
        }
    }
    const Big word = Big(1) << 31;
    for (std::size_t k = 0; k < primes.size(); ++k) {
        const std::size_t i = 2 * k;
        m.Grid[i][i] = Min;
        m.Grid[i][i + 1] = 1;
        m.Grid[i + 1][i] = -static_cast<std::int32_t>(primes[k] % word);
        m.Grid[i + 1][i + 1] = static_cast<std::int32_t>(-(primes[k] / word));
    }
    return m;
}

// Unit lower times unit upper triangular with entries in -range..range (det
// 1), rows then scaled by `scale` (1, 2, 3 ... cycling); `negate` swaps the
// first two rows for det -1.
TMatrix Unimodular(int n, kvtest::Gen& g, int range, const std::vector<int>& scale = {1},
                   bool negate = false) {
    std::vector<std::int64_t> lower(static_cast<std::size_t>(n * n), 0);
    std::vector<std::int64_t> upper(static_cast<std::size_t>(n * n), 0);
    for (int i = 0; i < n; ++i) {
        lower[static_cast<std::size_t>(i * n + i)] = 1;
        upper[static_cast<std::size_t>(i * n + i)] = 1;
        for (int j = 0; j < i; ++j) {
            lower[static_cast<std::size_t>(i * n + j)] = kvtest::Between(g, -range, range);
            upper[static_cast<std::size_t>(j * n + i)] = kvtest::Between(g, -range, range);
        }
    }
    return kvtest::Square(n, g, [&](std::size_t r, std::size_t c) {
        const std::size_t i = negate && r < 2 ? 1 - r : r;
        std::int64_t s = 0;
        for (std::size_t k = 0; k <= std::min(i, c); ++k) {
            s += lower[i * static_cast<std::size_t>(n) + k] *
                 upper[k * static_cast<std::size_t>(n) + c];
        }
        return static_cast<std::int32_t>(s * scale[r % scale.size()]);
    });
}

struct LimitCase {
    const char* name;
    TMatrix m;
};

std::vector<LimitCase> LimitCases() {
    kvtest::Gen g(2020);
    std::vector<LimitCase> cases = {
        {"order 1: 1", MatrixOf({{1}})},
        {"order 1: -1", MatrixOf({{-1}})},
        {"order 1: lowest", MatrixOf({{Min}})},
        {"order 1: highest", MatrixOf({{Max}})},
        {"order 1: 0", MatrixOf({{0}})},
        {"lowest and highest, det 2^32 - 1", MatrixOf({{Min, Max}, {Max, Min}})},
        {"all lowest: singular", MatrixOf({{Min, Min}, {Min, Min}})},
        {"all highest: singular",
         kvtest::Square(6, g, [](std::size_t, std::size_t) { return Max; })},
        {"highest on the diagonal, lowest elsewhere",
         kvtest::Square(7, g, [](std::size_t r, std::size_t c) { return r == c ? Max : Min; })},
        {"lowest and highest at random",
         kvtest::Square(12, g,
                        [&](std::size_t, std::size_t) {
                            return kvtest::Between(g, 0, 1) != 0 ? Max : Min;
                        })},
        {"singular: a row twice",
         kvtest::Square(9, g,
                        [&](std::size_t r, std::size_t c) {
                            return static_cast<std::int32_t>((r == 8 ? 0 : r) * 7 + c * c) * 1000;
                        })},
        {"singular: rank less two", kvtest::RankDeficient(25, 2, g)},
        {"det 1, large entries", Unimodular(30, g, 1000)},
        {"det -1, large entries", Unimodular(30, g, 1000, {1}, true)},
        // det = 6^n and adj(A) = 6^(n-1) adj(U): every fraction loses most of det.
        {"six times det 1: every entry shares det's factors", Unimodular(20, g, 2, {6})},
        {"rows times small primes: many denominators",
         Unimodular(24, g, 2, {2, 3, 5, 7, 11, 13, 2, 4, 8})},
        {"2 I", kvtest::Square(10, g, [](std::size_t r, std::size_t c) { return r == c ? 2 : 0; })},
        {"det a product of primes above 2^61 and 2^62", [] {
             std::vector<Big> primes = PrimesAbove(61, 3);
             for (const Big& p : PrimesAbove(62, 2)) {
                 primes.push_back(p);
             }
             return BlocksOfDeterminants(primes);
         }()},
    };
    return cases;
}

TEST(MultimodularInverse, AtTheLimits) {
    for (const LimitCase& c : LimitCases()) {
        SCOPED_TRACE(c.name);
        ExpectTrueInverse(c.m, kv::ExactInverse(c.m));
    }
}

TEST(MultimodularInverse, HandWorkedDeterminantsOfLargePrimes) {
    // det = p: every cofactor is below p, so nothing reduces, and the
    // inverse of [[a, b], [c, d]] is [[d, -b], [-c, a]] / p.
    const Big p = PrimesAbove(61, 1)[0];
    const TMatrix m = BlocksOfDeterminants({p});
    const std::string den = p.str();
    const auto entry = [](std::int32_t v) { return std::to_string(v); };
    EXPECT_EQ(kv::ExactInverse(m), (std::vector<Fraction>{{entry(m.Grid[1][1]), den},
                                                          {"-1", den},
                                                          {entry(-m.Grid[1][0]), den},
                                                          {"-2147483648", den}}));
}

// Orders 1..30 in every family, and 45 where the work is shared among
// threads: the shapes that make primes divide det, and the limits.
TEST(MultimodularInverse, EveryFamilyOrdersOneToThirtyAndFortyFive) {
    for (const auto& family : kvtest::Families()) {
        SCOPED_TRACE(family.name);
        kvtest::Gen g(kvtest::SeedOf(family.name) + 30);
        for (int n = family.minOrder; n <= 31; ++n) {
            const int order = n <= 30 ? n : 45;
            SCOPED_TRACE(::testing::Message() << "order " << order);
            const TMatrix m = family.make(order, g);
            ExpectTrueInverse(m, kv::ExactInverse(m));
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Once at order 100, where the work runs on the most threads: entries at the
// limits (small ones without optimisation, where the reference is ten times
// slower).
TEST(MultimodularInverse, OrderHundredOnce) {
    kvtest::Gen g(100);
    const TMatrix m = kvtest::Square(100, g, [&](std::size_t, std::size_t) {
        if (!kvtest::OptimisedBuild) {
            return kvtest::Between(g, -3, 3);
        }
        const int pick = kvtest::Between(g, 0, 3);
        return pick == 0 ? Min : pick == 1 ? Max : kvtest::Uniform32(g);
    });
    ExpectTrueInverse(m, kv::ExactInverse(m));
}

TEST(MultimodularInverse, AStopSetBeforehandEndsItWithoutAnAnswer) {
    kvtest::Gen g(5);
    for (int n : {1, 20, 60}) {
        SCOPED_TRACE(::testing::Message() << "order " << n);
        const TMatrix m = kvtest::UniformEntries(n, g);
        const std::string det = kv::ExactDet(m);
        std::atomic<bool> stop{true};
        EXPECT_EQ(kv::detail::InverseGivenDet(m, det, &stop), std::nullopt);
        stop = false;
        EXPECT_EQ(kv::detail::InverseGivenDet(m, det, &stop), kv::ExactInverse(m));
        EXPECT_EQ(kv::detail::InverseGivenDet(m, "0", nullptr), std::nullopt);
    }
}

// Callers on several threads at once, each inverse on threads of its own:
// the answers are those of one caller alone.
TEST(MultimodularInverse, SameAnswersFromConcurrentCallers) {
    kvtest::Gen g(41);
    std::vector<TMatrix> matrices;
    for (int n : {24, 40, 55, 70}) {
        matrices.push_back(kvtest::UniformEntries(n, g));
    }
    std::vector<std::optional<std::vector<Fraction>>> alone;
    for (const TMatrix& m : matrices) {
        alone.push_back(kv::ExactInverse(m));
    }
    std::vector<int> agree(6, 0);
    std::vector<std::thread> callers;
    for (std::size_t t = 0; t < agree.size(); ++t) {
        callers.emplace_back([&, t] {
            bool same = true;
            for (std::size_t rep = 0; rep < 4; ++rep) {
                const std::size_t k = (t + rep) % matrices.size();
                same = same && kv::ExactInverse(matrices[k]) == alone[k];
            }
            agree[t] = same ? 1 : 0;
        });
    }
    for (auto& c : callers) {
        c.join();
    }
    EXPECT_EQ(agree, std::vector<int>(agree.size(), 1));
}

// The square solve takes FLINT's p-adic path when A is invertible: the same
// matrices, with right-hand sides at the limits.
TEST(SquareSolve, AtTheLimits) {
    kvtest::Gen g(22);
    for (const LimitCase& c : LimitCases()) {
        if (RefDeterminant(c.m) == 0) {
            continue;
        }
        SCOPED_TRACE(c.name);
        TMatrix b = ColumnOf(c.m.Rows, g);
        ExpectUniqueSolution(c.m, b);
        for (std::size_t r = 0; r < b.Rows; ++r) {
            b.Grid[r][0] = r % 2 == 0 ? Min : Max;
        }
        ExpectUniqueSolution(c.m, b);
    }
}

TEST(SquareSolve, EveryFamilyOrdersOneToThirty) {
    for (const auto& family : kvtest::Families()) {
        SCOPED_TRACE(family.name);
        kvtest::Gen g(kvtest::SeedOf(family.name) + 31);
        for (int n = family.minOrder; n <= 30; n += 1 + n / 8) {
            SCOPED_TRACE(::testing::Message() << "order " << n);
            const TMatrix m = family.make(n, g);
            if (RefDeterminant(m) != 0) {
                ExpectUniqueSolution(m, ColumnOf(n, g));
            } else {
                EXPECT_NE(kv::ExactSolve(m, ColumnOf(n, g)).kind, kv::ExactSolution::Kind::Unique);
            }
        }
    }
}

} // namespace
