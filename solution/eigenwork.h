#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"
#include "exact/quadratic.h"
#include "solution/mathdoc.h"

#include <complex>
#include <vector>

// Eigenvalues and eigenvectors as a textbook writes them: the rational
// eigenvalues exactly, the roots of each irreducible quadratic factor in
// radicals ((p ± r√d)/q, i for √−1), the roots of the factors of degree 3
// and more as certified decimals; the eigenvectors of the first two kinds
// exactly, each with its check A·v = λ·v. `eigen` is ExactEigen(a) and
// `quadratic` ExactQuadraticEigen(a, eigen). Safe from any thread.
namespace kv {

// The answer: p(λ) factored, the eigenvalues (each with its multiplicities),
// the eigenvectors.
MathDoc EigenAnswer(const TMatrix& a, const EigenReport& eigen,
                    const std::vector<QuadraticEigenvalue>& quadratic);

// The method: for each rational λ, A − λE (A − 2E, A + E: never "− (−1)"),
// its reduced row echelon form and the basis of its kernel, each vector
// checked; the quadratic roots worked from the discriminant and their
// vectors over Q(√d), checked.
MathDoc EigenFullWork(const TMatrix& a, const EigenReport& eigen,
                      const std::vector<QuadraticEigenvalue>& quadratic);

// The eigenvalues not given exactly (those of factors of degree 3 and more):
// eigen.approximate without the rational and the quadratic ones.
std::vector<std::complex<double>>
ApproximateOnly(const EigenReport& eigen, const std::vector<QuadraticEigenvalue>& quadratic);

} // namespace kv
