#pragma once

#include "core/matrix.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The three forms that Copy puts on the clipboard, for a matrix of integers
// and for a grid of fractions. The paste reader (core/pastereader.h) reads
// every one of them back.
//
// The LaTeX forms are fragments that compile in a plain article with
// amsmath, ASCII only: a display "\[ ... \]" around an array between
// \left( and \right) (pmatrix stops at 10 columns), '-' for the minus.
namespace kv {

// The Rows x Cols part of m, each element in NumberText; nothing for a
// matrix that does not exist (the window says so before it copies).
//   plain: cells by '\t', every row ended by '\n' (a spreadsheet fills one
//          cell per element);
//   HTML:  "<table>", one "<tr>" line per row of "<td>" cells, "</table>";
//   LaTeX: "\[", "\left(\begin{array}{cc}" (one 'c' a column), rows by
//          " \\", cells by " & ", "\end{array}\right)", "\]", each on
//          its own line.
std::string MatrixPlainText(const TMatrix& m);
std::string MatrixHtml(const TMatrix& m);
std::string MatrixLatex(const TMatrix& m);

// A fraction's numerator and denominator texts, as the exact results give
// them: the sign on the numerator, a denominator of "1" for a whole number.
using FractionView = std::pair<std::string_view, std::string_view>;

// The views of any range of fractions with members `num` and `den`; the
// range must outlive them.
template <class Fractions>
std::vector<FractionView> FractionViews(const Fractions& fractions) {
    std::vector<FractionView> views;
    for (const auto& f : fractions) {
        views.emplace_back(f.num, f.den);
    }
    return views;
}

// The same three forms for a rows x cols grid of fractions in row order
// (cells.size() == rows * cols): "a/b" in plain text and HTML, "\dfrac{a}{b}"
// (negative "-\dfrac{a}{b}") in LaTeX, a whole number as its numerator
// alone. In LaTeX a grid that holds a fraction parts its rows by
// " \\[6pt]", so that the stacked fractions of two rows do not touch.
std::string FractionPlainText(int rows, int cols, std::span<const FractionView> cells);
std::string FractionHtml(int rows, int cols, std::span<const FractionView> cells);
std::string FractionLatex(int rows, int cols, std::span<const FractionView> cells);

// The array of FractionLatex alone, from "\left(" to "\right)" with no line
// end, to stand in a formula; bar > 0 draws the bar of an augmented matrix
// after column bar (1-based): "{cc|c}"; bars puts it between "\left|" and
// "\right|", a determinant. Every matrix of the LaTeX forms, the written
// solution's too, is this array.
std::string FractionArrayLatex(int rows, int cols, std::span<const FractionView> cells, int bar = 0,
                               bool bars = false);

// formula as a display of its own: "\[\n" formula "\n\]\n".
std::string LatexDisplay(const std::string& formula);

} // namespace kv
