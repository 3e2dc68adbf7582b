#include "solution/methods.h"

#include "exact/factor.h"
#include "exact/rational.h"
#include "solution/answers.h"
#include "solution/steptext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kv {

namespace {

const Fraction One{"1", "1"};

bool IsNegative(const std::string& integer) {
    return !integer.empty() && integer.front() == '-';
}

std::string Abs(const std::string& integer) {
    return IsNegative(integer) ? integer.substr(1) : integer;
}

std::string ProductText(const std::vector<std::string>& factors) {
    return IntegerProduct(factors);
}

std::string SumText(const std::vector<std::string>& terms) {
    return IntegerSum(terms);
}

std::string NegText(const std::string& integer) {
    return IntegerNegated(integer);
}

std::string Entry(const TMatrix& a, int r, int c) {
    return std::to_string(a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

MathMatrix IntegerMatrix(int rows, int cols, const std::vector<std::string>& cells,
                         MathMatrix::Fence fence = MathMatrix::Fence::Round) {
    MathMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.fence = fence;
    for (const std::string& c : cells) {
        m.cells.push_back(Fraction{c, "1"});
    }
    return m;
}

MathMatrix MatrixOf(const TMatrix& a, MathMatrix::Fence fence = MathMatrix::Fence::Round) {
    std::vector<std::string> cells;
    for (int r = 0; r < a.Rows; ++r) {
        for (int c = 0; c < a.Cols; ++c) {
            cells.push_back(Entry(a, r, c));
        }
    }
    return IntegerMatrix(a.Rows, a.Cols, cells, fence);
}

MathMatrix Column(const std::vector<Fraction>& x) {
    return FractionGrid(static_cast<int>(x.size()), 1, x);
}

MathMatrix Column(const std::vector<std::string>& x) {
    return IntegerMatrix(static_cast<int>(x.size()), 1, x);
}

// The product of factors, each in parentheses when negative: 2·(−3)·5.
Formula ProductFormula(const std::vector<std::string>& factors) {
    Formula f;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        if (i > 0) {
            f.t("·");
        }
        f.factor(factors[i]);
    }
    return f;
}

struct Triple {
    int r[3];
    int c[3];
};
constexpr Triple SarrusPlus[] = {
    {{0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {1, 2, 0}}, {{0, 1, 2}, {2, 0, 1}}};
constexpr Triple SarrusMinus[] = {
    {{0, 1, 2}, {2, 1, 0}}, {{0, 1, 2}, {0, 2, 1}}, {{0, 1, 2}, {1, 0, 2}}};

// The three lines of Sarrus after the name: the products of the entries, their
// values, the sum. Returns the determinant.
std::string SarrusLines(const TMatrix& a, const Formula& name, MathDoc& doc) {
    Formula entries = Formula().append(name).t(" = ");
    Formula values = Formula().append(name).t(" = ");
    std::vector<std::string> terms;
    const auto add = [&](const Triple& t, bool plus) {
        std::vector<std::string> factors;
        for (int k = 0; k < 3; ++k) {
            factors.push_back(Entry(a, t.r[k], t.c[k]));
        }
        const std::string p = ProductText(factors);
        const bool first = terms.empty();
        if (!first) {
            entries.t(plus ? " + " : " − ");
            values.t(plus ? " + " : " − ");
        }
        entries.append(ProductFormula(factors));
        if (first) {
            values.num(p);
        } else {
            values.factor(p);
        }
        terms.push_back(plus ? p : NegText(p));
    };
    for (const Triple& t : SarrusPlus) {
        add(t, true);
    }
    for (const Triple& t : SarrusMinus) {
        add(t, false);
    }
    const std::string det = SumText(terms);
    doc.formula(std::move(entries));
    doc.formula(values.t(" = ").num(det));
    return det;
}

} // namespace

std::string ComplexText(std::complex<double> z) {
    const auto decimal = [](double x) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6g", x);
        std::string s = buf;
        for (char& c : s) {
            if (c == '.') {
                c = ',';
            }
        }
        return SignedText(s);
    };
    // Below this the part is rounding noise of the roots' balls.
    const double tiny = 1e-12 * std::max(1.0, std::abs(z));
    const double re = std::abs(z.real()) < tiny ? 0.0 : z.real();
    const double im = std::abs(z.imag()) < tiny ? 0.0 : z.imag();
    if (im == 0.0) {
        return decimal(re);
    }
    const std::string imag = std::abs(im) == 1.0 ? "i" : decimal(std::abs(im)) + "i";
    if (re == 0.0) {
        return (im < 0 ? "\u2212" : "") + imag;
    }
    return decimal(re) + (im < 0 ? " \u2212 " : " + ") + imag;
}

Formula PolynomialFormula(const std::vector<std::string>& coeffs, const std::string& var) {
    Formula f;
    const std::size_t degree = coeffs.empty() ? 0 : coeffs.size() - 1;
    for (std::size_t i = 0; i < coeffs.size(); ++i) {
        const std::string& c = coeffs[i];
        if (c == "0") {
            continue;
        }
        const std::size_t power = degree - i;
        if (f.empty()) {
            f.t(IsNegative(c) ? "−" : "");
        } else {
            f.t(IsNegative(c) ? " − " : " + ");
        }
        const std::string magnitude = Abs(c);
        if (magnitude != "1" || power == 0) {
            f.t(magnitude);
        }
        if (power > 0) {
            f.t(var);
        }
        if (power > 1) {
            f.sup(std::to_string(power));
        }
    }
    if (f.empty()) {
        f.t("0");
    }
    return f;
}

Formula FactoredFormula(const std::vector<std::string>& coeffs, const std::string& var) {
    return FactoredFormula(FactorOverQ(coeffs), var);
}

Formula FactoredFormula(const std::vector<RationalFactor>& factors, const std::string& var) {
    if (factors.empty()) {
        return Formula("1");
    }
    if (factors.size() == 1 && factors[0].multiplicity == 1) {
        return PolynomialFormula(factors[0].coeffs, var);
    }
    Formula f;
    for (const RationalFactor& x : factors) {
        if (x.coeffs.size() == 2 && x.coeffs[1] == "0") {
            f.t(var);
        } else {
            f.t("(").append(PolynomialFormula(x.coeffs, var)).t(")");
        }
        if (x.multiplicity > 1) {
            f.sup(std::to_string(x.multiplicity));
        }
    }
    return f;
}

MathDoc SarrusWork(const TMatrix& a, const Formula& name) {
    if (a.Rows != 3 || a.Cols != 3) {
        throw std::invalid_argument("SarrusWork: the rule of Sarrus is for order 3");
    }
    MathDoc doc;
    doc.formula(Formula().append(name).t(" = ").matrix(MatrixOf(a, MathMatrix::Fence::Bars)));
    SarrusLines(a, name, doc);
    return doc;
}

MathDoc EliminationWork(const TMatrix& a, const TMatrix* b) {
    TMatrix zero;
    zero.Rows = a.Rows;
    zero.Cols = 1;
    return TraceWork(EliminationSteps(StepTask::Solve, a, b != nullptr ? b : &zero), "",
                     b == nullptr);
}

MathDoc GeneralSolutionAnswer(const TMatrix& a, const TMatrix* b) {
    TMatrix zero;
    zero.Rows = a.Rows;
    zero.Cols = 1;
    return GeneralSolutionAnswer(a, b == nullptr, ExactGeneralSolve(a, b == nullptr ? zero : *b));
}

MathDoc GeneralSolutionAnswer(const TMatrix& a, bool homogeneous, const GeneralSolution& g) {
    const int n = a.Cols;
    MathDoc doc;
    const std::string r = std::to_string(g.rank);
    if (g.kind == ExactSolution::Kind::None) {
        doc.formula(Formula("rank A = " + r + " ≠ rank [A | B] = " + std::to_string(g.rank + 1)));
        doc.text("Ранг расширенной матрицы больше ранга A: система несовместна (теорема "
                 "Кронекера–Капелли).");
        return doc;
    }
    doc.formula(Formula(homogeneous ? "rank A = " + r : "rank A = rank [A | B] = " + r));
    if (g.kind == ExactSolution::Kind::Unique) {
        if (homogeneous) {
            doc.text("Ранг равен числу неизвестных: у системы A·x = 0 только нулевое решение, "
                     "ядро состоит из одного нулевого вектора.");
        } else {
            doc.text("Ранг равен числу неизвестных: решение единственное.");
            doc.formula(Formula("x = ").matrix(Column(g.particular)));
        }
        return doc;
    }
    std::vector<bool> free(static_cast<std::size_t>(n), false);
    for (int j : g.freeColumns) {
        free[static_cast<std::size_t>(j - 1)] = true;
    }
    Formula basic("Базисные неизвестные: ");
    Formula freeList("свободные: ");
    for (int j = 0; j < n; ++j) {
        Formula& list = free[static_cast<std::size_t>(j)] ? freeList : basic;
        if (list.pieces.size() > 1) {
            list.t(", ");
        }
        list.indexed("x", std::to_string(j + 1));
    }
    doc.text("Ранг меньше числа неизвестных (" + std::to_string(g.rank) + " < " +
             std::to_string(n) + "): решений бесконечно много.");
    doc.text(basic.t("; ").append(freeList).t("."));
    doc.text("Базисные неизвестные через свободные:");
    for (int p = 0; p < n; ++p) {
        if (free[static_cast<std::size_t>(p)]) {
            continue;
        }
        Formula f = Formula().indexed("x", std::to_string(p + 1)).t(" = ");
        bool any = false;
        const Fraction& x0 = g.particular[static_cast<std::size_t>(p)];
        if (x0.num != "0") {
            f.frac(x0);
            any = true;
        }
        for (std::size_t k = 0; k < g.freeColumns.size(); ++k) {
            const int j = g.freeColumns[k] - 1;
            const auto& v = g.basis[k];
            const std::string& vp = v[static_cast<std::size_t>(p)];
            if (vp == "0") {
                continue;
            }
            const Fraction c = Reduced(vp, v[static_cast<std::size_t>(j)]);
            const bool negative = IsNegative(c.num);
            f.t(any ? (negative ? " − " : " + ") : (negative ? "−" : ""));
            const Fraction magnitude{Abs(c.num), c.den};
            if (magnitude != One) {
                f.frac(magnitude).t("·");
            }
            f.indexed("x", std::to_string(j + 1));
            any = true;
        }
        if (!any) {
            f.t("0");
        }
        doc.formula(std::move(f));
    }
    if (!homogeneous) {
        doc.text(Formula("Частное решение (свободные неизвестные равны 0):"));
        doc.formula(Formula().indexed("x", "0").t(" = ").matrix(Column(g.particular)));
    }
    doc.text(Formula(homogeneous ? "Фундаментальная система решений A·x = 0 (базис ядра):"
                                 : "Фундаментальная система решений A·x = 0:"));
    Formula fsr;
    for (std::size_t k = 0; k < g.basis.size(); ++k) {
        if (k > 0) {
            fsr.t(",   ");
        }
        fsr.indexed("v", std::to_string(k + 1)).t(" = ").matrix(Column(g.basis[k]));
    }
    doc.formula(std::move(fsr));
    doc.text(homogeneous ? "Общее решение A·x = 0 (t — любые числа):"
                         : "Общее решение (t — любые числа):");
    Formula x("x = ");
    Formula columns;
    if (!homogeneous) {
        x.indexed("x", "0");
        columns.matrix(Column(g.particular));
    }
    for (std::size_t k = 0; k < g.basis.size(); ++k) {
        const std::string i = std::to_string(k + 1);
        const bool first = homogeneous && k == 0;
        x.t(first ? "" : " + ").indexed("t", i).t("·").indexed("v", i);
        columns.t(first ? "" : " + ").indexed("t", i).t("·").matrix(Column(g.basis[k]));
    }
    doc.formula(x.t(" = ").append(columns));
    return doc;
}

} // namespace kv
