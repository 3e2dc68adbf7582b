/*
 * Turns a session of hand row operations into Russian status and hint text and into a typeset
 * document; the session itself is only read. The status joins what the current matrix has reached
 * with how its determinant relates to det A. The document is built in one pass over the steps:
 * each step's formula goes through one lambda that also records its line index, so stepLines stays
 * parallel to the start plus the steps. Rows count from 0 in the session and from 1 in the output.
 */
#include "solution/handpage.h"

#include "exact/check.h"
#include "solution/steptext.h"

#include <utility>

namespace kv {

namespace {

bool IsOne(const Fraction& f) {
    return f.num == "1" && f.den == "1";
}

const Fraction& Cell(const RationalMatrix& m, int r, int c) {
    return m.cells[static_cast<std::size_t>(r * m.cols + c)];
}

// The first entry of row r that is not 0.
const Fraction& Lead(const RationalMatrix& m, int r) {
    // The last column is left out of the loop because it is the fallback: a row 0 0 0 | 5 gives 5,
    // and a row of zeros gives 0.
    for (int c = 0; c + 1 < m.cols; ++c) {
        if (Cell(m, r, c).num != "0") {
            return Cell(m, r, c);
        }
    }
    return Cell(m, r, m.cols - 1);
}

MathMatrix Shown(const RationalMatrix& m, int bar) {
    return {m.rows, m.cols, m.cells, bar, MathMatrix::Fence::Round};
}

// The columns from `from` on, as a matrix of their own.
MathMatrix RightPart(const RationalMatrix& m, int from) {
    MathMatrix out{m.rows, m.cols - from, {}, 0, MathMatrix::Fence::Round};
    for (int r = 0; r < m.rows; ++r) {
        for (int c = from; c < m.cols; ++c) {
            out.cells.push_back(Cell(m, r, c));
        }
    }
    return out;
}

RowStep AsStep(const RowOp& op) {
    const auto kind = op.kind == RowOp::Kind::Swap    ? RowStep::Op::Swap
                      : op.kind == RowOp::Kind::Scale ? RowStep::Op::Scale
                                                      : RowStep::Op::AddMultiple;
    // A scaling has no second row, so its source is 0, a number no real row gets once rows count
    // from 1.
    return {kind, op.target + 1, op.kind == RowOp::Kind::Scale ? 0 : op.source + 1, op.factor, {}};
}

// The row "C" with its number as an index, as the page and LaTeX both set it.
Formula& Row(Formula& f, int row) {
    return f.t("C").sub(std::to_string(row + 1));
}

// op as RowOpText writes it, in pieces: fractions stacked, the rows indexed.
Formula OpFormula(const RowOp& op) {
    Formula f;
    Row(f, op.target);
    if (op.kind == RowOp::Kind::Swap) {
        return Row(f.t(" ↔ "), op.source);
    }
    f.t(" ← ");
    // The sign is taken off so that it can join the operator: the factor -2/3 is set as C₁ ← C₁ −
    // 2/3·C₂, with no bracket. The numerator must not be empty, as front() reads it.
    const bool negative = op.factor.num.front() == '-';
    const Fraction size{negative ? op.factor.num.substr(1) : op.factor.num, op.factor.den};
    if (op.kind == RowOp::Kind::Scale) {
        f.t(negative ? "−" : "");
        if (!IsOne(size)) {
            f.frac(size).t("·");
        }
        return Row(f, op.target);
    }
    Row(f, op.target).t(negative ? " − " : " + ");
    if (!IsOne(size)) {
        f.frac(size).t("·");
    }
    return Row(f, op.source);
}

std::string StartName(HandStart start) {
    switch (start) {
    case HandStart::A:
        return "A";
    case HandStart::AugmentedB:
        return "(A | B)";
    case HandStart::AugmentedE:
        return "(A | E)";
    }
    return "A";
}

} // namespace

std::string HandStatusText(const HandSession& s) {
    const RationalMatrix& m = s.current();
    const HandState st = s.state();
    std::string out;
    // The first test that holds gives the text, so the findings about the right side come before
    // the mere form of the left. A start from A alone skips both identity texts and is named by
    // its form.
    if (st.identityLeft && s.start() == HandStart::AugmentedE) {
        out = "Слева E: справа обратная матрица A⁻¹";
    } else if (st.identityLeft && s.start() == HandStart::AugmentedB) {
        out = "Слева E: справа решение X системы A·X = B";
    } else if (st.inconsistentRow >= 0 && s.start() == HandStart::AugmentedB) {
        out = "Строка " + std::to_string(st.inconsistentRow + 1) +
              " противоречива (0 = " + FactorText(Lead(m, st.inconsistentRow)) +
              "): система несовместна";
    } else if (st.inconsistentRow >= 0) {
        out = "Слева нулевая строка " + std::to_string(st.inconsistentRow + 1) +
              ": A вырождена, обратной матрицы нет";
    } else if (st.reduced) {
        out = "Приведённый ступенчатый вид";
    } else if (st.echelon) {
        out = "Ступенчатый вид";
    } else {
        out = "Ступенчатый вид ещё не получен";
    }
    // With no det A the text ends here; the ratio and the diagonal are asked for only past this
    // point.
    if (s.detA().empty()) {
        return out;
    }
    // A single swap makes the ratio -1 and gives −det A; adding a multiple of another row leaves
    // it alone.
    const Fraction ratio = s.detRatio();
    const std::string tracked = IsOne(ratio)                   ? "det A"
                                : ratio == Fraction{"-1", "1"} ? "−det A"
                                                               : FactorText(ratio) + "·det A";
    out += ". det(слева) = " + tracked;
    // Upper triangular: its determinant is the product of the diagonal.
    if (const auto diagonal = s.echelonDiagonal()) {
        // trackedDet is dereferenced here, so it must have a value whenever echelonDiagonal has
        // one.
        out += " = " + FactorText(*diagonal) + ", значит det A = " + FactorText(*s.trackedDet());
    }
    return out;
}

std::string HandHintText(const HandSession& s) {
    if (const auto op = s.hint()) {
        return "Следующий шаг по методу Гаусса: " + StepWords(AsStep(*op)) + ": " + RowOpText(*op);
    }
    return s.start() == HandStart::A ? "Метод Гаусса закончен: приведённый ступенчатый вид получен"
                                     : "Метод Гаусса закончен: левая часть приведена";
}

HandPage HandDoc(const HandSession& s, int matrices) {
    HandPage page;
    MathDoc& doc = page.doc;
    const int bar = s.bar();
    const auto mark = [&](Formula f, int k) {
        if (k == s.position() && matrices >= 0) {
            f.t("   ◀");
        }
        // Taken before the push, the size is the index the formula is about to get.
        page.stepLines.push_back(static_cast<int>(doc.lines.size()));
        doc.formula(std::move(f));
    };
    mark(Formula(StartName(s.start()) + " = ").matrix(Shown(s.startMatrix(), bar)), 0);
    for (std::size_t k = 0; k < s.steps().size(); ++k) {
        // Steps from index position on are undone, so the note goes in once, before the first of
        // them; when position equals the step count there is none.
        if (static_cast<int>(k) == s.position()) {
            doc.text("Отменённые шаги (Ctrl+Shift+Z или щелчок возвращает их):");
        }
        const HandStep& step = s.steps()[k];
        const int n = static_cast<int>(k) + 1;
        Formula f(std::to_string(n) + ".  ");
        f.append(OpFormula(step.op));
        // With position 20 and 16 matrices this keeps steps 5 to 22: the last 16 in effect and two
        // undone.
        if (matrices < 0 || (n > s.position() - matrices && n <= s.position() + 2)) {
            f.t("   ~   ").matrix(Shown(step.after, bar));
        }
        mark(std::move(f), n);
    }
    const HandState st = s.state();
    if (st.identityLeft && s.start() != HandStart::A) {
        Formula f(s.start() == HandStart::AugmentedE ? "A" : "X");
        if (s.start() == HandStart::AugmentedE) {
            f.sup("−1");
        }
        doc.formula(f.t(" = ").matrix(RightPart(s.current(), s.left())));
    }
    return page;
}

} // namespace kv
