// The exercise generators: every promise of exact/algebra.h and exact/generate.h,
// the look of what they make over thousands of seeds, the determinants they
// reach against a brute-force count, and the refusals in words.

#include "exact/algebra.h"
#include "exact/exact.h"
#include "exact/generate.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using kv::GeneratorRefusal;
using kv::TMatrix;
using kvtest::MatrixOf;
using Reason = GeneratorRefusal::Reason;

// Walks the whole MaxDim x MaxDim grid, not only the used block: inside it |v| may reach maxAbs,
// and outside it a cell must be 0, so leftovers past Rows or Cols fail too. The value is widened
// to 64 bits first because the absolute value of the lowest 32-bit integer does not fit in 32
// bits.
bool Bounded(const TMatrix& m, int maxAbs) {
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            const std::int64_t v = m.Grid[r][c];
            const bool inside = r < m.Rows && c < m.Cols;
            if (inside ? std::abs(v) > maxAbs : v != 0) {
                return false;
            }
        }
    }
    return true;
}

// Row (or, transposed, column) i of m's used block.
std::vector<long long> Line(const TMatrix& m, int i, bool row) {
    std::vector<long long> v;
    const int count = row ? m.Cols : m.Rows;
    // at() counts rows and columns from 1, whereas Grid counts from 0.
    for (int k = 1; k <= count; ++k) {
        v.push_back(row ? m.at(i, k) : m.at(k, i));
    }
    return v;
}

// The pair of lines spans a line: the 2-row matrix has rank below 2, by the
// reference's own elimination.
bool Proportional(const std::vector<long long>& u, const std::vector<long long>& v) {
    // Both lines become the rows of a 2-row matrix, so v must be at least as long as u. (1, 2) and
    // (-2, -4) have rank 1 and count as proportional; (1, 2) and (2, 1) have rank 2 and do not. A
    // zero line is proportional to any other, since the rank then stays below 2.
    TMatrix two;
    two.Rows = 2;
    two.Cols = static_cast<std::uint8_t>(u.size());
    for (std::size_t k = 0; k < u.size(); ++k) {
        two.Grid[0][k] = static_cast<std::int32_t>(u[k]);
        two.Grid[1][k] = static_cast<std::int32_t>(v[k]);
    }
    return kvtest::RefRank(two) < 2;
}

// What is wrong with the look of m, or "" (see exact/generate.h).
std::string LookFault(const TMatrix& m, int maxAbs, bool pairsMatter) {
    // Rows are searched before columns and the first fault found is returned. With pairsMatter
    // set, a zero line can be reported as part of a pair: if row 3 is zero, the comparison at i =
    // 1 meets it before i gets to 3.
    for (bool row : {true, false}) {
        const int count = row ? m.Rows : m.Cols;
        for (int i = 1; i <= count; ++i) {
            const auto u = Line(m, i, row);
            if (std::all_of(u.begin(), u.end(), [](long long x) { return x == 0; })) {
                return std::string(row ? "zero row " : "zero column ") + std::to_string(i);
            }
            for (int j = i + 1; pairsMatter && j <= count; ++j) {
                if (Proportional(u, Line(m, j, row))) {
                    return std::string(row ? "rows " : "columns ") + std::to_string(i) + " and " +
                           std::to_string(j) + " proportional";
                }
            }
        }
    }
    int largest = 0;
    int small = 0;
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            largest = std::max(largest, std::abs(m.at(r, c)));
            small += std::abs(m.at(r, c)) <= 1 ? 1 : 0;
        }
    }
    // Some entry must reach half the bound: for maxAbs 9 a largest entry of 4 is a fault (8 < 9),
    // and 5 is enough.
    if (2 * largest < maxAbs) {
        return "largest entry " + std::to_string(largest);
    }
    // Below a bound of 4 the check is off, since there small entries are hard to avoid; at bound 1
    // there are no others. From 4 up, fewer than half the cells may lie in -1 .. 1: a 4 x 4 matrix
    // may have seven, and eight are a fault.
    if (maxAbs >= 4 && 2 * small >= m.Rows * m.Cols) {
        return std::to_string(small) + " entries in -1 .. 1";
    }
    return "";
}

