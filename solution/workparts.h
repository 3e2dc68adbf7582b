#pragma once

#include "core/matrix.h"
#include "exact/exact.h"
#include "exact/steps.h"
#include "solution/mathdoc.h"

#include <string>
#include <vector>

// Small pieces the written-out methods share: matrices of the page made from
// exact values, and the names a textbook gives to A − λE and to q(A).
namespace kv {

MathMatrix CellsOf(int rows, int cols, const std::vector<std::string>& integers,
                   MathMatrix::Fence fence = MathMatrix::Fence::Round);
MathMatrix CellsOf(int rows, int cols, const std::vector<Fraction>& fractions);
// The Rows x Cols part of a.
MathMatrix CellsOf(const TMatrix& a, MathMatrix::Fence fence = MathMatrix::Fence::Round);

// name − λE as a textbook writes it for an integer λ: A − 2E, A + E, A − E,
// A (λ = 0); never "A − (−1)E".
Formula ShiftedName(const std::string& name, const std::string& lambda);

// The polynomial q (highest power first) with A put for λ: A² − 4A + 13E,
// A − 2E, A + E; `parenthesised` puts it in parentheses when it has more
// than one term, as a factor of a product.
Formula PolynomialAt(const std::vector<std::string>& q, const std::string& name,
                     bool parenthesised = false);

// "Шаг k. " with the step in words and in the blackboard's notation, then the
// working matrix after it.
void StepLines(MathDoc& doc, std::size_t number, const RowStep& step, MathMatrix after);

// "−3" → "3", "3" → "3".
std::string Magnitude(const std::string& integer);
bool IsNegativeText(const std::string& integer);

} // namespace kv
