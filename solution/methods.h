#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"
#include "exact/factor.h"
#include "exact/steps.h"
#include "solution/mathdoc.h"

#include <string>
#include <vector>

// The tasks of the window "Точный расчёт" beyond its first four answers, and
// the textbook methods written out as a student is expected to show them.
// Every function builds a MathDoc (solution/mathdoc.h) from the exact answers of
// exact/exact.h and exact/algebra.h; none of them checks more than it says:
// the window checks the shapes first, a shape that does not fit throws
// std::invalid_argument. Safe from any thread.
namespace kv {

// The polynomial of the coefficients (highest power first) in the variable,
// as a student writes it: λ³ − 6λ² + 11λ − 6; a coefficient 1 left out, the
// zero terms left out; "0" for the zero polynomial.
Formula PolynomialFormula(const std::vector<std::string>& coeffs, const std::string& var = "λ");

// A monic integer polynomial factored over the rationals: the linear factors
// first, by their roots ascending ((λ − 1)(λ + 2)²), then the others by
// degree; a polynomial that does not factor comes back as it is.
Formula FactoredFormula(const std::vector<std::string>& coeffs, const std::string& var = "λ");
// The same from factors already found (FactorOverQ, exact/factor.h), in
// their order.
Formula FactoredFormula(const std::vector<RationalFactor>& factors, const std::string& var = "λ");

// An approximate complex number as the page shows it: "0,5 + 0,866i",
// "−2", "1,732i"; six significant digits, the decimal comma.
std::string ComplexText(std::complex<double> z);

// The rule of Sarrus for an order-3 matrix: the six products and their sum.
// `name` is what the determinant is called ("det A", "M₁₂" as a Formula).
MathDoc SarrusWork(const TMatrix& a, const Formula& name);

// The expansion along LaplaceLine, orders 2..4: the terms sign · a_ij · M_ij
// (the zero ones named and skipped), each minor written out (order 2 by the
// formula ad − bc, order 3 by Sarrus), then the sum.
inline constexpr int MaxLaplaceOrder = 4;
MathDoc LaplaceWork(const TMatrix& a);

// The inverse through the adjugate, orders 1..MaxAdjugateOrder: det A, the
// cofactors (each written out up to order 3, their table above), adj A = Cᵀ
// and A⁻¹ = adj A / det A; a zero determinant ends it with no inverse.
inline constexpr int MaxAdjugateOrder = 6;
MathDoc AdjugateWork(const TMatrix& a);
// The same from det A and, when it is not 0, the cofactors already computed
// (ExactCofactors); and the inverse they give, adj A / det A.
MathDoc AdjugateWork(const TMatrix& a, const std::string& det,
                     const std::vector<std::string>& cofactors);
std::vector<Fraction> AdjugateInverse(int n, const std::string& det,
                                      const std::vector<std::string>& cofactors);

// Cramer's rule: D, each D_i with its matrix and value, x_i = D_i / D
// reduced; D = 0 says why the rule does not apply.
MathDoc CramerMethodWork(const TMatrix& a, const TMatrix& b);
// The same from the determinants already computed (ExactCramer(a, b)).
MathDoc CramerMethodWork(const TMatrix& a, const TMatrix& b, const CramerWork& w);

// x = A⁻¹·B: A⁻¹, the product and x; a singular A says the method does not
// apply.
MathDoc MatrixMethodWork(const TMatrix& a, const TMatrix& b);
// The same from the answers already computed: det A, and when it is not 0
// the inverse (n * n) and the solution x.
MathDoc MatrixMethodWork(const TMatrix& a, const TMatrix& b, const std::string& det,
                         const std::vector<Fraction>& inverse, const std::vector<Fraction>& x);

// Gauss-Jordan on [A | B] (orders up to 20, as EliminationSteps allows),
// the trace as TraceWork (solution/steptext.h) writes it; with b null, the
// trace reduces A alone.
MathDoc EliminationWork(const TMatrix& a, const TMatrix* b);

// The general solution, after the trace: rank A and rank [A | B], the basic
// and the free unknowns, each basic one through the free ones, the particular
// solution x₀, the fundamental system v₁ … v_k and x = x₀ + t₁·v₁ + …. With b
// null, the homogeneous system A·x = 0 (the kernel).
MathDoc GeneralSolutionAnswer(const TMatrix& a, const TMatrix* b);
// The same from the solution already computed (ExactGeneralSolve of A and B,
// or of A and a zero column when homogeneous).
MathDoc GeneralSolutionAnswer(const TMatrix& a, bool homogeneous, const GeneralSolution& g);

// Eigenvectors for each rational eigenvalue λ: A − λE, its reduced row
// echelon form and the basis of its kernel.
MathDoc EigenvectorWork(const TMatrix& a, const EigenReport& eigen);

} // namespace kv