// The separator "; " follows the last row too, so expected texts end in a semicolon and a blank.
std::string Describe(const TMatrix& m) {
    std::string s;
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            s += std::to_string(m.at(r, c)) + (c < m.Cols ? " " : "; ");
        }
    }
    return s;
}

} // namespace

TEST(Generators, FixedOutputs) {
    // Regression anchors: a change of the algorithm shows here first. The
    // properties that matter are checked by the tests below.
    EXPECT_EQ(Describe(kv::GenerateWithDet(3, 5, 9, 42)), "-3 0 1; -6 5 -2; 8 0 -3; ");
    // Row 3 is row 1 minus row 2, and the first two are not proportional, which gives the rank 2
    // asked for.
    EXPECT_EQ(Describe(kv::GenerateWithRank(3, 4, 2, 9, 42)),
              "-9 4 -8 -1; -3 -2 -4 -3; -6 6 -4 2; ");
    // The solution behind this system is x = (-2, 0, 0): b is -2 times the first column (0, -7,
    // 5), that is (0, 14, -10).
    const auto [a, b] = kv::GenerateSystem(3, 9, 5, 7);
    EXPECT_EQ(Describe(a) + "| " + Describe(b), "0 -3 -4; -7 9 -3; 5 -2 8; | 0; 14; -10; ");
}

// What a teacher met first: rank exercises of equal or negated rows.
TEST(Generators, RankExercisesLookRandom) {
    struct Case {
        int rows, cols, rank, maxAbs;
        bool pairs = true; // false: the bound leaves too few directions
    } cases[] = {
        {4, 4, 2, 9},
        {4, 4, 3, 9},
        {3, 4, 2, 9},
        {5, 5, 3, 5},
        {4, 5, 4, 20},
        {6, 4, 3, 9},
        {5, 3, 2, 9},
        {3, 3, 2, 2},
        {3, 5, 3, 3},
        {6, 6, 4, 99},
        {8, 10, 6, 12},
        {4, 4, 1, 9},
        {5, 2, 1, 30},
        {2, 2, 2, 1},
        {4, 6, 3, 1},
        // Rank 2 of entries -1 .. 1 in four columns: the row space holds
        // fewer than four lines of such entries.
        {4, 4, 2, 1, false},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed = 0; seed < 2000; ++seed) {
            const TMatrix m = kv::GenerateWithRank(c.rows, c.cols, c.rank, c.maxAbs, seed);
            // At rank 1 all nonzero rows are multiples of one another, so pairs are compared only
            // from rank 2 up, and not where the case switches them off.
            const std::string fault = LookFault(m, c.maxAbs, c.pairs && c.rank >= 2);
            // The assertion stops at the first bad seed and prints the matrix, so a failure can be
            // repeated from the message alone.
            ASSERT_EQ(fault, "") << c.rows << "x" << c.cols << " rank " << c.rank
                                 << " |a| <= " << c.maxAbs << " seed " << seed << ": "
                                 << Describe(m);
            ASSERT_TRUE(Bounded(m, c.maxAbs));
            ASSERT_EQ(kv::ExactRank(m), c.rank) << "seed " << seed;
        }
    }
}

TEST(Generators, DeterminantExercisesLookRandom) {
    struct Case {
        int n;
        std::int64_t det;
        int maxAbs;
    } cases[] = {
        {2, 1, 9}, {2, -3, 5}, {3, 0, 9}, {3, 5, 9},    {3, -1, 9}, {3, 12, 4},
        {4, 0, 9}, {4, 1, 9},  {4, 6, 9}, {4, -100, 9}, {5, 7, 20}, {3, 4, 1},
        {3, 2, 2}, {4, 16, 1}, {6, 1, 9}, {4, 1, 1000}, {3, 0, 1},  {5, 0, 3},
    };
    // Determinants of both signs, zero, and bounds from 1 to 1000 are mixed because the look must
    // hold in all of them. With entries of at most 1, LookFault still finds zero lines and, from
    // order 3 up, proportional pairs; its demand on the largest entry then asks only for one that
    // is not zero.
    for (const auto& c : cases) {
        for (std::uint64_t seed = 0; seed < 2000; ++seed) {
            const TMatrix m = kv::GenerateWithDet(c.n, c.det, c.maxAbs, seed);
            // Rank n - 1 for det 0: a pair is forced only at order 2.
            const std::string fault = LookFault(m, c.maxAbs, c.n >= 3);
            ASSERT_EQ(fault, "") << "order " << c.n << " det " << c.det << " |a| <= " << c.maxAbs
                                 << " seed " << seed << ": " << Describe(m);
            ASSERT_TRUE(Bounded(m, c.maxAbs));
            // The exact determinant is a decimal text, so the wanted value is turned into text as
            // well.
            ASSERT_EQ(kv::ExactDet(m), std::to_string(c.det)) << "seed " << seed;
        }
    }
}

