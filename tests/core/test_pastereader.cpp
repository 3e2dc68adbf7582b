/*
 * Checks the reader that turns pasted text into a matrix or into a refusal with a message for the
 * user. Two tables drive it: accepted texts with the numbers they must give, and refused texts
 * with the exact message. Two round trips follow, in which matrices are written by the copy
 * functions or by LayoutText, read back by ParseMatrixText and compared with the original. The
 * result is a variant, so each test first asserts which alternative it holds and only then takes
 * it out.
 */
#include "core/copyforms.h"
#include "core/layout.h"
#include "core/pastereader.h"
#include "support/core_matrices.h"
#include "support/pastecases.h"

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

using kvtest::Accepted;
using kvtest::kAccepted;

class PasteAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(PasteAccepts, GivesTheMatrixZeroOutside) {
    const auto result = ParseMatrixText(GetParam().text);
    // The message after << is evaluated only when the assertion fails, that is when the result
    // does hold a Refusal, so this std::get cannot throw on success.
    ASSERT_TRUE(std::holds_alternative<TMatrix>(result)) << std::get<Refusal>(result).text;
    const auto& want = GetParam().rows;
    // Only the cells inside the size are filled in below; the others keep what a default TMatrix
    // holds, and the comparison is made against that whole matrix.
    TMatrix expected;
    expected.Rows = static_cast<std::uint8_t>(want.size());
    // Needs at least one row in the table entry. The columns are counted from the first row, so
    // the rows of an entry must all have the same length.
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
    // The first cell stands outside the loop, so n cells have n - 1 tabs and no trailing one,
    // which could be taken for a further cell.
    std::string s = "1";
    for (int i = 1; i < n; ++i) {
        s += "\t1";
    }
    return s;
}

// Counts copies of s, not bytes: Repeat("<td>1", 101) gives 101 cells.
std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

