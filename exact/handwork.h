#pragma once

#include "core/matrix.h"
#include "exact/check.h"
#include "exact/exact.h"

#include <optional>
#include <string>
#include <vector>

// Row operations done by hand: the student names each operation, the program
// does the exact arithmetic and keeps the history, says what has been reached
// and what the elimination rule (exact/steps.h) would do next. Qt-free; every
// function is safe from any thread (a HandSession is a plain value).
namespace kv {

// What the working matrix starts from.
enum class HandStart {
    A,          // A alone
    AugmentedB, // [A | B]: A.Rows == B.Rows
    AugmentedE, // [A | E]: A square
};

// The shapes that do not fit, in the words the window shows; nullopt when
// start can be made from a and b.
std::optional<std::string> HandRefusal(HandStart start, const TMatrix& a, const TMatrix& b);

// Where a matrix stands. left is the number of columns before the bar (the
// coefficients); the rows are judged on those columns.
struct HandState {
    // Each row's first entry that is not 0 (among the left columns) lies to
    // the right of the row above's, and the rows that are 0 there come last.
    bool echelon = false;
    // Echelon, and each of those first entries is 1 and the only entry not 0
    // in its column (of the left part).
    bool reduced = false;
    // The left part is square and E.
    bool identityLeft = false;
    // The first row (from 0) that is 0 in the left part and not 0 after the
    // bar: 0 = c with c != 0; -1 when there is none (always without a bar).
    int inconsistentRow = -1;

    friend bool operator==(const HandState&, const HandState&) = default;
};

HandState ClassifyRows(const RationalMatrix& m, int left);

// The next step of the elimination rule of exact/steps.h, done on m as it
// stands, over its first `left` columns: in column c, with r the next pivot
// row, the pivot is the first row i >= r whose entry is not 0; i != r swaps
// them. reduce (the Gauss-Jordan of Inverse and Solve): a pivot not 1 is
// scaled to 1, then every other row, top down, whose entry in c is not 0
// gets AddMultiple(row, r, -entry). Otherwise (forward, as Determinant):
// every row below r, top down, gets AddMultiple(row, r, -entry / pivot).
// nullopt when the rule has nothing left to do: m is in echelon (forward) or
// reduced (reduce) form on those columns. Repeated from the start matrix it
// gives exactly the steps of EliminationSteps.
std::optional<RowOp> NextEliminationStep(const RationalMatrix& m, int left, bool reduce);

struct HandStep {
    RowOp op;
    RationalMatrix after;
    // det(left part of after) = detRatio * det A, when the left part is square.
    Fraction detRatio;
};

// The history of one student's work: the start, the steps done, and those
// undone that Redo brings back (until another operation drops them).
class HandSession {
public:
    HandSession() = default;
    // HandRefusal(start, a, b) must be nullopt (std::invalid_argument otherwise).
    HandSession(HandStart start, const TMatrix& a, const TMatrix& b);

    HandStart start() const { return start_; }
    const RationalMatrix& startMatrix() const { return startMatrix_; }
    int left() const { return left_; } // the columns before the bar (all without one)
    int bar() const { return left_ < startMatrix_.cols ? left_ : 0; } // as MathMatrix::bar

    // Every step recorded, the undone ones after position().
    const std::vector<HandStep>& steps() const { return steps_; }
    // How many of steps() are in effect: 0 at the start.
    int position() const { return position_; }
    const RationalMatrix& current() const;

    // Applies op to current(); the undone steps are dropped. A row outside
    // the matrix throws std::out_of_range, a factor of 0
    // std::invalid_argument (as ApplyRowOp); nothing changes then.
    void apply(const RowOp& op);
    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < static_cast<int>(steps_.size()); }
    void undo();
    void redo();
    // Back (or forward) to the matrix after step k (0: the start), 0..steps().size().
    void goTo(int k);

    HandState state() const { return ClassifyRows(current(), left_); }
    // The rule's next step: for A alone first forward to echelon form, then
    // on to the reduced form; for [A | B] and [A | E] Gauss-Jordan.
    std::optional<RowOp> hint() const;

    // A square: its exact determinant; empty otherwise.
    const std::string& detA() const { return detA_; }
    // det(left part of current) / det A, as the swaps and factors give it;
    // "1" at the start. Meaningful only when A is square.
    Fraction detRatio() const;
    // A square, the current matrix in echelon form (its left part upper
    // triangular): the product of that part's diagonal, and that product
    // divided by detRatio(), which is det A. nullopt otherwise.
    std::optional<Fraction> echelonDiagonal() const;
    std::optional<Fraction> trackedDet() const;

private:
    HandStart start_ = HandStart::A;
    RationalMatrix startMatrix_;
    int left_ = 0;
    std::string detA_;
    std::vector<HandStep> steps_;
    int position_ = 0;
};

} // namespace kv
