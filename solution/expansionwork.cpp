/*
 * Writes a determinant out step by step by expanding it along a row or a column. ExpansionWork and
 * DeterminantLines call each other: the first strikes out a line pair with WithoutLine and hands
 * each minor to the second, which picks the method for its order and comes back to the first for
 * orders 4 and 5. Each round lowers the order by one, so the recursion ends at order 3 or below.
 * Everything is appended to one MathDoc in reading order, and values travel as decimal text, which
 * has no overflow.
 */
#include "solution/expansionwork.h"

#include "exact/exact.h"
#include "exact/product.h"
#include "exact/rational.h"
#include "solution/methods.h"
#include "solution/workparts.h"

#include <stdexcept>
#include <vector>

namespace kv {

namespace {

// r and c count from 0 here, while the positions shown on the page count from 1; callers subtract
// 1.
std::string Entry(const TMatrix& a, int r, int c) {
    return std::to_string(a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

// Run together without a separator: row 2, column 3 gives "23". This stays unambiguous because
// orders end at 5, so each index is a single digit.
std::string Index(int i, int j) {
    return std::to_string(i) + std::to_string(j);
}

// The letter of the minors one level down.
std::string InnerLetter(const std::string& letter) {
    // From "M", order 5 names its minors M and their minors N. The next letter is passed on with
    // order 3, where the rule of Sarrus names no minors.
    return letter == "M" ? "N" : "K";
}

// "t₁ + t₂ − t₃", the first with its sign.
Formula SignedSum(const std::vector<std::string>& terms) {
    Formula f;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i == 0) {
            f.num(terms[i]);
        } else {
            // The sign becomes the operator and the magnitude follows, so {"-4", "-230"} reads −4
            // − 230 and not −4 + −230.
            f.t(IsNegativeText(terms[i]) ? " − " : " + ").t(Magnitude(terms[i]));
        }
    }
    return f;
}

// ad − bc written out: a·d − b·c = ad − (bc) = value.
std::string TwoLines(const TMatrix& m, const Formula& name, MathDoc& doc) {
    const std::string a = Entry(m, 0, 0), b = Entry(m, 0, 1), c = Entry(m, 1, 0),
                      d = Entry(m, 1, 1);
    // Products of two 32-bit entries can pass 32 bits, hence the text arithmetic. For rows (1, 2)
    // and (3, 4): ad = 4, bc = 6, value −2.
    const std::string ad = IntegerProduct(std::vector<std::string>{a, d});
    const std::string bc = IntegerProduct(std::vector<std::string>{b, c});
    const std::string value = IntegerSum(std::vector<std::string>{ad, IntegerNegated(bc)});
    doc.formula(Formula()
                    .append(name)
                    .t(" = ")
                    .matrix(CellsOf(m, MathMatrix::Fence::Bars))
                    .t(" = ")
                    .factor(a)
                    .t("·")
                    .factor(d)
                    .t(" − ")
                    .factor(b)
                    .t("·")
                    .factor(c)
                    .t(" = ")
                    .num(ad)
                    .t(" − ")
                    .factor(bc)
                    .t(" = ")
                    .num(value));
    return value;
}

} // namespace

std::string LineWords(const ExpansionLine& line) {
    return (line.isRow ? "строке " : "столбцу ") + std::to_string(line.index);
}

TMatrix WithoutLine(const TMatrix& a, int r, int c) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(a.Rows - 1);
    m.Cols = static_cast<std::uint8_t>(a.Cols - 1);
    // i walks the source rows and mi the kept ones; mi moves only when a row is copied, as mj does
    // for columns. Without row 2 of 3, source rows 0 and 2 land in 0 and 1.
    for (int i = 0, mi = 0; i < a.Rows; ++i) {
        if (i == r - 1) {
            continue;
        }
        for (int j = 0, mj = 0; j < a.Cols; ++j) {
            if (j != c - 1) {
                m.Grid[static_cast<std::size_t>(mi)][static_cast<std::size_t>(mj++)] =
                    a.Grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            }
        }
        ++mi;
    }
    return m;
}

