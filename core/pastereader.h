#pragma once

#include "core/matrix.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The reader of a block pasted from the clipboard: the forms that Copy makes
// (core/copyforms.h), what spreadsheets, text editors and LaTeX sources put
// there, and a refusal that says where the block goes wrong.
namespace kv {

// Reads a pasted block into a new matrix (zero outside its Rows x Cols).
//
// The block may stand inside one pair of brackets, "[...]", "{...}" or
// "(...)", or a LaTeX environment: \begin{E} ... \end{E} with E one of
// matrix, pmatrix, bmatrix, Bmatrix, vmatrix, Vmatrix, smallmatrix, or
// array with its columns ("{cc|c}": the bar is ignored), optionally inside
// \left<d> ... \right<d> and "$...$", "$$...$$" or "\[...\]". A leading
// UTF-8 byte-order mark and blank lines (or blank text) at both ends are
// ignored. The minus sign U+2212 and the dashes U+2012..U+2015 are read as
// '-' everywhere.
//
// Rows and cells:
//   - a list of rows, each in brackets of its own inside an outer pair:
//     "[[1, 2], [3, 4]]" (Python), "[[1 2]\n [3 4]]" (a NumPy print),
//     "{{1,2},{3,4}}"; also after a name in parentheses,
//     "array([[1, 2], [3, 4]])" (a dtype after the list is dropped), or
//     with the rows themselves in the parentheses, "matrix([1, 2], [3, 4])".
//     Cells by commas or blanks; a line break inside a row is a blank.
//   - LaTeX (one of the LaTeX wrappers above, or a '&' or "\\" anywhere):
//     rows by "\\", cells by '&'; newlines are blanks. An empty last row
//     after a final "\\" is ignored, and so are the space of a row break
//     ("\\[6pt]") and \hline before a row.
//   - otherwise, rows by line breaks (\n, \r\n or \r), cells by tabs, ','
//     or ';', or by blanks; but a block of one line (blank lines at its ends
//     dropped) parts its rows by ';' (as in "[1 2; 3 4]") and its cells by
//     the rest. So "1;2;3" (also followed by a line break) is a column of
//     three, "1;2\n3;4" two rows of two.
//   Blanks next to a separator belong to it and a run of blanks is one
//   separator; two separators with nothing between them hold an empty cell.
//   One separator at the very end of a row (a spreadsheet's trailing tab, the
//   ';' of "1 2;" followed by a line break) is ignored. Outside LaTeX a '-'
//   right after a digit starts a new cell, as in the views' text, where a
//   negative number as wide as the widest has no blank before it
//   ("999-999 999", "  5-2147483648"): every view's text reads back.
// A text that starts with '<' is read as an HTML table instead: each <tr> a
// row, each <td> or <th> a cell, its text without tags and blanks.
// Each cell is read by ReadInteger.
//
// The reading stops at the 101st row, and a row keeps only its first 100
// cells (the rest are counted): whatever its size, a block costs no more
// memory than about its own size.
//
// Refusals, all MsgKind::Error, the first that applies in this order:
//   EmptyPasteText                           nothing but blanks and brackets;
//   "Больше 100 строк";
//   "Больше 100 столбцов: в строке R — N элементов" (the first such row);
//   "Строки разной длины: в строке R — N элементов, а в первой — M";
//   "Строка R, столбец C: «text» — вне диапазона от -2147483648 до
//   2147483647" for a whole number that does not fit (HasIntegerForm), and
//   "Строка R, столбец C: «text» — не целое число" for any other text
//   (the first bad cell in row order);
//   "Строка R, столбец C: пустой элемент".
// The quoted text is at most 24 characters, a longer one cut and ended with
// "…"; a byte that begins no UTF-8 character counts as one and is quoted as
// U+FFFD, a control character as its picture (NUL as "␀", U+2400), so the
// message is valid UTF-8 and shows every character.
std::variant<TMatrix, Refusal> ParseMatrixText(std::string_view text);

// The same reading for numbers of another kind: the forms, the bounds and the
// refusals of ParseMatrixText, each cell handed to `cell` instead of
// ReadInteger. `shape` is called once, with the size, before the first cell;
// `cell` gets the row and column (from 0) and the cell's text (never empty)
// and returns nullopt when it has read it, or why the text is no number of
// its kind ("не число"), which the refusal quotes after the cell: "Строка R,
// столбец C: «text» — why". The first refusal stops the reading.
// With decimalCommas, a plain block (neither LaTeX nor a bracketed list nor
// HTML) whose every comma stands between two digits, and whose cells are
// parted by one other kind of separator (runs of blanks, tabs, or ';' where it
// does not part rows), keeps its commas inside the cells: "1,5 2,25" is two
// cells, as a Russian text or spreadsheet writes decimals. Otherwise commas
// part cells: "1,5" alone, or "1\t2,3;4" with its mix of separators.
struct PasteCellReader {
    std::function<void(int rows, int cols)> shape;
    std::function<std::optional<std::string>(int row, int col, std::string_view text)> cell;
    bool decimalCommas = false;
};
std::optional<Refusal> ReadPastedCells(std::string_view text, const PasteCellReader& reader);

inline constexpr char EmptyPasteText[] = "В буфере обмена нет матрицы";

} // namespace kv
