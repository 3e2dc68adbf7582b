/*
 * Reads pasted text into matrices of fractions and compares the result with expected cells or with
 * the exact wording of a refusal. Blocks of whole numbers go through the integer reader as well,
 * and both readers must agree. Tables then cover fractions, decimals, LaTeX and HTML, and the
 * messages for bad cells. The last test reads a chain of matrices joined by operations, where
 * positions are counted over the whole text.
 */
#include "exact/fractionpaste.h"

#include "core/pastereader.h"
#include "exact/check.h"
#include "support/exactref.h"
#include "support/pastecases.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using kv::RationalMatrix;
using kv::Refusal;
using Rows = std::vector<std::vector<std::string>>;

// "a/b" or "a", as written: the expected texts are in lowest terms.
RationalMatrix Want(const Rows& rows) {
    RationalMatrix m;
    m.rows = static_cast<int>(rows.size());
    // The width is taken from the first row and the cells are appended row by row, so the table
    // needs at least one row and rows of equal length.
    m.cols = static_cast<int>(rows[0].size());
    for (const auto& row : rows) {
        for (const std::string& x : row) {
            const auto slash = x.find('/');
            // Nothing is reduced here: "6/4" would stay 6 over 4 and differ from the parsed 3/2. A
            // whole number gets the denominator "1", so zero is 0 over 1.
            m.cells.push_back(slash == std::string::npos
                                  ? kv::Fraction{x, "1"}
                                  : kv::Fraction{x.substr(0, slash), x.substr(slash + 1)});
        }
    }
    return m;
}

// Every block the editor's reader accepts reads alike.
TEST(ParseFractionMatrixText, ReadsEveryFormOfTheEditor) {
    for (const kvtest::Accepted& c : kvtest::kAccepted) {
        const auto ints = kv::ParseMatrixText(c.text);
        ASSERT_TRUE(std::holds_alternative<kv::TMatrix>(ints)) << c.name;
        const auto got = kv::ParseFractionMatrixText(c.text);
        // The streamed text is evaluated only when the assertion fails, so std::get<Refusal> does
        // not throw on a block that was read.
        ASSERT_TRUE(std::holds_alternative<RationalMatrix>(got))
            << c.name << ": " << std::get<Refusal>(got).text;
        // The integer reading, turned into fractions, serves as the expected value, so this table
        // needs no second column of results.
        EXPECT_EQ(std::get<RationalMatrix>(got), kv::ToRational(std::get<kv::TMatrix>(ints)))
            << c.name;
    }
}

struct Accepted {
    const char* name;
    std::string text;
    Rows want;
};

// The meaning of a comma depends on the rest of the block. With blanks, tabs or semicolons parting
// the cells, "1,5" is 3/2; in "1,5\n2,5" nothing else parts them, so it is two cells, 1 and 5. A
// comma beside a blank parts cells too. Division works on decimals: 1.5/2 is 3/4 and -2/0.5 is -4.
const Accepted AcceptedCases[] = {
    {"Fractions", "1/2 −3/4\n6/4 -0/5", {{"1/2", "-3/4"}, {"3/2", "0"}}},
    {"Decimals", "0.25 -1.5 .5\n2. 10.000 -0.125", {{"1/4", "-3/2", "1/2"}, {"2", "10", "-1/8"}}},
    {"DecimalCommasInBlankRows", "1,5  2,25\n-0,5 3", {{"3/2", "9/4"}, {"-1/2", "3"}}},
    {"DecimalCommasInTabRows", "1,5\t2\n3\t4,75", {{"3/2", "2"}, {"3", "19/4"}}},
    {"DecimalCommasInSemicolonRows", "1,5;2\n3;4", {{"3/2", "2"}, {"3", "4"}}},
    {"OneLineWithSemicolonRows", "[1,5 2; 3 4]", {{"3/2", "2"}, {"3", "4"}}},
    {"CommasStillPartCsvCells", "1,5\n2,5", {{"1", "5"}, {"2", "5"}}},
    {"CommasPartCellsNextToBlanks", "1, 2\n3 ,4", {{"1", "2"}, {"3", "4"}}},
    {"MixedSeparatorsKeepCommaCells", "1\t2,3 4", {{"1", "2", "3", "4"}}},
    {"PythonListOfDecimals", "[[0.5, -1], [1/3, 2]]", {{"1/2", "-1"}, {"1/3", "2"}}},
    {"FractionTouchingAMinus", "1/2-3/4", {{"1/2", "-3/4"}}},
    {"DecimalOverNumber", "1.5/2 -2/0.5", {{"3/4", "-4"}}},
    {"LatexFractions",
     "\\begin{pmatrix} \\frac{1}{2} & -\\dfrac{3}{4} \\\\ \\tfrac{-6}{4} & 1{,}5 \\end{pmatrix}",
     {{"1/2", "-3/4"}, {"-3/2", "3/2"}}},
    {"LatexBracedCellAndComma",
     "2,5 & {-1} \\\\ \\frac {1} {3} & 0",
     {{"5/2", "-1"}, {"1/3", "0"}}},
    {"HtmlDecimalComma", "<table><tr><td>1,5</td><td>1/3</td></tr></table>", {{"3/2", "1/3"}}},
    {"WholeNumbersOfAnySize",
     "12345678901234567890 -2147483649",
     {{"12345678901234567890", "-2147483649"}}},
    {"HexStaysWhole", "$1F 0x10", {{"31", "16"}}},
};