TEST(Generators, DeterminantExact) {
    // These cases go to the edges of what can be asked: order 1, where the determinant is the only
    // entry; -729 = -9^3 at order 3 with bound 9; and both ends of the 64-bit range. The look is
    // not judged here, only size, bound and value.
    struct Case {
        int n;
        std::int64_t det;
        int maxAbs;
    } cases[] = {
        {1, -9, 9},
        {2, 0, 1},
        {2, 2, 1},
        {3, 5, 9},
        {3, -729, 9},
        {3, 4, 1},  // [[1,1,1],[1,-1,1],[1,1,-1]]: past the digit block's reach
        {4, 16, 1}, // a Hadamard matrix
        {4, -16, 1},
        {4, 1, 3},
        {5, 5, 1},
        {6, 1000003, 10}, // prime, past maxAbs^2
        {8, std::numeric_limits<std::int64_t>::min(), 32767},
        {12, std::numeric_limits<std::int64_t>::max(), 32767},
        {30, -123456789, 99},
        {100, 7, 32767},
        {100, 0, 5},
        {13, 4000, 1}, // searched at order 12, past the reach of order 8
        {30, 1000, 1}, // searched at order 8, in the corner of an identity
        {100, -1000, 1},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed : {0u, 1u, 2u, 1234567u}) {
            SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.det) + " seed " +
                         std::to_string(seed));
            const TMatrix m = kv::GenerateWithDet(c.n, c.det, c.maxAbs, seed);
            EXPECT_EQ(m.Rows, c.n);
            EXPECT_EQ(m.Cols, c.n);
            EXPECT_TRUE(Bounded(m, c.maxAbs));
            EXPECT_EQ(kv::ExactDet(m), std::to_string(c.det));
            // Up to order 12 the reference's own elimination confirms the value, so a mistake
            // shared by the generator and ExactDet would show. The larger orders rest on ExactDet
            // alone.
            if (c.n <= 12) {
                EXPECT_EQ(kvtest::BareissDet(kvtest::BigBlock(m, m.Rows)).str(),
                          std::to_string(c.det));
            }
            // The same arguments are used a second time: the matrix must depend on them alone and
            // not on earlier calls.
            EXPECT_EQ(kv::GenerateWithDet(c.n, c.det, c.maxAbs, seed), m) << "not reproducible";
        }
    }
}

