// The written-out polynomials, eigenvalues in radicals and checks: each
// write-up against the working of a textbook example, and its numbers
// against independent references at larger orders.
#include "solution/charpolywork.h"
#include "solution/checkwork.h"
#include "solution/eigenwork.h"
#include "solution/methods.h"
#include "solution/normalformwork.h"
#include "solution/radicalwork.h"
#include "solution/systemwork.h"

#include "exact/algebra.h"
#include "exact/product.h"
#include "exact/steps.h"
#include "support/algebraref.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/doclines.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kv::Fraction;
using kv::MathDoc;
using kv::TMatrix;
using kvtest::Big;
using kvtest::MatrixOf;

// "−3" for "-3".
std::string Minus(const std::string& s) {
    // The references print an ASCII minus and the pages a typographic one; expected numbers pass
    // through here before they are compared with page text.
    return kv::SignedText(s);
}

// One example shared by several tests: a matrix and some of the lines its page must contain. Lines
// not listed are not checked, so a page may say more.
struct PageCase {
    const char* name;
    TMatrix a;
    std::vector<std::string> lines; // each a whole line of the plain form
};

TEST(CharPolyWork, TextbookWorking) {
    // The expansion and the sums of principal minors must reach the same polynomial. For order 3
    // the minors are 2·3 = 6, 2·9 = 18 and 3·9 − 4·4 = 11, which add up to the coefficient 35, and
    // the determinant is 2·11 = 22.
    const PageCase cases[] = {
        {"order 2",
         MatrixOf({{1, 2}, {3, 4}}),
         {"det(λE − A) = (λ − 1)(λ − 4) − (−2)·(−3)", "(λ − 1)(λ − 4) = λ² − 5λ + 4",
          "(−2)·(−3) = 6", "det(λE − A) = λ² − 5λ + 4 − 6 = λ² − 5λ − 2",
          "E₁ = tr A = a₁₁ + a₂₂ = 1 + 4 = 5", "p(λ) = λ² − 5λ − 2"}},
        // Eigenvalues 1, 2, 11.
        {"order 3",
         MatrixOf({{2, 0, 0}, {0, 3, 4}, {0, 4, 9}}),
         {"det(λE − A) = (λ − 2)(λ − 3)(λ − 9) + 0·(−4)·0 + 0·0·(−4) − 0·(λ − 3)·0 − "
          "(λ − 2)·(−4)·(−4) − 0·0·(λ − 9)",
          "(λ − 2)(λ − 3)(λ − 9) = λ³ − 14λ² + 51λ − 54", "(λ − 2)·(−4)·(−4) = 16λ − 32",
          "det(λE − A) = λ³ − 14λ² + 51λ − 54 − (16λ − 32) = λ³ − 14λ² + 35λ − 22",
          "p(λ) = λ³ − E₁λ² + E₂λ − E₃", "E₁ = tr A = a₁₁ + a₂₂ + a₃₃ = 2 + 3 + 9 = 14",
          "E₂ = Δ₁₂ + Δ₁₃ + Δ₂₃ = 6 + 18 + 11 = 35", "p(λ) = λ³ − 14λ² + 35λ − 22"}},
        // A zero diagonal: λ alone, and negative entries in parentheses.
        {"zero diagonal",
         MatrixOf({{0, -1}, {1, 0}}),
         {"det(λE − A) = λ·λ − 1·(−1)", "λ·λ = λ²", "det(λE − A) = λ² − (−1) = λ² + 1"}},
        {"order 1", MatrixOf({{-3}}), {"p(λ) = λ − (−3) = λ + 3"}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MathDoc d = kv::CharPolyWork(c.a);
        // The helper answers with a description of the first sign problem as text, so an empty
        // string means the page passed.
        EXPECT_EQ(kvtest::TextbookSignsFault(d), "");
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(kvtest::HasLine(d, line)) << line << "\n" << kv::PlainText(d);
        }
    }
}

// Renders a formula through a document of one line and cuts off the closing newline, so that the
// result can be compared with single lines of a page.
std::string Text(const kv::Formula& f) {
    MathDoc d;
    d.formula(f);
    const std::string t = kv::PlainText(d);
    return t.substr(0, t.size() - 1);
}

