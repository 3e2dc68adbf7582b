#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"
#include "solution/mathdoc.h"

#include <optional>
#include <string>
#include <vector>

// The inverse and the square systems written out in full: the adjugate with
// every minor (orders up to MaxFullAdjugateOrder), Gauss–Jordan on [A | E],
// x = A⁻¹·B with the way A⁻¹ was found, Cramer with D and every Dᵢ
// expanded; each ends with its check (solution/checkwork.h). The cofactors
// are Aᵢⱼ and the adjugate Ã throughout. Safe from any thread; a shape that
// does not fit throws std::invalid_argument.
namespace kv {

inline constexpr int MaxFullAdjugateOrder = 5;
// Cramer's determinants are expanded up to order 4 and their method named
// up to this order.
inline constexpr int MaxNamedCramerOrder = 10;

enum class InverseMethod { GaussJordan, Adjugate };

// det A, then for each i, j: Aᵢⱼ = (−1)ⁱ⁺ʲ·Mᵢⱼ with Mᵢⱼ written out (order 2
// by ad − bc, 3 by Sarrus, 4 along its best line), Ã = (Aᵢⱼ)ᵀ, A⁻¹ = Ã/det A
// and the check. Above MaxFullAdjugateOrder the cofactors' values alone, with
// a note; a zero determinant ends it with no inverse.
MathDoc AdjugateFullWork(const TMatrix& a);

// Gauss–Jordan on [A | E] (orders up to MaxTraceOrder), each step with its
// matrix, then A⁻¹ and the check.
MathDoc GaussJordanInverseWork(const TMatrix& a);
// The same with A⁻¹ already computed (ExactInverse(a)).
MathDoc GaussJordanInverseWork(const TMatrix& a, const std::optional<std::vector<Fraction>>& inv);

// x = A⁻¹·B: how A⁻¹ was found (by `method`; the adjugate up to
// MaxFullAdjugateOrder, Gauss–Jordan otherwise, said so), the product
// written out entry by entry up to order 4, x, and the check A·x = B.
MathDoc MatrixMethodFullWork(const TMatrix& a, const TMatrix& b, InverseMethod method);
// The same with det A already computed.
MathDoc MatrixMethodFullWork(const TMatrix& a, const TMatrix& b, InverseMethod method,
                             const std::string& det);

// Cramer's rule: D and every Dᵢ written out (order 3 by Sarrus, order 2 by
// ad − bc, order 4 along the line with most zeros), up to
// MaxNamedCramerOrder by Gauss with the method named; xᵢ = Dᵢ/D and the
// check A·x = B.
MathDoc CramerFullWork(const TMatrix& a, const TMatrix& b);
// The same from the determinants already computed (ExactCramer(a, b)).
MathDoc CramerFullWork(const TMatrix& a, const TMatrix& b, const CramerWork& w);

} // namespace kv