struct Refused {
    const char* name;
    std::string text;
    // The whole message, compared exactly. Rows and columns in it count from 1, and the word for
    // elements follows the Russian plural of its number: 1 and 101 элемент, 2 and 122 элемента, 5
    // and 150 элементов.
    std::string refusal;
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

// Where a text has several faults, the table fixes which one is named: too many rows first, then
// too many columns, then rows of different lengths, and a bad cell last. So "1 x" over "1 2 3" is
// refused for its lengths and not for the x. A quoted cell is cut after 24 characters, not bytes:
// 24 stay whole, a 25th turns into "…", and Cyrillic letters count as one each. Control characters
// and broken UTF-8 are quoted as visible substitutes, so the message itself stays readable.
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
    {"Overflow", "2147483648",
     "Строка 1, столбец 1: «2147483648» — вне диапазона от -2147483648 до 2147483647"},
    {"NegativeOverflow", "1 -2147483649",
     "Строка 1, столбец 2: «-2147483649» — вне диапазона от -2147483648 до 2147483647"},
    {"UnicodeMinusOverflow", "\u22122147483649",
     "Строка 1, столбец 1: «-2147483649» — вне диапазона от -2147483648 до 2147483647"},
    {"PlusOverflow", "+2147483648",
     "Строка 1, столбец 1: «+2147483648» — вне диапазона от -2147483648 до 2147483647"},
    {"HexTooWide", "1 $100000000",
     "Строка 1, столбец 2: «$100000000» — вне диапазона от -2147483648 до 2147483647"},
    {"MinusAlone", "\u2212", "Строка 1, столбец 1: «-» — не целое число"},
    {"NestedRowsOfDifferentLengths", "[[1, 2], [3]]",
     "Строки разной длины: в строке 2 — 1 элемент, а в первой — 2"},
    {"NestedEmpty", "[[]]", kv::EmptyPasteText},
    {"NestedDecimal", "[[1.5, 2]]", "Строка 1, столбец 1: «1.5» — не целое число"},
    {"NestedTooDeep", "[[[1]]]", "Строка 1, столбец 1: «[[1]]» — не целое число"},
    {"NestedUnclosed", "[[1, 2], [3, 4]", "Строка 1, столбец 1: «[1» — не целое число"},
    {"NestedHundredAndOneRows", "[" + Lines(101, "[1],") + "]", "Больше 100 строк"},
    {"NestedHundredAndOneColumns", "[[" + Cells(101) + "]]",
     "Больше 100 столбцов: в строке 1 — 101 элемент"},
    // Too many rows is said first, also after a row too wide.
    {"WideRowThenTooManyRows", Cells(101) + "\n" + Lines(100, "1"), "Больше 100 строк"},
    {"HtmlWideRowThenTooManyRows",
     "<table><tr>" + Repeat("<td>1", 101) + Repeat("<tr><td>1", 100) + "</table>",
     "Больше 100 строк"},
    {"NestedWideRowThenTooManyRows", "[[" + Cells(101) + "]," + Repeat("[1],", 100) + "]",
     "Больше 100 строк"},
    {"HtmlWideRowThenRagged", "<table><tr>" + Repeat("<td>1", 150) + "<tr><td>1</table>",
     "Больше 100 столбцов: в строке 1 — 150 элементов"},
    {"NestedWideRowThenRagged", "[[1], [" + Cells(150) + "], [1, 2]]",
     "Больше 100 столбцов: в строке 2 — 150 элементов"},
    {"ComputerAlgebraRagged", "{{1,2},{3,4,5}}",
     "Строки разной длины: в строке 2 — 3 элемента, а в первой — 2"},
    {"ArrayWithFraction", "\\left(\\begin{array}{c|c}\\dfrac{1}{2} & 1\\end{array}\\right)",
     "Строка 1, столбец 1: «\\dfrac{1}{2}» — не целое число"},
    {"ArrayRagged", "\\begin{array}{cc|c}1&2&3\\\\4&5\\end{array}",
     "Строки разной длины: в строке 2 — 2 элемента, а в первой — 3"},
    {"MinusAfterALetterStaysInItsCell", "1e-5", "Строка 1, столбец 1: «1e-5» — не целое число"},
    {"NulShownInTheMessage",
     std::string("1\0"
                 "2 3",
                 5),
     "Строка 1, столбец 1: «1\u24002» — не целое число"},
    {"ControlCharactersShown", "7\x01\x7F",
     "Строка 1, столбец 1: «7\u2401\u2421» — не целое число"},
    {"ContinuationBytesCutToTwentyFour", std::string(30, '\x80'),
     "Строка 1, столбец 1: «" + Repeat("\uFFFD", 24) + "…» — не целое число"},
    {"BrokenUtf8Shown", "5\xC3 \xE2\x82 \xF0\x9F\x98",
     "Строка 1, столбец 1: «5\uFFFD» — не целое число"},
    {"OverlongAndSurrogateShown", "\xC0\xAF\xED\xA0\x80",
     "Строка 1, столбец 1: «" + Repeat("\uFFFD", 5) + "» — не целое число"},
    {"LatexCellWithBlank", "1 2 & 3", "Строка 1, столбец 1: «1 2» — не целое число"},
    {"BracketsPerLine", "[1 2]\n[3 4]", "Строка 1, столбец 2: «2]» — не целое число"},
    {"FractionInLatex", "\\begin{pmatrix} \\frac{1}{2} \\end{pmatrix}",
     "Строка 1, столбец 1: «\\frac{1}{2}» — не целое число"},
    {"LongCellCut", "1 123456789012345678901234567890x",
     "Строка 1, столбец 2: «123456789012345678901234…» — не целое число"},
    {"LongNumberCut", "1 123456789012345678901234567890",
     "Строка 1, столбец 2: «123456789012345678901234…» — вне диапазона от -2147483648 до "
     "2147483647"},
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
    // Must stop the test on failure, as std::get below would throw if the text had been accepted.
    ASSERT_TRUE(std::holds_alternative<Refusal>(result));
    EXPECT_EQ(std::get<Refusal>(result).text, GetParam().refusal);
    EXPECT_EQ(std::get<Refusal>(result).kind, kv::MsgKind::Error);
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteRefuses, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Paste, HundredRowsWithBlankLinesAfterThemFit) {
    // The text has 100 full rows and then three blank lines, one of them holding a tab. Counted as
    // rows they would exceed the limit of 100, and the tab would make empty cells, so the reader
    // has to drop them first.
    const auto result = ParseMatrixText(Lines(100, Cells(100)) + "\n\n\t\n");
    ASSERT_TRUE(std::holds_alternative<TMatrix>(result)) << std::get<Refusal>(result).text;
    EXPECT_EQ(std::get<TMatrix>(result).Rows, 100);
    EXPECT_EQ(std::get<TMatrix>(result).Cols, 100);
}

