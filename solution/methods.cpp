/*
 * Builds the worked Russian-language pages for determinants, inverses, linear systems and
 * eigenvectors, as MathDoc lines of words and formulas. Numbers stay exact on the way: matrix
 * entries become decimal strings, products and sums are formed on those strings, and quotients
 * become reduced Fractions before they enter a Formula. Several pages come as a pair of overloads,
 * where the short one checks the shapes, computes the exact results and hands them to the long
 * one, which writes the page from results it takes on trust. A page whose determinant is "0" ends
 * early, before the inverse, cofactors or quotients are read. The functions keep no state between
 * calls.
 */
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

// Compared with the magnitude of a coefficient to drop a factor of 1. That coefficient has to be
// reduced first, since 2/2 is not written as 1/1.
const Fraction One{"1", "1"};

// Looks for the ASCII '-' of the exact results. The typographic minus U+2212 is not recognised, so
// the test has to come before a number is turned into page text.
bool IsNegative(const std::string& integer) {
    return !integer.empty() && integer.front() == '-';
}

// Works on the text and not on a number, so it cannot overflow, however long the integer is.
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

// Row and column are 0-based. A zero entry gives exactly "0", never "-0", which is what the
// comparisons with "0" on these pages depend on.
std::string Entry(const TMatrix& a, int r, int c) {
    return std::to_string(a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

// The cells come in row order and there must be rows * cols of them; the count is not checked
// here. Each cell gets the denominator "1", so it is a whole number on the page.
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

// An n×1 matrix, where n is the length of the vector.
MathMatrix Column(const std::vector<Fraction>& x) {
    return FractionGrid(static_cast<int>(x.size()), 1, x);
}

MathMatrix Column(const std::vector<std::string>& x) {
    return IntegerMatrix(static_cast<int>(x.size()), 1, x);
}

// a without row r and column c (0-based).
TMatrix MinorMatrix(const TMatrix& a, int r, int c) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(a.Rows - 1);
    m.Cols = static_cast<std::uint8_t>(a.Cols - 1);
    // mi and mj count the kept rows and columns, and advance only when something is kept. Without
    // row 1 of three, rows 0 and 2 land in rows 0 and 1.
    for (int i = 0, mi = 0; i < a.Rows; ++i) {
        if (i == r) {
            continue;
        }
        for (int j = 0, mj = 0; j < a.Cols; ++j) {
            if (j != c) {
                m.Grid[static_cast<std::size_t>(mi)][static_cast<std::size_t>(mj++)] =
                    a.Grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            }
        }
        ++mi;
    }
    return m;
}

// The two digits stand side by side with no separator: 1 and 2 give "12". This is unambiguous only
// for indices below 10, since 1, 12 and 11, 2 would both give "112".
std::string Index(int i, int j) {
    return std::to_string(i) + std::to_string(j);
}

// (−1)^{i+j}
Formula SignFactor(int i, int j) {
    // The exponent is left as a sum, so that the reader sees where the sign comes from: 1 and 2
    // give (−1) to the power 1+2. The indices are 1-based, as on the page.
    return Formula("(−1)").sup(std::to_string(i) + "+" + std::to_string(j));
}

// "t₁ + t₂ − t₃": the terms, the first with its sign, the others after " + "
// or " − ", each in parentheses where a product needs them.
Formula SignedSum(const std::vector<std::string>& terms) {
    Formula f;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i == 0) {
            f.num(terms[i]);
        } else {
            f.t(IsNegative(terms[i]) ? " − " : " + ").t(Abs(terms[i]));
        }
    }
    return f;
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

// The order-2 determinant by the formula ad − bc, its value at the end.
Formula TwoByTwo(const TMatrix& m, std::string& value) {
    const std::string a = Entry(m, 0, 0), b = Entry(m, 0, 1), c = Entry(m, 1, 0),
                      d = Entry(m, 1, 1);
    const std::string ad = ProductText({a, d});
    const std::string bc = ProductText({b, c});
    // Subtraction is done as adding the negated product. For the rows 1 2 and 3 4, ad is 4 and bc
    // is 6, so the value is "-2" and the line reads 1·4 − 2·3 = 4 − 6 = −2.
    value = SumText({ad, NegText(bc)});
    Formula f;
    f.append(ProductFormula({a, d})).t(" − ").append(ProductFormula({b, c}));
    // bc follows a minus sign and therefore goes in as a factor: with bc = −6 the line shows 4 −
    // (−6).
    f.t(" = ").num(ad).t(" − ").factor(bc).t(" = ").num(value);
    return f;
}

