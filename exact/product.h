#pragma once

#include "core/matrix.h"
#include "exact/exact.h"

#include <string>
#include <vector>

// Exact products for the checks at the end of a solution (A·A⁻¹ = E,
// A·x = b, A·v = λ·v, Aᵏ = Aᵏ⁻¹·A). Safe from any thread.
namespace kv {

// The Rows x Cols part of a as fractions, row order.
std::vector<Fraction> FractionsOf(const TMatrix& a);

// x (rows x inner) times y (inner x cols), both in row order; the result
// reduced (the inputs need not be); throws std::invalid_argument when a size
// does not match or a denominator is 0, and kv::Stopped (exact/stop.h)
// between its blocks of rows once this thread's stop flag is set.
std::vector<Fraction> ExactProduct(int rows, int inner, int cols, const std::vector<Fraction>& x,
                                   const std::vector<Fraction>& y);

// Whole numbers as fractions, and back (std::invalid_argument for one that
// is not whole).
std::vector<Fraction> WholeFractions(const std::vector<std::string>& integers);
std::vector<std::string> WholeTexts(const std::vector<Fraction>& fractions);

// E of order n as fractions.
std::vector<Fraction> IdentityFractions(int n);

} // namespace kv