// Every determinant a brute-force count finds among all matrices of the
// order and bound is made; every other one is refused, for the right reason.
TEST(Generators, DeterminantsReachedAsFarAsTheyExist) {
    struct Case {
        int n, maxAbs;
    } cases[] = {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}};
    for (const auto& c : cases) {
        const int cells = c.n * c.n;
        std::set<long long> exists;
        // The cells, row by row, work as the digits of a counter that starts with all of them at
        // -maxAbs. It visits (2 maxAbs + 1)^cells matrices: 81 for order 2 and bound 1, and 5^9 =
        // 1953125 for order 3 and bound 2.
        std::vector<int> e(static_cast<std::size_t>(cells), -c.maxAbs);
        for (;;) {
            long long d = 0;
            if (c.n == 2) {
                d = 1LL * e[0] * e[3] - 1LL * e[1] * e[2];
            } else {
                // Expansion along the first row; e[0] to e[2] are row 1, e[3] to e[5] row 2 and
                // e[6] to e[8] row 3.
                d = 1LL * e[0] * (e[4] * e[8] - e[5] * e[7]) -
                    1LL * e[1] * (e[3] * e[8] - e[5] * e[6]) +
                    1LL * e[2] * (e[3] * e[7] - e[4] * e[6]);
            }
            exists.insert(d);
            // One step of the counter: digits already at maxAbs fall back to -maxAbs, and the next
            // one goes up by 1. With bound 1, (1, 1, 0, 1) becomes (-1, -1, 1, 1). When k reaches
            // cells, all digits were at the top, and that last matrix has been counted because the
            // insertion comes before the step.
            int k = 0;
            while (k < cells && e[static_cast<std::size_t>(k)] == c.maxAbs) {
                e[static_cast<std::size_t>(k++)] = -c.maxAbs;
            }
            if (k == cells) {
                break;
            }
            ++e[static_cast<std::size_t>(k)];
        }
        // The set is sorted, so its last element is the largest. Negating one row negates the
        // determinant, so -largest exists as well and the range below can be symmetric.
        const long long largest = *exists.rbegin();
        EXPECT_EQ(kv::LargestDet(c.n, c.maxAbs), std::to_string(largest));
        // Two values beyond the largest on either side bring in refusals for size, while the range
        // between covers every gap.
        for (long long d = -largest - 2; d <= largest + 2; ++d) {
            SCOPED_TRACE("order " + std::to_string(c.n) + " |a| <= " + std::to_string(c.maxAbs) +
                         " det " + std::to_string(d));
            const auto made = kv::TryGenerateWithDet(c.n, d, c.maxAbs, 5);
            if (exists.count(d) != 0) {
                ASSERT_TRUE(std::holds_alternative<TMatrix>(made))
                    << kv::RefusalText(std::get<GeneratorRefusal>(made));
                EXPECT_EQ(kv::ExactDet(std::get<TMatrix>(made)), std::to_string(d));
            } else {
                ASSERT_TRUE(std::holds_alternative<GeneratorRefusal>(made));
                // Two refusals are told apart. At order 2 and bound 2 the products of two entries
                // are 0, 1, 2 and 4 up to sign, so 8 is the largest determinant and 7 does not
                // occur: 7 must give DetNotFound with the limit of AlwaysMadeDet, while 9 must
                // give DetAboveLargest with the limit 8.
                const auto& r = std::get<GeneratorRefusal>(made);
                EXPECT_EQ(r.reason,
                          std::llabs(d) > largest ? Reason::DetAboveLargest : Reason::DetNotFound);
                EXPECT_EQ(r.limit, std::llabs(d) > largest ? std::to_string(largest)
                                                           : kv::AlwaysMadeDet(c.n, c.maxAbs));
            }
        }
    }
}

TEST(Generators, LargestDeterminant) {
    // The expected values are texts because 100^50 has 101 digits. At order 4, bound 2 scales each
    // of the four rows of the bound 1 case by 2, which takes 16 to 16 * 2^4 = 256.
    struct Case {
        int n, maxAbs;
        std::string largest;
    } cases[] = {
        {1, 7, "7"},
        {3, 1, "4"},
        {4, 1, "16"},
        {4, 2, "256"},
        {12, 1, "2985984"},
        {13, 1, "17403307"},                   // floor(13^6.5), Hadamard's bound
        {100, 1, "1" + std::string(100, '0')}, // 100^50
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::LargestDet(c.n, c.maxAbs), c.largest) << c.n << " " << c.maxAbs;
    }
    // One more than the limit for order 13. Should a matrix come back instead, std::get throws and
    // the test fails.
    const auto r = std::get<GeneratorRefusal>(kv::TryGenerateWithDet(13, 17403308, 1, 0));
    EXPECT_EQ(r.reason, Reason::DetAboveLargest);
    // Order 13 is no multiple of 4, so no matrix attains Hadamard's bound there; the flag marks
    // the limit as that bound.
    EXPECT_TRUE(r.hadamard);
}

