/*
 * Writes out, as a page of formulas, how the characteristic and minimal polynomials of a square
 * integer matrix are found. The arithmetic is done by the exact functions, which return terms,
 * minors or tried divisors; the code here chooses what to show and sets signs, brackets and
 * powers. CharPolyWork expands det(λE − A) for orders 2 and 3 and then, as for larger orders, goes
 * through sums of principal minors. MinPolyWork lists divisors of p(λ) with A put in for λ, ending
 * with the one that gives zero. Polynomials are lists of coefficient texts, highest power first.
 */
#include "solution/charpolywork.h"

#include "exact/polywork.h"
#include "solution/methods.h"
#include "solution/workparts.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

namespace {

using Poly = std::vector<std::string>;

// Zero coefficients print no term, so λ² − 4, with coefficients 1, 0, −4, counts as two terms.
std::size_t Terms(const Poly& p) {
    return static_cast<std::size_t>(
        std::count_if(p.begin(), p.end(), [](const std::string& c) { return c != "0"; }));
}

// One entry of λE − A as a factor: (λ − 2), λ, (−4), 3.
Formula EntryFactor(const Poly& f) {
    // Two coefficients mean a diagonal entry λ − a, and one means a constant from outside the
    // diagonal. When a is 0 the entry is plain λ and needs no parentheses.
    if (f.size() == 2) {
        return f[1] == "0" ? Formula("λ") : Formula("(").append(PolynomialFormula(f)).t(")");
    }
    return Formula().factor(f[0]);
}

// The factors side by side: two binomials in parentheses with nothing
// between them, a "·" everywhere else.
Formula ProductOf(const std::vector<Poly>& factors) {
    Formula f;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        // Plain λ has two coefficients too but is printed without parentheses, so it takes the
        // dot: λ·(λ − 3), against (λ − 2)(λ − 3).
        const auto bracketed = [](const Poly& x) { return x.size() == 2 && x[1] != "0"; };
        if (i > 0 && !(bracketed(factors[i]) && bracketed(factors[i - 1]))) {
            f.t("·");
        }
        f.append(EntryFactor(factors[i]));
    }
    return f;
}

// p as a term of a sum after its sign: in parentheses when it has more than
// one term or starts with a minus.
Formula SumTerm(const Poly& p) {
    // Without the parentheses a minus before the term would reach only its first part: − (λ − 2)
    // must not turn into − λ − 2.
    const bool paren = Terms(p) > 1 || IsNegativeText(p.front());
    Formula f;
    if (paren) {
        f.t("(");
    }
    f.append(PolynomialFormula(p));
    if (paren) {
        f.t(")");
    }
    return f;
}

// The numbers run together as an index: rows 1 and 3 give "13", read as Δ₁₃.
std::string Lines(const std::vector<int>& lines) {
    std::string s;
    for (int i : lines) {
        s += std::to_string(i);
    }
    return s;
}

// The principal submatrix on `lines`.
TMatrix Principal(const TMatrix& a, const std::vector<int>& lines) {
    TMatrix m;
    m.Rows = m.Cols = static_cast<std::uint8_t>(lines.size());
    for (std::size_t r = 0; r < lines.size(); ++r) {
        for (std::size_t c = 0; c < lines.size(); ++c) {
            m.Grid[r][c] = a.Grid[static_cast<std::size_t>(lines[r] - 1)]
                                 [static_cast<std::size_t>(lines[c] - 1)];
        }
    }
    return m;
}

// p(λ) = λⁿ − E₁λⁿ⁻¹ + E₂λⁿ⁻² − … as letters.
Formula SumsRule(int n) {
    Formula f("p(λ) = λ");
    if (n > 1) {
        f.sup(std::to_string(n));
    }
    for (int k = 1; k <= n; ++k) {
        f.t(k % 2 == 1 ? " − " : " + ").indexed("E", std::to_string(k));
        // The power of λ beside E with index k is n − k. It is left out when it is 1, and λ itself
        // goes when it is 0, so n = 3 ends in "+ E₂λ − E₃".
        if (n - k > 0) {
            f.t("λ");
            if (n - k > 1) {
                f.sup(std::to_string(n - k));
            }
        }
    }
    return f;
}

