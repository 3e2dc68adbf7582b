#pragma once

#include "exact/check.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A chain of matrices from a student's notebook, checked step by step
// (CheckChain), in the words the window shows and a screen reader reads.
// Qt-free; safe from any thread.
namespace kv {

struct ChainEntry {
    std::string opText; // the operation line written before the matrix; empty when none
    RationalMatrix matrix;
};

// The text of the chain: matrices parted by an empty line or by a line that
// begins with "~", "→" or "⇒" (the rest of that line, when any, is the
// operation of the next matrix); a line that reads as a row operation
// (ParseRowOp) is one too. Each matrix's rows as ReadVectors reads them, all
// of one length. A bad block is named with its first line: "матрица 3
// (строка 9): …".
std::variant<std::vector<ChainEntry>, std::string> ReadChain(std::string_view text);

struct ChainStepReport {
    bool ok;
    std::string text; // "Шаг 2: ✓ С₂ ← С₂ − 3·С₁" or "Шаг 3: ✗ …"
};

struct ChainReport {
    std::vector<ChainStepReport> steps; // one for each matrix after the first
    std::string summary; // "Все 4 шага верны" or "Ошибки в шагах 2, 5"
};

// Checks chain (at least two entries). A step whose operation line is
// written is judged by that operation when it reads; otherwise by CheckChain,
// every step against the student's own previous matrix.
ChainReport CheckChainReport(const std::vector<ChainEntry>& chain);

} // namespace kv