// The digits of a run of Unicode subscripts ("₁₂" → {1, 2}).
std::vector<int> SubscriptDigits(const std::string& s) {
    std::vector<int> out;
    // A subscript digit takes three bytes in UTF-8, so digits are matched as strings and the
    // position moves on by the length of the match.
    const std::string digits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    // The header has no increment: the position advances when a digit matches, and the first thing
    // that is no subscript ends the scan. Subscripts are read one digit per index, which is
    // unambiguous while the orders stay below 10.
    for (std::size_t at = 0; at < s.size();) {
        bool found = false;
        for (int d = 0; d < 10; ++d) {
            if (s.compare(at, digits[d].size(), digits[d]) == 0) {
                out.push_back(d);
                at += digits[d].size();
                found = true;
                break;
            }
        }
        if (!found) {
            break;
        }
    }
    return out;
}

// Orders 2 to 7: every listed principal minor against Bareiss, every sum Eₖ
// against Faddeev-LeVerrier, the last line against ExactCharPoly.
TEST(CharPolyWork, AgreesWithTheReferences) {
    // A fixed seed makes the matrices the same on each run, so a failure can be repeated.
    std::mt19937 gen(5);
    for (int n = 2; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t, std::size_t) {
            // Entries from −6 to 6. The remainder is converted to a signed type before the
            // subtraction, because gen() returns an unsigned value and 0 − 6 would wrap.
            return static_cast<std::int32_t>(gen() % 13) - 6;
        });
        const MathDoc d = kv::CharPolyWork(a);
        // The same matrix in big integers, the common ground for the reference polynomial and the
        // minors below.
        const kvtest::BigMatrix big = kvtest::BigBlock(a, static_cast<std::size_t>(n));
        const auto ref = kvtest::RefCharPoly(big);
        const auto lines = kvtest::DocLines(d);
        // Pins the last line of the page, which states the final polynomial; the coefficients
        // themselves are compared with the independent reference just below.
        EXPECT_EQ(lines.back(),
                  Text(kv::Formula("p(λ) = ").append(kv::PolynomialFormula(kv::ExactCharPoly(a)))));
        EXPECT_EQ(kv::ExactCharPoly(a), kvtest::Texts(ref));
        for (int k = 1; k <= n; ++k) {
            // p(λ) = λⁿ − E₁λⁿ⁻¹ + E₂λⁿ⁻² − …, so the coefficient at index k is Eₖ with the sign
            // of (−1)ᵏ. For (1 2; 3 4) the coefficients 1, −5, −2 give E₁ = 5 and E₂ = −2.
            const Big e = k % 2 == 0 ? ref[static_cast<std::size_t>(k)]
                                     : Big(-ref[static_cast<std::size_t>(k)]);
            // What lies between the head and the tail is left open, since a sum may be written out
            // in several stages, as in "E₁ = tr A = a₁₁ + a₂₂ = 1 + 4 = 5".
            const std::string head = Text(kv::Formula().indexed("E", std::to_string(k)).t(" = "));
            const std::string tail = " = " + Minus(e.str());
            const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(head) != std::string::npos && l.ends_with(tail);
            });
            EXPECT_TRUE(found) << head << "…" << tail << "\n" << kv::PlainText(d);
        }
        int listed = 0;
        for (const std::string& l : lines) {
            // Lines that define a minor begin with Δ. A line such as "E₂ = Δ₁₂ + Δ₁₃" begins with
            // E and isn't counted.
            if (!l.starts_with("Δ")) {
                continue;
            }
            // The letter Δ is two bytes long, so its length is taken from the string and not
            // assumed to be 1.
            const std::vector<int> at = SubscriptDigits(l.substr(std::string("Δ").size()));
            kvtest::BigMatrix sub(at.size(), std::vector<Big>(at.size()));
            for (std::size_t r = 0; r < at.size(); ++r) {
                for (std::size_t c = 0; c < at.size(); ++c) {
                    // A principal minor uses one set of indices for rows and columns. The page
                    // numbers them from 1 and the vectors from 0: Δ₁₃ takes rows and columns 0 and
                    // 2.
                    sub[r][c] = big[static_cast<std::size_t>(at[r] - 1)]
                                   [static_cast<std::size_t>(at[c] - 1)];
                }
            }
            EXPECT_TRUE(l.ends_with(" = " + Minus(kvtest::BareissDet(sub).str()))) << l;
            ++listed;
        }
        // Every principal minor of orders 2 .. n − 1 up to order 4, none above.
        const int expected = n == 2 ? 0 : (n == 3 ? 3 : (n == 4 ? 6 + 4 : 0));
        // Order 3 has three pairs of indices; order 4 has six pairs and four triples. Order 2 has
        // nothing between single entries and the full determinant.
        EXPECT_EQ(listed, expected);
    }
}

