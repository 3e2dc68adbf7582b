/*
 * Lays out eigenvalues and eigenvectors that were already found: nothing here solves for them, it
 * takes them from the EigenReport and the quadratic list and arranges them as text. EigenAnswer
 * gives p(λ), the numbered eigenvalues and the vectors; EigenFullWork gives the steps, with A −
 * λE, its reduced form and a check of each rational vector. Both call ApproximateOnly to learn
 * which roots have no exact form. The report and the quadratic list must belong to the same
 * matrix, since values are matched between them.
 */
#include "solution/eigenwork.h"

#include "exact/exact.h"
#include "exact/factor.h"
#include "exact/product.h"
#include "exact/rational.h"
#include "solution/checkwork.h"
#include "solution/methods.h"
#include "solution/radicalwork.h"
#include "solution/workparts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace kv {

namespace {

// a − λE as integers, and as a TMatrix when every entry still fits 32 bits.
struct Shifted {
    // Decimal text, row by row, filled whether or not the entries fit 32 bits.
    std::vector<std::string> cells;
    // Empty when a diagonal entry left the 32-bit range; EigenFullWork then writes A − λE without
    // its reduced form.
    std::optional<TMatrix> matrix;
};
Shifted Shift(const TMatrix& a, const std::string& lambda) {
    Shifted s;
    // Starts as a copy of a, so the shape and the entries off the diagonal are already right; only
    // the diagonal is rewritten.
    TMatrix m = a;
    bool fits = true;
    for (std::size_t r = 0; r < a.Rows; ++r) {
        for (std::size_t c = 0; c < a.Cols; ++c) {
            std::string v = std::to_string(a.Grid[r][c]);
            if (r == c) {
                // Summed as text, so the result may pass 32 bits: 2147483647 with λ = −1 gives
                // "2147483648". That cell is still listed, but `fits` turns false and no matrix is
                // returned.
                v = IntegerSum(std::vector<std::string>{v, IntegerNegated(lambda)});
                // |λ| <= n·2³¹ for a matrix the editor holds: a 64-bit number.
                const long long x = std::stoll(v);
                // Once false, `fits` stays false: one entry out of range rules out the whole
                // matrix, whatever follows.
                fits = fits && x >= std::numeric_limits<std::int32_t>::min() &&
                       x <= std::numeric_limits<std::int32_t>::max();
                if (fits) {
                    m.Grid[r][c] = static_cast<std::int32_t>(x);
                }
            }
            s.cells.push_back(std::move(v));
        }
    }
    if (fits) {
        s.matrix = m;
    }
    return s;
}

double Real(const Fraction& f) {
    return std::stod(f.num) / std::stod(f.den);
}

// The complex value of a + b√d.
std::complex<double> Value(const QuadNumber& x, const std::string& d) {
    // For d < 0 the root is i·√−d, so b goes to the imaginary part: 2 + 3√−1 gives (2, 3). For d >
    // 0 the value is real: 1 + √2 gives (2.414…, 0).
    const double dd = std::stod(d);
    return dd < 0 ? std::complex<double>(Real(x.a), Real(x.b) * std::sqrt(-dd))
                  : std::complex<double>(Real(x.a) + Real(x.b) * std::sqrt(dd), 0.0);
}

// p(λ) from the factors the eigenvalues came from: nothing factored twice.
Formula FactoredP(const EigenReport& e) {
    std::vector<RationalFactor> factors;
    for (const RationalEigenvalue& v : e.rational) {
        // An eigenvalue v stands for the factor λ − v, its coefficients from the highest degree
        // down: v = 2 gives {"1", "-2"}, repeated by its algebraic multiplicity.
        factors.push_back({{"1", IntegerNegated(v.value)}, v.algebraic});
    }
    for (const PolyFactor& f : e.otherFactors) {
        factors.push_back({f.coeffs, f.multiplicity});
    }
    const Formula written = PolynomialFormula(ExpandFactors(factors));
    const Formula factored = FactoredFormula(factors);
    Formula pf = Formula("p(λ) = det(λE − A) = ").append(written);
    // When the expanded and the factored forms come out the same, p(λ) is written once.
    if (factored.pieces != written.pieces) {
        pf.t(" = ").append(factored);
    }
    return pf;
}

} // namespace

std::vector<std::complex<double>>
ApproximateOnly(const EigenReport& eigen, const std::vector<QuadraticEigenvalue>& quadratic) {
    std::vector<std::complex<double>> rest = eigen.approximate;
    // Removes the approximations nearest to z, one for each unit of multiplicity. Nearest rather
    // than equal, because the decimals are rounded: from {1.9999, 2.0001, 3.3} the eigenvalue 2 of
    // multiplicity 2 leaves {3.3}. The emptiness test keeps erase from being given end().
    const auto drop = [&](std::complex<double> z, int times) {
        for (int m = 0; m < times && !rest.empty(); ++m) {
            rest.erase(std::min_element(rest.begin(), rest.end(),
                                        [&](std::complex<double> x, std::complex<double> y) {
                                            return std::abs(x - z) < std::abs(y - z);
                                        }));
        }
    };
    for (const RationalEigenvalue& v : eigen.rational) {
        drop({std::stod(v.value), 0.0}, v.algebraic);
    }
    // Each entry removes only its own value, so a conjugate root goes only through an entry of its
    // own.
    for (const QuadraticEigenvalue& q : quadratic) {
        drop(Value(q.value, q.split.d), q.algebraic);
    }
    return rest;
}