// Meant for orders 2 and 3, the only ones CharPolyWork passes: the text knows just the
// two-diagonal rule and the rule of Sarrus. For rows (1, 2) and (3, 4) the terms are (λ − 1)(λ −
// 4) and, with a minus, (−2)·(−3). They multiply out to λ² − 5λ + 4 and 6, and the total is λ² −
// 5λ − 2.
void ExpansionPart(const TMatrix& a, MathDoc& doc) {
    const int n = a.Rows;
    const CharPolyExpansion e = ExactCharPolyExpansion(a);
    doc.text("Матрица λE − A: на диагонали λ − aᵢᵢ, вне диагонали −aᵢⱼ.");
    doc.formula(Formula("A = ").matrix(CellsOf(a)));
    doc.text(n == 2 ? "Определитель второго порядка — произведение диагонали минус произведение "
                      "побочной диагонали:"
                    : "По правилу Саррюса: три произведения со знаком «+» (главная диагональ и "
                      "два треугольника при ней), три со знаком «−»:");
    Formula all("det(λE − A) = ");
    for (std::size_t i = 0; i < e.terms.size(); ++i) {
        const ExpansionTerm& t = e.terms[i];
        // The first term shows its sign only when it is a minus; later ones are always joined by a
        // spaced sign.
        all.t(i == 0 ? (t.plus ? "" : "−") : (t.plus ? " + " : " − "));
        all.append(ProductOf(t.factors));
    }
    doc.formula(std::move(all));
    bool zeros = false;
    for (const ExpansionTerm& t : e.terms) {
        // Products equal to zero get no line of their own; one sentence after the loop covers them
        // all.
        if (t.product == Poly{"0"}) {
            zeros = true;
            continue;
        }
        const bool plain = std::all_of(t.factors.begin(), t.factors.end(),
                                       [](const Poly& f) { return f.size() == 1; });
        if (plain && t.factors.size() > 1) {
            // Numbers alone: the product is a number.
            doc.formula(ProductOf(t.factors).t(" = ").num(t.product.front()));
        } else if (t.factors.size() > 1) {
            doc.formula(ProductOf(t.factors).t(" = ").append(PolynomialFormula(t.product)));
        }
    }
    if (zeros) {
        doc.text("Произведения с нулевым множителем равны 0.");
    }
    Formula sum("det(λE − A) = ");
    bool first = true;
    for (const ExpansionTerm& t : e.terms) {
        if (t.product == Poly{"0"}) {
            continue;
        }
        // The first nonzero product with a plus needs no parentheses, as no sign stands before it.
        // The others go through SumTerm, because their sign applies to the whole polynomial.
        if (first) {
            if (t.plus) {
                sum.append(PolynomialFormula(t.product));
            } else {
                sum.t("−").append(SumTerm(t.product));
            }
        } else {
            sum.t(t.plus ? " + " : " − ").append(SumTerm(t.product));
        }
        first = false;
    }
    if (first) {
        sum.t("0");
    }
    sum.t(" = ").append(PolynomialFormula(e.total));
    doc.formula(std::move(sum));
}

