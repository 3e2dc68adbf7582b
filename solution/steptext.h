#pragma once

#include "exact/exact.h"
#include "exact/steps.h"

#include <atomic>
#include <span>
#include <string>
#include <vector>

// The trace of an elimination in words, UTF-8, for the window that shows it:
// a grid of fractions in columns, each step in words and in the compact
// notation of the blackboard, and the whole trace with its matrices.
//
// In a step, rows are numbered from 1; a negative number takes the
// typographic minus "−" (U+2212), a fraction is written "1/3", a whole number
// without "/1".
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

// "a/b", a whole number as its numerator alone; the sign is the ASCII '-' of
// the exact results.
std::string FractionText(const Fraction& f);

// rows x cols fractions (row order), each as FractionText; each column
// right-aligned to its widest cell, columns parted by two blanks, every row
// ended by '\n'. bar > 0 puts "  |  " between columns bar and bar + 1
// (1-based) instead. widths, when given (one per column), are the least
// widths of the columns: a trace lays every matrix out at the widths of all
// of them, so that its columns and its bar stay put from step to step.
std::string FractionColumns(int rows, int cols, std::span<const Fraction> cells, int bar = 0,
                            std::span<const std::size_t> widths = {});
// Widens widths (one per column, row order cells) to the cells' texts.
void WidenColumns(std::vector<std::size_t>& widths, std::span<const Fraction> cells);

struct TraceTexts {
    std::string text;
    std::string latex;
};
// The trace in words: what the elimination brings the matrix to, "Исходная
// матрица:" and the start, then for each step "Шаг k. " with StepWords and
// StepFormula (solution/steptext.h) and the working matrix after it
// (FractionColumns, a bar before the augmented part), parted by empty lines;
// a closing line (for the determinant with exactDet, its value). latex is
// the same as a fragment for an article with amsmath: the lines of words as
// comments (LatexComment, solution/tracelatex.h), each matrix a display of its
// own (FractionArrayLatex, core/copyforms.h, with the bar), a step's matrix
// after its StepFormulaLatex and tagged with its number, and for the
// determinant "\det A = " and its value.
// stop, when given, is read before each step: once it is set the texts end
// there, for a caller that drops them.
TraceTexts TraceText(const StepTrace& trace, const std::string& exactDet,
                     const std::atomic<bool>* stop = nullptr);

} // namespace kv
