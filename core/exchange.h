#pragma once

#include "core/matrix.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A matrix on the clipboard: the three forms that Copy puts there and the
// reader of a pasted block. Every form that Copy makes pastes back to the
// same matrix.
namespace kv {

// The Rows x Cols part of m, each element in NumberText; nothing for a
// matrix that does not exist (the window says so before it copies).
//   plain: cells by '\t', every row ended by '\n' (a spreadsheet fills one
//          cell per element);
//   HTML:  "<table>", one "<tr>" line per row of "<td>" cells, "</table>";
//   LaTeX: "\begin{pmatrix}", rows by " \\", cells by " & ", "\end{pmatrix}",
//          each on its own line.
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
// (cells.size() == rows * cols): "a/b" in plain text and HTML, "\frac{a}{b}"
// (negative "-\frac{a}{b}") in LaTeX, a whole number as its numerator alone.
std::string FractionPlainText(int rows, int cols, std::span<const FractionView> cells);
std::string FractionHtml(int rows, int cols, std::span<const FractionView> cells);
std::string FractionLatex(int rows, int cols, std::span<const FractionView> cells);

// Reads a pasted block into a new matrix (zero outside its Rows x Cols).
//
// The block may stand inside one pair of brackets, "[...]" or "(...)", or a
// LaTeX environment: \begin{E} ... \end{E} with E one of matrix, pmatrix,
// bmatrix, Bmatrix, vmatrix, Vmatrix, smallmatrix, optionally inside
// \left<d> ... \right<d> and "$...$", "$$...$$" or "\[...\]". A leading UTF-8
// byte-order mark and blank lines (or blank text) at both ends are ignored.
//
// Rows and cells:
//   - LaTeX (one of the LaTeX wrappers above, or a '&' or "\\" anywhere):
//     rows by "\\", cells by '&'; newlines are blanks. An empty last row
//     after a final "\\" is ignored.
//   - otherwise, rows by line breaks (\n, \r\n or \r), cells by tabs, ','
//     or ';', or by blanks; but a block of one line (blank lines at its ends
//     dropped) parts its rows by ';' (as in "[1 2; 3 4]") and its cells by
//     the rest. So "1;2;3" (also followed by a line break) is a column of
//     three, "1;2\n3;4" two rows of two.
//   Blanks next to a separator belong to it and a run of blanks is one
//   separator; two separators with nothing between them hold an empty cell.
//   One separator at the very end of a row (a spreadsheet's trailing tab, the
//   ';' of "1 2;" followed by a line break) is ignored.
// A text that starts with '<' is read as an HTML table instead: each <tr> a
// row, each <td> or <th> a cell, its text without tags and blanks.
// Each cell is read by ReadInteger.
//
// Refusals, all MsgKind::Error, the first that applies in this order:
//   EmptyPasteText                           nothing but blanks and brackets;
//   "Больше 100 строк";
//   "Больше 100 столбцов: в строке R — N элементов" (the first such row);
//   "Строки разной длины: в строке R — N элементов, а в первой — M";
//   "Строка R, столбец C: «text» — не целое число" (the first bad cell in
//   row order; a text over 24 characters is cut and ended with "…");
//   "Строка R, столбец C: пустой элемент".
std::variant<TMatrix, Refusal> ParseMatrixText(std::string_view text);

inline constexpr char EmptyPasteText[] = "В буфере обмена нет матрицы";

// "элемент", "элемента" or "элементов", as Russian counts them after n.
const char* ElementsWord(long long n);

} // namespace kv
