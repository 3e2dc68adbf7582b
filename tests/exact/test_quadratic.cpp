/*
 * Checks exact arithmetic on numbers a + b√d with rational a and b, and the eigenvalues and
 * eigenvectors that come from quadratic factors of a characteristic polynomial. The field
 * operations, the split D = s²·d and the surd form are tested first, on hand-worked rows, since
 * the eigenvalue tests read their results in those terms. An eigenvalue run takes two steps:
 * ExactEigen reports on the matrix, then ExactQuadraticEigen works from the same matrix and that
 * report. The last test repeats the check with its own small surd arithmetic over Boost rationals,
 * so it does not lean on QuadField.
 */
#include "exact/quadratic.h"

#include "exact/algebra.h"
#include "support/algebraref.h"
#include "support/core_matrices.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kv::Fraction;
using kv::QuadField;
using kv::QuadNumber;
using kv::TMatrix;
using kvtest::MatrixOf;
using kvtest::Rational;
using kvtest::ToRational;

} // namespace

namespace kv {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of QuadNumber; that is why the unnamed namespace is closed before it and opened again after.
inline void PrintTo(const QuadNumber& x, std::ostream* os) {
    *os << x.a.num << "/" << x.a.den << " + " << x.b.num << "/" << x.b.den << "·√d";
}
} // namespace kv

