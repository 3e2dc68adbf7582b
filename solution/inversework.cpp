/*
 * Writes out, as a document of formulas, the inverse of a square matrix by two methods and the
 * solution of a square system by two more, using exact arithmetic on numbers held as strings. Each
 * public routine checks the shape first and returns early with an explanation when the matrix is
 * singular; what follows relies on that, dereferencing the inverse or dividing by the determinant.
 * Where a routine has a form with fewer arguments, that form computes the missing value and passes
 * it on, so a caller that has it avoids a second computation. A nonsingular run ends with a check
 * appended to the same document.
 */
#include "solution/inversework.h"

#include "exact/algebra.h"
#include "exact/exact.h"
#include "exact/product.h"
#include "exact/rational.h"
#include "exact/steps.h"
#include "exact/stop.h"
#include "solution/checkwork.h"
#include "solution/expansionwork.h"
#include "solution/report.h"
#include "solution/workparts.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace kv {

namespace {

// The digits run together, so (1, 2) gives 12; this reads clearly only for one-digit indexes,
// which the bound MaxFullAdjugateOrder at its one caller ensures.
std::string Index(int i, int j) {
    return std::to_string(i) + std::to_string(j);
}

void RequireSquare(const TMatrix& a, const char* what) {
    if (!a.exists() || a.Rows != a.Cols) {
        throw std::invalid_argument(std::string(what) + ": a square matrix");
    }
}

void RequireSystem(const TMatrix& a, const TMatrix& b, const char* what) {
    RequireSquare(a, what);
    if (b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument(std::string(what) + ": b must be a column of n rows");
    }
}

// Row-major in and out: with n = 3 the entry at position 1 (row 0, column 1) moves to position 3
// (row 1, column 0).
std::vector<std::string> Transposed(int n, const std::vector<std::string>& m) {
    std::vector<std::string> t(m.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            t[static_cast<std::size_t>(j * n + i)] = m[static_cast<std::size_t>(i * n + j)];
        }
    }
    return t;
}

// A with column c (1-based) replaced by b.
TMatrix WithColumn(const TMatrix& a, const TMatrix& b, int c) {
    TMatrix m = a;
    for (std::size_t r = 0; r < a.Rows; ++r) {
        m.Grid[r][static_cast<std::size_t>(c - 1)] = b.Grid[r][0];
    }
    return m;
}

// The determinant under `name`: written out up to MaxExpandedOrder, its
// value with the method named above. Returns the value.
// known: its value when the caller has it already.
std::string Determinant(const TMatrix& m, const Formula& name, int writtenUpTo, MathDoc& doc,
                        const std::string* known = nullptr) {
    // An expansion arrives at the value itself, so known is read only for the orders above
    // writtenUpTo.
    if (m.Rows <= writtenUpTo) {
        return DeterminantLines(m, name, doc);
    }
    const std::string v = known != nullptr ? *known : ExactDet(m);
    doc.formula(Formula()
                    .append(name)
                    .t(" = ")
                    .matrix(CellsOf(m, MathMatrix::Fence::Bars))
                    .t(" = ")
                    .num(v));
    return v;
}

} // namespace