TEST(MinPolyWork, TextbookWorking) {
    // The first two matrices have the same eigenvalues 1, 1, 2. In the first (A − E)(A − 2E) isn't
    // zero, so the square stays; in the second that product is zero already and one factor of each
    // is enough.
    const PageCase cases[] = {
        {"Jordan block beside 2",
         MatrixOf({{1, 1, 0}, {0, 1, 0}, {0, 0, 2}}),
         {"p(λ) = (λ − 1)²(λ − 2)", "m(λ) = (λ − 1)²(λ − 2) = λ³ − 4λ² + 5λ − 2"}},
        {"diagonalisable",
         MatrixOf({{1, 0, 0}, {0, 1, 0}, {0, 0, 2}}),
         {"m(λ) = (λ − 1)(λ − 2) = λ² − 3λ + 2"}},
        // −1 as a root: A + E, never A − (−1)E.
        {"minus one",
         MatrixOf({{-1, 1}, {0, -1}}),
         {"p(λ) = (λ + 1)²", "m(λ) = (λ + 1)² = λ² + 2λ + 1"}},
        {"rotation", MatrixOf({{0, -1}, {1, 0}}), {"m(λ) = λ² + 1"}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MathDoc d = kv::MinPolyWork(c.a);
        EXPECT_EQ(kvtest::TextbookSignsFault(d), "");
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(kvtest::HasLine(d, line)) << line << "\n" << kv::PlainText(d);
        }
        const std::string text = kv::PlainText(d);
        EXPECT_EQ(text.find("(−1)E"), std::string::npos);
        // Two signs in a row would mean a negative root was put into "λ − r" or "A − rE" without
        // turning the minus into a plus.
        EXPECT_EQ(text.find("− −"), std::string::npos);
    }
    // Here A + E = (0 1; 0 0), which isn't zero though its square is. The page has to show that
    // first matrix and say that it is nonzero before it settles on (λ + 1)².
    const std::string jordan = kv::PlainText(kv::MinPolyWork(MatrixOf({{-1, 1}, {0, -1}})));
    EXPECT_NE(jordan.find("A + E ="), std::string::npos) << jordan;
    EXPECT_NE(jordan.find("≠ 0"), std::string::npos);
}

TEST(RadicalWork, SurdTexts) {
    // x is a pair of fractions a and b standing for a + b√d, with d given as text. The cases fix
    // how it is written: d = −1 becomes i, d = −3 becomes i√3, a coefficient of 1 isn't written, a
    // zero part is dropped, and a shared denominator moves outside, as in (1 + √5)/2.
    struct Case {
        kv::QuadNumber x;
        const char* d;
        const char* text;
    };
    const Case cases[] = {
        {{{"1", "1"}, {"1", "1"}}, "2", "1 + √2"},     {{{"2", "1"}, {"-3", "1"}}, "-1", "2 − 3i"},
        {{{"1", "2"}, {"1", "2"}}, "5", "(1 + √5)/2"}, {{{"0", "1"}, {"1", "1"}}, "-3", "i√3"},
        {{{"0", "1"}, {"-2", "1"}}, "-3", "−2i√3"},    {{{"-3", "2"}, {"0", "1"}}, "7", "−3/2"},
        {{{"0", "1"}, {"0", "1"}}, "7", "0"},          {{{"0", "1"}, {"1", "2"}}, "-1", "i/2"},
        {{{"-1", "1"}, {"-1", "1"}}, "-1", "−1 − i"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::SurdText(c.x, c.d), c.text);
    }
}

