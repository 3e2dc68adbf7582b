/*
 * Checks the exact working behind the characteristic and minimal polynomials, and the exact matrix
 * product, against hand-worked examples and independent reference routines. Values travel as
 * decimal text, so a comparison is exact at whatever size the numbers reach. Polynomials are lists
 * of coefficients with the highest power first, which the index arithmetic below relies on. The
 * table tests pin layout, order and signs; the random tests use fixed seeds, so a failing matrix
 * comes back on the next run.
 */
#include "exact/polywork.h"

#include "exact/product.h"
#include "support/algebraref.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kv::TMatrix;
using kvtest::Big;
using kvtest::BigMatrix;
using kvtest::MatrixOf;
using Strings = std::vector<std::string>;

// The textbook examples with their working: each listed minor, each sum.
struct SumsCase {
    const char* name;
    TMatrix a;
    // Entry k holds the principal minors of order k + 1, in the order the library lists them: the
    // lists are compared as sequences, so a changed enumeration fails here even when the values
    // are right.
    std::vector<Strings> minors; // by order
    Strings sums;
    // The sums with alternating signs behind a leading 1: sums 4, 3 give 1, −4, 3, that is λ² − 4λ
    // + 3.
    Strings coeffs;
};

TEST(CharPolySums, TextbookRows) {
    const SumsCase cases[] = {
        {"2×2", MatrixOf({{2, 1}, {1, 2}}), {{"2", "2"}, {"3"}}, {"4", "3"}, {"1", "-4", "3"}},
        // Eigenvalues 1, 2, 11: M₁₂ = 6, M₁₃ = 18, M₂₃ = 27 − 16 = 11.
        {"3×3",
         MatrixOf({{2, 0, 0}, {0, 3, 4}, {0, 4, 9}}),
         {{"2", "3", "9"}, {"6", "18", "11"}, {"22"}},
         {"14", "35", "22"},
         {"1", "-14", "35", "-22"}},
        // A negative trace and a zero sum of order 2.
        {"signs",
         MatrixOf({{-1, 1}, {-1, -1}}),
         {{"-1", "-1"}, {"2"}},
         {"-2", "2"},
         {"1", "2", "2"}},
        {"1×1", MatrixOf({{-7}}), {{"-7"}}, {"-7"}, {"1", "7"}},
    };
    for (const SumsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::CharPolySums s = kv::ExactCharPolySums(c.a);
        // Fatal on purpose: the loop indexes both lists with the same k.
        ASSERT_EQ(s.minors.size(), c.minors.size());
        for (std::size_t k = 0; k < c.minors.size(); ++k) {
            Strings values;
            for (const auto& m : s.minors[k]) {
                values.push_back(m.value);
            }
            EXPECT_EQ(values, c.minors[k]);
        }
        EXPECT_EQ(s.sums, c.sums);
        EXPECT_EQ(s.coeffs, c.coeffs);
    }
}

