#pragma once

#include <string>
#include <string_view>
#include <vector>

// A chain of matrices as a notebook writes it, for the check of each step:
// the text parted into the matrices' own texts, each with the operation
// written before it.
namespace kv {

struct ChainPart {
    // The operation lines before the matrix, each trimmed, joined by "\n";
    // empty when there are none.
    std::string operation;
    // The matrix's lines as they stand (for a paste reader); empty when the
    // text ends with an operation and no matrix after it.
    std::string matrix;
    // The line of the text (from 1) where the matrix starts; where the
    // operation stands when there is no matrix.
    int line = 0;
};

// Parts text (UTF-8; lines by \n, \r\n or \r) into matrices. A matrix ends
// at a blank line, at "~", "→", "⇒" or LaTeX's "\sim" (anywhere in a line), and at an
// operation line. What follows a separator on its line is the operation for
// the next matrix when it names a row or holds no digit ("~ С₂ ← С₂ − С₁",
// "→ (поменяли строки)"), and otherwise the next matrix itself, for a chain on
// one line ("[1 2; 3 4] ~ [1 2; 0 -2]"). An operation line is one that names a row (one of the
// letters С с C c R r, no letter or '\' before it, then a digit, ASCII or subscript) and holds an
// arrow or a swap sign ("←", "<-", "=", "↔", "<->" and the compound "+=", which contain them); what
// the row operations read. Several separators or blank lines in a row are one. Never fails: text
// without a matrix gives no part, or parts whose matrix is empty.
std::vector<ChainPart> SplitChainText(std::string_view text);

} // namespace kv
