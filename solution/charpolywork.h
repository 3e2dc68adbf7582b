#pragma once

#include "core/matrix.h"
#include "solution/mathdoc.h"

// The characteristic and the minimal polynomial written out as a textbook
// does (the numbers from exact/polywork.h). Rows == Cols >= 1
// (std::invalid_argument otherwise); safe from any thread.
namespace kv {

// Orders 2 and 3: det(λE − A) expanded term by term (order 3 by Sarrus),
// each product of binomials multiplied out, then summed. Orders 2 to
// MaxListedMinorsOrder: the coefficients through the sums of the principal
// minors, every minor listed; above, the same rule with the sums alone.
// Order 1: p(λ) = λ − a₁₁.
MathDoc CharPolyWork(const TMatrix& a);

// The divisors of p(λ) that have all its irreducible factors, by degree,
// each put in for λ (its factors at A and their product shown as matrices
// up to MaxShownCheckOrder) until the first that gives the zero matrix; up
// to MaxMinPolyCheckOrder. Above it, where the values at A run to thousands
// of digits (seconds of work at order 100), the rule is said and the
// minimal polynomial named without them.
inline constexpr int MaxShownCheckOrder = 6;
inline constexpr int MaxMinPolyCheckOrder = 20;
MathDoc MinPolyWork(const TMatrix& a);

} // namespace kv
