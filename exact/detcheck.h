#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <string>

// Whether the determinant that the views show, Get_Det (core/determinant.h),
// is the true one.
namespace kv {

struct DetCheck {
    std::int32_t wrapped; // Get_Det(m): the true determinant modulo 2^32
    bool differs;         // wrapped is not the true determinant
    std::string exact;    // the true determinant, decimal
};

// Rows == Cols >= 1, else std::invalid_argument. Hadamard's bound
// (DetBoundFits32, core/wrapcount.h) settles most matrices of small entries
// in O(n^2); only the others pay for ExactDet, about 15 ms at order 100 of
// 32-bit entries, so a window calls this off its UI thread at large orders.
// Safe from any thread.
DetCheck CheckDet(const TMatrix& m);

} // namespace kv
