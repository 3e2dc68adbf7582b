/*
 * Carries out row elimination on exact fractions one step at a time, as a hand calculation with a
 * history. A session builds its start matrix from A, optionally with B or the identity on its
 * right, and each applied operation stores the resulting matrix and the determinant's accumulated
 * change. A position in that history selects the current matrix, which the classification,
 * determinant and hint functions all read. Pivots are sought only in the left columns, those of A,
 * while operations act on whole rows.
 */
#include "exact/handwork.h"

#include "exact/flintwrap.h"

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
    // Compares the stored text, so 2/2 would not count as one: fractions must arrive in lowest
    // terms.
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

// a must not be 0; callers pass a pivot or an accumulated determinant ratio.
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

// Echelon form needs strictly increasing leads and no nonzero row below a zero one: leads 0, 2, 1
// fail at the third row, since 1 <= 2.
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
            // Zeros on the left with something nonzero on the right read as 0 = d, which has no
            // solution. The first such row is kept.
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
        // A reduced form also needs the pivot to be the only nonzero entry of its column, above as
        // well as below.
        for (int k = 0; k < m.rows && s.reduced; ++k) {
            if (k != r && !IsZero(Cell(m, k, lead))) {
                s.reduced = false;
            }
        }
    }
    // With as many pivots as rows and columns, the increasing leads must lie on the diagonal, so
    // the left block is the identity.
    s.identityLeft = s.reduced && m.rows == left && pivots == left;
    return s;
}

// Keeps no memory between calls: it rescans from the first column and returns the first operation
// still needed, or nullopt when the form is reached. For rows (2, 4) and (3, 5) it gives row 1
// plus -3/2 of row 0; with reduce set, scaling row 0 by 1/2 comes first.
std::optional<RowOp> NextEliminationStep(const RationalMatrix& m, int left, bool reduce) {
    int r = 0;
    for (int c = 0; c < left && r < m.rows; ++c) {
        int i = r;
        while (i < m.rows && IsZero(Cell(m, i, c))) {
            ++i;
        }
        if (i == m.rows) {
            // No pivot in this column, so r stays and the same row is tried in the next one.
            continue;
        }
        if (i != r) {
            return Swap(r, i);
        }
        const Fraction& pivot = Cell(m, r, c);
        if (reduce && !IsOne(pivot)) {
            return RowOp{RowOp::Kind::Scale, r, -1, Inverse(pivot)};
        }
        // Row r is zero in the left columns before c, so adding its multiple cannot refill a
        // column already cleared.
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
            // TMatrix is indexed from 1 here, whereas the cells are filled row by row for Cell's
            // indexing from 0.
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
    // For a matrix that is not square detA_ stays empty, which echelonDiagonal uses as its test.
    if (a.Rows == a.Cols) {
        detA_ = ExactDet(a);
    }
}

// Position 0 is the start matrix and position p is the result of step p - 1. The reference points
// into the session, so a later apply may invalidate it.
const RationalMatrix& HandSession::current() const {
    return position_ == 0 ? startMatrix_ : steps_[static_cast<std::size_t>(position_ - 1)].after;
}

Fraction HandSession::detRatio() const {
    return position_ == 0 ? One : steps_[static_cast<std::size_t>(position_ - 1)].detRatio;
}

// The ratio is the determinant of the current left block over that of A: a swap negates it, a
// scaling multiplies it by the factor, and adding a multiple of another row leaves it alone.
void HandSession::apply(const RowOp& op) {
    RationalMatrix after = ApplyRowOp(current(), op);
    Fraction ratio = detRatio();
    if (op.kind == RowOp::Kind::Swap) {
        ratio = Product(ratio, {"-1", "1"});
    } else if (op.kind == RowOp::Kind::Scale) {
        ratio = Product(ratio, op.factor);
    }
    // Drops the undone steps, so redo is no longer possible after a new operation. The new matrix
    // and ratio are computed beforehand because they are read from the current step.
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

// A square echelon block is upper triangular, so its diagonal product is its determinant; a zero
// row makes it 0.
std::optional<Fraction> HandSession::echelonDiagonal() const {
    if (detA_.empty() || !state().echelon) {
        return std::nullopt;
    }
    Fraction product = One;
    for (int i = 0; i < left_; ++i) {
        product = Product(product, Cell(current(), i, i));
    }
    return product;
}

// Undoes the effect of the steps to recover det A. For rows (0, 2) and (3, 4) one swap gives
// diagonal product 6 and ratio -1, hence -6.
std::optional<Fraction> HandSession::trackedDet() const {
    const auto diagonal = echelonDiagonal();
    if (!diagonal) {
        return std::nullopt;
    }
    return Quotient(*diagonal, detRatio());
}

std::optional<RowOp> HandSession::hint() const {
    // A plain matrix is first brought to echelon form without scaling, and only then reduced. The
    // augmented starts go straight for the reduced form.
    if (start_ == HandStart::A) {
        if (auto forward = NextEliminationStep(current(), left_, false)) {
            return forward;
        }
    }
    return NextEliminationStep(current(), left_, true);
}

} // namespace kv
