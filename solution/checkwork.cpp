/*
 * Forms a product with A from the exact values, compares it with what it should equal, and writes
 * the outcome as a MathDoc. Each check runs the same way: Require rejects shapes that do not fit
 * before the product that needs them, ExactProduct multiplies, matrices are collected for small
 * orders, and Verdict writes them and the result. The comparison is between exact fractions, so
 * there is no tolerance to tune. No state is kept between calls.
 */
#include "solution/checkwork.h"

#include "exact/algebra.h"
#include "exact/product.h"
#include "solution/workparts.h"

#include <stdexcept>

namespace kv {

namespace {

// `what` is the name of the calling check and opens the exception text: "SolutionCheck: the shapes
// do not fit".
void Require(bool ok, const char* what) {
    if (!ok) {
        throw std::invalid_argument(std::string(what) + ": the shapes do not fit");
    }
}

// The product as matrices, "left = shown…" (when there is something to
// show), then the verdict in words: "Верно: left = right." or "Ошибка: left ≠
// right!".
void Verdict(MathDoc& doc, const Formula& left, const std::vector<Formula>& shown, bool holds,
             const Formula& right) {
    // An empty `shown` means the matrices are too large to write: the formula is left out, but the
    // verdict below is still written.
    if (!shown.empty()) {
        Formula f = left;
        // The entries are chained in order, so a caller pushes the factors first and their product
        // second: A·x = (A)·(x) = (p).
        for (const Formula& s : shown) {
            f.t(" = ").append(s);
        }
        doc.formula(std::move(f));
    }
    doc.text(Formula(holds ? "Верно: " : "Ошибка: ")
                 .append(left)
                 .t(holds ? " = " : " ≠ ")
                 .append(right)
                 .t(holds ? "." : "!"));
}

Formula Matrix(const MathMatrix& m) {
    return Formula().matrix(m);
}

} // namespace

MathDoc InverseCheck(const TMatrix& a, const std::vector<Fraction>& inverse) {
    const int n = a.Rows;
    Require(a.exists() && a.Rows == a.Cols &&
                inverse.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(n),
            "InverseCheck");
    const std::vector<Fraction> p = ExactProduct(n, n, n, FractionsOf(a), inverse);
    MathDoc doc;
    doc.text("Проверка: произведение A на найденную обратную должно быть единичной матрицей.");
    std::vector<Formula> shown;
    if (n <= MaxWrittenCheckOrder) {
        shown.push_back(Matrix(CellsOf(a)).t("·").matrix(CellsOf(n, n, inverse)));
        shown.push_back(Matrix(CellsOf(n, n, p)));
    }
    Verdict(doc, Formula("A·A").sup("−1"), shown, p == IdentityFractions(n), Formula("E"));
    return doc;
}

MathDoc SolutionCheck(const TMatrix& a, const TMatrix& b, const std::vector<Fraction>& x) {
    // A may be rectangular: x needs one entry per column of A, B one per row. For a 2×3 system x
    // has 3 entries and the product 2.
    Require(a.exists() && b.Rows == a.Rows && b.Cols == 1 && x.size() == a.Cols, "SolutionCheck");
    const std::vector<Fraction> p = ExactProduct(a.Rows, a.Cols, 1, FractionsOf(a), x);
    MathDoc doc;
    doc.text("Проверка: подставим решение в систему.");
    std::vector<Formula> shown;
    // Both sides must be small, because x is as tall as A is wide: a 3×5 system gets the verdict
    // alone.
    if (a.Rows <= MaxWrittenCheckOrder && a.Cols <= MaxWrittenCheckOrder) {
        shown.push_back(Matrix(CellsOf(a)).t("·").matrix(CellsOf(a.Cols, 1, x)));
        shown.push_back(Matrix(CellsOf(a.Rows, 1, p)));
    }
    Verdict(doc, Formula("A·x"), shown, p == FractionsOf(b), Formula("B"));
    return doc;
}

MathDoc EigenvectorCheck(const TMatrix& a, const std::string& lambda,
                         const std::vector<std::string>& v) {
    const int n = a.Rows;
    Require(a.exists() && a.Rows == a.Cols && v.size() == static_cast<std::size_t>(n),
            "EigenvectorCheck");
    const std::vector<Fraction> vf = WholeFractions(v);
    const std::vector<Fraction> av = ExactProduct(n, n, 1, FractionsOf(a), vf);
    // λ·v is taken as an n×1 by 1×1 product, so both sides come from the same routine in the same
    // form. With A = diag(2, 3), v = (0, 1) and λ = 3 both are (0, 3). λ enters over the
    // denominator 1, which is why it must be an integer.
    const std::vector<Fraction> lv = ExactProduct(n, 1, 1, vf, {Fraction{lambda, "1"}});
    MathDoc doc;
    std::vector<Formula> shown;
    if (n <= MaxWrittenCheckOrder) {
        shown.push_back(Matrix(CellsOf(a)).t("·").matrix(CellsOf(n, 1, v)));
        shown.push_back(Matrix(CellsOf(n, 1, av)));
    }
    doc.text("Проверка:");
    Verdict(doc, Formula("A·v"), shown, av == lv, Formula().factor(lambda).t("·v"));
    return doc;
}

MathDoc GeneralSolutionCheck(const TMatrix& a, const TMatrix* b, const std::vector<Fraction>& x0,
                             const std::vector<std::vector<std::string>>& basis) {
    Require(a.exists() && (b == nullptr || (b->Rows == a.Rows && b->Cols == 1)),
            "GeneralSolutionCheck");
    const bool written = a.Rows <= MaxWrittenCheckOrder && a.Cols <= MaxWrittenCheckOrder;
    MathDoc doc;
    doc.text("Проверка: частное решение удовлетворяет системе, векторы ФСР — однородной системе.");
    // Without b, x0 is neither read nor measured, so its size does not matter then.
    if (b != nullptr) {
        Require(x0.size() == a.Cols, "GeneralSolutionCheck");
        const std::vector<Fraction> p = ExactProduct(a.Rows, a.Cols, 1, FractionsOf(a), x0);
        std::vector<Formula> shown;
        if (written) {
            shown.push_back(Matrix(CellsOf(a)).t("·").matrix(CellsOf(a.Cols, 1, x0)));
            shown.push_back(Matrix(CellsOf(a.Rows, 1, p)));
        }
        Verdict(doc, Formula("A·").indexed("x", "0"), shown, p == FractionsOf(*b), Formula("B"));
    }
    // One zero per equation, not per unknown: A·v has a.Rows entries.
    const std::vector<Fraction> zero(a.Rows, Fraction{"0", "1"});
    for (std::size_t k = 0; k < basis.size(); ++k) {
        // Tested vector by vector, so a misfit throws away the document built so far. An empty
        // basis skips the loop.
        Require(basis[k].size() == a.Cols, "GeneralSolutionCheck");
        const std::vector<Fraction> p =
            ExactProduct(a.Rows, a.Cols, 1, FractionsOf(a), WholeFractions(basis[k]));
        std::vector<Formula> shown;
        if (written) {
            // Only the factors are written here; the right-hand side appears in the verdict.
            shown.push_back(Matrix(CellsOf(a)).t("·").matrix(CellsOf(a.Cols, 1, basis[k])));
        }
        Verdict(doc, Formula("A·").indexed("v", std::to_string(k + 1)), shown, p == zero,
                Formula("0"));
    }
    return doc;
}

MathDoc PowerCheck(const TMatrix& a, std::int64_t k, const std::vector<std::string>& power) {
    const int n = a.Rows;
    Require(a.exists() && a.Rows == a.Cols && k >= 2 &&
                power.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(n),
            "PowerCheck");
    // The power under test takes no part in this product: for k = 5, A⁴ is computed from A,
    // multiplied once by A and set against the given A⁵. The condition k >= 2 keeps this exponent
    // at 1 or more.
    const std::vector<std::string> previous = ExactPower(a, k - 1);
    const std::vector<Fraction> p = ExactProduct(n, n, n, WholeFractions(previous), FractionsOf(a));
    MathDoc doc;
    doc.text(Formula("Проверка другим путём: A")
                 .sup(std::to_string(k))
                 .t(" = A")
                 .sup(std::to_string(k - 1))
                 .t("·A."));
    std::vector<Formula> shown;
    if (n <= MaxWrittenCheckOrder) {
        shown.push_back(Matrix(CellsOf(n, n, previous)).t("·").matrix(CellsOf(a)));
    }
    Verdict(doc, Formula("A").sup(std::to_string(k - 1)).t("·A"), shown, p == WholeFractions(power),
            Formula("A").sup(std::to_string(k)));
    return doc;
}

} // namespace kv
