#include "exact/handwork.h"

#include "exact/flintwrap.h"
#include "exact/steptext.h"

#include <stdexcept>
#include <utility>

namespace kv {

namespace {

using detail::Rat;

const Fraction One{"1", "1"};

bool IsZero(const Fraction& f) {
    return f.num == "0";
}

bool IsOne(const Fraction& f) {
    return f == One;
}

// -a / b, b not 0.
Fraction NegatedQuotient(const Fraction& a, const Fraction& b) {
    Rat x, y;
    detail::SetFraction(x.get(), a);
    detail::SetFraction(y.get(), b);
    fmpq_div(x.get(), x.get(), y.get());
    fmpq_neg(x.get(), x.get());
    return detail::ToFraction(x.get());
}

Fraction Inverse(const Fraction& a) {
    Rat x;
    detail::SetFraction(x.get(), a);
    fmpq_inv(x.get(), x.get());
    return detail::ToFraction(x.get());
}

Fraction Product(const Fraction& a, const Fraction& b) {
    Rat x, y;
    detail::SetFraction(x.get(), a);
    detail::SetFraction(y.get(), b);
    fmpq_mul(x.get(), x.get(), y.get());
    return detail::ToFraction(x.get());
}

Fraction Quotient(const Fraction& a, const Fraction& b) {
    return Product(a, Inverse(b));
}

const Fraction& Cell(const RationalMatrix& m, int r, int c) {
    return m.cells[static_cast<std::size_t>(r * m.cols + c)];
}

// The first column < left whose entry of row r is not 0; -1 when none.
int Lead(const RationalMatrix& m, int r, int left) {
    for (int c = 0; c < left; ++c) {
        if (!IsZero(Cell(m, r, c))) {
            return c;
        }
    }
    return -1;
}

RowOp Swap(int r, int i) {
    return {RowOp::Kind::Swap, r, i, One};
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
    return {kind, op.target + 1, op.kind == RowOp::Kind::Scale ? 0 : op.source + 1, op.factor, {}};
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

std::optional<std::string> HandRefusal(HandStart start, const TMatrix& a, const TMatrix& b) {
    if (!a.exists()) {
        return "Матрица A не существует";
    }
    if (start == HandStart::AugmentedB) {
        if (!b.exists()) {
            return "Матрица B не существует";
        }
        if (b.Rows != a.Rows) {
            return "Для (A | B) у B должно быть столько же строк, сколько у A (" +
                   std::to_string(a.Rows) + ")";
        }
    }
    if (start == HandStart::AugmentedE && a.Rows != a.Cols) {
        return "Для (A | E) матрица A должна быть квадратной";
    }
    return std::nullopt;
}

HandState ClassifyRows(const RationalMatrix& m, int left) {
    HandState s;
    s.echelon = true;
    int last = -1;
    bool zeroSeen = false;
    int pivots = 0;
    for (int r = 0; r < m.rows; ++r) {
        const int lead = Lead(m, r, left);
        if (lead < 0) {
            zeroSeen = true;
            if (s.inconsistentRow < 0) {
                for (int c = left; c < m.cols; ++c) {
                    if (!IsZero(Cell(m, r, c))) {
                        s.inconsistentRow = r;
                        break;
                    }
                }
            }
            continue;
        }
        if (zeroSeen || lead <= last) {
            s.echelon = false;
        }
        last = lead;
        ++pivots;
    }
    s.reduced = s.echelon;
    for (int r = 0; r < m.rows && s.reduced; ++r) {
        const int lead = Lead(m, r, left);
        if (lead < 0) {
            continue;
        }
        if (!IsOne(Cell(m, r, lead))) {
            s.reduced = false;
        }
        for (int k = 0; k < m.rows && s.reduced; ++k) {
            if (k != r && !IsZero(Cell(m, k, lead))) {
                s.reduced = false;
            }
        }
    }
    s.identityLeft = s.reduced && m.rows == left && pivots == left;
    return s;
}

std::optional<RowOp> NextEliminationStep(const RationalMatrix& m, int left, bool reduce) {
    int r = 0;
    for (int c = 0; c < left && r < m.rows; ++c) {
        int i = r;
        while (i < m.rows && IsZero(Cell(m, i, c))) {
            ++i;
        }
        if (i == m.rows) {
            continue;
        }
        if (i != r) {
            return Swap(r, i);
        }
        const Fraction& pivot = Cell(m, r, c);
        if (reduce && !IsOne(pivot)) {
            return RowOp{RowOp::Kind::Scale, r, -1, Inverse(pivot)};
        }
        for (int k = reduce ? 0 : r + 1; k < m.rows; ++k) {
            if (k != r && !IsZero(Cell(m, k, c))) {
                return RowOp{RowOp::Kind::AddMultiple, k, r, NegatedQuotient(Cell(m, k, c), pivot)};
            }
        }
        ++r;
    }
    return std::nullopt;
}

HandSession::HandSession(HandStart start, const TMatrix& a, const TMatrix& b) : start_(start) {
    if (const auto refusal = HandRefusal(start, a, b)) {
        throw std::invalid_argument("HandSession: " + *refusal);
    }
    left_ = a.Cols;
    const int extra = start == HandStart::AugmentedB   ? b.Cols
                      : start == HandStart::AugmentedE ? a.Rows
                                                       : 0;
    startMatrix_.rows = a.Rows;
    startMatrix_.cols = a.Cols + extra;
    startMatrix_.cells.reserve(static_cast<std::size_t>(startMatrix_.rows * startMatrix_.cols));
    for (int r = 1; r <= a.Rows; ++r) {
        for (int c = 1; c <= a.Cols; ++c) {
            startMatrix_.cells.push_back({std::to_string(a.at(r, c)), "1"});
        }
        for (int c = 1; c <= extra; ++c) {
            if (start == HandStart::AugmentedB) {
                startMatrix_.cells.push_back({std::to_string(b.at(r, c)), "1"});
            } else {
                startMatrix_.cells.push_back({r == c ? "1" : "0", "1"});
            }
        }
    }
    if (a.Rows == a.Cols) {
        detA_ = ExactDet(a);
    }
}

const RationalMatrix& HandSession::current() const {
    return position_ == 0 ? startMatrix_ : steps_[static_cast<std::size_t>(position_ - 1)].after;
}

Fraction HandSession::detRatio() const {
    return position_ == 0 ? One : steps_[static_cast<std::size_t>(position_ - 1)].detRatio;
}

void HandSession::apply(const RowOp& op) {
    RationalMatrix after = ApplyRowOp(current(), op);
    Fraction ratio = detRatio();
    if (op.kind == RowOp::Kind::Swap) {
        ratio = Product(ratio, {"-1", "1"});
    } else if (op.kind == RowOp::Kind::Scale) {
        ratio = Product(ratio, op.factor);
    }
    steps_.resize(static_cast<std::size_t>(position_));
    steps_.push_back({op, std::move(after), std::move(ratio)});
    ++position_;
}

void HandSession::undo() {
    if (canUndo()) {
        --position_;
    }
}

void HandSession::redo() {
    if (canRedo()) {
        ++position_;
    }
}

void HandSession::goTo(int k) {
    if (k < 0 || k > static_cast<int>(steps_.size())) {
        throw std::out_of_range("HandSession::goTo: no such step");
    }
    position_ = k;
}

std::optional<RowOp> HandSession::hint() const {
    if (start_ == HandStart::A) {
        if (auto forward = NextEliminationStep(current(), left_, false)) {
            return forward;
        }
    }
    return NextEliminationStep(current(), left_, true);
}

std::string HandStatusText(const HandSession& s) {
    const RationalMatrix& m = s.current();
    const HandState st = s.state();
    std::string out;
    if (st.identityLeft && s.start() == HandStart::AugmentedE) {
        out = "Слева E: справа обратная матрица A⁻¹";
    } else if (st.identityLeft && s.start() == HandStart::AugmentedB) {
        out = "Слева E: справа решение X системы A·X = B";
    } else if (st.inconsistentRow >= 0 && s.start() == HandStart::AugmentedB) {
        out = "Строка " + std::to_string(st.inconsistentRow + 1) + " противоречива (0 = " +
              FactorText(Cell(m, st.inconsistentRow, Lead(m, st.inconsistentRow, m.cols))) +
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
    if (s.detA().empty()) {
        return out;
    }
    const Fraction ratio = s.detRatio();
    const std::string tracked = IsOne(ratio) ? "det A" : FactorText(ratio) + "·det A";
    out += ". det(слева) = " + tracked;
    if (st.echelon) {
        // Upper triangular: its determinant is the product of the diagonal.
        Fraction diagonal = One;
        for (int i = 0; i < s.left(); ++i) {
            diagonal = Product(diagonal, Cell(m, i, i));
        }
        out += " = " + FactorText(diagonal) +
               ", значит det A = " + FactorText(Quotient(diagonal, ratio));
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

HandPage HandDoc(const HandSession& s) {
    HandPage page;
    MathDoc& doc = page.doc;
    const int bar = s.bar();
    const auto mark = [&](Formula f, int k) {
        if (k == s.position()) {
            f.t("   ◀");
        }
        page.stepLines.push_back(static_cast<int>(doc.lines.size()));
        doc.formula(std::move(f));
    };
    mark(Formula(StartName(s.start()) + " = ").matrix(Shown(s.startMatrix(), bar)), 0);
    for (std::size_t k = 0; k < s.steps().size(); ++k) {
        if (static_cast<int>(k) == s.position()) {
            doc.text("Отменённые шаги (Ctrl+Shift+Z или щелчок возвращает их):");
        }
        const HandStep& step = s.steps()[k];
        mark(Formula(std::to_string(k + 1) + ".  " + RowOpText(step.op) + "   ~   ")
                 .matrix(Shown(step.after, bar)),
             static_cast<int>(k) + 1);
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
