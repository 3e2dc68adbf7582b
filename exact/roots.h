#pragma once

#include "exact/flintwrap.h"

#include <flint/fmpz_poly.h>

#include <complex>
#include <vector>

// Certified double approximations of the roots of an integer polynomial, for
// exact/ only.
namespace kv::detail {

// LAPACK's double eigenvalues of the square a (all n, with multiplicity),
// empty when it does not converge: seeds for the roots of the factors of
// a's characteristic polynomial.
std::vector<std::complex<double>> DoubleEigenvalues(const IntMatrix& a);

// The roots of the irreducible monic p (degree >= 2), each the nearest
// double to the true root in both parts, proven: real roots with an
// imaginary part of exactly 0, roots of real part 0 with exactly 0 there.
// The order is unspecified. near: doubles near the roots of a polynomial
// that p divides (DoubleEigenvalues), or too few to use.
//
// How: the deg p of `near` closest to a root of p by a Newton step (without
// them, the eigenvalues of p's companion matrix) seed arb's Durand-Kerner
// iteration at 128 bits, and arb's inclusion test proves one root in each
// ball. Where the seeds do not give disjoint balls in a few iterations
// (clustered roots, doubles that coincide), the iteration restarts from
// arb's own starting points on arb's own schedule. The precision doubles
// until every part rounds one way. Reads the thread's stop flag
// (exact/stop.h) between iterations and throws Stopped when it is set.
std::vector<std::complex<double>> CertifiedRoots(const fmpz_poly_struct* p,
                                                 const std::vector<std::complex<double>>& near);

// The same roots by arb_fmpz_poly_complex_roots alone, the precision doubled
// until every part rounds one way: the method before seeding, one call that
// cannot be stopped, kept for comparison.
std::vector<std::complex<double>> IsolatedRoots(const fmpz_poly_struct* p);

} // namespace kv::detail