TEST(RadicalWork, TextbookWorking) {
    // The square is taken out of the discriminant before the root: 4 + 4 = 8 = 2²·2 gives 2√2, and
    // dividing by 2 then leaves 1 ± √2. Vectors are scaled free of denominators, so ((√5 − 1)/2,
    // 1) appears as (−1 + √5, 2).
    const PageCase cases[] = {
        {"2 ± 3i",
         MatrixOf({{2, -3}, {3, 2}}),
         {"D = (−4)² − 4·13 = −36 = 6²·(−1),   √D = 6i", "λ₁,₂ = (4 ± 6i)/2 = 2 ± 3i",
          "v = (i, 1)ᵀ", "Проверка: A·v = (−3 + 2i, 2 + 3i)ᵀ.", "Верно: A·v = (2 + 3i)·v.",
          "v = (−i, 1)ᵀ"}},
        {"1 ± √2",
         MatrixOf({{1, 2}, {1, 1}}),
         {"D = (−2)² − 4·(−1) = 8 = 2²·2,   √D = 2√2", "λ₁,₂ = (2 ± 2√2)/2 = 1 ± √2",
          "v = (√2, 1)ᵀ", "Проверка: A·v = (2 + √2, 1 + √2)ᵀ.", "Верно: A·v = (1 + √2)·v."}},
        {"golden ratio", MatrixOf({{0, 1}, {1, 1}}), {"λ₁,₂ = (1 ± √5)/2", "v = (−1 + √5, 2)ᵀ"}},
        {"√12 = 2√3",
         MatrixOf({{0, -3}, {1, 0}}),
         {"D = 0² − 4·3 = −12 = 2²·(−3),   √D = 2i√3", "λ₁,₂ = ±2i√3/2 = ±i√3"}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto values = kv::ExactQuadraticEigen(c.a, kv::ExactEigen(c.a));
        // The vectors follow the roots in one document, so an expected line may come from either
        // part.
        MathDoc d = kv::QuadraticRootsWork(values);
        d.append(kv::QuadraticVectorsWork(values, c.a.Rows));
        EXPECT_EQ(kvtest::TextbookSignsFault(d), "");
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(kvtest::HasLine(d, line)) << line << "\n" << kv::PlainText(d);
        }
    }
}

TEST(CheckWork, TextbookChecks) {
    const TMatrix a = MatrixOf({{1, 2}, {3, 4}});
    // The inverse row by row: the determinant is −2, so (4 −2; −3 1) divided by it gives (−2 1;
    // 3/2 −1/2).
    const std::vector<Fraction> inv = {{"-2", "1"}, {"1", "1"}, {"3", "2"}, {"-1", "2"}};
    const std::string good = kv::PlainText(kv::InverseCheck(a, inv));
    EXPECT_NE(good.find("Верно: A·A⁻¹ = E."), std::string::npos) << good;
    std::vector<Fraction> wrong = inv;
    // Flips the sign of the bottom right entry. The check has to multiply the matrices out to
    // notice, since the other three entries are right.
    wrong[3] = {"1", "2"};
    EXPECT_NE(kv::PlainText(kv::InverseCheck(a, wrong)).find("Ошибка: A·A⁻¹ ≠ E!"),
              std::string::npos);
    // x = (1, 1): A·x = (3, 7).
    const std::string sol =
        kv::PlainText(kv::SolutionCheck(a, kvtest::Column({3, 7}), {{"1", "1"}, {"1", "1"}}));
    EXPECT_NE(sol.find("Верно: A·x = B."), std::string::npos) << sol;
    // The solution is unchanged and the right-hand side is not: row 2 still gives 3 + 4 = 7,
    // against 8.
    EXPECT_NE(kv::PlainText(kv::SolutionCheck(a, kvtest::Column({3, 8}), {{"1", "1"}, {"1", "1"}}))
                  .find("Ошибка: A·x ≠ B!"),
              std::string::npos);
    // A·v = λ·v for λ = −1 of (1 2; 4 3): v = (1, −1); the factor in parentheses.
    const std::string eig =
        kv::PlainText(kv::EigenvectorCheck(MatrixOf({{1, 2}, {4, 3}}), "-1", {"1", "-1"}));
    EXPECT_NE(eig.find("Верно: A·v = (−1)·v."), std::string::npos) << eig;
    // 5 is an eigenvalue of this matrix too, but its vectors are multiples of (1, 2). The check
    // must judge the value and the vector as a pair.
    EXPECT_NE(kv::PlainText(kv::EigenvectorCheck(MatrixOf({{1, 2}, {4, 3}}), "5", {"1", "-1"}))
                  .find("Ошибка: "),
              std::string::npos);
    // The general solution of x₁ + x₂ = 2: x₀ = (2, 0), v₁ = (−1, 1).
    const TMatrix rhs = kvtest::Column({2});
    // The right-hand side goes in by pointer, and the last argument is a list of basis vectors.
    // The particular solution is tested against B and a basis vector against zero: 2 + 0 = 2 and
    // −1 + 1 = 0.
    const std::string gen = kv::PlainText(kv::GeneralSolutionCheck(
        MatrixOf({{1, 1}}), &rhs, {{"2", "1"}, {"0", "1"}}, {{"-1", "1"}}));
    EXPECT_NE(gen.find("Верно: A·x₀ = B."), std::string::npos) << gen;
    EXPECT_NE(gen.find("Верно: A·v₁ = 0."), std::string::npos) << gen;
    // A³ of (1 1; 0 1) is (1 3; 0 1).
    const std::string pow =
        kv::PlainText(kv::PowerCheck(MatrixOf({{1, 1}, {0, 1}}), 3, {"1", "3", "0", "1"}));
    // The page shows the last multiplication: A² = (1 2; 0 1), times A, gives (1 3; 0 1). The
    // wrong power below differs from that in its upper right entry.
    EXPECT_NE(pow.find("Верно: A²·A = A³."), std::string::npos) << pow;
    EXPECT_NE(kv::PlainText(kv::PowerCheck(MatrixOf({{1, 1}, {0, 1}}), 3, {"1", "2", "0", "1"}))
                  .find("Ошибка: "),
              std::string::npos);
}