TEST(Generators, RankExact) {
    // Rank 0 means the zero matrix, which LookFault would reject, so only size, bound and rank are
    // checked here. The shapes run from a single cell to 100 x 100, with thin ones between.
    struct Case {
        int rows;
        int cols;
        int rank;
        int maxAbs;
    } cases[] = {
        {1, 1, 0, 1},      {1, 1, 1, 1},     {3, 4, 2, 9},   {4, 3, 3, 9},
        {5, 5, 0, 7},      {5, 5, 5, 1},     {6, 2, 1, 50},  {10, 20, 7, 5},
        {100, 100, 60, 3}, {100, 100, 2, 1}, {100, 1, 1, 9},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed : {0u, 5u, 99u}) {
            SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols) + " rank " +
                         std::to_string(c.rank) + " seed " + std::to_string(seed));
            const TMatrix m = kv::GenerateWithRank(c.rows, c.cols, c.rank, c.maxAbs, seed);
            EXPECT_EQ(m.Rows, c.rows);
            EXPECT_EQ(m.Cols, c.cols);
            EXPECT_TRUE(Bounded(m, c.maxAbs));
            EXPECT_EQ(kv::ExactRank(m), c.rank);
            // The second count of the rank, by the reference, is limited to cases of at most 20
            // rows.
            if (c.rows <= 20) {
                EXPECT_EQ(kvtest::RefRank(m), c.rank);
            }
            EXPECT_EQ(kv::GenerateWithRank(c.rows, c.cols, c.rank, c.maxAbs, seed), m);
        }
    }
}

TEST(Generators, SystemWithABoundedWholeSolution) {
    struct Case {
        int n;
        int maxAbs;
        int maxSolution;
        // An entry of b is at most n * maxAbs * |x| in size. For n = 100 and maxAbs = 32767, |x| =
        // 655 gives 2146238500, which fits below 2^31, but 656 gives 2149515200, which does not.
        // So a larger maxSolution is cut to 655, and for n = 4 the same sum gives 16384.
        std::int64_t xBound; // what the solution may reach: b stays within 32 bits
    } cases[] = {
        {1, 1, 0, 0},
        {2, 9, 5, 5},
        {3, 9, 5, 5},
        {5, 1, 10, 10},
        {10, 99, 20, 20},
        {100, 32767, 655, 655},
        {100, 32767, 656, 655},
        {100, 32767, std::numeric_limits<std::int32_t>::max(), 655},
        {4, 32767, std::numeric_limits<std::int32_t>::max(), 16384},
    };
    for (const auto& c : cases) {
        for (std::uint64_t seed : {0u, 3u, 77u}) {
            SCOPED_TRACE(std::to_string(c.n) + " seed " + std::to_string(seed));
            const auto made = kv::TryGenerateSystem(c.n, c.maxAbs, c.maxSolution, seed);
            ASSERT_TRUE(std::holds_alternative<kv::GeneratedSystem>(made));
            const auto& s = std::get<kv::GeneratedSystem>(made);
            // The throwing form returns only the matrix and the right-hand side; for the same seed
            // both must equal those of the form that also reports x.
            const auto [a, b] = kv::GenerateSystem(c.n, c.maxAbs, c.maxSolution, seed);
            EXPECT_EQ(a, s.a);
            EXPECT_EQ(b, s.b);
            ASSERT_EQ(a.Rows, c.n);
            ASSERT_EQ(a.Cols, c.n);
            ASSERT_EQ(b.Rows, c.n);
            ASSERT_EQ(b.Cols, 1);
            EXPECT_TRUE(Bounded(a, c.maxAbs));
            const kv::ExactSolution x = kv::ExactSolve(a, b);
            // A unique solution also shows that the matrix is invertible. The solver sees only a
            // and b, so agreement with s.x below ties the reported solution to the system.
            ASSERT_EQ(x.kind, kv::ExactSolution::Kind::Unique);
            std::int64_t largest = 0;
            for (std::size_t i = 0; i < x.x.size(); ++i) {
                EXPECT_EQ(x.x[i].den, "1");
                EXPECT_EQ(x.x[i].num, std::to_string(s.x[i]));
                EXPECT_LE(std::abs(std::stoll(x.x[i].num)), c.xBound);
                largest = std::max<std::int64_t>(largest, std::abs(std::stoll(x.x[i].num)));
            }
            // The bound is used, not only kept: from n = 10 up some |x_i| is
            // past half of it.
            if (c.n >= 10) {
                // Short solutions are exempt: the fixed system of order 3 above has the largest
                // |x_i| 2 under a bound of 5.
                EXPECT_GE(2 * largest, c.xBound);
            }
            // b = A x exactly, inside 32 bits (the reference's own product).
            for (int r = 0; r < c.n; ++r) {
                // The sum is kept in big integers, so an entry of b that had wrapped round at 32
                // bits would show as a difference.
                kvtest::Big sum = 0;
                for (int k = 0; k < c.n; ++k) {
                    sum += kvtest::Big(a.Grid[r][k]) * s.x[static_cast<std::size_t>(k)];
                }
                EXPECT_EQ(sum, kvtest::Big(b.Grid[r][0]));
            }
        }
    }
}

