#pragma once

#include "core/matrix.h"
#include "exact/exact.h"
#include "solution/mathdoc.h"

#include <cstdint>
#include <string>
#include <vector>

// The check at the end of a solution: the answer put back, the product
// computed anew from the exact values (exact/product.h), the verdict always
// written in words ("Верно: A·x = B."), the product itself as matrices up to
// MaxWrittenCheckOrder. A failed check says so ("Ошибка: A·x ≠ B!"), it is
// never passed over. Safe from any
// thread; shapes that do not fit throw std::invalid_argument.
namespace kv {

inline constexpr int MaxWrittenCheckOrder = 4;

// A·A⁻¹ = E.
MathDoc InverseCheck(const TMatrix& a, const std::vector<Fraction>& inverse);

// A·x = B, b a column.
MathDoc SolutionCheck(const TMatrix& a, const TMatrix& b, const std::vector<Fraction>& x);

// A·v = λ·v for an integer λ.
MathDoc EigenvectorCheck(const TMatrix& a, const std::string& lambda,
                         const std::vector<std::string>& v);

// A·x₀ = B (b null: skipped, the homogeneous system) and A·vᵢ = 0 for each
// vector of the fundamental system.
MathDoc GeneralSolutionCheck(const TMatrix& a, const TMatrix* b, const std::vector<Fraction>& x0,
                             const std::vector<std::vector<std::string>>& basis);

// Aᵏ by another route, k >= 2: Aᵏ⁻¹·A against the power found.
MathDoc PowerCheck(const TMatrix& a, std::int64_t k, const std::vector<std::string>& power);

} // namespace kv
