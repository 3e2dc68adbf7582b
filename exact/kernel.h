#pragma once

#include "exact/exact.h"
#include "exact/flintwrap.h"

#include <optional>
#include <string>
#include <vector>

// The kernel and the general solution in one rational solve, for exact/
// only.
namespace kv::detail {

struct KernelSolve {
    slong rank;              // of a
    std::vector<slong> free; // 0-based columns without a pivot in the RREF, ascending
    std::vector<std::vector<std::string>> basis; // ExactNullSpace's textbook basis
    std::optional<ExactSolution> solution;       // with b: ExactSolve's answer
};

// a exists (b, when given, one column of a.Rows rows). The pivots of the RREF
// and a nonsingular block M of a come from the echelon form modulo a prime;
// then one solve of M X = [-(the free columns) | b] over the rationals gives
// the kernel basis and the solution. The answer is certified: every basis
// vector is checked to lie in the kernel exactly, and to use only the pivots
// left of its free column, which proves the rank, the pivots and so the
// textbook basis; the solution is checked against b. nullopt when a check
// fails (the prime saw a lower rank), and the caller takes the echelon form
// over the rationals instead.
std::optional<KernelSolve> SolveWithKernel(const TMatrix& a, const TMatrix* b);

} // namespace kv::detail
