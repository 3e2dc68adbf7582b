#pragma once

#include <string>
#include <vector>

// A polynomial over the integers factored over the rationals, the factors
// in the order a textbook writes them. Safe from any thread.
namespace kv {

struct RationalFactor {
    std::vector<std::string> coeffs; // primitive, leading coefficient > 0, highest power first
    int multiplicity;
};

// The factors of a nonzero polynomial of degree >= 1 (coefficients highest
// power first, the first not "0"; a constant factor is left out), each
// irreducible over Q. The order: by degree; linear factors by their root
// ascending ((x + 2)(x − 1)(x − 3)); the others by their coefficients
// compared as integers from the highest power down ((x² + 2)(x² + 10)).
// exact/algebra.h's eigenvalues list the factors of the characteristic
// polynomial in the same order. A text that is not an integer, or the zero
// polynomial, throws std::invalid_argument.
std::vector<RationalFactor> FactorOverQ(const std::vector<std::string>& coeffs);

// The product of the factors, each to its multiplicity, highest power first:
// FactorOverQ undone (up to the constant it leaves out). "1" for none.
std::vector<std::string> ExpandFactors(const std::vector<RationalFactor>& factors);

} // namespace kv
