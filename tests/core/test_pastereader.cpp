#include "core/copyforms.h"
#include "core/pastereader.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using kv::ParseMatrixText;
using kv::Refusal;
using kv::TMatrix;

struct Accepted {
    const char* name;
    std::string_view text;
    std::vector<std::vector<std::int32_t>> rows;
};

void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<std::vector<std::int32_t>> k22 = {{1, 2}, {3, 4}};

const Accepted kAccepted[] = {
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
};

class PasteAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(PasteAccepts, GivesTheMatrixZeroOutside) {
    const auto result = ParseMatrixText(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<TMatrix>(result)) << std::get<Refusal>(result).text;
    const auto& want = GetParam().rows;
    TMatrix expected;
    expected.Rows = static_cast<std::uint8_t>(want.size());
    expected.Cols = static_cast<std::uint8_t>(want[0].size());
    for (std::size_t r = 0; r < want.size(); ++r) {
        for (std::size_t c = 0; c < want[r].size(); ++c) {
            expected.Grid[r][c] = want[r][c];
        }
    }
    EXPECT_EQ(std::get<TMatrix>(result), expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, PasteAccepts, testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

// n lines of `line`.
std::string Lines(int n, const std::string& line) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += line + "\n";
    }
    return s;
}

// One line of n cells "1", by tabs.
std::string Cells(int n) {
    std::string s = "1";
    for (int i = 1; i < n; ++i) {
        s += "\t1";
    }
    return s;
}

