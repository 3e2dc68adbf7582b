#pragma once

#include "core/matrix.h"
#include "solution/mathdoc.h"

// The Hermite and the Smith normal forms worked by hand (the operations of
// exact/normalsteps.h), each step in words and in the notation of the
// elimination steps (С₁ ↔ С₂, С₂ ← С₂ − 3·С₁; columns Ст₁ …) with its
// matrix; Smith ends with the invariant factors checked against the
// determinantal divisors. Sizes up to MaxNormalStepsOrder
// (std::invalid_argument otherwise). Safe from any thread.
namespace kv {

MathDoc HermiteWork(const TMatrix& a);
MathDoc SmithWork(const TMatrix& a);

} // namespace kv
