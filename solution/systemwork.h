#pragma once

#include "core/matrix.h"
#include "solution/mathdoc.h"

// Gauss-Jordan on [A | B] written out the way EliminationWork writes it
// (orders up to MaxTraceOrder), but a textbook stops where the system shows
// it has no solution: at the first working matrix with a row 0 … 0 | c,
// c ≠ 0, the page says «0 = c: система несовместна» and names the theorem of
// Kronecker–Capelli with the two ranks, and no step follows. a is m x n, b is
// m x 1 (std::invalid_argument otherwise). Safe from any thread.
namespace kv {

struct SystemWork {
    MathDoc doc;
    bool inconsistent = false;
};
SystemWork SystemEliminationWork(const TMatrix& a, const TMatrix& b);

} // namespace kv
