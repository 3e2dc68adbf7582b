#pragma once

#include "exact/check.h"
#include "exact/fractionpaste.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A chain of matrices from a student's notebook, checked step by step
// (CheckChain), in the words the window shows and a screen reader reads.
// Qt-free; safe from any thread.
namespace kv {

struct ChainStepReport {
    bool ok;
    std::string text; // "Шаг 2: ✓ С₂ ← С₂ − 3·С₁" or "Шаг 3: ✗ …"
};

struct ChainReport {
    std::vector<ChainStepReport> steps; // one for each matrix after the first
    std::string summary; // "Все 4 шага верны" or "Ошибки в шагах 2, 5"
};

// Checks chain (at least two entries, as ReadChainText gives them). A step whose operation line is
// written is judged by that operation when it reads; otherwise by CheckChain,
// every step against the student's own previous matrix.
ChainReport CheckChainReport(const std::vector<ChainEntry>& chain);

} // namespace kv
