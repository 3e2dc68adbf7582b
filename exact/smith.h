#pragma once

#include "exact/flintwrap.h"

#include <string>
#include <vector>

// The Smith form's invariant factors, for exact/ only.
namespace kv::detail {

// The invariant factors d1 | d2 | ... of a (any shape, at least 1 x 1):
// min(rows, cols) non-negative integers, zeros last. Reads the thread's stop
// flag (exact/stop.h) between pivots and throws Stopped when it is set.
//
// How: for a square nonsingular a, D = |det a| and a divisor s of the
// largest invariant factor d_n from two rational solves (the lcm of their
// denominators). Every d_i with i < n divides D / s, so an elimination over
// Z / (D / s) gives them exactly, and d_n = D / (d_1 ... d_(n-1)): the answer
// holds whatever s the solves gave, only the modulus grows when s is small.
// Usually D / s is a few bits, and the elimination costs next to nothing.
// Any other a is first replaced by a basis of its row lattice (its Hermite
// form without the zero rows), then by a basis of that basis's column
// lattice: a square nonsingular matrix of order rank a with the same
// invariant factors.
std::vector<std::string> SmithInvariants(const IntMatrix& a);

// gcd(d_i(a), modulus) for i = 1 .. min(rows, cols) as a 1 x min(rows, cols)
// matrix, by elimination over Z / modulus (modulus >= 2); a is overwritten.
// Reads the stop flag as SmithInvariants does.
IntMatrix SmithModulo(IntMatrix& a, const fmpz* modulus);

} // namespace kv::detail
