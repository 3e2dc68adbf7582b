#pragma once

#include "core/matrix.h"
#include "exact/exact.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

// The inverse for callers inside the layer that have the determinant already
// (the report shows it before the inverse) and may be superseded.
namespace kv::detail {

// m square (Rows == Cols >= 1), det its determinant as ExactDet writes it.
// The same answer as ExactInverse: nullopt when det is "0". stop, when
// given, is read between the pieces of work (one prime, one row), so a set
// flag ends the call within a few milliseconds; the result is then nullopt
// and means nothing. Safe from any thread; the work runs on a few threads of
// its own, and the answer does not depend on how many.
std::optional<std::vector<Fraction>> InverseGivenDet(const TMatrix& m, const std::string& det,
                                                     const std::atomic<bool>* stop);

} // namespace kv::detail
