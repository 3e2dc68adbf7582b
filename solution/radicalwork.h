#pragma once

#include "exact/quadratic.h"
#include "solution/mathdoc.h"

#include <string>
#include <vector>

// The eigenvalues of a quadratic factor in radicals and their eigenvectors
// over Q(√d), written as a textbook writes them (the numbers from
// exact/quadratic.h). Safe from any thread.
namespace kv {

// x of Q(√d) as a page writes it: 1 + √2, 2 − 3i, (1 + √5)/2, i√3, −3/2, 0;
// √−1 is i and √−m is i√m.
std::string SurdText(const QuadNumber& x, const std::string& d);

// A vector of Q(√d) as a row: (i, 1)ᵀ.
Formula SurdVector(const std::vector<QuadNumber>& v, const std::string& d);

// For each quadratic factor: the equation, its discriminant split as s²·d,
// √D, and its two roots (p ± r√d)/q reduced.
MathDoc QuadraticRootsWork(const std::vector<QuadraticEigenvalue>& values);

// For each of the roots: the system (A − λE)·x = 0 over Q(√d), the basis of
// its solutions and the check A·v = λ·v, each side computed; above
// MaxQuadraticVectorOrder a note that the vectors are not written out.
MathDoc QuadraticVectorsWork(const std::vector<QuadraticEigenvalue>& values, int order);

} // namespace kv