// Orders 1 to 4 listed, 5 to 8 the sums alone: every minor against Bareiss,
// every coefficient against Faddeev-LeVerrier.
TEST(CharPolySums, AgreesWithTheReferences) {
    std::mt19937 gen(27);
    for (int n = 1; n <= 8; ++n) {
        for (int rep = 0; rep < 4; ++rep) {
            const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t, std::size_t) {
                // The cast comes before the subtraction because gen() is unsigned: taking 9 from a
                // small unsigned value would wrap. Entries run from −9 to 9.
                return static_cast<std::int32_t>(gen() % 19) - 9;
            });
            SCOPED_TRACE(n);
            const kv::CharPolySums s = kv::ExactCharPolySums(a);
            const BigMatrix big = kvtest::BigBlock(a, static_cast<std::size_t>(n));
            const auto ref = kvtest::RefCharPoly(big);
            EXPECT_EQ(s.coeffs, kvtest::Texts(ref));
            ASSERT_EQ(s.sums.size(), static_cast<std::size_t>(n));
            for (int k = 1; k <= n; ++k) {
                // The coefficient at index k is (−1)^k times the sum of the minors of order k, so
                // odd orders flip the sign back: 1, −14, 35, −22 gives the sums 14, 35, 22.
                const Big e = k % 2 == 0 ? ref[static_cast<std::size_t>(k)]
                                         : Big(-ref[static_cast<std::size_t>(k)]);
                EXPECT_EQ(s.sums[static_cast<std::size_t>(k - 1)], e.str());
            }
            // Past this order the minors are not listed, but sums and coefficients are still
            // filled in and were compared above.
            if (n > kv::MaxListedMinorsOrder) {
                EXPECT_TRUE(s.minors.empty());
                continue;
            }
            ASSERT_EQ(s.minors.size(), static_cast<std::size_t>(n));
            for (int k = 1; k <= n; ++k) {
                Big sum = 0;
                const auto& list = s.minors[static_cast<std::size_t>(k - 1)];
                // One minor for each choice of k lines out of n; at n = 4, k = 2 that is 6.
                // Without this count a list that skips a zero minor would still pass the sum
                // below.
                EXPECT_EQ(list.size(),
                          kvtest::Subsets(static_cast<std::size_t>(n), static_cast<std::size_t>(k))
                              .size());
                for (const kv::PrincipalMinor& m : list) {
                    BigMatrix sub(m.lines.size(), std::vector<Big>(m.lines.size()));
                    for (std::size_t r = 0; r < m.lines.size(); ++r) {
                        for (std::size_t c = 0; c < m.lines.size(); ++c) {
                            // The lines of a minor count from 1, hence the − 1. The same list
                            // picks rows and columns, which is what makes the minor principal.
                            sub[r][c] = big[static_cast<std::size_t>(m.lines[r] - 1)]
                                           [static_cast<std::size_t>(m.lines[c] - 1)];
                        }
                    }
                    EXPECT_EQ(m.value, kvtest::BareissDet(sub).str());
                    sum += Big(m.value);
                }
                // Ties the two outputs together: the listed values must add up to the reported
                // sum, not just be right one by one.
                EXPECT_EQ(s.sums[static_cast<std::size_t>(k - 1)], sum.str());
            }
        }
    }
}

