#include "exact/algebra.h"
#include "exact/exact.h"
#include "exact/stop.h"
#include "support/algebraref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::TMatrix;
using kvtest::Big;
using Strings = std::vector<std::string>;

// The chain d on the diagonal of a rows x cols matrix, mixed by random
// additions of one row (column) to another with sign +-1, each kept only
// while every entry stays within `bound`. Such additions are unimodular, so
// the invariant factors stay d whatever the mixing gives: the expected answer
// does not come from any algorithm.
TMatrix WithInvariants(int rows, int cols, const std::vector<std::int64_t>& d, std::int64_t bound,
                       unsigned seed) {
    kvtest::Gen g(seed);
    std::vector<std::vector<std::int64_t>> a(
        static_cast<std::size_t>(rows), std::vector<std::int64_t>(static_cast<std::size_t>(cols)));
    for (std::size_t i = 0; i < d.size(); ++i) {
        a[i][i] = d[i];
    }
    const int steps = 6 * rows * cols;
    for (int step = 0; step < steps; ++step) {
        const bool byRows = kvtest::Between(g, 0, 1) == 0;
        const int count = byRows ? rows : cols;
        if (count < 2) {
            continue;
        }
        const int i = kvtest::Between(g, 0, count - 1);
        int j = kvtest::Between(g, 0, count - 2);
        j += j >= i ? 1 : 0;
        const std::int64_t s = kvtest::Between(g, 0, 1) == 0 ? 1 : -1;
        const int other = byRows ? cols : rows;
        bool fits = true;
        for (int k = 0; k < other && fits; ++k) {
            const std::int64_t v = byRows ? a[i][k] + s * a[j][k] : a[k][i] + s * a[k][j];
            fits = std::llabs(v) <= bound;
        }
        for (int k = 0; k < other && fits; ++k) {
            (byRows ? a[i][k] : a[k][i]) += s * (byRows ? a[j][k] : a[k][j]);
        }
    }
    return kvtest::Shaped(rows, cols, [&](std::size_t r, std::size_t c) {
        return static_cast<std::int32_t>(a[r][c]);
    });
}

// count ones, then tail, then zeros up to `length`.
std::vector<std::int64_t> Chain(int ones, std::vector<std::int64_t> tail, int length) {
    std::vector<std::int64_t> d(static_cast<std::size_t>(ones), 1);
    d.insert(d.end(), tail.begin(), tail.end());
    d.resize(static_cast<std::size_t>(length), 0);
    return d;
}

Strings Texts(const std::vector<std::int64_t>& d) {
    Strings out;
    for (std::int64_t v : d) {
        out.push_back(std::to_string(v));
    }
    return out;
}

constexpr std::int64_t P = 32749; // a prime whose square fits an entry