// The cells of one product of Sarrus: factor k is the entry in row r[k] and column c[k], both
// 0-based.
struct Triple {
    int r[3];
    int c[3];
};
// The main diagonal and its two parallels, wrapped round the matrix. The rows always run 0, 1, 2,
// so the column lists are the three even permutations.
constexpr Triple SarrusPlus[] = {
    {{0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {1, 2, 0}}, {{0, 1, 2}, {2, 0, 1}}};
// The antidiagonal and its parallels, the three odd permutations. The order within both tables is
// the order of the products on the page.
constexpr Triple SarrusMinus[] = {
    {{0, 1, 2}, {2, 1, 0}}, {{0, 1, 2}, {0, 2, 1}}, {{0, 1, 2}, {1, 0, 2}}};

// The three lines of Sarrus after the name: the products of the entries, their
// values, the sum. Returns the determinant.
std::string SarrusLines(const TMatrix& a, const Formula& name, MathDoc& doc) {
    Formula entries = Formula().append(name).t(" = ");
    Formula values = Formula().append(name).t(" = ");
    std::vector<std::string> terms;
    // Adds one product to all three results at once, so the line of entries, the line of values
    // and the sum keep the same order. The page shows the operator and the unsigned-by-rule
    // product, while terms holds the product with the sign of the rule applied: a minus product of
    // −6 is shown as − (−6) and summed as "6".
    const auto add = [&](const Triple& t, bool plus) {
        std::vector<std::string> factors;
        for (int k = 0; k < 3; ++k) {
            factors.push_back(Entry(a, t.r[k], t.c[k]));
        }
        const std::string p = ProductText(factors);
        // Taken before terms grows. The first product has no operator in front and needs no
        // parentheses when negative; the later ones need both.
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
    // The plus products have to come first: the very first product is written without an operator,
    // so a minus product there would lose its sign.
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

// The determinant of a minor of order 1..3 written out, with its name; its
// value.
std::string MinorLines(const TMatrix& m, const Formula& name, MathDoc& doc) {
    // A minor of order 1 is its single entry, so no determinant bars are drawn, which could be
    // read as an absolute value.
    if (m.Rows == 1) {
        const std::string v = Entry(m, 0, 0);
        doc.formula(Formula().append(name).t(" = ").num(v));
        return v;
    }
    if (m.Rows == 2) {
        std::string v;
        Formula f = Formula().append(name).t(" = ").matrix(MatrixOf(m, MathMatrix::Fence::Bars));
        f.t(" = ").append(TwoByTwo(m, v));
        doc.formula(std::move(f));
        return v;
    }
    // Whatever is not of order 1 or 2 is treated as order 3. The order is not checked here, so the
    // caller has to keep to at most 3.
    doc.formula(Formula().append(name).t(" = ").matrix(MatrixOf(m, MathMatrix::Fence::Bars)));
    return SarrusLines(m, name, doc);
}

// A with column c (0-based) replaced by b.
TMatrix WithColumn(const TMatrix& a, const TMatrix& b, int c) {
    // Works on a copy, so a can serve for the next column. b is read in its column 0 down to the
    // last row of a, which is why the shapes must have been checked before.
    TMatrix m = a;
    for (int r = 0; r < a.Rows; ++r) {
        m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
            b.Grid[static_cast<std::size_t>(r)][0];
    }
    return m;
}

// Throws std::invalid_argument unless b is a single column with as many rows as a. The text in
// what names the calling function in the message.
void RequireSystem(const TMatrix& a, const TMatrix& b, bool square, const char* what) {
    if (!a.exists() || (square && a.Rows != a.Cols) || b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument(std::string(what) + ": the shapes do not fit");
    }
}

} // namespace

// Six significant digits with a decimal comma, and a part that is zero is left out: 2 − 3i, 3,5 or
// −i. If both parts vanish the result is "0".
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
    // The threshold grows with the number but does not fall below 1e-12: for a modulus of 5 it is
    // 5e-12. Setting the part to 0.0 also removes a negative zero, and makes the exact comparisons
    // with 0.0 below meaningful.
    const double re = std::abs(z.real()) < tiny ? 0.0 : z.real();
    const double im = std::abs(z.imag()) < tiny ? 0.0 : z.imag();
    if (im == 0.0) {
        return decimal(re);
    }
    // Only the magnitude goes in here, because the sign is written separately, as a leading minus
    // or as an operator between the parts. A coefficient of exactly 1 is dropped.
    const std::string imag = std::abs(im) == 1.0 ? "i" : decimal(std::abs(im)) + "i";
    if (re == 0.0) {
        return (im < 0 ? "\u2212" : "") + imag;
    }
    return decimal(re) + (im < 0 ? " \u2212 " : " + ") + imag;
}

// The coefficients run from the highest power down to the constant. {"1", "-5", "0", "6"} in λ
// gives λ³ − 5λ² + 6: the zero is skipped but still counts towards the powers.
Formula PolynomialFormula(const std::vector<std::string>& coeffs, const std::string& var) {
    Formula f;
    // The guard keeps the unsigned size from wrapping round below zero for an empty list, which
    // then gives "0" at the end.
    const std::size_t degree = coeffs.empty() ? 0 : coeffs.size() - 1;
    for (std::size_t i = 0; i < coeffs.size(); ++i) {
        const std::string& c = coeffs[i];
        if (c == "0") {
            continue;
        }
        const std::size_t power = degree - i;
        // An empty formula means that no non-zero term has been written yet, so the sign stands
        // directly before the term instead of between two terms.
        if (f.empty()) {
            f.t(IsNegative(c) ? "−" : "");
        } else {
            f.t(IsNegative(c) ? " − " : " + ");
        }
        const std::string magnitude = Abs(c);
        // A coefficient of 1 is left out before a power of the variable, but the constant term has
        // to show it, or nothing would be written.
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

// An empty list is the empty product, 1. A single factor of multiplicity 1 is the polynomial
// itself and is written without parentheses.
Formula FactoredFormula(const std::vector<RationalFactor>& factors, const std::string& var) {
    if (factors.empty()) {
        return Formula("1");
    }
    if (factors.size() == 1 && factors[0].multiplicity == 1) {
        return PolynomialFormula(factors[0].coeffs, var);
    }
    Formula f;
    for (const RationalFactor& x : factors) {
        // A factor with constant term 0 is just the variable, so {"1", "0"} with multiplicity 2
        // gives λ² and not (λ)². The leading coefficient is not printed in this branch and has to
        // be 1.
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

// The returned determinant is dropped because SarrusLines has already written it at the end of its
// last line. The name is repeated on the left of all three formulas.
MathDoc SarrusWork(const TMatrix& a, const Formula& name) {
    if (a.Rows != 3 || a.Cols != 3) {
        throw std::invalid_argument("SarrusWork: the rule of Sarrus is for order 3");
    }
    MathDoc doc;
    doc.formula(Formula().append(name).t(" = ").matrix(MatrixOf(a, MathMatrix::Fence::Bars)));
    SarrusLines(a, name, doc);
    return doc;
}

// Expands along the line chosen by LaplaceLine: first the full formula with its signs, then the
// terms that vanish, the shortened formula, each remaining minor worked out, and the final sum.
// Zero entries appear in the full formula, but their minors are never computed.
MathDoc LaplaceWork(const TMatrix& a) {
    if (a.Rows != a.Cols || a.Rows < 2 || a.Rows > MaxLaplaceOrder) {
        throw std::invalid_argument("LaplaceWork: orders 2 to 4");
    }
    const int n = a.Rows;
    const ExpansionLine line = LaplaceLine(a);
    MathDoc doc;
    const std::string where = (line.isRow ? "строке " : "столбцу ") + std::to_string(line.index);
    // Counts the zeros of the chosen line alone; its index is 1-based, hence the −1. The sentence
    // for no zeros speaks of all rows and columns, so it holds only if LaplaceLine picks a line
    // with the most zeros.
    int zeros = 0;
    for (int k = 0; k < n; ++k) {
        const int i = line.isRow ? line.index - 1 : k;
        const int j = line.isRow ? k : line.index - 1;
        zeros += a.Grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] == 0 ? 1 : 0;
    }
    if (zeros > 0) {
        doc.text("Разложим определитель по " + where + (line.isRow ? ": в ней" : ": в нём") +
                 " больше всего нулей.");
    } else {
        doc.text("Нулей в строках и столбцах нет: разложим определитель по " + where + ".");
    }
    doc.formula(Formula("det A = ").matrix(MatrixOf(a, MathMatrix::Fence::Bars)));
    doc.text(Formula("Каждое слагаемое — (−1)")
                 .sup("i+j")
                 .t("·a")
                 .sub("ij")
                 .t("·M")
                 .sub("ij")
                 .t(", где M")
                 .sub("ij")
                 .t(" — минор: определитель без строки i и столбца j."));
    Formula general("det A = ");
    // One term with a non-zero entry, its indices 1-based. The sign of its position is already
    // folded into the coefficient.
    struct Term {
        int i, j;
        std::string coefficient; // (−1)^{i+j}·a_ij
    };
    std::vector<Term> terms;
    for (int k = 0; k < n; ++k) {
        const int i = line.isRow ? line.index : k + 1;
        const int j = line.isRow ? k + 1 : line.index;
        const std::string aij = Entry(a, i - 1, j - 1);
        if (k > 0) {
            general.t(" + ");
        }
        general.append(SignFactor(i, j)).t("·").factor(aij).t("·").indexed("M", Index(i, j));
        if (aij != "0") {
            // For the entry 5 at row 1, column 2 the index sum 3 is odd, so the stored coefficient
            // is "-5".
            terms.push_back({i, j, (i + j) % 2 == 0 ? aij : NegText(aij)});
        }
    }
    doc.formula(std::move(general));
    // A second pass over the same line, so that the remarks on zero entries follow the complete
    // formula instead of interrupting it.
    for (int k = 0; k < n; ++k) {
        const int i = line.isRow ? line.index : k + 1;
        const int j = line.isRow ? k + 1 : line.index;
        if (Entry(a, i - 1, j - 1) == "0") {
            doc.text(Formula()
                         .indexed("a", Index(i, j))
                         .t(" = 0: слагаемое с M")
                         .sub(Index(i, j))
                         .t(" равно нулю, этот минор не вычисляем."));
        }
    }
    // With the whole line zero there is no minor to work out and nothing to sum, so the page ends
    // here.
    if (terms.empty()) {
        doc.text("Все элементы строки равны нулю, поэтому определитель равен нулю.");
        doc.formula(Formula("det A = 0"));
        return doc;
    }
    Formula shortened("det A = ");
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const std::string& c = terms[t].coefficient;
        if (t == 0) {
            shortened.t(IsNegative(c) ? "−" : "");
        } else {
            shortened.t(IsNegative(c) ? " − " : " + ");
        }
        // A coefficient of ±1 leaves just its sign: "-1" and "3" give −M followed by + 3·M.
        if (Abs(c) != "1") {
            shortened.t(Abs(c)).t("·");
        }
        shortened.indexed("M", Index(terms[t].i, terms[t].j));
    }
    doc.formula(std::move(shortened));
    // minors[t] belongs to terms[t]; the final sum pairs them by position.
    std::vector<std::string> minors;
    for (const Term& t : terms) {
        doc.text(Formula()
                     .indexed("M", Index(t.i, t.j))
                     .t(": вычеркнем строку " + std::to_string(t.i) + " и столбец " +
                        std::to_string(t.j) + "."));
        minors.push_back(MinorLines(MinorMatrix(a, t.i - 1, t.j - 1),
                                    Formula().indexed("M", Index(t.i, t.j)), doc));
    }
    doc.text("Соберём слагаемые:");
    Formula sum("det A = ");
    std::vector<std::string> products;
    // The sign of the coefficient becomes the operator, and a negative minor goes in parentheses.
    // Coefficients 2 and −3 with minors −4 and 5 give 2·(−4) − 3·5 = −8 − 15 = −23.
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const std::string& c = terms[t].coefficient;
        if (t == 0) {
            sum.num(c);
        } else {
            sum.t(IsNegative(c) ? " − " : " + ").t(Abs(c));
        }
        sum.t("·").factor(minors[t]);
        products.push_back(ProductText({c, minors[t]}));
    }
    const std::string det = SumText(products);
    // With a single product the sum would only repeat the determinant that follows.
    if (products.size() > 1) {
        sum.t(" = ").append(SignedSum(products));
    }
    sum.t(" = ").num(det);
    doc.formula(std::move(sum));
    return doc;
}

MathDoc AdjugateWork(const TMatrix& a) {
    if (a.Rows != a.Cols || a.Rows < 1 || a.Rows > MaxAdjugateOrder) {
        throw std::invalid_argument("AdjugateWork: orders 1 to " +
                                    std::to_string(MaxAdjugateOrder));
    }
    const std::string det = ExactDet(a);
    // For a zero determinant the cofactors are not computed; the other overload returns before it
    // would read the empty list.
    return AdjugateWork(a, det, det == "0" ? std::vector<std::string>{} : ExactCofactors(a));
}

// Transposes and divides in one step: the cofactor of row i, column j goes to row j, column i. For
// the rows 1 2 and 3 4, det is −2 and the cofactors are 4, −3, −2, 1; the −3 at index 1 becomes
// 3/2 at index 2. det must not be "0".
std::vector<Fraction> AdjugateInverse(int n, const std::string& det,
                                      const std::vector<std::string>& cofactors) {
    std::vector<Fraction> inv(cofactors.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            inv[static_cast<std::size_t>(j * n + i)] =
                Reduced(cofactors[static_cast<std::size_t>(i * n + j)], det);
        }
    }
    return inv;
}

// det and cof must belong to a, with cof holding n * n values in row order unless det is "0". Only
// the order of a is checked.
MathDoc AdjugateWork(const TMatrix& a, const std::string& det,
                     const std::vector<std::string>& cof) {
    if (a.Rows != a.Cols || a.Rows < 1 || a.Rows > MaxAdjugateOrder) {
        throw std::invalid_argument("AdjugateWork: orders 1 to " +
                                    std::to_string(MaxAdjugateOrder));
    }
    const int n = a.Rows;
    MathDoc doc;
    doc.formula(Formula("det A = ").num(det));
    if (det == "0") {
        doc.text("Определитель равен нулю: матрица вырождена, обратной матрицы нет.");
        return doc;
    }
    Formula cofactors =
        Formula("Алгебраические дополнения A").sub("ij").t(" = (−1)").sup("i+j").t("·M").sub("ij");
    if (n == 1) {
        cofactors.t(" (у матрицы порядка 1 единственное дополнение равно 1):");
    } else {
        cofactors.t(", M").sub("ij").t(" — минор без строки i и столбца j:");
    }
    doc.text(std::move(cofactors));
    // The minors are written out for orders 2 and 3 alone. From order 4 on there would be at least
    // 16 of them, so the page goes straight to the table; at order 1 there is no minor to draw.
    if (n >= 2 && n <= 3) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                Formula f = Formula().indexed("A", Index(i + 1, j + 1)).t(" = ");
                f.append(SignFactor(i + 1, j + 1)).t("·");
                f.matrix(MatrixOf(MinorMatrix(a, i, j), MathMatrix::Fence::Bars));
                f.t(" = ").num(cof[static_cast<std::size_t>(i * n + j)]);
                doc.formula(std::move(f));
            }
        }
    }
    doc.text("Таблица алгебраических дополнений:");
    doc.formula(Formula("C = ").matrix(IntegerMatrix(n, n, cof)));
    std::vector<std::string> adj(cof.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            adj[static_cast<std::size_t>(j * n + i)] = cof[static_cast<std::size_t>(i * n + j)];
        }
    }
    doc.text("Союзная матрица — транспонированная таблица дополнений:");
    doc.formula(Formula("adj A = C").sup("T").t(" = ").matrix(IntegerMatrix(n, n, adj)));
    std::vector<Fraction> inv = AdjugateInverse(n, det, cof);
    doc.text("Обратная матрица — союзная, делённая на определитель:");
    doc.formula(Formula("A")
                    .sup("−1")
                    .t(" = ")
                    .frac(Reduced("1", det))
                    .t("·adj A = ")
                    .matrix(FractionGrid(n, n, std::move(inv))));
    return doc;
}