MathDoc AdjugateFullWork(const TMatrix& a) {
    RequireSquare(a, "AdjugateFullWork");
    const int n = a.Rows;
    const bool full = n <= MaxFullAdjugateOrder;
    MathDoc doc;
    doc.text("Сначала определитель:");
    const std::string det = Determinant(a, Formula("det A"), MaxExpandedOrder, doc);
    // Only above this order did Determinant give the value without a derivation, so only then is
    // the method named.
    if (n > MaxExpandedOrder) {
        doc.text("(для порядка выше " + std::to_string(MaxExpandedOrder) +
                 " — методом Гаусса, приведением к треугольному виду).");
    }
    // This return must come before the inverse is taken: ExactInverse is dereferenced below
    // without a test, and 1/det is formed.
    if (det == "0") {
        doc.text("Определитель равен нулю: матрица вырождена, обратной матрицы нет.");
        return doc;
    }
    // Row-major and with the signs already applied: entry (i−1)·n + (j−1) is shown as Aᵢⱼ itself,
    // not as the minor.
    const std::vector<std::string> cof = ExactCofactors(a);
    Formula heading =
        Formula("Алгебраические дополнения A").sub("ij").t(" = (−1)").sup("i+j").t("·M").sub("ij");
    if (n == 1) {
        heading.t(" (у матрицы порядка 1 единственное дополнение равно 1).");
    } else {
        heading.t(", где M").sub("ij").t(" — минор без строки i и столбца j.");
    }
    doc.text(std::move(heading));
    // Order 1 has no row or column left after striking out, so it skips both this loop and the
    // note on unwritten minors.
    if (full && n >= 2) {
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                const std::string ij = Index(i, j);
                doc.text(Formula().indexed("A", ij).t(": вычеркнем строку " + std::to_string(i) +
                                                      " и столбец " + std::to_string(j) + "."));
                const std::string minor =
                    DeterminantLines(WithoutLine(a, i, j), Formula().indexed("M", ij), doc, "N");
                const std::string& value = cof[static_cast<std::size_t>((i - 1) * n + (j - 1))];
                Formula f = Formula()
                                .indexed("A", ij)
                                .t(" = (−1)")
                                .sup(std::to_string(i) + "+" + std::to_string(j))
                                .t("·")
                                .indexed("M", ij)
                                .t(" = ");
                // The extra term appears only where the odd sign meets a negative minor: for i =
                // 1, j = 2 and M = -3 the line reads −(−3) = 3. A positive M = 3 goes straight to
                // −3.
                if ((i + j) % 2 != 0 && IsNegativeText(minor)) {
                    f.t("−").factor(minor).t(" = ");
                }
                f.num(value);
                doc.formula(std::move(f));
            }
        }
    } else if (n > 1) {
        doc.text("Для порядка выше " + std::to_string(MaxFullAdjugateOrder) +
                 " миноры не выписываются: их " + std::to_string(n * n) + ", каждый порядка " +
                 std::to_string(n - 1) + ". Их значения:");
    }
    doc.formula(Formula("(A").sub("ij").t(") = ").matrix(CellsOf(n, n, cof)));
    doc.text("Союзная (присоединённая) матрица Ã — транспонированная матрица дополнений:");
    const std::vector<std::string> adj = Transposed(n, cof);
    doc.formula(Formula("Ã = (A").sub("ij").t(")").sup("T").t(" = ").matrix(CellsOf(n, n, adj)));
    const std::vector<Fraction> inv = *ExactInverse(a);
    doc.text("Обратная матрица — союзная, делённая на определитель:");
    Formula inverse = Formula("A").sup("−1").t(" = ");
    // A determinant of 1 or -1 would print a needless coefficient, so only its sign is kept; 2
    // gives 1/2·Ã.
    if (det == "1" || det == "-1") {
        inverse.t(det == "1" ? "Ã = " : "−Ã = ");
    } else {
        inverse.frac(Reduced("1", det)).t("·Ã = ");
    }
    doc.formula(inverse.matrix(CellsOf(n, n, inv)));
    doc.append(InverseCheck(a, inv));
    return doc;
}

MathDoc GaussJordanInverseWork(const TMatrix& a) {
    RequireSquare(a, "GaussJordanInverseWork");
    return GaussJordanInverseWork(a, ExactInverse(a));
}