// Orders up to 12: the checks of true answers hold, of a changed one fail,
// and the matrices are written only up to order 4.
TEST(CheckWork, AgreesWithTheExactLayer) {
    std::mt19937 gen(9);
    for (int n = 2; n <= 12; n += 2) {
        SCOPED_TRACE(n);
        // A diagonal of 7 against other entries from −2 to 2. Up to order 4 these add up to at
        // most 6 in a row, which guarantees an inverse.
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t r, std::size_t c) {
            return r == c ? 7 : static_cast<std::int32_t>(gen() % 5) - 2;
        });
        // The optional is dereferenced without a test, so a new seed or new ranges must still give
        // invertible matrices at all six orders.
        auto inv = *kv::ExactInverse(a);
        const MathDoc ok = kv::InverseCheck(a, inv);
        EXPECT_NE(kv::PlainText(ok).find("Верно: A·A⁻¹ = E."), std::string::npos)
            << kv::PlainText(ok);
        // Constrains the orders above MaxWrittenCheckOrder: no opening bracket of a matrix may
        // appear on their page.
        EXPECT_EQ(kv::PlainText(ok).find('['),
                  n <= kv::MaxWrittenCheckOrder ? kv::PlainText(ok).find('[') : std::string::npos);
        // Changing this entry by δ adds δ times the last column of A to the last column of the
        // product. That column contains the 7, so the product can't remain E.
        inv.back() = Fraction{"1", "1"};
        EXPECT_NE(kv::PlainText(kv::InverseCheck(a, inv)).find("Ошибка"), std::string::npos);
        const auto p = kv::ExactPower(a, 5);
        EXPECT_NE(kv::PlainText(kv::PowerCheck(a, 5, p)).find("Верно"), std::string::npos);
    }
}

// Covers the three ways a page can end: a contradiction after a step, a contradiction in the
// matrix as given, and no contradiction.
TEST(SystemWork, StopsAtTheFirstContradiction) {
    // x + y = 1, x + y = 4: С₂ ← С₂ − С₁ gives 0 0 | 3.
    const kv::SystemWork w =
        kv::SystemEliminationWork(MatrixOf({{1, 1}, {1, 1}}), kvtest::Column({1, 4}));
    EXPECT_TRUE(w.inconsistent);
    const std::string text = kv::PlainText(w.doc);
    EXPECT_NE(text.find("Шаг 1. "), std::string::npos) << text;
    // "Шаг 1. " must be there and "Шаг 2. " must not: the page breaks off right after the step
    // that produced the row 0 0 | 3.
    EXPECT_EQ(text.find("Шаг 2. "), std::string::npos) << text;
    EXPECT_NE(text.find("то есть 0 = 3: система несовместна."), std::string::npos) << text;
    EXPECT_TRUE(kvtest::HasLine(w.doc, "rank A = 1 ≠ rank [A | B] = 2")) << text;
    // A zero row of A with a nonzero right-hand side: no step at all.
    const kv::SystemWork at =
        kv::SystemEliminationWork(MatrixOf({{1, 2}, {0, 0}}), kvtest::Column({1, -5}));
    EXPECT_TRUE(at.inconsistent);
    // The second row reads 0 = −5 before any elimination, so the conclusion stands without a
    // numbered step.
    EXPECT_EQ(kv::PlainText(at.doc).find("Шаг "), std::string::npos);
    EXPECT_NE(kv::PlainText(at.doc).find("0 = −5"), std::string::npos);
    // A consistent system runs to the end, as the trace does.
    const kv::SystemWork ok =
        kv::SystemEliminationWork(MatrixOf({{1, 1}, {1, -1}}), kvtest::Column({3, 1}));
    // x + y = 3 and x − y = 1 have the single solution (2, 1), so neither the flag nor the word
    // for an inconsistent system may appear.
    EXPECT_FALSE(ok.inconsistent);
    EXPECT_EQ(kv::PlainText(ok.doc).find("несовместна"), std::string::npos);
}