// Every copy form pastes back to the matrix it came from, for the shapes at
// the edges and the values at the limits.
TEST(Paste, EveryCopyFormReadsBack) {
    // A single cell, a single row and column of full length, the full size and one row less, and
    // small shapes where swapped rows and columns would show.
    const std::pair<int, int> shapes[] = {{1, 1}, {1, 100}, {100, 1}, {100, 100},
                                          {2, 3}, {3, 2},   {7, 7},   {99, 100}};
    std::mt19937 gen(20261220);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> small(-1000, -1);
    // Each entry gives the value for a row and column. The limits alternate like a chessboard:
    // INT32_MIN where r + c is even, INT32_MAX elsewhere. The last two ignore the position and
    // draw from the shared generator, captured by reference, so their values depend on the order
    // of the loops; adding a shape or a fill in front changes the later matrices.
    const std::vector<std::pair<const char*, std::function<std::int32_t(int, int)>>> fills = {
        {"zeros", [](int, int) { return 0; }},
        {"limits", [](int r, int c) { return (r + c) % 2 == 0 ? INT32_MIN : INT32_MAX; }},
        {"negatives", [&](int, int) { return small(gen); }},
        {"random", [&](int, int) { return any(gen); }},
    };
    // All three writers share one signature, so plain function pointers do.
    const std::pair<const char*, std::string (*)(const TMatrix&)> forms[] = {
        {"plain", kv::MatrixPlainText}, {"html", kv::MatrixHtml}, {"latex", kv::MatrixLatex}};
    for (const auto& [rows, cols] : shapes) {
        for (const auto& [fillName, fill] : fills) {
            // Filled once for each shape and fill, before the loop over the forms, so that the
            // three forms are tried on the same numbers even when these are random.
            TMatrix m;
            m.Rows = static_cast<std::uint8_t>(rows);
            m.Cols = static_cast<std::uint8_t>(cols);
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= cols; ++c) {
                    m.at(r, c) = fill(r, c);
                }
            }
            for (const auto& [formName, form] : forms) {
                // Names shape, fill and form in a failure, for example "2x3 limits html", as the
                // assertions below are the same for all combinations.
                SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " " + fillName +
                             " " + formName);
                const auto back = ParseMatrixText(form(m));
                ASSERT_TRUE(std::holds_alternative<TMatrix>(back)) << std::get<Refusal>(back).text;
                EXPECT_EQ(std::get<TMatrix>(back), m);
            }
        }
    }
}