namespace {

// Builds a + b√d from two texts, with d left to the field. A text without a slash gets the
// denominator 1, and "-5/13" splits into −5 and 13. Nothing is reduced here, so the expected
// values in the tables are written in lowest terms.
QuadNumber Q(const std::string& a, const std::string& b) {
    const auto f = [](const std::string& s) {
        const auto slash = s.find('/');
        return slash == std::string::npos ? Fraction{s, "1"}
                                          : Fraction{s.substr(0, slash), s.substr(slash + 1)};
    };
    return {f(a), f(b)};
}

// The field's arithmetic, by hand.
struct ArithmeticCase {
    const char* name;
    const char* d;
    QuadNumber x, y;
    QuadNumber sum, difference, product, quotient;
    // The norm a² − d·b², a rational: for 1 + √2 it is 1 − 2 = −1, for 2 + 3i it is 4 + 9 = 13.
    Fraction normX;
};

TEST(QuadField, ArithmeticByHand) {
    const ArithmeticCase cases[] = {
        // (1 + √2)(1 − √2) = −1; (1 + √2)/(1 − √2) = (1 + √2)²/(−1) = −3 − 2√2
        {"root2",
         "2",
         Q("1", "1"),
         Q("1", "-1"),
         Q("2", "0"),
         Q("0", "2"),
         Q("-1", "0"),
         Q("-3", "-2"),
         {"-1", "1"}},
        // (2 + 3i)(2 − 3i) = 13; (2 + 3i)/(2 − 3i) = (2 + 3i)²/13 = (−5 + 12i)/13
        {"gaussian",
         "-1",
         Q("2", "3"),
         Q("2", "-3"),
         Q("4", "0"),
         Q("0", "6"),
         Q("13", "0"),
         Q("-5/13", "12/13"),
         {"13", "1"}},
        // (1 + i)/(1 − i) = i
        {"i",
         "-1",
         Q("1", "1"),
         Q("1", "-1"),
         Q("2", "0"),
         Q("0", "2"),
         Q("2", "0"),
         Q("0", "1"),
         {"2", "1"}},
        // (1/2 + √5/2)² = 3/2 + √5/2: the golden ratio, φ² = φ + 1
        {"golden",
         "5",
         Q("1/2", "1/2"),
         Q("1/2", "1/2"),
         Q("1", "1"),
         Q("0", "0"),
         Q("3/2", "1/2"),
         Q("1", "0"),
         {"-1", "1"}},
        // √−3: (1 + √−3)·√−3 = −3 + √−3
        {"root-3",
         "-3",
         Q("1", "1"),
         Q("0", "1"),
         Q("1", "2"),
         Q("1", "0"),
         Q("-3", "1"),
         Q("1", "-1/3"),
         {"4", "1"}},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QuadField f(c.d);
        EXPECT_EQ(f.add(c.x, c.y), c.sum);
        EXPECT_EQ(f.sub(c.x, c.y), c.difference);
        EXPECT_EQ(f.mul(c.x, c.y), c.product);
        EXPECT_EQ(f.div(c.x, c.y), c.quotient);
        EXPECT_EQ(f.norm(c.x), c.normX);
        // Multiplying back needs no expected value from the table, so a slip in the quotient
        // column cannot hide an error in div.
        EXPECT_EQ(f.mul(f.div(c.x, c.y), c.y), c.x);
        // A value-initialised QuadNumber has to compare equal to zero as the field writes it.
        EXPECT_EQ(f.add(c.x, f.neg(c.x)), QuadNumber{});
    }
}

TEST(QuadField, RefusesWhatIsNoField) {
    // With d = 1 or 4 the root is rational and a + b√d is no longer a unique form; 12, −4 and −8
    // still carry the square 4, and x is no integer.
    for (const char* d : {"0", "1", "4", "12", "-4", "-8", "x", ""}) {
        SCOPED_TRACE(d);
        EXPECT_THROW(QuadField{d}, std::invalid_argument);
    }
    const QuadField f("3");
    // Division by zero is a domain_error, told apart from the invalid_argument of a bad d.
    EXPECT_THROW(f.div(Q("1", "0"), Q("0", "0")), std::domain_error);
    EXPECT_EQ(QuadField("-1").d(), "-1");
}

TEST(QuadField, SquarefreeSplitAndSurdForm) {
    // D = s²·d with s positive and d squarefree, so the sign stays in d: −300 = 10²·(−3). The last
    // row is 2^64 = (2^32)²·1, one past the unsigned 64-bit range.
    struct Split {
        const char* D;
        const char* s;
        const char* d;
    };
    const Split splits[] = {{"12", "2", "3"},     {"-36", "6", "-1"},
                            {"8", "2", "2"},      {"-3", "1", "-3"},
                            {"72", "6", "2"},     {"1", "1", "1"},
                            {"-1", "1", "-1"},    {"5", "1", "5"},
                            {"-300", "10", "-3"}, {"18446744073709551616", "4294967296", "1"}};
    for (const Split& c : splits) {
        SCOPED_TRACE(c.D);
        const kv::SquarefreeSplit s = kv::SplitSquare(c.D);
        EXPECT_EQ(s.s, c.s);
        EXPECT_EQ(s.d, c.d);
    }
    // Zero has no unique split, as 0 = s²·0 holds for any s.
    EXPECT_THROW(kv::SplitSquare("0"), std::invalid_argument);
    // The number as (p + r√d)/q over one common denominator: 1/2 + (1/3)√d is (3 + 2√d)/6. The
    // signs stay in p and r, as −1/4 − (3/2)√d = (−1 − 6√d)/4 shows.
    struct Form {
        QuadNumber x;
        const char *p, *r, *q;
    };
    const Form forms[] = {{Q("1/2", "1/2"), "1", "1", "2"},
                          {Q("2", "3"), "2", "3", "1"},
                          {Q("1/2", "1/3"), "3", "2", "6"},
                          {Q("-1/4", "-3/2"), "-1", "-6", "4"},
                          {Q("0", "1/2"), "0", "1", "2"}};
    for (const Form& c : forms) {
        const kv::SurdForm f = kv::SurdFormOf(c.x);
        EXPECT_EQ(f.p, c.p);
        EXPECT_EQ(f.r, c.r);
        EXPECT_EQ(f.q, c.q);
    }
}

// The textbook examples: each eigenvalue, its first eigenvector as a hand
// finds it (a free unknown 1), and the check.
struct EigenCase {
    const char* name;
    TMatrix a;
    // The discriminant before its square is taken out; d is what remains, as in 8 = 2²·2.
    const char* discriminant;
    const char* d;
    QuadNumber plus;
    // An eigenvector is fixed only up to a factor, so the row also pins the scaling: denominators
    // are cleared, and (−1 + √5)/2, 1 becomes −1 + √5, 2.
    std::vector<QuadNumber> vectorPlus; // of the + root
};

TEST(QuadraticEigen, TextbookRows) {
    const EigenCase cases[] = {
        // λ² − 4λ + 13, D = −36 = 6²·(−1): λ = 2 ± 3i; A − λE = (−3i −3; 3 −3i) gives
        // x₁ = i·x₂.
        {"2±3i", MatrixOf({{2, -3}, {3, 2}}), "-36", "-1", Q("2", "3"), {Q("0", "1"), Q("1", "0")}},
        // λ² − 2λ − 1, D = 8 = 2²·2: λ = 1 ± √2; x₁ = √2·x₂.
        {"1±√2", MatrixOf({{1, 2}, {1, 1}}), "8", "2", Q("1", "1"), {Q("0", "1"), Q("1", "0")}},
        // λ² − λ − 1: λ = (1 ± √5)/2; x₁ = (−1 + √5)/2·x₂, times 2.
        {"golden",
         MatrixOf({{0, 1}, {1, 1}}),
         "5",
         "5",
         Q("1/2", "1/2"),
         {Q("-1", "1"), Q("2", "0")}},
        // λ² + 3: λ = ±√3·i = ±√−3; the first row of A − λE over −√−3 is
        // (1  1/√−3) = (1  −√−3/3): x₁ = √−3/3·x₂, times 3.
        {"i√3", MatrixOf({{0, -1}, {3, 0}}), "-12", "-3", Q("0", "1"), {Q("0", "1"), Q("3", "0")}},
        // A rotation block beside 5: λ = ±i, and the third entry 0.
        {"±i in 3×3",
         MatrixOf({{0, -1, 0}, {1, 0, 0}, {0, 0, 5}}),
         "-4",
         "-1",
         Q("0", "1"),
         {Q("0", "1"), Q("1", "0"), Q("0", "0")}},
    };
    for (const EigenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto values = kv::ExactQuadraticEigen(c.a, kv::ExactEigen(c.a));
        // Two values even for the 3×3 row: its eigenvalue 5 is rational and does not belong to
        // this list.
        ASSERT_EQ(values.size(), 2u);
        const QuadField f(c.d);
        EXPECT_EQ(values[0].discriminant, c.discriminant);
        EXPECT_EQ(values[0].split.d, c.d);
        EXPECT_EQ(values[0].value, c.plus);
        // The + root comes first, its conjugate second.
        EXPECT_EQ(values[1].value, f.conjugate(c.plus));
        for (const auto& v : values) {
            EXPECT_TRUE(v.checked);
            EXPECT_EQ(v.algebraic, 1);
            ASSERT_EQ(v.vectors.size(), 1u);
        }
        EXPECT_EQ(values[0].vectors[0].v, c.vectorPlus);
        // A has rational entries, so conjugating A·v = λ·v gives an eigenvector for the conjugate
        // root; the second vector must be the first one conjugated entry by entry.
        std::vector<QuadNumber> conj;
        for (const QuadNumber& x : c.vectorPlus) {
            conj.push_back(f.conjugate(x));
        }
        EXPECT_EQ(values[1].vectors[0].v, conj);
    }
}

TEST(QuadraticEigen, RepeatedFactorHasTwoVectorsAndNoneForCubics) {
    // Two rotation blocks: (λ² + 1)², each of ±i with two eigenvectors.
    const TMatrix a = MatrixOf({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -1}, {0, 0, 1, 0}});
    const auto values = kv::ExactQuadraticEigen(a, kv::ExactEigen(a));
    // A repeated factor does not repeat its roots in the list: still two values, with the
    // multiplicity held in algebraic.
    ASSERT_EQ(values.size(), 2u);
    for (const auto& v : values) {
        EXPECT_EQ(v.algebraic, 2);
        EXPECT_EQ(v.vectors.size(), 2u);
        EXPECT_TRUE(v.checked);
    }
    // A companion matrix of λ³ − 2: its factor is cubic, nothing here.
    const TMatrix c = MatrixOf({{0, 0, 2}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(kv::ExactQuadraticEigen(c, kv::ExactEigen(c)).empty());
}

// An independent check over Boost rationals: (a + b√d)(c + e√d).
struct Surd {
    Rational a, b;
};
// √d·√d = d moves the product of the two b parts into the rational part. With d = 2, (1 + √2)(1 −
// √2) gives 1 − 2 = −1 and −1 + 1 = 0.
Surd Mul(const Surd& x, const Surd& y, const Rational& d) {
    return {x.a * y.a + d * x.b * y.b, x.a * y.b + x.b * y.a};
}
Surd FromQuad(const QuadNumber& q) {
    return {ToRational(q.a), ToRational(q.b)};
}

// Rotation and root blocks hidden by integer similarity (row i += t·row j,
// then column j −= t·column i), at orders 4 to 10.
TEST(QuadraticEigen, AgreesWithAnIndependentCheckAtLargerOrders) {
    std::mt19937 gen(2027);
    for (int n = 4; n <= 10; ++n) {
        SCOPED_TRACE(n);
        std::vector<std::vector<long long>> m(static_cast<std::size_t>(n),
                                              std::vector<long long>(static_cast<std::size_t>(n)));
        std::size_t k = 0;
        // Each block is written row by row. Their eigenvalues are 2 ± 3i, ±√2, 1 ± i and (1 ±
        // √21)/2.
        const long long blocks[][4] = {{2, -3, 3, 2}, {0, 2, 1, 0}, {1, -1, 1, 1}, {0, 5, 1, 1}};
        for (std::size_t b = 0; k + 1 < static_cast<std::size_t>(n); ++b, k += 2) {
            // At order 10 a fifth block wraps round to the first, so 2 ± 3i then has multiplicity
            // 2.
            const auto& blk = blocks[b % 4];
            m[k][k] = blk[0];
            m[k][k + 1] = blk[1];
            m[k + 1][k] = blk[2];
            m[k + 1][k + 1] = blk[3];
        }
        // An odd order leaves one diagonal place over; 3 fills it with a rational eigenvalue.
        if (k < static_cast<std::size_t>(n)) {
            m[k][k] = 3;
        }
        for (int step = 0; step < 3 * n; ++step) {
            const std::size_t i = gen() % static_cast<std::size_t>(n);
            const std::size_t j = gen() % static_cast<std::size_t>(n);
            // Adding a row to itself is not undone by the column step, so the pair would be no
            // similarity.
            if (i == j) {
                continue;
            }
            const long long t = gen() % 2 == 0 ? 1 : -1;
            // Both halves are done on a copy, since the row step alone would change the
            // eigenvalues; the copy is taken over whole or not at all.
            auto next = m;
            for (std::size_t c = 0; c < next.size(); ++c) {
                next[i][c] += t * next[j][c];
            }
            // Reads the entries the row step has already changed: the result is E·A·E⁻¹, and E⁻¹
            // acts on E·A.
            for (std::size_t r = 0; r < next.size(); ++r) {
                next[r][j] -= t * next[r][i];
            }
            bool small = true;
            for (const auto& row : next) {
                for (long long x : row) {
                    small = small && std::llabs(x) < 1000;
                }
            }
            // A rejected step leaves the last accepted matrix, so entries stay below 1000 in size
            // and the cast to 32 bits loses nothing.
            if (small) {
                m = next;
            }
        }
        TMatrix a = kvtest::Shaped(
            n, n, [&](std::size_t r, std::size_t c) { return static_cast<std::int32_t>(m[r][c]); });
        const kv::EigenReport e = kv::ExactEigen(a);
        const auto values = kv::ExactQuadraticEigen(a, e);
        ASSERT_FALSE(values.empty());
        for (const auto& v : values) {
            const Rational d(Rational(v.split.d));
            const Surd lambda = FromQuad(v.value);
            // λ² + Bλ + C = 0
            const Surd sq = Mul(lambda, lambda, d);
            const Rational B(v.factor[1]), C(v.factor[2]);
            // √d is irrational, so a + b√d is zero only when both parts are. For 2 + 3i with B =
            // −4, C = 13: −5 − 8 + 13 = 0 here and 12 − 12 = 0 below.
            EXPECT_EQ(sq.a + B * lambda.a + C, 0);
            EXPECT_EQ(sq.b + B * lambda.b, 0);
            // near one of the certified decimals
            const double dd = std::stod(v.split.d);
            // For negative d, √d = i·√(−d), so b gives the imaginary part; for positive d both
            // parts add up on the real axis.
            const std::complex<double> approx =
                dd < 0 ? std::complex<double>(static_cast<double>(lambda.a),
                                              static_cast<double>(lambda.b) * std::sqrt(-dd))
                       : std::complex<double>(static_cast<double>(lambda.a) +
                                                  static_cast<double>(lambda.b) * std::sqrt(dd),
                                              0.0);
            double best = 1e9;
            for (const auto& z : e.approximate) {
                best = std::min(best, std::abs(z - approx));
            }
            // The tolerance is for the rounding of doubles; the exact test is the equation above.
            EXPECT_LT(best, 1e-6);
            ASSERT_FALSE(v.vectors.empty());
            // There are never more independent eigenvectors than the multiplicity of the root.
            EXPECT_LE(static_cast<int>(v.vectors.size()), v.algebraic);
            EXPECT_TRUE(v.checked);
            for (const auto& w : v.vectors) {
                // The zero vector satisfies A·w = λ·w for any λ, so it must be ruled out
                // separately.
                bool nonzero = false;
                for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
                    Surd sum{0, 0};
                    for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
                        const Surd x = FromQuad(w.v[c]);
                        // Entries of A are integers, so the rational and the √d parts of row r add
                        // up independently.
                        sum.a += a.Grid[r][c] * x.a;
                        sum.b += a.Grid[r][c] * x.b;
                        nonzero = nonzero || x.a != 0 || x.b != 0;
                    }
                    const Surd lv = Mul(lambda, FromQuad(w.v[r]), d);
                    EXPECT_EQ(sum.a, lv.a);
                    EXPECT_EQ(sum.b, lv.b);
                    // The product A·w that the library reports is held against the one computed
                    // here.
                    EXPECT_EQ(ToRational(w.av[r].a), sum.a);
                    EXPECT_EQ(ToRational(w.av[r].b), sum.b);
                }
                EXPECT_TRUE(nonzero);
            }
        }
    }
}

} // namespace
