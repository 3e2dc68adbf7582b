/*
 * Builds the pieces of a written-out method from exact values held as decimal text: matrices of
 * cells, the lines of one elimination step, and polynomials in a matrix. Signs are read and
 * removed on the text itself, so the size of a number does not matter.
 */
#include "solution/workparts.h"
#include "exact/rational.h"

#include "solution/steptext.h"

#include <cstddef>

namespace kv {

MathMatrix CellsOf(int rows, int cols, const std::vector<std::string>& integers,
                   MathMatrix::Fence fence) {
    MathMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.fence = fence;
    // Cells are taken row after row, and their number is not compared with rows × cols: the caller
    // must supply exactly that many.
    for (const std::string& c : integers) {
        m.cells.push_back(Fraction{c, "1"});
    }
    return m;
}

MathMatrix CellsOf(int rows, int cols, const std::vector<Fraction>& fractions) {
    MathMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.cells = fractions;
    return m;
}

MathMatrix CellsOf(const TMatrix& a, MathMatrix::Fence fence) {
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < a.Rows; ++r) {
        for (std::size_t c = 0; c < a.Cols; ++c) {
            cells.push_back(std::to_string(a.Grid[r][c]));
        }
    }
    return CellsOf(a.Rows, a.Cols, cells, fence);
}

void StepLines(MathDoc& doc, std::size_t number, const RowStep& step, MathMatrix after) {
    doc.text("Шаг " + std::to_string(number) + ". " + StepWords(step) + "    " + StepFormula(step));
    doc.formula(Formula().matrix(std::move(after)));
}

bool IsNegativeText(const std::string& integer) {
    return !integer.empty() && integer.front() == '-';
}

std::string Magnitude(const std::string& integer) {
    return IsNegativeText(integer) ? integer.substr(1) : integer;
}

// The constant term is −λ, negated as text: "2" gives "-2" and so A − 2E, "-1" gives "1" and so A
// + E. Zero is kept apart because "-0" would not be skipped as a zero term.
Formula ShiftedName(const std::string& name, const std::string& lambda) {
    // λ is the root: name − λE.
    const std::string c =
        IsNegativeText(lambda) ? lambda.substr(1) : (lambda == "0" ? "0" : "-" + lambda);
    return PolynomialAt({"1", c}, name);
}

Formula PolynomialAt(const std::vector<std::string>& q, const std::string& name,
                     bool parenthesised) {
    Formula f;
    std::size_t terms = 0;
    // An empty q must not reach size() - 1, which would wrap around.
    const std::size_t degree = q.empty() ? 0 : q.size() - 1;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const std::string& c = q[i];
        if (c == "0") {
            continue;
        }
        const std::size_t power = degree - i;
        // The sign depends on the terms already written, not on i, so leading zeros leave no stray
        // plus: {"0", "1", "-3"} gives A − 3E.
        f.t(terms == 0 ? (IsNegativeText(c) ? "−" : "") : (IsNegativeText(c) ? " − " : " + "));
        if (Magnitude(c) != "1") {
            f.t(Magnitude(c));
        }
        f.t(power == 0 ? "E" : name);
        if (power > 1) {
            f.sup(std::to_string(power));
        }
        ++terms;
    }
    // An empty q and one of zeros alone both end here, so the formula is never blank.
    if (terms == 0) {
        return Formula("0");
    }
    if (parenthesised && terms > 1) {
        return Formula("(").append(f).t(")");
    }
    return f;
}

} // namespace kv