// Random inconsistent systems up to 8 × 8: the page stops at the first step
// whose matrix has a row 0 … 0 | c, and its ranks are the exact layer's.
TEST(SystemWork, AgreesWithTheTraceAndTheRanks) {
    std::mt19937 gen(8);
    for (int n = 2; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // The last row is the sum of the others; its right-hand side is off by one.
        TMatrix a = kvtest::Shaped(n, n, [&](std::size_t, std::size_t) {
            return static_cast<std::int32_t>(gen() % 7) - 3;
        });
        TMatrix b = kvtest::Shaped(n, 1, [&](std::size_t, std::size_t) {
            return static_cast<std::int32_t>(gen() % 7) - 3;
        });
        // Starts at 1, not 0; this is the whole source of the contradiction. For n = 2 a first row
        // (2 −1 | 3) makes the last row (2 −1 | 4), and their difference reads 0 = 1.
        std::int32_t sum = 1;
        for (std::size_t c = 0; c < a.Cols; ++c) {
            std::int32_t s = 0;
            // r + 1 < Rows leaves out the last row, which is about to be overwritten, and avoids
            // subtracting from an unsigned count.
            for (std::size_t r = 0; r + 1 < a.Rows; ++r) {
                s += a.Grid[r][c];
            }
            a.Grid[a.Rows - 1][c] = s;
        }
        for (std::size_t r = 0; r + 1 < a.Rows; ++r) {
            sum += b.Grid[r][0];
        }
        b.Grid[b.Rows - 1][0] = sum;
        // Confirms the construction before it is used. The search for a contradicting step below
        // has no other bound than the fact that one exists.
        ASSERT_EQ(kv::ExactSolve(a, b).kind, kv::ExactSolution::Kind::None);
        const kv::SystemWork w = kv::SystemEliminationWork(a, b);
        EXPECT_TRUE(w.inconsistent);
        // The full elimination of the same system serves as the reference: the page should show
        // its steps up to the first contradiction and none after.
        const kv::StepTrace t = kv::EliminationSteps(kv::StepTask::Solve, a, &b);
        int steps = 0;
        for (const auto& l : kvtest::DocLines(w.doc)) {
            steps += l.starts_with("Шаг ") ? 1 : 0;
        }
        // The first working matrix whose last row of zeros on the left has a
        // nonzero right-hand side.
        const auto contradicts = [&](const std::vector<Fraction>& cells) {
            for (int r = 0; r < t.rows; ++r) {
                bool zeros = true;
                // Stops before the last column, which holds the right-hand side. Cells are row by
                // row, so row r ends at index r · cols + cols − 1.
                for (int c = 0; c + 1 < t.cols; ++c) {
                    zeros = zeros && cells[static_cast<std::size_t>(r * t.cols + c)].num == "0";
                }
                if (zeros && cells[static_cast<std::size_t>(r * t.cols + t.cols - 1)].num != "0") {
                    return true;
                }
            }
            return false;
        };
        // The number of steps the page should print. It is 0 when the start already contradicts;
        // otherwise it is the index of the first contradicting step plus one, so a hit at steps[2]
        // means three printed steps.
        int expected = 0;
        if (!contradicts(t.start)) {
            while (!contradicts(t.steps[static_cast<std::size_t>(expected)].after)) {
                ++expected;
            }
            ++expected;
        }
        EXPECT_EQ(steps, expected);
        const int rank = kv::ExactRank(a);
        // One added column raises the rank by at most one, and in an inconsistent system it does
        // raise it, so the second rank is exactly rank + 1.
        EXPECT_TRUE(kvtest::HasLine(w.doc, "rank A = " + std::to_string(rank) +
                                               " ≠ rank [A | B] = " + std::to_string(rank + 1)));
    }
}