struct Refused {
    const char* name;
    std::string text;
    std::string refusal;
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

const Refused kRefused[] = {
    {"Empty", "", kv::EmptyPasteText},
    {"OnlyBlanks", " \n\t\r\n ", kv::EmptyPasteText},
    {"EmptyBrackets", "[ ]", kv::EmptyPasteText},
    {"EmptyEnvironment", "\\begin{pmatrix}\n\\end{pmatrix}", kv::EmptyPasteText},
    {"EmptyTable", "<table></table>", kv::EmptyPasteText},
    {"Decimal", "1 2\n3 4\n5 1.5", "Строка 3, столбец 2: «1.5» — не целое число"},
    {"RowsOfDifferentLengths", "1 2 3\n4 5 6\n7 8 9\n1 2",
     "Строки разной длины: в строке 4 — 2 элемента, а в первой — 3"},
    {"OneElementShort", "1 2\n3", "Строки разной длины: в строке 2 — 1 элемент, а в первой — 2"},
    {"FiveElements", "1\n1 2 3 4 5",
     "Строки разной длины: в строке 2 — 5 элементов, а в первой — 1"},
    {"BlankLineInside", "1 2\n\n3 4",
     "Строки разной длины: в строке 2 — 0 элементов, а в первой — 2"},
    {"ShapeBeforeCells", "1 x\n1 2 3",
     "Строки разной длины: в строке 2 — 3 элемента, а в первой — 2"},
    {"LatexRowsOfDifferentLengths", "\\begin{pmatrix} 1 & 2 \\\\ 3 \\end{pmatrix}",
     "Строки разной длины: в строке 2 — 1 элемент, а в первой — 2"},
    {"HundredAndOneRows", Lines(101, "1 2"), "Больше 100 строк"},
    {"HundredAndOneRowsOnOneLine", "1" + std::string(100, ';') + "1", "Больше 100 строк"},
    {"HundredAndOneColumns", "1\n" + Cells(101), "Больше 100 столбцов: в строке 2 — 101 элемент"},
    {"ColumnsBeforeLengths", Cells(3) + "\n" + Cells(122),
     "Больше 100 столбцов: в строке 2 — 122 элемента"},
    {"TwoTabsHoldAnEmptyCell", "1\t\t3", "Строка 1, столбец 2: пустой элемент"},
    {"LeadingTabHoldsAnEmptyCell", "\t1\n2\t3", "Строка 1, столбец 1: пустой элемент"},
    {"TwoTrailingTabs", "1\t2\t\t", "Строка 1, столбец 3: пустой элемент"},
    {"EmptyLatexCell", "1 & & 3", "Строка 1, столбец 2: пустой элемент"},
    {"Overflow", "2147483648", "Строка 1, столбец 1: «2147483648» — не целое число"},
    {"HexTooWide", "1 $100000000", "Строка 1, столбец 2: «$100000000» — не целое число"},
    {"UnicodeMinus",
     "\xE2\x88\x92"
     "5",
     "Строка 1, столбец 1: «\xE2\x88\x92"
     "5» — не целое число"},
    {"LatexCellWithBlank", "1 2 & 3", "Строка 1, столбец 1: «1 2» — не целое число"},
    {"BracketsPerLine", "[1 2]\n[3 4]", "Строка 1, столбец 2: «2]» — не целое число"},
    {"FractionInLatex", "\\begin{pmatrix} \\frac{1}{2} \\end{pmatrix}",
     "Строка 1, столбец 1: «\\frac{1}{2}» — не целое число"},
    {"LongCellCut", "1 123456789012345678901234567890",
     "Строка 1, столбец 2: «123456789012345678901234…» — не целое число"},
    {"LongCyrillicCellCutOnACharacter", "абвгдеёжзийклмнопрстуфхцчш",
     "Строка 1, столбец 1: «абвгдеёжзийклмнопрстуфхц…» — не целое число"},
    {"ExactlyTwentyFourKept", "123456789012345678901234x",
     "Строка 1, столбец 1: «123456789012345678901234…» — не целое число"},
    {"TwentyFourNotCut", "12345678901234567890123x",
     "Строка 1, столбец 1: «12345678901234567890123x» — не целое число"},
};

class PasteRefuses : public testing::TestWithParam<Refused> {};

TEST_P(PasteRefuses, SaysWhatIsWrong) {
    const auto result = ParseMatrixText(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<Refusal>(result));
    EXPECT_EQ(std::get<Refusal>(result).text, GetParam().refusal);
    EXPECT_EQ(std::get<Refusal>(result).kind, kv::MsgKind::Error);
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteRefuses, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paste, HundredRowsWithBlankLinesAfterThemFit) {
    const auto result = ParseMatrixText(Lines(100, Cells(100)) + "\n\n\t\n");
    ASSERT_TRUE(std::holds_alternative<TMatrix>(result)) << std::get<Refusal>(result).text;
    EXPECT_EQ(std::get<TMatrix>(result).Rows, 100);
    EXPECT_EQ(std::get<TMatrix>(result).Cols, 100);
}

TEST(Paste, ElementsWordFollowsRussianCounting) {
    const std::pair<long long, const char*> words[] = {
        {0, "элементов"},   {1, "элемент"},    {2, "элемента"},    {4, "элемента"},
        {5, "элементов"},   {10, "элементов"}, {11, "элементов"},  {12, "элементов"},
        {14, "элементов"},  {21, "элемент"},   {22, "элемента"},   {25, "элементов"},
        {100, "элементов"}, {101, "элемент"},  {111, "элементов"}, {1002, "элемента"},
    };
    for (const auto& [n, word] : words) {
        EXPECT_STREQ(kv::ElementsWord(n), word) << n;
    }
}

// Every copy form pastes back to the matrix it came from, for the shapes at
// the edges and the values at the limits.
TEST(Paste, EveryCopyFormReadsBack) {
    const std::pair<int, int> shapes[] = {{1, 1}, {1, 100}, {100, 1}, {100, 100},
                                          {2, 3}, {3, 2},   {7, 7},   {99, 100}};
    std::mt19937 gen(20261220);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> small(-1000, -1);
    const std::vector<std::pair<const char*, std::function<std::int32_t(int, int)>>> fills = {
        {"zeros", [](int, int) { return 0; }},
        {"limits", [](int r, int c) { return (r + c) % 2 == 0 ? INT32_MIN : INT32_MAX; }},
        {"negatives", [&](int, int) { return small(gen); }},
        {"random", [&](int, int) { return any(gen); }},
    };
    const std::pair<const char*, std::string (*)(const TMatrix&)> forms[] = {
        {"plain", kv::MatrixPlainText}, {"html", kv::MatrixHtml}, {"latex", kv::MatrixLatex}};
    for (const auto& [rows, cols] : shapes) {
        for (const auto& [fillName, fill] : fills) {
            TMatrix m;
            m.Rows = static_cast<std::uint8_t>(rows);
            m.Cols = static_cast<std::uint8_t>(cols);
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= cols; ++c) {
                    m.at(r, c) = fill(r, c);
                }
            }
            for (const auto& [formName, form] : forms) {
                SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " " + fillName +
                             " " + formName);
                const auto back = ParseMatrixText(form(m));
                ASSERT_TRUE(std::holds_alternative<TMatrix>(back)) << std::get<Refusal>(back).text;
                EXPECT_EQ(std::get<TMatrix>(back), m);
            }
        }
    }
}

} // namespace
