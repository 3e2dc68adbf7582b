#pragma once

#include "core/matrix.h"
#include "exact/check.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Reading matrices of fractions and decimals, as a student types or pastes
// them from a notebook, into exact rational matrices.
namespace kv {

// Reads a pasted block of numbers into exact fractions: every form and every
// refusal of ParseMatrixText (core/pastereader.h), with each cell one of
//   a whole number as ParseMatrixText reads it ("-5", "$1F"), or of any size;
//   a fraction "1/2", "−3/4" (the minus signs as ParseMatrixText reads them);
//   a decimal "0.25" (read as 1/4 exactly), "-.5", and "1,5" (3/2) where the
//   comma cannot part cells: in a block parted by blanks, tabs or ';' whose
//   every comma stands between digits, in LaTeX ("1{,}5" too) and in HTML;
//   a decimal over a whole number or decimal, "1.5/2";
//   in LaTeX, \frac{a}{b} (also \dfrac, \tfrac) with a sign before it or
//   inside a, and a cell in one pair of braces.
// A cell that is none of these is refused as "Строка R, столбец C: «text» —
// не число"; a zero denominator as "... — деление на ноль". Every entry comes
// back in lowest terms. The block is read whole or not at all.
std::variant<RationalMatrix, Refusal> ParseFractionMatrixText(std::string_view text);

// One matrix of a chain, with the operation written before it.
struct ChainEntry {
    std::string operation; // as SplitChainText (core/chaintext.h) gives it; may be empty
    RationalMatrix matrix;
    int line = 0; // where the matrix starts in the text, from 1
};

// The matrices of a notebook's chain, parted as SplitChainText says, each
// read by ParseFractionMatrixText. Refusals, MsgKind::Error: EmptyChainText
// for a text without a matrix; "Матрица K (строка L): " and the reader's
// refusal for the first matrix that does not read; "После операции «op»
// (строка L) нет матрицы" for an operation at the end.
std::variant<std::vector<ChainEntry>, Refusal> ReadChainText(std::string_view text);

inline constexpr char EmptyChainText[] = "Нет ни одной матрицы";

} // namespace kv