std::string DeterminantLines(const TMatrix& a, const Formula& name, MathDoc& doc,
                             const std::string& minorLetter) {
    if (!a.exists() || a.Rows != a.Cols || a.Rows > MaxExpandedOrder) {
        throw std::invalid_argument("DeterminantLines: orders 1 to 5");
    }
    switch (a.Rows) {
    case 1:
        doc.formula(Formula().append(name).t(" = ").num(Entry(a, 0, 0)));
        return Entry(a, 0, 0);
    case 2:
        return TwoLines(a, name, doc);
    case 3:
        doc.append(SarrusWork(a, name));
        // SarrusWork returns only the page, so the value is computed separately by ExactDet; the
        // same holds for the expansion below.
        return ExactDet(a);
    default:
        // No line is passed on, so a minor is expanded along its own best line even when the
        // caller chose one for the outer matrix.
        doc.append(ExpansionWork(a, name, std::nullopt, minorLetter));
        return ExactDet(a);
    }
}

MathDoc ExpansionWork(const TMatrix& a, const Formula& name, std::optional<ExpansionLine> chosen,
                      const std::string& minorLetter) {
    if (!a.exists() || a.Rows != a.Cols || a.Rows < 2 || a.Rows > MaxExpandedOrder) {
        throw std::invalid_argument("ExpansionWork: orders 2 to 5");
    }
    const int n = a.Rows;
    // Computed even when a line was chosen, because the text below compares the two.
    const ExpansionLine best = LaplaceLine(a);
    const ExpansionLine line = chosen.value_or(best);
    if (line.index < 1 || line.index > n) {
        throw std::invalid_argument("ExpansionWork: no such line");
    }
    // Turns the step k, from 0, into the 1-based position (i, j) on the line: k = 0 is (2, 1) on
    // row 2 and (1, 3) on column 3. The loops below use it, so rows and columns need no separate
    // code.
    const auto place = [&](int k) {
        return line.isRow ? std::pair{line.index, k + 1} : std::pair{k + 1, line.index};
    };
    int zeros = 0;
    for (int k = 0; k < n; ++k) {
        const auto [i, j] = place(k);
        zeros += Entry(a, i - 1, j - 1) == "0" ? 1 : 0;
    }
    MathDoc doc;
    const bool isBest = line.isRow == best.isRow && line.index == best.index;
    if (!chosen) {
        // LaplaceLine has the most zeros, so if it has none the whole matrix has none, which is
        // what the second wording says.
        doc.text(zeros > 0
                     ? "Разложим по " + LineWords(line) + " — лучшая линия: в " +
                           (line.isRow ? "ней" : "нём") + " больше всего нулей."
                     : "Нулей в строках и столбцах нет: разложим по " + LineWords(line) + ".");
    } else if (isBest) {
        doc.text("Разложим по " + LineWords(line) + ", как задано; это и есть лучшая линия: в " +
                 (line.isRow ? "ней" : "нём") + " больше всего нулей.");
    } else {
        // LineWords gives the case needed after "по"; after "в" the column word takes another
        // ending, so it is spelled out here.
        doc.text("Разложим по " + LineWords(line) + ", как задано (больше всего нулей — в " +
                 (best.isRow ? "строке " : "столбце ") + std::to_string(best.index) + ").");
    }
    doc.formula(Formula().append(name).t(" = ").matrix(CellsOf(a, MathMatrix::Fence::Bars)));
    const std::string& m = minorLetter;
    doc.text(Formula("Каждое слагаемое — (−1)")
                 .sup("i+j")
                 .t("·a")
                 .sub("ij")
                 .t("·" + m)
                 .sub("ij")
                 .t(", где " + m)
                 .sub("ij")
                 .t(" — минор: определитель без строки i и столбца j."));
    struct Term {
        // Zero entries are left out of `terms`, so the place in the list no longer gives the
        // position and it is stored.
        int i, j;
        std::string coefficient; // (−1)^{i+j}·a_ij
    };
    std::vector<Term> terms;
    Formula general = Formula().append(name).t(" = ");
    for (int k = 0; k < n; ++k) {
        const auto [i, j] = place(k);
        const std::string aij = Entry(a, i - 1, j - 1);
        general.t(k > 0 ? " + " : "")
            .t("(−1)")
            .sup(std::to_string(i) + "+" + std::to_string(j))
            .t("·")
            .factor(aij)
            .t("·")
            .indexed(m, Index(i, j));
        if (aij != "0") {
            // The sign (−1)ⁱ⁺ʲ is folded in here: 4 at (2, 3) has the odd sum 5 and becomes "-4",
            // while −4 there becomes "4".
            terms.push_back({i, j, (i + j) % 2 == 0 ? aij : IntegerNegated(aij)});
        }
    }
    doc.formula(std::move(general));
    for (int k = 0; k < n; ++k) {
        const auto [i, j] = place(k);
        if (Entry(a, i - 1, j - 1) == "0") {
            doc.text(Formula()
                         .indexed("a", Index(i, j))
                         .t(" = 0: слагаемое с " + m)
                         .sub(Index(i, j))
                         .t(" равно нулю, этот минор не вычисляем."));
        }
    }
    // The sums below rely on at least one term, so a line of zeros ends here with the answer 0.
    if (terms.empty()) {
        doc.text("Все элементы линии равны нулю, поэтому определитель равен нулю.");
        doc.formula(Formula().append(name).t(" = 0"));
        return doc;
    }
    Formula shortened = Formula().append(name).t(" = ");
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const std::string& c = terms[t].coefficient;
        shortened.t(t == 0 ? (IsNegativeText(c) ? "−" : "") : (IsNegativeText(c) ? " − " : " + "));
        // A coefficient of ±1 leaves only its sign: "-1" at (1, 2) is written −M₁₂.
        if (Magnitude(c) != "1") {
            shortened.t(Magnitude(c)).t("·");
        }
        shortened.indexed(m, Index(terms[t].i, terms[t].j));
    }
    doc.formula(std::move(shortened));
    std::vector<std::string> minors;
    const std::string inner = InnerLetter(m);
    for (const Term& t : terms) {
        doc.text(Formula()
                     .indexed(m, Index(t.i, t.j))
                     .t(": вычеркнем строку " + std::to_string(t.i) + " и столбец " +
                        std::to_string(t.j) + "."));
        // Writes the minor's own working into the same document and returns its value. minors[t]
        // belongs to terms[t], so both lists must keep the same order.
        minors.push_back(DeterminantLines(WithoutLine(a, t.i, t.j),
                                          Formula().indexed(m, Index(t.i, t.j)), doc, inner));
    }
    doc.text("Соберём слагаемые:");
    Formula sum = Formula().append(name).t(" = ");
    std::vector<std::string> products;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        const std::string& c = terms[t].coefficient;
        if (t == 0) {
            sum.factor(c);
        } else {
            sum.t(IsNegativeText(c) ? " − " : " + ").t(Magnitude(c));
        }
        sum.t("·").factor(minors[t]);
        // The coefficient goes in with its sign, though the page may show that sign as the
        // operator. Coefficients −1 and −5 with minors 4 and 46 read (−1)·4 − 5·46 and give the
        // products −4 and −230, so det is −234.
        products.push_back(IntegerProduct(std::vector<std::string>{c, minors[t]}));
    }
    const std::string det = IntegerSum(products);
    // With one product the sum would only repeat the result, so it is skipped.
    if (products.size() > 1) {
        sum.t(" = ").append(SignedSum(products));
    }
    sum.t(" = ").num(det);
    doc.formula(std::move(sum));
    return doc;
}

} // namespace kv
