#pragma once

#include "exact/exact.h"
#include "exact/steps.h"

#include <string>

// A step of the trace in words and in the compact notation of the
// blackboard, UTF-8, for the window that shows it. Rows are numbered from 1;
// a negative number takes the typographic minus "−" (U+2212), a fraction is
// written "1/3", a whole number without "/1".
//
//   Swap(1, 3)            "Поменяем местами строки 1 и 3"                 "С₁ ↔ С₃"
//   Scale(2, 1/3)         "Строку 2 умножим на 1/3"                        "С₂ ← 1/3·С₂"
//   Scale(2, -1)          "Строку 2 умножим на −1"                         "С₂ ← −С₂"
//   AddMultiple(3, 1, -2) "К строке 3 прибавим строку 1, умноженную на −2" "С₃ ← С₃ − 2·С₁"
//   AddMultiple(3, 1, 1)  "К строке 3 прибавим строку 1"                   "С₃ ← С₃ + С₁"
//
// A factor of 1 (or -1) is left out of the compact form ("С₃ ← С₃ − С₁"); in
// words only "умноженную на 1" is left out, a negative factor is always said.
namespace kv {

// "2", "−1/3", "0".
std::string FactorText(const Fraction& f);

std::string StepWords(const RowStep& step);
std::string StepFormula(const RowStep& step);

} // namespace kv
