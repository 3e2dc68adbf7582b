#pragma once

#include "exact/exact.h"
#include "exact/steps.h"
#include "solution/mathdoc.h"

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
// The compact notation as the page holds it (the rows' numbers as indices),
// and as its plain text.
Formula StepFormulaOf(const RowStep& step);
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

// The trace as a page: what the elimination brings the matrix to, "Исходная
// матрица:" and the start, then for each step "Шаг k. " with StepWords and
// StepFormulaOf and the working matrix after it (with the bar before the
// augmented part), and a closing line (for the determinant with exactDet,
// its value). `drop` leaves out the last column of every matrix: the zero
// right-hand side of a Solve trace on A alone. stop, when given, is read
// before each step: once it is set the page ends there, for a caller that
// drops it.
MathDoc TraceWork(const StepTrace& trace, const std::string& exactDet, bool drop = false,
                  const std::atomic<bool>* stop = nullptr);

// TraceWork's page in its two copy forms (PlainText and LatexText).
struct TraceTexts {
    std::string text;
    std::string latex;
};
TraceTexts TraceText(const StepTrace& trace, const std::string& exactDet,
                     const std::atomic<bool>* stop = nullptr);

} // namespace kv