// The same polynomial from sums of principal minors, with E of index k stored at position k − 1.
// For rows (1, 2) and (3, 4), E₁ = 1 + 4 = 5 and E₂ = det A = −2, which gives λ² − 5λ − 2, as the
// expansion does.
void SumsPart(const TMatrix& a, MathDoc& doc) {
    const int n = a.Rows;
    const CharPolySums s = ExactCharPolySums(a);
    doc.text(Formula("Коэффициенты через суммы главных миноров: E")
                 .sub("k")
                 .t(" — сумма всех главных миноров порядка k (строки и столбцы с одними и теми "
                    "же номерами), E")
                 .sub("1")
                 .t(" = tr A, E")
                 .sub(std::to_string(n))
                 .t(" = det A:"));
    doc.formula(SumsRule(n));
    for (int k = 1; k <= n; ++k) {
        const std::string ks = std::to_string(k);
        const std::string& value = s.sums[static_cast<std::size_t>(k - 1)];
        // An empty list of minors means the order is too large to list them. Each sum is then
        // given as a bare value, and the sentence after the loop explains why.
        if (s.minors.empty()) {
            Formula f = Formula().indexed("E", ks).t(" = ").num(value);
            doc.formula(std::move(f));
            continue;
        }
        const auto& minors = s.minors[static_cast<std::size_t>(k - 1)];
        // Minors of order 1 are the diagonal entries themselves, so the sum is written as the
        // trace, first in letters and then in numbers, without a determinant for each.
        if (k == 1) {
            Formula f = Formula().indexed("E", "1").t(" = tr A = ");
            for (std::size_t i = 0; i < minors.size(); ++i) {
                f.t(i == 0 ? "" : " + ")
                    .indexed("a", std::to_string(i + 1) + std::to_string(i + 1));
            }
            f.t(" = ");
            for (std::size_t i = 0; i < minors.size(); ++i) {
                if (i == 0) {
                    f.num(minors[i].value);
                } else {
                    // The sign of a negative value becomes the sign between the terms, and only
                    // its magnitude follows: 2 and −5 give "2 − 5", not "2 + −5".
                    f.t(IsNegativeText(minors[i].value) ? " − " : " + ")
                        .t(Magnitude(minors[i].value));
                }
            }
            if (minors.size() > 1) {
                f.t(" = ").num(value);
            }
            doc.formula(std::move(f));
            continue;
        }
        // Only one principal minor has the full order, the determinant of A, so neither a Δ nor a
        // sum is written.
        if (k == n) {
            doc.formula(Formula()
                            .indexed("E", ks)
                            .t(" = det A = ")
                            .matrix(CellsOf(a, MathMatrix::Fence::Bars))
                            .t(" = ")
                            .num(value));
            continue;
        }
        // Every minor is worked out on its own line before the sum refers to it by index. For n =
        // 3 and k = 2 these are Δ₁₂, Δ₁₃ and Δ₂₃.
        for (const PrincipalMinor& m : minors) {
            doc.formula(Formula()
                            .indexed("Δ", Lines(m.lines))
                            .t(" = ")
                            .matrix(CellsOf(Principal(a, m.lines), MathMatrix::Fence::Bars))
                            .t(" = ")
                            .num(m.value));
        }
        Formula f = Formula().indexed("E", ks).t(" = ");
        for (std::size_t i = 0; i < minors.size(); ++i) {
            f.t(i == 0 ? "" : " + ").indexed("Δ", Lines(minors[i].lines));
        }
        f.t(" = ");
        for (std::size_t i = 0; i < minors.size(); ++i) {
            if (i == 0) {
                f.num(minors[i].value);
            } else {
                f.t(IsNegativeText(minors[i].value) ? " − " : " + ").t(Magnitude(minors[i].value));
            }
        }
        f.t(" = ").num(value);
        doc.formula(std::move(f));
    }
    if (s.minors.empty()) {
        doc.text("Главных миноров порядка k всего C(n, k): при n > " +
                 std::to_string(MaxListedMinorsOrder) +
                 " они не выписываются, суммы взяты из самого многочлена.");
    }
    doc.formula(Formula("p(λ) = ").append(PolynomialFormula(s.coeffs)));
}

} // namespace

// Throws std::invalid_argument for a matrix that does not exist or is not square, so callers must
// check that first.
MathDoc CharPolyWork(const TMatrix& a) {
    if (!a.exists() || a.Rows != a.Cols) {
        throw std::invalid_argument("CharPolyWork: a square matrix");
    }
    MathDoc doc;
    doc.text("p(λ) = det(λE − A); его корни — собственные значения A.");
    // Order 1 is finished here, as neither of the two longer ways has anything to expand. The
    // entry is added as a factor so that a negative one can follow the minus: −4 gives λ − (−4) =
    // λ + 4.
    if (a.Rows == 1) {
        doc.formula(Formula("p(λ) = λ − ")
                        .factor(std::to_string(a.Grid[0][0]))
                        .t(" = ")
                        .append(PolynomialFormula(ExactCharPolySums(a).coeffs)));
        return doc;
    }
    if (a.Rows <= 3) {
        ExpansionPart(a, doc);
        doc.text("Проверим тот же многочлен другим путём.");
    }
    SumsPart(a, doc);
    return doc;
}