TEST(CharPolyExpansion, SarrusByHand) {
    // (λ − 2)(λ − 3)(λ − 9) = λ³ − 14λ² + 51λ − 54; the one other product
    // that is not 0, −(λ − 2)(−4)(−4) = −(16λ − 32).
    const auto e = kv::ExactCharPolyExpansion(MatrixOf({{2, 0, 0}, {0, 3, 4}, {0, 4, 9}}));
    // Order 3 has 3! = 6 products; the check is fatal because the terms are indexed next.
    ASSERT_EQ(e.terms.size(), 6u);
    EXPECT_TRUE(e.terms[0].plus);
    EXPECT_EQ(e.terms[0].factors, (std::vector<Strings>{{"1", "-2"}, {"1", "-3"}, {"1", "-9"}}));
    EXPECT_EQ(e.terms[0].product, (Strings{"1", "-14", "51", "-54"}));
    // A product that vanishes is the single coefficient 0, not a row of zeros padded to the
    // degree.
    EXPECT_EQ(e.terms[1].product, (Strings{"0"}));
    EXPECT_FALSE(e.terms[4].plus);
    // Row r takes column cols[r], counted from 1. Swapping 2 and 3 is one transposition, so the
    // term is subtracted.
    EXPECT_EQ(e.terms[4].cols, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(e.terms[4].factors, (std::vector<Strings>{{"1", "-2"}, {"-4"}, {"-4"}}));
    // The product is kept without the sign of its term: 16λ − 32 is taken from 51λ − 54 to give
    // the 35λ − 22 of the total.
    EXPECT_EQ(e.terms[4].product, (Strings{"16", "-32"}));
    EXPECT_EQ(e.total, (Strings{"1", "-14", "35", "-22"}));
    // Order 2: (λ − 1)(λ − 4) − (−2)(−3).
    const auto two = kv::ExactCharPolyExpansion(MatrixOf({{1, 2}, {3, 4}}));
    ASSERT_EQ(two.terms.size(), 2u);
    EXPECT_EQ(two.terms[0].product, (Strings{"1", "-5", "4"}));
    EXPECT_EQ(two.terms[1].factors, (std::vector<Strings>{{"-2"}, {"-3"}}));
    EXPECT_EQ(two.terms[1].product, (Strings{"6"}));
    // The constant is 4 − 6 = −2.
    EXPECT_EQ(two.total, (Strings{"1", "-5", "-2"}));
    // The expansion is offered for orders 2 and 3 only; the neighbours on both sides, 1 and 4, are
    // refused.
    EXPECT_THROW(kv::ExactCharPolyExpansion(MatrixOf({{1}})), std::invalid_argument);
    EXPECT_THROW(kv::ExactCharPolyExpansion(kvtest::Shaped(4, 4, [](auto, auto) { return 1; })),
                 std::invalid_argument);
}

TEST(CharPolyExpansion, AgreesWithTheCharacteristicPolynomial) {
    std::mt19937 gen(3);
    for (int rep = 0; rep < 40; ++rep) {
        // Orders alternate 2, 3, and since 5 is odd the extreme repetitions 0, 5, 10, ... meet
        // both orders.
        const int n = 2 + rep % 2;
        const bool extreme = rep % 5 == 0;
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t, std::size_t) {
            // Entries at the ends of the 32-bit range make a product of three about 2^93, which
            // would overflow 64-bit arithmetic.
            return extreme ? (gen() % 2 == 0 ? INT32_MIN : INT32_MAX)
                           : static_cast<std::int32_t>(gen() % 21) - 10;
        });
        EXPECT_EQ(kv::ExactCharPolyExpansion(a).total, kv::ExactCharPoly(a));
    }
}

struct MinPolyCase {
    const char* name;
    TMatrix a;
    // One exponent per distinct irreducible factor, in the order the candidates are tried: {2, 1}
    // in the block row stands for (λ − 1)²(λ − 2).
    std::vector<std::vector<int>> tried; // the exponents of each candidate
    Strings minimal;
};

TEST(MinPolyCheck, TextbookRows) {
    const MinPolyCase cases[] = {
        // (λ − 2)³: A − 2E ≠ 0, (A − 2E)² = 0.
        {"Jordan 2", MatrixOf({{2, 1, 0}, {0, 2, 0}, {0, 0, 2}}), {{1}, {2}}, {"1", "-4", "4"}},
        // (λ − 1)²(λ − 2), diagonalisable: (A − E)(A − 2E) = 0 at once.
        {"diag", MatrixOf({{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}), {{1, 1}}, {"1", "-3", "2"}},
        // A Jordan block of 1 beside 2: (λ − 1)(λ − 2) fails.
        {"block",
         MatrixOf({{1, 1, 0}, {0, 1, 0}, {0, 0, 2}}),
         {{1, 1}, {2, 1}},
         {"1", "-4", "5", "-2"}},
        // An irreducible factor: (λ² + 1)², two rotation blocks.
        {"rotations",
         MatrixOf({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -1}, {0, 0, 1, 0}}),
         {{1}},
         {"1", "0", "1"}},
        {"zero", MatrixOf({{0, 0}, {0, 0}}), {{1}}, {"1", "0"}},
    };
    for (const MinPolyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::MinPolyCheck m = kv::ExactMinPolyCheck(c.a);
        ASSERT_EQ(m.tried.size(), c.tried.size());
        for (std::size_t i = 0; i < c.tried.size(); ++i) {
            EXPECT_EQ(m.tried[i].exponents, c.tried[i]);
            // The search stops at its first success, so just the last candidate may be zero at A.
            EXPECT_EQ(m.tried[i].zero, i + 1 == c.tried.size());
        }
        EXPECT_EQ(m.tried.back().coeffs, c.minimal);
        EXPECT_FALSE(m.tooMany);
    }
}

