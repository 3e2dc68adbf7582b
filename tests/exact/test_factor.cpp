/*
 * Checks the factoring of polynomials over the rationals, whose coefficients travel as decimal
 * texts. A table pins down the factors, their multiplicities and their order, and malformed input
 * must throw. Characteristic polynomials of small matrices are then factored and multiplied back
 * by Times in big integers, and the result is compared with the input and with ExpandFactors. The
 * nonlinear factors must also match, in order, those of the eigenvalue report.
 */
#include "exact/factor.h"

#include "exact/algebra.h"

#include "support/algebraref.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kv::RationalFactor;
using kvtest::Big;
using kvtest::BigPoly;

// Coefficients run from the highest power down: {"1", "-2", "1", "0"} is x^3 - 2x^2 + x = x(x -
// 1)^2, so x is expected once and x - 1 twice. A constant content is not listed: 2x^2 - 8 gives
// only x + 2 and x - 2.
struct FactorCase {
    const char* name;
    std::vector<std::string> in;
    std::vector<RationalFactor> factors;
};

// The order a textbook writes: by degree, linear factors by their roots
// ascending, the others by their coefficients as numbers (2 before 10,
// where a comparison of texts puts "10" first).
const FactorCase FactorCases[] = {
    {"irreducible", {"1", "0", "1"}, {{{"1", "0", "1"}, 1}}},
    {"two quadratics, 2 before 10",
     {"1", "0", "12", "0", "20"},
     {{{"1", "0", "2"}, 1}, {{"1", "0", "10"}, 1}}},
    {"roots ascending",
     {"1", "-2", "-5", "6"},
     {{{"1", "2"}, 1}, {{"1", "-1"}, 1}, {{"1", "-3"}, 1}}},
    {"repeated root and x", {"1", "-2", "1", "0"}, {{{"1", "0"}, 1}, {{"1", "-1"}, 2}}},
    {"rational roots, not monic", {"6", "-5", "1"}, {{{"3", "-1"}, 1}, {{"2", "-1"}, 1}}},
    {"content left out", {"2", "0", "-8"}, {{{"1", "2"}, 1}, {{"1", "-2"}, 1}}},
    {"linear before quadratic", {"1", "-1", "1", "-1"}, {{{"1", "-1"}, 1}, {{"1", "0", "1"}, 1}}},
};

TEST(FactorOverQ, FactorsInTextbookOrder) {
    for (const FactorCase& c : FactorCases) {
        SCOPED_TRACE(c.name);
        const std::vector<RationalFactor> got = kv::FactorOverQ(c.in);
        // The loop indexes both lists by i, so unequal lengths must end the test first.
        ASSERT_EQ(got.size(), c.factors.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].coeffs, c.factors[i].coeffs) << i;
            EXPECT_EQ(got[i].multiplicity, c.factors[i].multiplicity) << i;
        }
    }
}

TEST(FactorOverQ, RefusesWhatIsNoPolynomial) {
    EXPECT_THROW((void)kv::FactorOverQ({}), std::invalid_argument);
    // A leading zero is refused, so the first coefficient always tells the degree.
    EXPECT_THROW((void)kv::FactorOverQ({"0", "1"}), std::invalid_argument);
    EXPECT_THROW((void)kv::FactorOverQ({"1", "x"}), std::invalid_argument);
}

// Convolution of the coefficients: degrees add, so sizes a and b give a + b - 1. Neither list may
// be empty. Example: {1, 1} times {1, -1} gives {1, 0, -1}, that is x^2 - 1.
BigPoly Times(const BigPoly& p, const BigPoly& q) {
    BigPoly out(p.size() + q.size() - 1, 0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = 0; j < q.size(); ++j) {
            out[i + j] += p[i] * q[j];
        }
    }
    return out;
}

// The characteristic polynomials of small matrices: the factors multiply
// back to it (Boost's integers), and they come in the order of the
// eigenvalues' other factors, so that the page and the report agree.
TEST(FactorOverQ, MultipliesBackAndAgreesWithTheEigenvalues) {
    const std::vector<kv::TMatrix> cases = {
        kvtest::Shaped(4, 4, [](std::size_t r, std::size_t c) { return r == c ? 0 : 1; }),
        kvtest::Shaped(
            4, 4,
            [](std::size_t r, std::size_t c) {
                // Two diagonal blocks with the polynomials x^2 + 2 and x^2 + 10, so the product is
                // x^4 + 12x^2 + 20 and the order of two nonlinear factors is put to the test.
                const int m[4][4] = {{0, -2, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -10}, {0, 0, 1, 0}};
                return m[r][c];
            }),
        kvtest::Shaped(
            5, 5,
            [](std::size_t r, std::size_t c) { return static_cast<int>((r * 7 + c * 3) % 5) - 2; }),
    };
    for (const kv::TMatrix& a : cases) {
        const std::vector<std::string> p = kv::ExactCharPoly(a);
        const std::vector<RationalFactor> factors = kv::FactorOverQ(p);
        BigPoly product{1};
        std::vector<std::vector<std::string>> nonlinear;
        for (const RationalFactor& f : factors) {
            for (int m = 0; m < f.multiplicity; ++m) {
                product = Times(product, kvtest::Bigs(f.coeffs));
            }
            // More than two coefficients means degree 2 or higher. Such a factor is listed once,
            // whatever its multiplicity.
            if (f.coeffs.size() > 2) {
                nonlinear.push_back(f.coeffs);
            }
        }
        // The characteristic polynomial of an integer matrix has content 1, so the factors give it
        // back without a constant to restore.
        EXPECT_EQ(kvtest::Texts(product), p);
        EXPECT_EQ(kv::ExpandFactors(factors), p);
        const kv::EigenReport e = kv::ExactEigen(a);
        std::vector<std::vector<std::string>> others;
        for (const kv::PolyFactor& f : e.otherFactors) {
            others.push_back(f.coeffs);
        }
        EXPECT_EQ(nonlinear, others);
    }
}

} // namespace