// Has the same precondition as CharPolyWork and throws in the same way. For A = 2E of order 2,
// p(λ) = (λ − 2)²; the divisor λ − 2 already gives A − 2E = 0, so m(λ) = λ − 2 and the square is
// not needed.
MathDoc MinPolyWork(const TMatrix& a) {
    if (!a.exists() || a.Rows != a.Cols) {
        throw std::invalid_argument("MinPolyWork: a square matrix");
    }
    const int n = a.Rows;
    const bool shown = n <= MaxShownCheckOrder;
    MathDoc doc;
    doc.text("Минимальный многочлен m(λ) делит p(λ) и имеет все его неприводимые множители. "
             "Проверяем такие делители по возрастанию степени, подставляя A вместо λ, до "
             "первого, который даёт нулевую матрицу.");
    // This return must stay ahead of ExactMinPolyCheck, since it is what spares large orders the
    // costly substitution. The page then has only the explanation.
    if (n > MaxMinPolyCheckOrder) {
        doc.text("Подстановка A выписывается для порядков до " +
                 std::to_string(MaxMinPolyCheckOrder) +
                 ": здесь значения делителей при A заняли бы тысячи цифр в каждом элементе. "
                 "Первый делитель, дающий нулевую матрицу, — минимальный многочлен, "
                 "найденный выше.");
        return doc;
    }
    const MinPolyCheck m = ExactMinPolyCheck(a);
    // Writes a divisor with A in place of λ. Exponent i belongs to factor i of m.factors, and
    // every factor is written, as each irreducible factor of p(λ) must occur in the divisor. An
    // exponent of 1 is not shown.
    const auto name = [&](const MinPolyCandidate& c) {
        Formula f;
        for (std::size_t i = 0; i < c.exponents.size(); ++i) {
            const bool single = c.exponents.size() == 1 && c.exponents[i] == 1;
            f.append(PolynomialAt(m.factors[i].coeffs, "A", !single));
            if (c.exponents[i] > 1) {
                f.sup(std::to_string(c.exponents[i]));
            }
        }
        return f;
    };
    const auto lambdaName = [&](const MinPolyCandidate& c) {
        Formula f;
        for (std::size_t i = 0; i < c.exponents.size(); ++i) {
            const std::vector<std::string>& q = m.factors[i].coeffs;
            // Parentheses are left out in two cases: the factor is λ itself, where a power can
            // follow directly as in λ², or the divisor is one factor to the first power. Otherwise
            // they keep the power and the neighbouring factors apart from the sum, as in (λ −
            // 2)²(λ − 3).
            const bool bare =
                (q.size() == 2 && q[1] == "0") || (c.exponents.size() == 1 && c.exponents[0] == 1);
            if (bare) {
                f.append(PolynomialFormula(q));
            } else {
                f.t("(").append(PolynomialFormula(q)).t(")");
            }
            if (c.exponents[i] > 1) {
                f.sup(std::to_string(c.exponents[i]));
            }
        }
        return f;
    };
    // Taking each factor with its full multiplicity gives p(λ) itself, so lambdaName can print its
    // factored form as if it were one more divisor.
    MinPolyCandidate whole;
    for (const PolyFactor& f : m.factors) {
        whole.exponents.push_back(f.multiplicity);
    }
    doc.formula(Formula("p(λ) = ").append(lambdaName(whole)));
    // The value of each factor at A is shown once, ahead of the divisors built from these factors.
    // Above MaxShownCheckOrder the matrices are left out here and below, and only "= 0" or "≠ 0"
    // remains.
    if (shown) {
        Formula f;
        for (std::size_t i = 0; i < m.factors.size(); ++i) {
            f.t(i == 0 ? "" : ",   ")
                .append(PolynomialAt(m.factors[i].coeffs, "A"))
                .t(" = ")
                .matrix(CellsOf(n, n, m.atA[i]));
        }
        doc.formula(std::move(f));
    }
    if (m.tooMany) {
        doc.text("Делителей слишком много, чтобы перебрать их все; сразу подставим минимальный "
                 "многочлен.");
    }
    for (std::size_t i = 0; i < m.tried.size(); ++i) {
        const MinPolyCandidate& c = m.tried[i];
        // The note on skipped divisors stands just before the last one, where the gap in the list
        // is, so the page still ends with the divisor that is the answer.
        if (i + 1 == m.tried.size() && m.skipped > 0) {
            doc.text("… ещё " + std::to_string(m.skipped) + " делителей дают ненулевую матрицу.");
        }
        Formula f = lambdaName(c).t(":   ").append(name(c));
        if (shown) {
            f.t(" = ").matrix(CellsOf(n, n, c.value));
        }
        f.t(c.zero ? " = 0" : " ≠ 0");
        doc.formula(std::move(f));
    }
    // The last divisor tried is taken as the minimal polynomial, so the list must not be empty and
    // its order must be kept.
    const MinPolyCandidate& last = m.tried.back();
    Formula answer = Formula("m(λ) = ").append(lambdaName(last));
    const Formula expanded = PolynomialFormula(last.coeffs);
    // The expanded form is added only if it would print differently; a single factor to the first
    // power would otherwise appear twice, as in λ − 2 = λ − 2.
    if (expanded.pieces != lambdaName(last).pieces) {
        answer.t(" = ").append(expanded);
    }
    doc.formula(std::move(answer));
    return doc;
}

} // namespace kv