TEST(NormalFormWork, TextbookWorking) {
    // The first column is reduced as in Euclid's algorithm: 3 − 2 leaves 1, the swap brings that 1
    // to the top, and 2 − 2·1 clears the entry below. The matrix ends as (1 1; 0 2).
    const MathDoc h = kv::HermiteWork(MatrixOf({{2, 4}, {3, 5}}));
    for (const char* line :
         {"Шаг 1. К строке 2 прибавим строку 1, умноженную на −1    С₂ ← С₂ − С₁",
          "Шаг 2. Поменяем местами строки 1 и 2    С₁ ↔ С₂",
          "Шаг 3. К строке 2 прибавим строку 1, умноженную на −2    С₂ ← С₂ − 2·С₁"}) {
        EXPECT_TRUE(kvtest::HasLine(h, line)) << line << "\n" << kv::PlainText(h);
    }
    // The page obtains the factors twice, from the diagonal and from the divisors Dₖ of the
    // minors. D₁ = 2, D₂ = 12 and D₃ = 144 give the quotients 2, 6 and 12, each dividing the next.
    const MathDoc s = kv::SmithWork(MatrixOf({{2, 4, 4}, {-6, 6, 12}, {10, -4, -16}}));
    for (const char* line :
         {"Шаг 3. К столбцу 2 прибавим столбец 1, умноженный на −2    Ст₂ ← Ст₂ − 2·Ст₁",
          "Шаг 7. Поменяем местами столбцы 2 и 3    Ст₂ ↔ Ст₃",
          "Инвариантные множители: d₁ = 2, d₂ = 6, d₃ = 12", "D₁ = 2,   D₂ = 12,   D₃ = 144",
          "d₁ = D₁ = 2,   d₂ = D₂/D₁ = 6,   d₃ = D₃/D₂ = 12",
          "Совпадает с диагональю S — верно."}) {
        EXPECT_TRUE(kvtest::HasLine(s, line)) << line << "\n" << kv::PlainText(s);
    }
}

// The matrix after "name = " on the page.
kv::MathMatrix Named(const MathDoc& d, const std::string& name) {
    // Returns the first line made of exactly two pieces, the label and a matrix. A longer equality
    // that begins with the same letter is passed over.
    for (const kv::MathLine& l : d.lines) {
        const auto& p = l.content.pieces;
        if (p.size() == 2 && p[0].text == name + " = " &&
            p[1].kind == kv::MathPiece::Kind::Matrix) {
            return p[1].matrix;
        }
    }
    // Without such a line the matrix is empty, and comparing its cells with a real result fails.
    return {};
}

// Up to 6 × 6: the page ends at ExactHermite and at ExactSmith's factors.
TEST(NormalFormWork, AgreesWithTheExactLayer) {
    std::mt19937 gen(36);
    // Goes through the 36 shapes from 1 × 1 to 6 × 6, so single rows, single columns and both wide
    // and tall matrices are covered.
    for (int rows = 1; rows <= 6; ++rows) {
        for (int cols = 1; cols <= 6; cols += 1) {
            const TMatrix a = kvtest::Shaped(rows, cols, [&](std::size_t, std::size_t) {
                return static_cast<std::int32_t>(gen() % 15) - 7;
            });
            // The page stores its cells as fractions and the exact layer returns whole numbers, so
            // these are converted before the comparison.
            EXPECT_EQ(Named(kv::HermiteWork(a), "H").cells,
                      kv::WholeFractions(kv::ExactHermite(a)));
            const MathDoc s = kv::SmithWork(a);
            const kv::MathMatrix m = Named(s, "S");
            const auto d = kv::ExactSmith(a);
            for (std::size_t i = 0; i < d.size(); ++i) {
                // Index i · cols + i is the diagonal cell of a matrix stored row by row: with 4
                // columns and i = 2 it is cell 10.
                EXPECT_EQ(m.cells[i * static_cast<std::size_t>(cols) + i].num, d[i]);
            }
            EXPECT_TRUE(kvtest::HasLine(s, "Совпадает с диагональю S — верно."));
        }
    }
}