// An empty inv means that a is singular; it must belong to this same a, because the steps shown
// are computed from a and the result is printed from inv.
MathDoc GaussJordanInverseWork(const TMatrix& a, const std::optional<std::vector<Fraction>>& inv) {
    RequireSquare(a, "GaussJordanInverseWork");
    const int n = a.Rows;
    MathDoc doc;
    // Only the steps are bounded: above MaxTraceOrder the inverse and its check still follow.
    if (n > MaxTraceOrder) {
        doc.text("Ход метода Гаусса–Жордана выписывается для порядков до " +
                 std::to_string(MaxTraceOrder) + ".");
    } else {
        const StepTrace t = EliminationSteps(StepTask::Inverse, a);
        const auto matrix = [&](const std::vector<Fraction>& cells) {
            MathMatrix m = CellsOf(t.rows, t.cols, cells);
            // The bar after column n separates the part that began as A from the part that began
            // as E.
            m.bar = n;
            return m;
        };
        doc.text("Припишем справа единичную матрицу и приведём [A | E] к виду [E | A⁻¹]:");
        doc.formula(Formula().matrix(matrix(t.start)));
        for (std::size_t k = 0; k < t.steps.size(); ++k) {
            StepLines(doc, k + 1, t.steps[k], matrix(t.steps[k].after));
        }
    }
    // The trace comes before this test, so a singular matrix within the bound still shows its
    // steps.
    if (!inv) {
        doc.text("Ведущего элемента в столбце не нашлось: матрица A вырождена, обратной нет.");
        return doc;
    }
    doc.text("Справа — обратная матрица:");
    doc.formula(Formula("A").sup("−1").t(" = ").matrix(CellsOf(n, n, *inv)));
    doc.append(InverseCheck(a, *inv));
    return doc;
}

MathDoc MatrixMethodFullWork(const TMatrix& a, const TMatrix& b, InverseMethod method) {
    RequireSystem(a, b, "MatrixMethodFullWork");
    return MatrixMethodFullWork(a, b, method, ExactDet(a));
}

MathDoc MatrixMethodFullWork(const TMatrix& a, const TMatrix& b, InverseMethod method,
                             const std::string& det) {
    RequireSystem(a, b, "MatrixMethodFullWork");
    const int n = a.Rows;
    MathDoc doc;
    doc.formula(Formula("det A = ").num(det));
    // Singular systems leave here, which is what allows the dereference of ExactInverse further
    // down.
    if (det == "0") {
        doc.text("det A = 0: обратной матрицы нет, и матричный метод неприменим. Ответ даёт "
                 "общее решение (задача «Система A·x = B: общее решение и ФСР»).");
        return doc;
    }
    const bool adjugate = method == InverseMethod::Adjugate && n <= MaxFullAdjugateOrder;
    if (method == InverseMethod::Adjugate && !adjugate) {
        doc.text("Через союзную матрицу обратная выписывается до порядка " +
                 std::to_string(MaxFullAdjugateOrder) + "; здесь — методом Гаусса–Жордана.");
    }
    doc.text(adjugate ? "Найдём A⁻¹ через союзную матрицу." : "Найдём A⁻¹ методом Гаусса–Жордана.");
    const std::vector<Fraction> inv = *ExactInverse(a);
    // Both ways print A⁻¹ and its check themselves. The Gauss–Jordan way reuses inv, while the
    // adjugate way computes its determinant and inverse again from a.
    doc.append(adjugate ? AdjugateFullWork(a) : GaussJordanInverseWork(a, inv));
    const std::vector<Fraction> bf = FractionsOf(b);
    // The sizes are those of an n×n by n×1 product, so x has n entries.
    const std::vector<Fraction> x = ExactProduct(n, n, 1, inv, bf);
    doc.text(Formula("Решение — произведение A").sup("−1").t(" на столбец B:"));
    doc.formula(Formula("x = A")
                    .sup("−1")
                    .t("·B = ")
                    .matrix(CellsOf(n, n, inv))
                    .t("·")
                    .matrix(CellsOf(b))
                    .t(" = ")
                    .matrix(CellsOf(n, 1, x)));
    if (n <= MaxWrittenCheckOrder) {
        doc.text("Каждое неизвестное — строка A⁻¹, умноженная на столбец B:");
        for (int i = 0; i < n; ++i) {
            Formula f = Formula().indexed("x", std::to_string(i + 1)).t(" = ");
            for (int k = 0; k < n; ++k) {
                const Fraction& c = inv[static_cast<std::size_t>(i * n + k)];
                if (k > 0) {
                    f.t(" + ");
                }
                // A negative coefficient is bracketed so that its sign does not follow the plus
                // written before it: 2·1 + (−1/3)·4.
                if (IsNegativeText(c.num)) {
                    f.t("(").frac(c).t(")");
                } else {
                    f.frac(c);
                }
                // Only the numerator of b's entry is printed, so the line counts on b holding
                // integers, with denominator 1.
                f.t("·").factor(bf[static_cast<std::size_t>(k)].num);
            }
            f.t(" = ").frac(x[static_cast<std::size_t>(i)]);
            doc.formula(std::move(f));
        }
    }
    doc.append(SolutionCheck(a, b, x));
    return doc;
}

