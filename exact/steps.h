#pragma once

#include "core/matrix.h"
#include "exact/exact.h"

#include <atomic>
#include <vector>

// Gaussian elimination written out step by step, with exact fractions, as a
// student does it by hand. The rule is fixed so that anyone can reproduce the
// trace:
// - the columns are taken from the left; in column c, with r the next pivot
//   row, the pivot is the first row i >= r (top down) whose entry in c is not
//   0; when there is none the next column follows with r unchanged; i != r
//   swaps rows r and i;
// - Determinant (a square, order 1..20): the working matrix is A; forward
//   elimination only: every row below r, top down, whose entry in c is not 0
//   gets AddMultiple(row, r, -entry / pivot). It ends upper triangular, and
//   (-1)^swaps times the product of its diagonal is the determinant.
// - Inverse (a square, order 1..20): the working matrix is [A | I], n x 2n.
//   Gauss-Jordan on the first n columns: after the swap, Scale(r, 1 / pivot)
//   unless the pivot is 1, then every other row, top down, above and below,
//   whose entry in c is not 0 gets AddMultiple(row, r, -entry). A column of A
//   without a pivot ends the trace there (A is singular); otherwise it ends
//   with [I | A^-1].
// - Solve (a m x n with m, n <= 20, b m x 1): the working matrix is [A | b],
//   reduced by the same Gauss-Jordan rule over all n + 1 columns, to its
//   reduced row echelon form.
// No step changes nothing: there is no Scale by 1 and no AddMultiple by 0.
namespace kv {

enum class StepTask { Determinant, Inverse, Solve };

// The largest order (of a, or of b) a trace is made for: every step holds the
// whole working matrix, so a trace grows as n^4 fractions.
inline constexpr int MaxTraceOrder = 20;

struct RowStep {
    enum class Op { Swap, Scale, AddMultiple } op;
    int target;      // 1-based row that changes (Swap: the upper of the two rows)
    int source;      // Swap: the lower row; AddMultiple: the row whose multiple is added; Scale: 0
    Fraction factor; // Scale: target := factor * target; AddMultiple: target := target + factor *
                     // source; Swap: 1
    std::vector<Fraction> after; // the whole working matrix after this step, row-major
};

struct StepTrace {
    StepTask task;
    int rows, cols;              // of the working matrix
    std::vector<Fraction> start; // the working matrix before the first step, row-major
    std::vector<RowStep> steps;
};

// Every step holds the whole working matrix, so a trace grows as n^4
// fractions: orders above 20 (a or b), a shape that does not fit the task, a
// missing b for Solve throw std::invalid_argument. b is read for Solve only.
// stop, when given, is read before each step: once it is set the trace ends
// where it is, unfinished, for a caller that drops it. Safe from any thread.
StepTrace EliminationSteps(StepTask task, const TMatrix& a, const TMatrix* b = nullptr,
                           const std::atomic<bool>* stop = nullptr);

} // namespace kv