TEST(Generators, SeedsDiffer) {
    const TMatrix first = kv::GenerateWithDet(4, 6, 9, 1);
    int differ = 0;
    for (std::uint64_t seed = 2; seed < 12; ++seed) {
        differ += kv::GenerateWithDet(4, 6, 9, seed) == first ? 0 : 1;
    }
    // Ten seeds are compared with seed 1, and one of them may happen to give the same matrix. The
    // ten are not compared with one another.
    EXPECT_GE(differ, 9);
}

TEST(Generators, RefusalsAsValuesAndAsExceptions) {
    // The same arguments are written twice, once for the form that returns a refusal and once for
    // the form that throws. The two lambdas of a case must be changed together, or the case no
    // longer compares like with like.
    struct Case {
        const char* name;
        std::function<std::variant<TMatrix, GeneratorRefusal>()> call;
        std::function<void()> thrower;
        GeneratorRefusal refusal;
    } cases[] = {
        {"order 0",
         [] { return kv::TryGenerateWithDet(0, 1, 9, 0); },
         [] { kv::GenerateWithDet(0, 1, 9, 0); },
         {Reason::Size, "100"}},
        {"order 101",
         [] { return kv::TryGenerateWithDet(101, 1, 9, 0); },
         [] { kv::GenerateWithDet(101, 1, 9, 0); },
         {Reason::Size, "100"}},
        {"bound 0",
         [] { return kv::TryGenerateWithDet(3, 1, 0, 0); },
         [] { kv::GenerateWithDet(3, 1, 0, 0); },
         {Reason::Bound, "32767"}},
        {"bound 32768",
         [] { return kv::TryGenerateWithDet(3, 1, 32768, 0); },
         [] { kv::GenerateWithDet(3, 1, 32768, 0); },
         {Reason::Bound, "32767"}},
        {"order 1 past the bound",
         [] { return kv::TryGenerateWithDet(1, 10, 9, 0); },
         [] { kv::GenerateWithDet(1, 10, 9, 0); },
         {Reason::DetAboveLargest, "9"}},
        {"order 2, det 3, entries 1",
         [] { return kv::TryGenerateWithDet(2, 3, 1, 0); },
         [] { kv::GenerateWithDet(2, 3, 1, 0); },
         {Reason::DetAboveLargest, "2"}},
        {"order 3, det 5, entries 1",
         [] { return kv::TryGenerateWithDet(3, 5, 1, 0); },
         [] { kv::GenerateWithDet(3, 5, 1, 0); },
         {Reason::DetAboveLargest, "4"}},
        {"order 5, det 49, entries 1",
         [] { return kv::TryGenerateWithDet(5, 49, 1, 0); },
         [] { kv::GenerateWithDet(5, 49, 1, 0); },
         {Reason::DetAboveLargest, "48"}},
        {"order 2, huge det",
         [] {
             // With entries up to 32767 the largest determinant of order 2 is 2 * 32767^2 =
             // 2147352578, far below the 64-bit value asked for here.
             return kv::TryGenerateWithDet(2, std::numeric_limits<std::int64_t>::max(), 32767, 0);
         },
         [] { kv::GenerateWithDet(2, std::numeric_limits<std::int64_t>::max(), 32767, 0); },
         {Reason::DetAboveLargest, "2147352578"}},
        {"rank 4 of 3 x 4",
         [] { return kv::TryGenerateWithRank(3, 4, 4, 9, 0); },
         [] { kv::GenerateWithRank(3, 4, 4, 9, 0); },
         {Reason::Rank, "3"}},
        {"rank -1",
         [] { return kv::TryGenerateWithRank(3, 4, -1, 9, 0); },
         [] { kv::GenerateWithRank(3, 4, -1, 9, 0); },
         {Reason::Rank, "3"}},
        {"no rows",
         [] { return kv::TryGenerateWithRank(0, 4, 0, 9, 0); },
         [] { kv::GenerateWithRank(0, 4, 0, 9, 0); },
         {Reason::Size, "100"}},
        {"rank bound 0",
         [] { return kv::TryGenerateWithRank(3, 4, 2, 0, 0); },
         [] { kv::GenerateWithRank(3, 4, 2, 0, 0); },
         {Reason::Bound, "32767"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made = c.call();
        ASSERT_TRUE(std::holds_alternative<GeneratorRefusal>(made));
        EXPECT_EQ(std::get<GeneratorRefusal>(made), c.refusal);
        EXPECT_THROW(c.thrower(), std::invalid_argument);
    }
    // A negative bound on the solution is tested apart from the table because this call returns a
    // system, not a single matrix, and so does not fit the type of Case::call.
    const auto negative = kv::TryGenerateSystem(3, 9, -1, 0);
    ASSERT_TRUE(std::holds_alternative<GeneratorRefusal>(negative));
    EXPECT_EQ(std::get<GeneratorRefusal>(negative).reason, Reason::Solution);
    EXPECT_THROW(kv::GenerateSystem(3, 9, -1, 0), std::invalid_argument);
    EXPECT_THROW(kv::GenerateSystem(0, 9, 5, 0), std::invalid_argument);
    // These requests stay within the limits and must not throw: 5 is below the limit 48 at order
    // 5, -9 just reaches the bound at order 1, and 655 is the largest solution bound that needs no
    // cut at order 100.
    EXPECT_NO_THROW(kv::GenerateWithDet(5, 5, 1, 0));
    EXPECT_NO_THROW(kv::GenerateWithDet(1, -9, 9, 0));
    EXPECT_NO_THROW(kv::GenerateSystem(100, 32767, 655, 0));
}

TEST(Generators, RefusalTexts) {
    // The limit is put into the sentence as text, except for Solution, whose message names no
    // number. The third field adds the mention of Hadamard's bound; where it is left out, the
    // sentence ends after the limit.
    struct Case {
        GeneratorRefusal refusal;
        const char* text;
    } cases[] = {
        {{Reason::Size, "100"}, "Размер матрицы — от 1 до 100."},
        {{Reason::Bound, "32767"}, "Наибольший по модулю элемент — от 1 до 32767."},
        {{Reason::Rank, "3"}, "Ранг должен быть от 0 до 3 — меньшего из размеров."},
        {{Reason::Solution, "0"}, "Наибольшее |xᵢ| решения не может быть отрицательным."},
        {{Reason::DetAboveLargest, "4"},
         "Такого определителя нет: при этом порядке и таких элементах он по модулю не больше 4."},
        {{Reason::DetAboveLargest, "17403307", true},
         "Такого определителя нет: при этом порядке и таких элементах он по модулю не больше "
         "17403307 (граница Адамара)."},
        {{Reason::DetNotFound, "6"},
         "Такой определитель найти не удалось: любой до 6 при таких элементах получается "
         "всегда, больший — только поиском."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::RefusalText(c.refusal), c.text);
    }
    // The message states the limit the generator works with.
    const auto r = std::get<GeneratorRefusal>(kv::TryGenerateWithDet(2, 7, 2, 0));
    // No determinant of order 2 with entries up to 2 equals 7, so the search must fail. The
    // expected number comes from AlwaysMadeDet, so the message has to follow that function if its
    // result changes.
    EXPECT_EQ(kv::RefusalText(r), "Такой определитель найти не удалось: любой до " +
                                      kv::AlwaysMadeDet(2, 2) +
                                      " при таких элементах получается всегда, больший — только "
                                      "поиском.");
}