// The shapes are checked before ExactCramer sees them. The other overload checks again because it
// can be called directly.
MathDoc CramerMethodWork(const TMatrix& a, const TMatrix& b) {
    RequireSystem(a, b, true, "CramerMethodWork");
    return CramerMethodWork(a, b, ExactCramer(a, b));
}

MathDoc CramerMethodWork(const TMatrix& a, const TMatrix& b, const CramerWork& w) {
    RequireSystem(a, b, true, "CramerMethodWork");
    const int n = a.Rows;
    MathDoc doc;
    doc.text("Главный определитель системы:");
    doc.formula(
        Formula("D = det A = ").matrix(MatrixOf(a, MathMatrix::Fence::Bars)).t(" = ").num(w.d));
    // The page ends here without reading w.di, since the quotients below would divide by zero.
    if (w.d == "0") {
        doc.text("D = 0: правило Крамера неприменимо — у системы либо нет решений, либо их "
                 "бесконечно много. Ответ даёт общее решение (задача «Система A·x = B: общее "
                 "решение и ФСР»).");
        return doc;
    }
    doc.text(Formula("D").sub("i").t(
        " — определитель матрицы A, в которой столбец i заменён столбцом B:"));
    for (int i = 0; i < n; ++i) {
        doc.formula(Formula()
                        .indexed("D", std::to_string(i + 1))
                        .t(" = ")
                        .matrix(MatrixOf(WithColumn(a, b, i), MathMatrix::Fence::Bars))
                        .t(" = ")
                        .num(w.di[static_cast<std::size_t>(i)]));
    }
    doc.text("По формулам Крамера:");
    for (int i = 0; i < n; ++i) {
        const std::string& di = w.di[static_cast<std::size_t>(i)];
        const std::string idx = std::to_string(i + 1);
        Formula f = Formula().indexed("x", idx).t(" = ").indexed("D", idx).t("/D = ");
        // The quotient as it stands, its sign in front, before it is reduced.
        const bool negative = IsNegative(di) != IsNegative(w.d) && di != "0";
        // The signs of both determinants are merged into one in the numerator: 6 and −4 give −6/4,
        // while −6 and −4 give 6/4. A zero numerator gets no sign, which avoids "-0".
        Fraction raw{Abs(di), Abs(w.d)};
        if (negative) {
            raw.num.insert(raw.num.begin(), '-');
        }
        const Fraction x = Reduced(di, w.d);
        // The second equality appears only when reducing changes something: 6/4 = 3/2 shows both
        // forms, 5/3 just one, and a denominator of 1 just the whole number.
        if (raw.den == "1" || raw == x) {
            f.frac(x);
        } else {
            // A stacked fraction that is not in lowest terms: shown as read.
            f.frac(raw).t(" = ").frac(x);
        }
        doc.formula(std::move(f));
    }
    return doc;
}

