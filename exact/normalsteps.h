#pragma once

#include "core/matrix.h"

#include <string>
#include <vector>

// The Hermite and the Smith normal forms by hand: the integer row (and, for
// Smith, column) operations that bring a small matrix there, each recorded
// with the whole matrix after it, ending at exactly ExactHermite's form and at
// ExactSmith's invariant factors on the diagonal. The rule, fixed so that a
// student can follow it:
// - Hermite, by rows: the columns from the left, r the next pivot row; while
//   two rows at or below r have a nonzero entry in the column, the one of
//   least absolute value (the upper on a tie) goes up to r and every row
//   below gets minus its floor quotient times row r (Euclid); a negative
//   pivot is negated; every row above gets minus its floor quotient so that
//   its entry lies in 0 .. pivot − 1.
// - Smith, rows and columns: the entry of least absolute value of the rest
//   goes to the corner (t, t) by a row and a column swap; the column below
//   and the row to its right are cleared by floor quotients, a remainder
//   sending the least entry of the row and the column back to the corner;
//   when an entry of the rest is not a multiple of the corner its row is
//   added to row t; a negative corner is negated.
// Rows and Cols up to MaxNormalStepsOrder (std::invalid_argument otherwise,
// and for a matrix that does not exist). Integers are decimal text. Safe
// from any thread.
namespace kv {

inline constexpr int MaxNormalStepsOrder = 6;

struct IntegerStep {
    enum class Op { Swap, Negate, AddMultiple } op;
    bool columns;                   // a column operation (Smith only)
    int target;                     // 1-based line that changes (Swap: the first of the two)
    int source;                     // Swap: the other line; AddMultiple: the line added; Negate: 0
    std::string factor;             // AddMultiple: target := target + factor·source; otherwise "1"
    std::vector<std::string> after; // the whole matrix after the step, row order
};

struct NormalFormSteps {
    int rows = 0;
    int cols = 0;
    std::vector<std::string> start;
    std::vector<IntegerStep> steps;
    std::vector<std::string> result; // the matrix after the last step
};

NormalFormSteps HermiteSteps(const TMatrix& a);
NormalFormSteps SmithSteps(const TMatrix& a);

// The determinantal divisors D₁ … D_min(Rows, Cols): Dₖ is the greatest
// common divisor of all minors of order k (0 when they are all 0); the
// invariant factors are dₖ = Dₖ/Dₖ₋₁. Same sizes as above.
std::vector<std::string> DeterminantalDivisors(const TMatrix& a);
// d₁ = D₁, dₖ = Dₖ/Dₖ₋₁ (0 once Dₖ is 0).
std::vector<std::string> InvariantFactorsOf(const std::vector<std::string>& divisors);

} // namespace kv
