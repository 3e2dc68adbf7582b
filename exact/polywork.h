#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"

#include <string>
#include <vector>

// The numbers of the characteristic and the minimal polynomial as a hand
// finds them, for the page that writes the method out: the principal minors
// whose sums are the coefficients, det(λE − A) expanded by the rule of
// Sarrus, and the divisors of p(λ) tried at A until one gives the zero
// matrix. Polynomials are their integer coefficients, highest power first.
// Rows == Cols >= 1 throughout (std::invalid_argument otherwise); safe from
// any thread.
namespace kv {

// The principal minors are listed (all C(n, k) of each order k) up to this
// order; above it only their sums, read from the coefficients.
inline constexpr int MaxListedMinorsOrder = 4;

struct PrincipalMinor {
    std::vector<int> lines; // the rows (and the same columns) kept, 1-based, ascending
    std::string value;
};
// p(λ) = λⁿ − E₁λⁿ⁻¹ + E₂λⁿ⁻² − … + (−1)ⁿEₙ, Eₖ the sum of the principal
// minors of order k (E₁ = tr A, Eₙ = det A).
struct CharPolySums {
    std::vector<std::string> coeffs;                 // ExactCharPoly(a)
    std::vector<std::string> sums;                   // E₁ … Eₙ
    std::vector<std::vector<PrincipalMinor>> minors; // minors[k − 1]: those of order k, in
                                                     // lexicographic order of their lines;
                                                     // empty above MaxListedMinorsOrder
};
CharPolySums ExactCharPolySums(const TMatrix& a);

// det(λE − A) for orders 2 and 3, term by term: order 2 as
// (λ − a₁₁)(λ − a₂₂) − a₁₂a₂₁, order 3 by the six products of Sarrus (the
// three of the main diagonal's direction with +, the three others with −).
// The entries of λE − A are λ − aᵢᵢ on the diagonal ({"1", −aᵢᵢ}) and −aᵢⱼ
// off it ({−aᵢⱼ}).
struct ExpansionTerm {
    bool plus;
    std::vector<int> rows, cols;                   // 1-based, the factors' places
    std::vector<std::vector<std::string>> factors; // the entries of λE − A
    std::vector<std::string> product;              // the factors multiplied out, without the sign
};
struct CharPolyExpansion {
    std::vector<ExpansionTerm> terms;
    std::vector<std::string> total; // the signed sum: ExactCharPoly(a)
};
// Orders 2 and 3 only (std::invalid_argument otherwise).
CharPolyExpansion ExactCharPolyExpansion(const TMatrix& a);

// The minimal polynomial divides p(λ) and has each of its irreducible
// factors; the candidates are those products q₁^e₁·…·q_m^e_m, 1 <= eᵢ <= the
// multiplicity of qᵢ, by degree, within a degree by the exponents compared
// from the first factor. Each is evaluated at A until the first that gives
// the zero matrix: that one is the minimal polynomial.
struct MinPolyCandidate {
    std::vector<int> exponents;      // one for each factor
    std::vector<std::string> coeffs; // the product
    std::vector<std::string> value;  // the product at A, n * n in row order
    bool zero;
};
struct MinPolyCheck {
    // The irreducible factors of p(λ) as ExactEigen orders them (the linear
    // ones first, by their roots ascending), each with its multiplicity.
    std::vector<PolyFactor> factors;
    std::vector<std::vector<std::string>> atA; // qᵢ(A), n * n each
    std::vector<MinPolyCandidate> tried;       // the last one is the minimal polynomial
    int skipped = 0; // candidates evaluated but not kept, before the last one, when there are many
    bool tooMany = false; // so many candidates that only the minimal polynomial was evaluated
};
MinPolyCheck ExactMinPolyCheck(const TMatrix& a);

} // namespace kv