MathDoc CramerFullWork(const TMatrix& a, const TMatrix& b) {
    RequireSystem(a, b, "CramerFullWork");
    return CramerFullWork(a, b, ExactCramer(a, b));
}

MathDoc CramerFullWork(const TMatrix& a, const TMatrix& b, const CramerWork& w) {
    RequireSystem(a, b, "CramerFullWork");
    const int n = a.Rows;
    constexpr int Written = 4;
    MathDoc doc;
    // Up to order 4 the expansions show their own method, and above MaxNamedCramerOrder the values
    // stand without this note.
    if (n > Written && n <= MaxNamedCramerOrder) {
        doc.text("Определители порядка " + std::to_string(n) +
                 " считаем методом Гаусса: приводим к треугольному виду, определитель — "
                 "произведение диагонали (со знаком минус при нечётном числе перестановок "
                 "строк).");
    }
    doc.text("Главный определитель системы:");
    const std::string d = Determinant(a, Formula("D = det A"), Written, doc, &w.d);
    // With D = 0 the entries of w.di are not read, so they matter only for a nonzero D.
    if (d == "0") {
        doc.text("D = 0: правило Крамера неприменимо — у системы либо нет решений, либо их "
                 "бесконечно много. Ответ даёт общее решение (задача «Система A·x = B: общее "
                 "решение и ФСР»).");
        return doc;
    }
    std::vector<std::string> di;
    for (int i = 1; i <= n; ++i) {
        // At order 100 each Dᵢ is a page of its own: a stop is seen between them.
        ThrowIfStopped();
        doc.text(Formula()
                     .indexed("D", std::to_string(i))
                     .t(": столбец " + std::to_string(i) + " матрицы A заменён столбцом B."));
        // The address is taken even when the determinant is then expanded, so w.di must hold n
        // entries; its index runs from 0 while i runs from 1.
        di.push_back(Determinant(WithColumn(a, b, i), Formula().indexed("D", std::to_string(i)),
                                 Written, doc, &w.di[static_cast<std::size_t>(i - 1)]));
    }
    std::vector<Fraction> x;
    for (const std::string& v : di) {
        x.push_back(Reduced(v, d));
    }
    doc.text("По формулам Крамера:");
    for (int i = 0; i < n; ++i) {
        const std::string idx = std::to_string(i + 1);
        Formula f = Formula().indexed("x", idx).t(" = ").indexed("D", idx).t("/D = ");
        // factor brackets a negative D, giving 4/(−6) rather than two signs in a row.
        f.num(di[static_cast<std::size_t>(i)]).t("/").factor(d);
        // The quotient reduced, when it is not already in lowest terms.
        const Fraction& xi = x[static_cast<std::size_t>(i)];
        // With Dᵢ = 4 and D = 6 the line goes on with = 2/3; with 2 and 3 it stops at 2/3.
        if (xi != Fraction{di[static_cast<std::size_t>(i)], d}) {
            f.t(" = ").frac(xi);
        }
        doc.formula(std::move(f));
    }
    doc.append(SolutionCheck(a, b, x));
    return doc;
}

} // namespace kv
