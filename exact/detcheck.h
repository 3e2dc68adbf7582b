#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <optional>
#include <string>

// Whether the determinant that the views show, Get_Det (core/determinant.h),
// is the true one.
namespace kv {

struct DetCheck {
    std::int32_t wrapped; // Get_Det(m): the true determinant modulo 2^32
    bool differs;         // wrapped is not the true determinant
    std::string exact;    // the true determinant, decimal
};

// Nothing for a matrix without a determinant (missing, or not square): there
// is nothing to check. Hadamard's bound
// (DetBoundFits32, core/wrapcount.h) settles most matrices of small entries
// in O(n^2); only the others pay for ExactDet, about 15 ms at order 100 of
// 32-bit entries, so a window calls this off its UI thread at large orders.
// Safe from any thread.
std::optional<DetCheck> CheckDet(const TMatrix& m);

enum class CramerCheck {
    NothingToCheck, // a is not square or b not a column of a's rows: no system to solve
    AllTrue,        // every determinant is the true one
    Differ,         // some determinant is the true one only modulo 2^32
};

// Whether any determinant of Cramer's rule (CramerText, core/cramer.h) is
// not the true one, D of a or a D_i of a with column i replaced by b; for a
// square a (Rows == Cols >= 1) and b a column of as many rows, else
// NothingToCheck. Hadamard's bound settles most systems of small
// entries; the others take det(a) exactly and, when it is not 0, every D_i as
// det(a) * x_i from one exact solve rather than n more determinants (about
// 20 ms at order 100 of 32-bit entries). Safe from any thread.
CramerCheck CramerDetsDiffer(const TMatrix& a, const TMatrix& b);

} // namespace kv
