#pragma once

#include "exact/exact.h"

#include <string>

// The compact blackboard notation of one elementary row operation, shared by
// the elimination steps and the checks of a student's own operations, so
// that what the program writes is what it reads back. Rows are numbered from
// 1, as "С" with subscript digits; a factor of 1 is left out, a negative one
// takes the minus sign U+2212:
//   "С₁ ↔ С₃"   "С₂ ← 1/3·С₂"   "С₂ ← −С₂"   "С₃ ← С₃ − 2·С₁"   "С₃ ← С₃ + С₁"
namespace kv {

// f as the notation writes a factor: "2", "−1/3", "0".
std::string FactorFormulaText(const Fraction& f);

std::string SwapFormula(int first, int second);
// target <- factor * target.
std::string ScaleFormula(int target, const Fraction& factor);
// target <- target + factor * source.
std::string AddMultipleFormula(int target, int source, const Fraction& factor);

} // namespace kv