TEST(EigenWork, TextbookWorking) {
    struct Case {
        const char* name;
        TMatrix a;
        // Lines expected on two separate pages, the short answer and the full method; an empty
        // list puts no demand on that page beyond the general checks in the loop.
        std::vector<std::string> answer, method;
    };
    const Case cases[] = {
        {"2 and 5",
         MatrixOf({{4, 1}, {2, 3}}),
         {"λ₁ = 2: алгебраическая кратность 1, геометрическая 1"},
         {"λ = 2: решаем (A − 2E)·x = 0.", "λ = 5: решаем (A − 5E)·x = 0."}},
        // −1: A + E, and the check with the factor in parentheses.
        {"−1 and 3",
         MatrixOf({{1, 2}, {4, 3}}),
         {"λ₁ = −1: алгебраическая кратность 1, геометрическая 1"},
         {"λ = −1: решаем (A + E)·x = 0."}},
        {"2 ± 3i",
         MatrixOf({{2, -3}, {3, 2}}),
         {"λ₁ = 2 + 3i: алгебраическая кратность 1, геометрическая 1", "λ = 2 + 3i:   (i, 1)ᵀ",
          "λ = 2 − 3i:   (−i, 1)ᵀ"},
         {"λ₁,₂ = (4 ± 6i)/2 = 2 ± 3i"}},
        // A radical that is no decimal of its own keeps its approximation.
        {"1 ± √2",
         MatrixOf({{1, 2}, {1, 1}}),
         {"λ₁ = 1 + √2 ≈ 2,41421: алгебраическая кратность 1, геометрическая 1",
          "λ₂ = 1 − √2 ≈ −0,414214: алгебраическая кратность 1, геометрическая 1"},
         {}},
        // 1 beside the rotation block: both kinds, and λ = 0 gives A itself.
        {"0 and ±i",
         MatrixOf({{0, 0, 0}, {0, 0, -1}, {0, 1, 0}}),
         {"λ₁ = 0: алгебраическая кратность 1, геометрическая 1", "λ₂ = i: алгебраическая "
                                                                  "кратность 1, геометрическая 1"},
         {"λ = 0: решаем A·x = 0.", "v = (0, i, 1)ᵀ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the calls is fixed by their inputs: the report is needed for the quadratic
        // values, and both writers need the two results.
        const kv::EigenReport e = kv::ExactEigen(c.a);
        const auto q = kv::ExactQuadraticEigen(c.a, e);
        const MathDoc answer = kv::EigenAnswer(c.a, e, q);
        const MathDoc method = kv::EigenFullWork(c.a, e, q);
        EXPECT_EQ(kvtest::TextbookSignsFault(answer), "");
        EXPECT_EQ(kvtest::TextbookSignsFault(method), "");
        for (const std::string& l : c.answer) {
            EXPECT_TRUE(kvtest::HasLine(answer, l)) << l << "\n" << kv::PlainText(answer);
        }
        for (const std::string& l : c.method) {
            EXPECT_TRUE(kvtest::HasLine(method, l)) << l << "\n" << kv::PlainText(method);
        }
        const std::string text = kv::PlainText(method);
        // Shifting by −1 has to be written A + E, so this literal substitution may not appear.
        EXPECT_EQ(text.find("(−1)E"), std::string::npos);
        EXPECT_EQ(text.find("Ошибка"), std::string::npos);
        // The absence of "Ошибка" would also hold for a page without checks, so at least one check
        // that succeeded is required as well.
        EXPECT_NE(text.find("Верно: "), std::string::npos);
    }
    // A cubic factor stays approximate: λ³ − 2.
    const TMatrix cubic = MatrixOf({{0, 0, 2}, {1, 0, 0}, {0, 1, 0}});
    const kv::EigenReport e = kv::ExactEigen(cubic);
    // λ³ − 2 has no rational root, so it has no quadratic factor either; its three roots are left
    // to the approximate list.
    EXPECT_EQ(kv::ApproximateOnly(e, kv::ExactQuadraticEigen(cubic, e)).size(), 3u);
}

// Every eigenvalue is given once: exactly (rational or in radicals) or
// approximately, the counts adding up to n with multiplicity.
TEST(EigenWork, EveryEigenvalueOnce) {
    std::mt19937 gen(12);
    for (int n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        // Draws the diagonal from 0 to 2 and two bands, one just above it and one two places
        // below, from −2 to 2; the other cells are 0 and use up no random number.
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t r, std::size_t c) {
            return r + 1 == c || c + 2 == r ? static_cast<std::int32_t>(gen() % 5) - 2
                                            : (r == c ? static_cast<std::int32_t>(gen() % 3) : 0);
        });
        const kv::EigenReport e = kv::ExactEigen(a);
        const auto q = kv::ExactQuadraticEigen(a, e);
        // Counts with algebraic multiplicity, rational values first and quadratic ones after, so a
        // double value adds 2.
        std::size_t exact = 0;
        for (const auto& v : e.rational) {
            exact += static_cast<std::size_t>(v.algebraic);
        }
        for (const auto& v : q) {
            exact += static_cast<std::size_t>(v.algebraic);
            // The flag must be set on each quadratic value, not just on the first.
            EXPECT_TRUE(v.checked);
        }
        // The approximate list has no multiplicities, so its length is added as it stands. For λ³
        // − 2 this is 0 + 3 = 3; a value given both exactly and approximately would push the sum
        // past n.
        EXPECT_EQ(exact + kv::ApproximateOnly(e, q).size(), static_cast<std::size_t>(n));
        EXPECT_EQ(kv::PlainText(kv::EigenFullWork(a, e, q)).find("Ошибка"), std::string::npos);
    }
}

} // namespace
