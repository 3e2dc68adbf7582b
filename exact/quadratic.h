#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"
#include "exact/exact.h"

#include <string>
#include <vector>

// Exact arithmetic in a quadratic field Q(√d), and the eigenvalues that an
// irreducible quadratic factor of the characteristic polynomial gives, with
// their eigenvectors, exactly. No floating point anywhere: a root of
// λ² + Bλ + C is (−B ± s√d)/2 with B² − 4C = s²·d. Safe from any thread.
namespace kv {

// a + b·√d. Which d is the field's business (QuadField); a number on its own
// does not say.
struct QuadNumber {
    Fraction a{"0", "1"};
    Fraction b{"0", "1"};

    friend bool operator==(const QuadNumber&, const QuadNumber&) = default;
};

// Q(√d) for a squarefree integer d other than 0 and 1 (d = −1: the Gaussian
// rationals, √d = i). The constructor throws std::invalid_argument for any
// other d. The results are in lowest terms, so == compares values.
class QuadField {
public:
    explicit QuadField(std::string d);
    const std::string& d() const { return d_; }

    QuadNumber add(const QuadNumber& x, const QuadNumber& y) const;
    QuadNumber sub(const QuadNumber& x, const QuadNumber& y) const;
    QuadNumber mul(const QuadNumber& x, const QuadNumber& y) const;
    // Throws std::domain_error when y is 0.
    QuadNumber div(const QuadNumber& x, const QuadNumber& y) const;
    QuadNumber neg(const QuadNumber& x) const;
    // a − b·√d.
    QuadNumber conjugate(const QuadNumber& x) const;
    // The norm a² − d·b², a rational number.
    Fraction norm(const QuadNumber& x) const;

private:
    std::string d_;
};

QuadNumber Rational(const Fraction& q);
QuadNumber Whole(const std::string& integer);
bool IsZero(const QuadNumber& x);

// x = (p + r·√d)/q with integers p, r, q, q > 0 and gcd(p, r, q) = 1: the
// form a page writes.
struct SurdForm {
    std::string p;
    std::string r;
    std::string q;
};
SurdForm SurdFormOf(const QuadNumber& x);

// An integer D != 0 as s²·d, d squarefree with the sign of D, s > 0:
// 12 = 2²·3, −36 = 6²·(−1). Throws std::invalid_argument for 0.
struct SquarefreeSplit {
    std::string s;
    std::string d;
};
SquarefreeSplit SplitSquare(const std::string& integer);

// Eigenvectors over Q(√d) are found by elimination over the field, which at
// large orders grows its fractions fast: above this order only the values.
inline constexpr int MaxQuadraticVectorOrder = 12;

struct QuadraticEigenvector {
    std::vector<QuadNumber> v;  // an eigenvector, its entries free of denominators
    std::vector<QuadNumber> av; // A·v
    std::vector<QuadNumber> lv; // λ·v
};
struct QuadraticEigenvalue {
    std::vector<std::string> factor; // λ² + Bλ + C: "1", B, C
    int algebraic = 0;               // the factor's multiplicity
    std::string discriminant;        // B² − 4C
    SquarefreeSplit split;           // discriminant = s²·d
    QuadNumber value;                // (−B ± s√d)/2: the + root first, then the − root
    // The kernel of A − λE over Q(√d) the textbook way (a free unknown 1,
    // the others 0), each vector multiplied through by the least common
    // denominator of its entries; empty above MaxQuadraticVectorOrder.
    std::vector<QuadraticEigenvector> vectors;
    bool checked = false; // A·v = λ·v held exactly for every vector
};
// Rows == Cols >= 1. The two roots of each irreducible factor of degree 2 of
// the characteristic polynomial, in the factors' order of ExactEigen (given
// as `eigen`, ExactEigen(a)). The factors of degree 3 and more are not here.
std::vector<QuadraticEigenvalue> ExactQuadraticEigen(const TMatrix& a, const EigenReport& eigen);

} // namespace kv