// Every shape and rank the windows can give, at the orders where the older
// method ran out of memory, with the answer known by construction.
TEST(ExactSmith, KnownInvariantFactorsEveryShapeAndRank) {
    struct Case {
        const char* name;
        int rows;
        int cols;
        std::vector<std::int64_t> d; // min(rows, cols) entries
    } cases[] = {
        {"1 x 1", 1, 1, {7}},
        {"zero 5 x 7", 5, 7, Chain(0, {}, 5)},
        {"30 x 30 of rank 29", 30, 30, Chain(27, {2, 4}, 30)},
        {"40 x 40 of rank 39", 40, 40, Chain(38, {3}, 40)},
        {"40 x 41, full row rank", 40, 41, Chain(37, {2, 2, 10}, 40)},
        {"41 x 40, full column rank", 41, 40, Chain(38, {5, 15}, 40)},
        {"48 x 48 of rank 42", 48, 48, Chain(40, {6, 6}, 48)},
        {"100 x 100 nonsingular", 100, 100, Chain(95, {2, 2, 6, 12, 360360}, 100)},
        {"100 x 100 of rank 99", 100, 100, Chain(96, {2, 4, 4}, 100)},
        {"100 x 100 of rank 94", 100, 100, Chain(90, {3, 3, 9, 18}, 100)},
        {"100 x 100 of rank 50", 100, 100, Chain(46, {2, 6, 30, 210}, 100)},
        {"100 x 60 of rank 60", 100, 60, Chain(57, {7, 7, 14}, 60)},
        {"60 x 100 of rank 55", 60, 100, Chain(53, {11, 22}, 60)},
        // d_1 ... d_(n-1) of 90 bits: the modulus of the elimination is
        // past a machine word.
        {"big primes below the last", 60, 60, Chain(54, {P, P, P, P, P * P, P * P}, 60)},
        {"d_(n-1) = d_n", 50, 50, Chain(48, {P, P}, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMatrix m =
            WithInvariants(c.rows, c.cols, c.d, 1'000'000'000, kvtest::SeedOf(c.name));
        EXPECT_EQ(kv::ExactSmith(m), Texts(c.d));
    }
}

// Small matrices of every rank against the gcds of the minors.
TEST(ExactSmith, AgreesWithTheMinorsAtRanksBelowFull) {
    kvtest::Gen g(kvtest::SeedOf("smith minors"));
    for (int n = 2; n <= 6; ++n) {
        for (int rank : {n, n - 1, n / 2, 1}) {
            for (int rep = 0; rep < 4; ++rep) {
                // rank random rows; the others sums of two of them.
                TMatrix m = kvtest::Shaped(n, n + rep % 2, [&](std::size_t, std::size_t) {
                    return kvtest::Between(g, -6, 6) * (rep == 3 ? 1000 : 1);
                });
                for (int r = rank; r < n; ++r) {
                    for (int c = 0; c < m.Cols; ++c) {
                        m.Grid[r][c] = m.Grid[r % rank][c] + m.Grid[(r + 1) % rank][c];
                    }
                }
                SCOPED_TRACE(::testing::PrintToString(m));
                EXPECT_EQ(kv::ExactSmith(m), kvtest::Texts(kvtest::RefSmith(kvtest::BigPart(m))));
            }
        }
    }
    // Diagonals of small numbers, their rows shuffled, some zero: no
    // entry is a unit modulo the product of the primes, yet together they
    // generate one (diag(2, 3, 6) is diag(1, 6, 6)).
    for (int n = 2; n <= 6; ++n) {
        for (int rep = 0; rep < 12; ++rep) {
            TMatrix m = kvtest::Shaped(n, n + rep % 3, [](std::size_t, std::size_t) { return 0; });
            for (int i = 0; i < n; ++i) {
                // A permutation when n and rep + 1 are coprime; else some
                // rows take two entries and others none.
                const int row = (i * (rep + 1) + rep) % n;
                m.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(i)] =
                    i + 1 < n - rep % 2 ? kvtest::Between(g, 1, 30) : 0;
            }
            SCOPED_TRACE(::testing::PrintToString(m));
            EXPECT_EQ(kv::ExactSmith(m), kvtest::Texts(kvtest::RefSmith(kvtest::BigPart(m))));
        }
    }
    const TMatrix coprime = kvtest::MatrixOf({{2, 0, 0}, {0, 3, 0}, {0, 0, 6}});
    EXPECT_EQ(kv::ExactSmith(coprime), (Strings{"1", "6", "6"}));
}

// Uniform 32-bit entries at order 100: the factors form a chain whose product
// is |det A|.
TEST(ExactSmith, ChainWhoseProductIsTheDeterminant) {
    kvtest::Gen g(kvtest::SeedOf("smith uniform"));
    for (int n : {10, 57, 100}) {
        const TMatrix m = kvtest::UniformEntries(n, g);
        const Strings d = kv::ExactSmith(m);
        ASSERT_EQ(d.size(), static_cast<std::size_t>(n));
        Big product = 1;
        for (std::size_t i = 0; i < d.size(); ++i) {
            product *= Big(d[i]);
            if (i > 0) {
                EXPECT_EQ(Big(d[i]) % Big(d[i - 1]), 0) << i;
            }
        }
        Big det(kv::ExactDet(m));
        EXPECT_EQ(product, det < 0 ? Big(-det) : det);
    }
}

} // namespace
