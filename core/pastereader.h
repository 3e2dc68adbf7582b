#pragma once

#include "core/matrix.h"

#include <string_view>
#include <variant>

// The reader of a block pasted from the clipboard: the forms that Copy makes
// (core/copyforms.h), what spreadsheets, text editors and LaTeX sources put
// there, and a refusal that says where the block goes wrong.
namespace kv {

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