MathDoc MatrixMethodWork(const TMatrix& a, const TMatrix& b) {
    RequireSystem(a, b, true, "MatrixMethodWork");
    const std::string det = ExactDet(a);
    if (det == "0") {
        return MatrixMethodWork(a, b, det, {}, {});
    }
    // Reached only with a non-zero determinant, which the dereference of the inverse relies on.
    return MatrixMethodWork(a, b, det, *ExactInverse(a), ExactSolve(a, b).x);
}

// inverse is read as n * n fractions in row order and x as the solution column. With det "0"
// neither is read, so both may be empty.
MathDoc MatrixMethodWork(const TMatrix& a, const TMatrix& b, const std::string& det,
                         const std::vector<Fraction>& inverse, const std::vector<Fraction>& x) {
    RequireSystem(a, b, true, "MatrixMethodWork");
    const int n = a.Rows;
    MathDoc doc;
    doc.formula(Formula("det A = ").num(det));
    if (det == "0") {
        doc.text("det A = 0: обратной матрицы нет, и матричный метод неприменим. Ответ даёт "
                 "общее решение (задача «Система A·x = B: общее решение и ФСР»).");
        return doc;
    }
    doc.text(Formula("Обратная матрица A").sup("−1").t(" (методом Гаусса–Жордана):"));
    doc.formula(Formula("A").sup("−1").t(" = ").matrix(FractionGrid(n, n, inverse)));
    doc.text(Formula("Решение — произведение A").sup("−1").t(" на столбец B:"));
    doc.formula(Formula("x = A")
                    .sup("−1")
                    .t("·B = ")
                    .matrix(FractionGrid(n, n, inverse))
                    .t("·")
                    .matrix(MatrixOf(b))
                    .t(" = ")
                    .matrix(Column(x)));
    return doc;
}