TEST(ParseFractionMatrixText, FractionsAndDecimals) {
    for (const Accepted& c : AcceptedCases) {
        const auto got = kv::ParseFractionMatrixText(c.text);
        ASSERT_TRUE(std::holds_alternative<RationalMatrix>(got))
            << c.name << ": " << std::get<Refusal>(got).text;
        EXPECT_EQ(std::get<RationalMatrix>(got), Want(c.want)) << c.name;
    }
}

TEST(ParseFractionMatrixText, SaysWhereABlockIsWrong) {
    // Rows and columns are counted from 1 and the message quotes the cell as typed. A blank ends a
    // cell, so "1/ 2" is refused for its first piece, "1/".
    const std::pair<const char*, const char*> cases[] = {
        {"1 2\n3 1/0", "Строка 2, столбец 2: «1/0» — деление на ноль"},
        {"1 2\n3 x", "Строка 2, столбец 2: «x» — не число"},
        {"1/2/3", "Строка 1, столбец 1: «1/2/3» — не число"},
        {"1 --2", "Строка 1, столбец 2: «--2» — не число"},
        {"1.2.3 4", "Строка 1, столбец 1: «1.2.3» — не число"},
        {"\\frac{1}{0} & 1", "Строка 1, столбец 1: «\\frac{1}{0}» — деление на ноль"},
        {"\\frac{1}2 & 1", "Строка 1, столбец 1: «\\frac{1}2» — не число"},
        {"1/ 2", "Строка 1, столбец 1: «1/» — не число"},
        {"1 2\n3", "Строки разной длины: в строке 2 — 1 элемент, а в первой — 2"},
        {"", kv::EmptyPasteText},
    };
    for (const auto& [text, want] : cases) {
        const auto got = kv::ParseFractionMatrixText(text);
        ASSERT_TRUE(std::holds_alternative<Refusal>(got)) << text;
        EXPECT_EQ(std::get<Refusal>(got).text, want) << text;
        EXPECT_EQ(std::get<Refusal>(got).kind, kv::MsgKind::Error) << text;
    }
}

TEST(ReadChainText, MatricesWithTheirOperations) {
    const auto got = kv::ReadChainText("1 2\n3 4\n~ R2 ← R2 − 3R1\n1 2\n0 -2\n\n1/2 1\n0 1");
    ASSERT_TRUE(std::holds_alternative<std::vector<kv::ChainEntry>>(got))
        << std::get<Refusal>(got).text;
    const auto& chain = std::get<std::vector<kv::ChainEntry>>(got);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].operation, "");
    EXPECT_EQ(chain[1].operation, "R2 ← R2 − 3R1");
    EXPECT_EQ(chain[1].matrix, Want({{"1", "2"}, {"0", "-2"}}));
    EXPECT_EQ(chain[2].matrix, Want({{"1/2", "1"}, {"0", "1"}}));
    EXPECT_EQ(chain[2].line, 7);

    const std::pair<const char*, const char*> refused[] = {
        {"1 2\n\n1 x", "Матрица 2 (строка 3): Строка 1, столбец 2: «x» — не число"},
        {"1 2\n~ R1 ← 2R1", "После операции «R1 ← 2R1» (строка 2) нет матрицы"},
        {" \n~\n", kv::EmptyChainText},
    };
    for (const auto& [text, want] : refused) {
        const auto r = kv::ReadChainText(text);
        ASSERT_TRUE(std::holds_alternative<Refusal>(r)) << text;
        EXPECT_EQ(std::get<Refusal>(r).text, want);
    }
}

} // namespace
