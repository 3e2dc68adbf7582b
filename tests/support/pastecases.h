/*
 * Holds a table of pasted texts in many notations (spreadsheet cells, LaTeX, HTML, printed lists),
 * each next to the integers it stands for. A test can walk the table, give a reader the text and
 * compare the result with the rows. The variables are inline, so every source that includes the
 * header shares one copy, built before main and constant afterwards. The shared 2 x 2 result has
 * to be defined ahead of the table, which copies it while being initialised.
 */
#pragma once

// The blocks that the paste reader accepts, each with the matrix it reads:
// the editor's reader is tested on them, and every reader of other numbers
// built on the same layout must read them alike.

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace kvtest {

// An aggregate filled by position, so the order of its fields is the order of the braces in the
// table.
struct Accepted {
    // Distinct and purely alphanumeric in every case, as GoogleTest requires of a name used as a
    // parameterised test's suffix.
    const char* name;
    // Views a string literal, which lives as long as the program; a view of a temporary
    // std::string would dangle. The length is taken up to the first NUL.
    std::string_view text;
    // The outer vector holds rows, the inner ones cells; in every case all rows have the same
    // length and none is empty.
    std::vector<std::vector<std::int32_t>> rows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Accepted; a failure then shows the case's name.
inline void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<std::vector<std::int32_t>> k22 = {{1, 2}, {3, 4}};

// A semicolon's meaning depends on its surroundings: "1;2\n3;4" separates cells, "1 2; 3 4"
// separates rows, and "1;2;3" alone gives a column of three. Trailing tabs and a final LaTeX row
// break add no empty cell or row. A minus also starts a new number, so "  5-2147483648" gives 5
// and INT32_MIN, whose magnitude fits only with its sign. The byte order mark is a literal of its
// own because a hex escape would swallow the digit 1 after it.
inline const Accepted kAccepted[] = {
    {"Tabs", "1\t2\n3\t4", k22},
    {"SpreadsheetCrLf", "1\t2\r\n3\t4\r\n", k22},
    {"SpreadsheetTrailingTab", "1\t2\t\r\n3\t4\t\r\n", k22},
    {"CarriageReturnsOnly", "1 2\r3 4\r", k22},
    {"RunsOfBlanks", "   1    2  \n  3 4   ", k22},
    {"Commas", "1,2\n3,4", k22},
    {"CommasAndBlanks", "1 , 2\n3,  4", k22},
    {"SemicolonsAsCellsOnLines", "1;2\n3;4", k22},
    {"MixedSeparators", "1\t2,3;4 5\n6 7\t8;9,0", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 0}}},
    {"SemicolonsAsRowsOnOneLine", "1 2; 3 4", k22},
    {"OneLineOfSemicolonsIsAColumn", "1;2;3", {{1}, {2}, {3}}},
    {"OneLineOfSemicolonsAndALineBreak", "\n1;2;3\r\n", {{1}, {2}, {3}}},
    {"OneLine", "5 6 7", {{5, 6, 7}}},
    {"BracketsAndSemicolonRows", "[1 2; 3 4]", k22},
    {"BracketsOverLines", "[1, 2;\n 3, 4]", k22},
    {"Parentheses", "(1 2\n3 4)", k22},
    {"BlankLinesAtTheEnds", "\n \n\t\n1 2\n3 4\n\n  \n", k22},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "1 2\n3 4",
     k22},
    {"SignsAndHex", "-5 +7 $1F 0x10 x0A", {{-5, 7, 31, 16, 10}}},
    {"Limits", "-2147483648\t2147483647", {{INT32_MIN, INT32_MAX}}},
    {"OneElement", "42", {{42}}},
    {"OneElementInBrackets", "[-3]", {{-3}}},
    {"Pmatrix", "\\begin{pmatrix}\n1 & 2 \\\\\n3 & 4\n\\end{pmatrix}\n", k22},
    {"BmatrixOnOneLine", "\\begin{bmatrix}1&2\\\\3&4\\end{bmatrix}", k22},
    {"LatexFinalRowBreak", "\\begin{matrix} 1 & 2 \\\\ 3 & 4 \\\\ \\end{matrix}", k22},
    {"LeftRightAroundMatrix", "\\left( \\begin{matrix} 1 & 2 \\\\ 3 & 4 \\end{matrix} \\right)",
     k22},
    {"LeftRightAlone", "\\left[ 1 & 2 \\\\ 3 & 4 \\right]", k22},
    {"LeftRightControlWords", "\\left\\lvert 1 & 2 \\\\ 3 & 4 \\right\\rvert", k22},
    {"InlineMath", "$\\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix}$", k22},
    {"DisplayMath", "\\[\n\\begin{vmatrix} 1 & 2 \\\\ 3 & 4 \\end{vmatrix}\n\\]", k22},
    {"BareLatexRows", "1 & 2 \\\\ 3 & 4", k22},
    {"LatexColumn", "\\begin{pmatrix} 1 \\\\ -2 \\end{pmatrix}", {{1}, {-2}}},
    {"HtmlTable", "<table>\n<tr><td>1</td><td>2</td></tr>\n<tr><td>3</td><td>4</td></tr>\n</table>",
     k22},
    {"HtmlWithAttributesAndTags",
     "<html><body><TABLE border=1><thead><tr><th>1</th><th> 2 </th></tr></thead>"
     "<tr><td align=right><b>3</b><td>4</tr></table></body></html>",
     k22},
    // Lists of rows as programs print them.
    {"PythonList", "[[1, 2], [3, 4]]", k22},
    {"PythonListTrailingComma", "[[1, 2], [3, 4],]", k22},
    {"PythonListOneRow", "[[1, 2, 3]]", {{1, 2, 3}}},
    {"PythonListColumn", "[[1], [-2]]", {{1}, {-2}}},
    {"NumPyPrint", "[[1 2]\n [3 4]]", k22},
    {"NumPyPrintPadded", "[[ 1 -2]\n [-3  4]]", {{1, -2}, {-3, 4}}},
    {"NumPyPrintRowOverTwoLines",
     "[[ 1  2  3\n   4]\n [ 5  6  7\n   8]]",
     {{1, 2, 3, 4}, {5, 6, 7, 8}}},
    {"NumPyRepr", "array([[1, 2], [3, 4]])", k22},
    {"NumPyReprOverLines", "array([[1, 2],\n       [3, 4]])\n", k22},
    {"NumPyReprWithDtype", "np.array([[1, 2], [3, 4]], dtype=int32)", k22},
    {"SymPyMatrix", "Matrix([[1, 2], [3, 4]])", k22},
    {"MaximaMatrix", "matrix([1, 2], [3, 4])", k22},
    {"ComputerAlgebraList", "{{1,2},{3,4}}", k22},
    {"ComputerAlgebraListBlanks", "{ {1, 2},\n  {3, 4} }", k22},
    {"BracesOneRow", "{1, 2, 3}", {{1, 2, 3}}},
    // LaTeX arrays, as this program and others copy them.
    {"ArrayInLeftRight", "\\left(\\begin{array}{cc}1&2\\\\3&4\\end{array}\\right)", k22},
    {"ArrayWithBar",
     "\\left(\\begin{array}{cc|c}1&2&5\\\\3&4&6\\end{array}\\right)",
     {{1, 2, 5}, {3, 4, 6}}},
    {"ArrayPlacementAndBracedColumns", "\\begin{array}[t]{@{}c|c@{}} 1 & 2 \\\\ 3 & 4 \\end{array}",
     k22},
    {"ArrayRowSpaceAndRules",
     "\\[\n\\begin{array}{cc}\\hline\n1 & 2 \\\\[6pt]\n3 & 4 \\\\ \\hline\n\\end{array}\n\\]\n",
     k22},
    // Minus signs that are not the hyphen-minus.
    {"UnicodeMinus", "\u22125 3", {{-5, 3}}},
    {"Dashes", "\u20121 \u20132 \u20143 \u20154", {{-1, -2, -3, -4}}},
    {"UnicodeMinusInLatex", "\\begin{pmatrix} \u22121 & 2 \\end{pmatrix}", {{-1, 2}}},
    {"UnicodeMinusLimit", "\u22122147483648", {{INT32_MIN}}},
    // The views' text, where a negative number as wide as the widest touches
    // the number before it.
    {"ViewEqualMagnitudes", " 999-999 999\n-999 999-999\n", {{999, -999, 999}, {-999, 999, -999}}},
    {"ViewSmallestInteger", "  5-2147483648\n", {{5, INT32_MIN}}},
    {"ViewSmallestIntegersSideBySide", "-2147483648-2147483648  0\n", {{INT32_MIN, INT32_MIN, 0}}},
};

} // namespace kvtest