// A null b means the homogeneous system. A zero column takes its place for the elimination, and
// the last argument tells TraceWork that it was not given; only its shape is set here, so a new
// TMatrix has to start with zero cells.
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

// Writes one of three endings: no solution, a single one, or infinitely many. In the last case
// freeColumns holds 1-based column numbers, and basis[k] is the vector that belongs to
// freeColumns[k].
MathDoc GeneralSolutionAnswer(const TMatrix& a, bool homogeneous, const GeneralSolution& g) {
    const int n = a.Cols;
    MathDoc doc;
    const std::string r = std::to_string(g.rank);
    if (g.kind == ExactSolution::Kind::None) {
        // Appending one column raises the rank by at most one, and an inconsistent system is one
        // where it does rise, so the rank of [A | B] is exactly g.rank + 1.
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
        // Each list starts with its caption as one piece, so more than one piece means that a name
        // is already there and a comma is due.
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
            // Dividing by the vector's own entry at its free column undoes any scaling of the
            // basis vector. With v = (−3, 2) and x₂ free, the coefficient is −3/2 and the line
            // reads x₁ = −3/2·x₂. That entry must not be zero.
            const Fraction c = Reduced(vp, v[static_cast<std::size_t>(j)]);
            const bool negative = IsNegative(c.num);
            // The first thing written after the equals sign carries its own sign; later terms are
            // joined by an operator. any is set by the constant as well as by a term.
            f.t(any ? (negative ? " − " : " + ") : (negative ? "−" : ""));
            const Fraction magnitude{Abs(c.num), c.den};
            if (magnitude != One) {
                f.frac(magnitude).t("·");
            }
            f.indexed("x", std::to_string(j + 1));
            any = true;
        }
        // Neither a constant nor a free unknown contributed, so the right side is a plain 0.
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
    // Two sums grow side by side, x with the names and columns with the actual vectors, so both
    // sides of the last equality have their terms in the same order. In the homogeneous case there
    // is no x₀ in front, and the first term goes without a plus.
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

// For each listed eigenvalue the page shows A − λE, its reduced row echelon form when that can be
// computed, and the basis vectors from the report. The geometric multiplicity is the number of
// those vectors.
MathDoc EigenvectorWork(const TMatrix& a, const EigenReport& eigen) {
    const int n = a.Rows;
    MathDoc doc;
    if (eigen.rational.empty()) {
        doc.text("Целых собственных значений нет: собственные векторы над рациональными числами "
                 "не выписываются.");
        return doc;
    }
    for (const RationalEigenvalue& e : eigen.rational) {
        doc.text(Formula("λ = ").num(e.value).t(": решаем (A − λE)·x = 0."));
        // A − λE, when its entries are still 32-bit (they are for every λ
        // of a matrix the editor can hold, save at the extremes).
        TMatrix shifted = a;
        // Turns false at the first diagonal entry that does not fit and stays false. The matrix is
        // still shown exactly from cells; just the reduced form is left out.
        bool fits = true;
        std::vector<std::string> cells;
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                std::string v = Entry(a, r, c);
                if (r == c) {
                    // Subtracted as text, so it cannot overflow: 2147483647 with λ = −1 gives
                    // "2147483648", which IntegerToInt32 then has to refuse.
                    v = SumText({v, NegText(e.value)});
                    const std::optional<std::int32_t> x = IntegerToInt32(v);
                    fits = fits && x.has_value();
                    // fits includes the check of x itself, so x holds a value whenever it is
                    // dereferenced.
                    if (fits) {
                        shifted.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = *x;
                    }
                }
                cells.push_back(v);
            }
        }
        Formula f = Formula("A − ").factor(e.value).t("E = ").matrix(IntegerMatrix(n, n, cells));
        // ExactRref takes a TMatrix, whose cells are 32-bit, so shifted may be used only if all
        // its diagonal entries were stored.
        if (fits) {
            f.t("  ~  ").matrix(FractionGrid(n, n, ExactRref(shifted)));
        }
        doc.formula(std::move(f));
        Formula basis;
        for (std::size_t k = 0; k < e.vectors.size(); ++k) {
            if (k > 0) {
                basis.t(",   ");
            }
            basis.matrix(Column(e.vectors[k]));
        }
        doc.text("Базис собственных векторов (геометрическая кратность " +
                 std::to_string(e.vectors.size()) + "):");
        doc.formula(std::move(basis));
    }
    return doc;
}

} // namespace kv
