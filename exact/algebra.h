#pragma once

#include "core/matrix.h"
#include "exact/exact.h"

#include <complex>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The rest of a first course in linear algebra, exact. Every function reads only the Rows x Cols
// part of its matrices, is safe from any thread, and throws std::invalid_argument on a shape that
// does not fit (the windows check first). Integers are decimal text, '-' only in front.
namespace kv {

// Rows == Cols >= 1. The n + 1 coefficients of det(x*I - A), from x^n (always "1") down to x^0.
std::vector<std::string> ExactCharPoly(const TMatrix& a);

// Rows == Cols >= 1. The monic minimal polynomial, highest power first.
std::vector<std::string> ExactMinPoly(const TMatrix& a);

// Any shape (a exists). The reduced row echelon form: Rows * Cols fractions in row order.
std::vector<Fraction> ExactRref(const TMatrix& a);

// Any shape (a exists). A basis of { x : A*x = 0 }, the textbook one: one vector for each column j
// of A without a pivot in its RREF, ascending; it has 1 at j, 0 at the other pivot-less columns and
// minus RREF(row of pivot p, column j) at each pivot column p; then it is multiplied by the least
// positive integer that makes every entry whole. Each vector has Cols integers. Empty when the
// rank is Cols.
std::vector<std::vector<std::string>> ExactNullSpace(const TMatrix& a);

struct GeneralSolution {
    ExactSolution::Kind kind;         // as ExactSolve
    int rank;                         // rank of a
    std::vector<Fraction> particular; // ExactSolve(a, b).x (free unknowns 0); None: empty
    std::vector<int> freeColumns;     // 1-based columns of a without a pivot, ascending
    std::vector<std::vector<std::string>> basis; // Many: ExactNullSpace(a); otherwise empty
};
// a is m x n, b is m x 1 (as ExactSolve). x = particular + t1*basis[0] + ... + tk*basis[k-1].
GeneralSolution ExactGeneralSolve(const TMatrix& a, const TMatrix& b);

// Rows == Cols >= 1, k >= 0: A^k, n * n integers in row order; A^0 = I. Throws std::length_error,
// before any work, when PowerEntryBits(a, k) (exact/estimate.h: a bound on every entry) passes
// PowerEntryBitsLimit (a million bits) or n^2 times it passes PowerAnswerBitsLimit (16 MiB of
// integers), so that no k it accepts can exhaust memory: the whole call, text included, stays
// under 300 MB.
std::vector<std::string> ExactPower(const TMatrix& a, std::int64_t k);

// Any shape (a exists). The Hermite normal form by rows: H = U*A with U unimodular, H in row
// echelon form, every pivot positive, every entry above a pivot in 0 .. pivot - 1, zero rows last.
// Rows * Cols integers in row order.
std::vector<std::string> ExactHermite(const TMatrix& a);

// Any shape (a exists). The invariant factors d1 | d2 | ... of the Smith normal form, min(Rows,
// Cols) non-negative integers, zeros last.
std::vector<std::string> ExactSmith(const TMatrix& a);

struct RationalEigenvalue {
    std::string value; // an integer: a rational root of a monic integer
                       // polynomial is whole
    int algebraic;     // its multiplicity in the characteristic polynomial
    std::vector<std::vector<std::string>> vectors; // ExactNullSpace(A - value*I): a basis of its
                                                   // eigenvectors, size = geometric multiplicity
};
struct PolyFactor {
    std::vector<std::string> coeffs; // monic, irreducible over Q, degree >= 2, highest power first
    int multiplicity;
};
struct EigenReport {
    std::vector<RationalEigenvalue> rational; // ascending by value
    std::vector<PolyFactor> otherFactors;     // the other irreducible factors of the characteristic
                                              // polynomial, by degree, then by the coefficients
                                              // compared as integers from the highest power down
    std::vector<std::complex<double>> approximate; // all n eigenvalues with multiplicity, each the
                                                   // nearest double to the true value, ascending by
                                                   // real part, then by imaginary part
};
// Rows == Cols >= 1.
EigenReport ExactEigen(const TMatrix& a);

// Rows == Cols >= 1, b n x 1. Cramer's rule written out: D = det A and D_i = det of A with column i
// replaced by b, so that x_i = D_i / D when D != 0.
struct CramerWork {
    std::string d;
    std::vector<std::string> di; // D_1 .. D_n
};
CramerWork ExactCramer(const TMatrix& a, const TMatrix& b);

// Rows == Cols >= 1: the n * n cofactors C_ij = (-1)^(i+j) * M_ij in row order (order 1: "1").
// adj A is their transpose, and A^-1 = adj A / det A.
std::vector<std::string> ExactCofactors(const TMatrix& a);

// Rows == Cols >= 2: the line along which a student expands the determinant (Laplace): the row or
// column with the most zero entries; on a tie rows before columns, then the lower index. 1-based.
struct ExpansionLine {
    bool isRow;
    int index;
};
ExpansionLine LaplaceLine(const TMatrix& a);

// Exercises for a teacher, reproducible from the seed (the same arguments give the same matrix on
// every machine: the generator is std::mt19937_64 seeded with `seed`, used only through its own
// output, never std::uniform_int_distribution, whose results differ between libraries).
// Every entry lies in -maxAbs .. maxAbs (1 <= maxAbs <= 32767). Each throws std::invalid_argument
// when the request cannot be met (e.g. |det| too large for maxAbs and n).
TMatrix GenerateWithDet(int n, std::int64_t det, int maxAbs, std::uint64_t seed); // det exact
TMatrix GenerateWithRank(int rows, int cols, int rank, int maxAbs,
                         std::uint64_t seed); // rank exact
// A square system with a unique integer solution x, |x_i| <= maxSolution; returns (A, b).
std::pair<TMatrix, TMatrix> GenerateSystem(int n, int maxAbs, int maxSolution, std::uint64_t seed);

} // namespace kv