// Each value against the polynomial evaluated at A through the reference's
// powers; the last is the reference's minimal polynomial, no earlier one is
// zero.
TEST(MinPolyCheck, AgreesWithTheReferences) {
    std::mt19937 gen(11);
    for (int n = 2; n <= 7; ++n) {
        for (int rep = 0; rep < 4; ++rep) {
            SCOPED_TRACE(n);
            // Few distinct entries, so that repeated eigenvalues come up.
            const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t r, std::size_t c) {
                // With zeros below the diagonal the eigenvalues are the diagonal entries, here 0
                // or 1, so from order 3 on at least one repeats. The entries above the diagonal,
                // −1 to 1, decide how large the exponents must be.
                return r > c ? 0
                             : (r == c ? static_cast<std::int32_t>(gen() % 2)
                                       : static_cast<std::int32_t>(gen() % 3) - 1);
            });
            const BigMatrix big = kvtest::BigBlock(a, static_cast<std::size_t>(n));
            const kv::MinPolyCheck m = kv::ExactMinPolyCheck(a);
            for (const kv::MinPolyCandidate& c : m.tried) {
                BigMatrix value(static_cast<std::size_t>(n),
                                std::vector<Big>(static_cast<std::size_t>(n)));
                const std::size_t degree = c.coeffs.size() - 1;
                for (std::size_t i = 0; i <= degree; ++i) {
                    // Highest power first: coeffs[i] goes with A^(degree − i), and the constant
                    // with A^0 = E. Leaving out that identity would shift the diagonal.
                    const BigMatrix p =
                        kvtest::RefPower(big, static_cast<std::int64_t>(degree - i));
                    for (std::size_t r = 0; r < p.size(); ++r) {
                        for (std::size_t col = 0; col < p.size(); ++col) {
                            value[r][col] += Big(c.coeffs[i]) * p[r][col];
                        }
                    }
                }
                // The candidate's value is a flat list, row by row, so the reference is flattened
                // the same way.
                Strings flat;
                for (const auto& row : value) {
                    for (const Big& x : row) {
                        flat.push_back(x.str());
                    }
                }
                EXPECT_EQ(c.value, flat);
            }
            EXPECT_EQ(m.tried.back().coeffs, kvtest::Texts(kvtest::RefMinPoly(big)));
        }
    }
}

TEST(ExactProduct, InverseAndShapes) {
    // (1 2; 3 4)·(−2 1; 3/2 −1/2) = E
    const std::vector<kv::Fraction> inv = {{"-2", "1"}, {"1", "1"}, {"3", "2"}, {"-1", "2"}};
    EXPECT_EQ(kv::ExactProduct(2, 2, 2, kv::FractionsOf(MatrixOf({{1, 2}, {3, 4}})), inv),
              kv::IdentityFractions(2));
    // A row times a column: 1·(1/2) + 2·(1/3) = 7/6
    EXPECT_EQ(kv::ExactProduct(1, 2, 1, {{"1", "1"}, {"2", "1"}}, {{"1", "2"}, {"1", "3"}}),
              (std::vector<kv::Fraction>{{"7", "6"}}));
    // A 2×2 second factor needs four entries; one is refused instead of read past its end.
    EXPECT_THROW(kv::ExactProduct(2, 2, 2, inv, {{"1", "1"}}), std::invalid_argument);
    EXPECT_EQ(kv::WholeTexts(kv::WholeFractions({"-3", "0"})), (Strings{"-3", "0"}));
    // Only fractions that are whole numbers have a whole text; 1/2 is refused, not rounded.
    EXPECT_THROW(kv::WholeTexts({{"1", "2"}}), std::invalid_argument);
}

} // namespace
