#pragma once

#include "exact/steps.h"

#include <string>
#include <string_view>

// The trace of an elimination in LaTeX, beside its text (solution/steptext.h),
// for a fragment that compiles in a plain article with amsmath: the compact
// notation of a step in math mode, and the words as comments, since the
// article's fonts carry no Cyrillic. ASCII only outside the comments' words.
namespace kv {

// StepFormula in math mode, the rows as \mathrm{C} with a subscript, a
// fraction as \frac, the minus as '-':
//   Swap(1, 3)            "\mathrm{C}_{1} \leftrightarrow \mathrm{C}_{3}"
//   Scale(2, -1/3)        "\mathrm{C}_{2} \leftarrow -\frac{1}{3} \cdot \mathrm{C}_{2}"
//   AddMultiple(3, 1, -2) "\mathrm{C}_{3} \leftarrow \mathrm{C}_{3} - 2 \cdot \mathrm{C}_{1}"
//   AddMultiple(3, 1, 1)  "\mathrm{C}_{3} \leftarrow \mathrm{C}_{3} + \mathrm{C}_{1}"
std::string StepFormulaLatex(const RowStep& step);

// One line of text (no line break in it) as a LaTeX comment, "% " before it
// and '\n' after it; an empty line stays empty (a paragraph break). The minus
// U+2212 becomes '-' and "⁻¹" "^{-1}", as in the formulas.
std::string LatexComment(std::string_view line);

} // namespace kv