MathDoc EigenAnswer(const TMatrix& a, const EigenReport& eigen,
                    const std::vector<QuadraticEigenvalue>& quadratic) {
    MathDoc doc;
    doc.formula(FactoredP(eigen));
    // Runs on through the rational, quadratic and approximate values, so no number is used twice
    // on the page.
    int index = 0;
    // An eigenvalue has at least one eigenvector, so an empty list means that its vectors were not
    // worked out. `known` then keeps a geometric multiplicity of 0 from being written.
    const auto multiplicity = [](int algebraic, std::size_t geometric, bool known) {
        std::string s = ": алгебраическая кратность " + std::to_string(algebraic);
        if (known) {
            s += ", геометрическая " + std::to_string(geometric);
        }
        return s;
    };
    if (!eigen.rational.empty() || !quadratic.empty()) {
        doc.text("Собственные значения (корни p(λ)):");
    }
    for (const RationalEigenvalue& v : eigen.rational) {
        doc.text(Formula()
                     .indexed("λ", std::to_string(++index))
                     .t(" = ")
                     .num(v.value)
                     .t(multiplicity(v.algebraic, v.vectors.size(), true)));
    }
    for (const QuadraticEigenvalue& q : quadratic) {
        // 2 + 3i is its own decimal: the approximation is written only where
        // it says more than the radical (1 + √2 ≈ 2,41421).
        const std::string exact = SurdText(q.value, q.split.d);
        const std::string decimal = ComplexText(Value(q.value, q.split.d));
        doc.text(Formula()
                     .indexed("λ", std::to_string(++index))
                     .t(" = " + exact + (decimal == exact ? "" : " ≈ " + decimal))
                     .t(multiplicity(q.algebraic, q.vectors.size(), !q.vectors.empty())));
    }
    const std::vector<std::complex<double>> rest = ApproximateOnly(eigen, quadratic);
    if (!rest.empty()) {
        // An index still at 0 means nothing exact was listed above, so the decimals are all the
        // eigenvalues and not just the remaining roots.
        doc.text(index == 0 ? "Собственные значения (приближённо):"
                            : "Корни множителей степени 3 и выше (приближённо):");
        Formula f;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            f.t(i > 0 ? ",   " : "")
                .indexed("λ", std::to_string(++index))
                .t(" ≈ ")
                .t(ComplexText(rest[i]));
        }
        doc.formula(std::move(f));
    }
    // The heading is written only if at least one vector follows; quadratic roots may come without
    // theirs.
    const bool anyQuadraticVectors =
        std::any_of(quadratic.begin(), quadratic.end(),
                    [](const QuadraticEigenvalue& q) { return !q.vectors.empty(); });
    if (!eigen.rational.empty() || anyQuadraticVectors) {
        doc.text("Собственные векторы:");
    }
    for (const RationalEigenvalue& v : eigen.rational) {
        Formula f = Formula("λ = ").num(v.value).t(":   ");
        for (std::size_t i = 0; i < v.vectors.size(); ++i) {
            f.t(i > 0 ? ",   " : "").matrix(CellsOf(a.Rows, 1, v.vectors[i]));
        }
        doc.formula(std::move(f));
    }
    for (const QuadraticEigenvalue& q : quadratic) {
        if (q.vectors.empty()) {
            continue;
        }
        Formula f("λ = " + SurdText(q.value, q.split.d) + ":   ");
        for (std::size_t i = 0; i < q.vectors.size(); ++i) {
            f.t(i > 0 ? ",   " : "").append(SurdVector(q.vectors[i].v, q.split.d));
        }
        doc.formula(std::move(f));
    }
    return doc;
}

MathDoc EigenFullWork(const TMatrix& a, const EigenReport& eigen,
                      const std::vector<QuadraticEigenvalue>& quadratic) {
    const int n = a.Rows;
    MathDoc doc;
    doc.text("Собственные значения — корни p(λ) = det(λE − A); для каждого собственные векторы — "
             "ненулевые решения системы (A − λE)·x = 0.");
    for (const RationalEigenvalue& e : eigen.rational) {
        const Formula name = ShiftedName("A", e.value);
        Formula system = Formula("λ = ").num(e.value).t(": решаем ");
        // For λ = 0 the matrix A − λE is A itself, so the parentheses are dropped.
        if (e.value == "0") {
            system.t("A·x = 0.");
        } else {
            system.t("(").append(name).t(")·x = 0.");
        }
        doc.text(std::move(system));
        const Shifted s = Shift(a, e.value);
        Formula f = Formula().append(name).t(" = ").matrix(CellsOf(n, n, s.cells));
        // ExactRref takes a TMatrix, so the reduced form appears only when the shifted entries fit
        // one. The basis below does not depend on it: the vectors come from the report.
        if (s.matrix) {
            f.t("  ~  ").matrix(CellsOf(n, n, ExactRref(*s.matrix)));
        }
        doc.formula(std::move(f));
        doc.text("Базис собственных векторов (геометрическая кратность " +
                 std::to_string(e.vectors.size()) + "):");
        Formula basis;
        for (std::size_t k = 0; k < e.vectors.size(); ++k) {
            basis.t(k > 0 ? ",   " : "").matrix(CellsOf(n, 1, e.vectors[k]));
        }
        doc.formula(std::move(basis));
        // Each vector is multiplied by the original A, not by the shifted matrix, so the check
        // does not lean on the reduction shown above.
        for (const auto& v : e.vectors) {
            doc.append(EigenvectorCheck(a, e.value, v));
        }
    }
    if (!quadratic.empty()) {
        doc.append(QuadraticRootsWork(quadratic));
        doc.append(QuadraticVectorsWork(quadratic, n));
    }
    // The same test decides whether EigenAnswer lists decimals, so this remark appears exactly
    // when such a list does.
    if (!ApproximateOnly(eigen, quadratic).empty()) {
        doc.text("Корни множителей степени 3 и выше в радикалах не выписываются: они даны "
                 "приближённо, с гарантированной точностью.");
    }
    return doc;
}

} // namespace kv