// What a view shows, copied whole (Ctrl+A, Ctrl+C), pastes back as the
// matrix it shows: also where a negative number as wide as the widest leaves
// no blank before it.
TEST(Paste, EveryViewTextReadsBack) {
    using kvtest::MatrixOf;
    // The matrices are built before the table, so a row needs only its name for the trace and the
    // matrix to show and read back.
    struct Case {
        const char* name;
        TMatrix m;
    };
    std::mt19937 gen(20261221);
    // Values of equal magnitude, so that every negative one touches.
    const auto touching = [&gen](int rows, int cols, std::int32_t k) {
        TMatrix m;
        m.Rows = static_cast<std::uint8_t>(rows);
        m.Cols = static_cast<std::uint8_t>(cols);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                // Only the lowest bit of the draw is used, to choose the sign. k must be positive
                // and not INT32_MIN, whose negation does not fit.
                m.at(r, c) = gen() % 2 == 0 ? k : -k;
            }
        }
        // Puts both signs in, whatever was drawn, so the largest is k and the smallest -k. Equal
        // magnitudes leave no room for the minus: with k = 1 the cell is 2 characters and -1 fills
        // it. In a 1 x 1 matrix the second line would overwrite the first.
        m.at(1, 1) = k;
        m.at(rows, cols) = -k;
        return m;
    };
    // Both bounds are included. The distribution is made anew in each call, while the generator
    // goes on from where the last call left it.
    const auto random = [&gen](int rows, int cols, std::int32_t lo, std::int32_t hi) {
        std::uniform_int_distribution<std::int32_t> any(lo, hi);
        TMatrix m;
        m.Rows = static_cast<std::uint8_t>(rows);
        m.Cols = static_cast<std::uint8_t>(cols);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                m.at(r, c) = any(gen);
            }
        }
        return m;
    };
    TMatrix smallestBeside = random(20, 30, -9, 99);
    // Rows 1, 4, 7 up to 19 get INT32_MIN in the column one past the row number: 2, 5, 8 up to 20.
    // It is never in column 1, so there is always a number to its left. The other values reach 99
    // at most, so a cell has at most 4 characters, and the 11 of -2147483648 follow that number
    // without a blank.
    for (int r = 1; r <= 20; r += 3) {
        smallestBeside.at(r, 1 + r % 30) = INT32_MIN;
    }
    // Most of these have a minus right after a digit, where the reader has to start a new number
    // although no blank separates the two. AllNegative, Zeros, OneNegative and Column are the
    // ordinary cases, in which a split too many would show as an extra column.
    const Case cases[] = {
        {"FiveAndMinusFive", MatrixOf({{5, -5}, {-5, 5}})},
        {"EqualMagnitudesThreeDigits", MatrixOf({{999, -999, 999}, {-999, -999, 999}})},
        {"SmallestIntegerBesideFive", MatrixOf({{5, INT32_MIN}})},
        {"SmallestIntegersSideBySide", MatrixOf({{INT32_MIN, INT32_MIN}, {5, INT32_MIN}})},
        {"Limits", MatrixOf({{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}})},
        {"MaximumAndItsNegative", MatrixOf({{INT32_MAX, -INT32_MAX}, {-INT32_MAX, 0}})},
        {"AllNegative", MatrixOf({{-7, -12}, {-1, -100}})},
        {"Zeros", MatrixOf({{0, 0, 0}})},
        {"OneNegative", MatrixOf({{-3}})},
        {"Column", MatrixOf({{1}, {-1}, {1}})},
        {"Touching100x100", touching(100, 100, 1000000)},
        {"TouchingOneDigit", touching(7, 9, 1)},
        {"SmallestIntegerAmongSmall", smallestBeside},
        {"Random100x100", random(100, 100, INT32_MIN, INT32_MAX)},
        {"RandomSmall", random(13, 17, -50, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LayoutText is the text the views show, so reading it back stands for copying a whole
        // view and pasting it.
        const std::string text = kv::LayoutText(c.m);
        const auto back = ParseMatrixText(text);
        ASSERT_TRUE(std::holds_alternative<TMatrix>(back)) << std::get<Refusal>(back).text;
        // Adds the text that was read, as the spot where two numbers were joined or split wrongly
        // is easier to find there than in the matrices.
        EXPECT_EQ(std::get<TMatrix>(back), c.m) << text;
    }
    // The views do leave no blank in these: the table covers what it claims.
    EXPECT_NE(kv::LayoutText(MatrixOf({{999, -999, 999}})).find("999-999"), std::string::npos);
    // Beside INT32_MIN the width is that of -5, so the cell is 3 characters: two blanks and the 5,
    // with the long number straight after it.
    EXPECT_NE(kv::LayoutText(MatrixOf({{5, INT32_MIN}})).find("5-2147483648"), std::string::npos);
}

} // namespace
