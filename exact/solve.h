#pragma once

#include "exact/exact.h"
#include "exact/flintwrap.h"

#include <optional>
#include <vector>

// The two ways ExactSolve takes, for the callers inside the layer that need
// more of the work than its answer (the general solution's kernel).
namespace kv::detail {

// Throws std::invalid_argument unless a exists (at most MaxDim square) and b
// is one column of as many rows, naming `what`.
void RequireSystem(const TMatrix& a, const TMatrix& b, const char* what);

// a square and b as RequireSystem checks them: the unique solution, or nullopt
// when a is singular (and, about once in 2^62, when it is not: the echelon
// form then finds the unique solution).
std::optional<ExactSolution> SquareSolve(const TMatrix& a, const TMatrix& b);

// The reduced row echelon form of [a | b] as r / den, r integer and den > 0
// (every pivot of r equals den). Its first Cols columns are the RREF of a.
struct AugmentedEchelon {
    AugmentedEchelon(const TMatrix& a, const TMatrix& b);

    IntMatrix r;
    Int den;
    slong rank;                // of [a | b]
    std::vector<slong> pivots; // 0-based; the last is a.Cols when the system has no solution
    bool consistent() const;
    ExactSolution Solution() const;
};

} // namespace kv::detail
