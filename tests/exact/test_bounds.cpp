/*
 * Builds matrices whose row or column counts run past the grid and hands each to a list of calls
 * into the exact layer, with every call expected to throw std::invalid_argument. The calls are
 * stored as closures over the current matrix and column, so they are rebuilt for each shape and
 * run one at a time.
 */
#include "exact/algebra.h"
#include "exact/detcheck.h"
#include "exact/exact.h"
#include "exact/inverse.h"
#include "exact/steps.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using kv::TMatrix;

// A record filled by hand can claim more rows or columns than its grid has;
// every entry point of the layer refuses it before reading an element (an
// overflow of the grid under AddressSanitizer otherwise).
TEST(ExactLayer, RefusesCountsPastTheGrid) {
    struct Shape {
        int rows;
        int cols;
    };
    // The shapes overflow in both counts, in rows alone and in columns alone. With 0 x 150 there
    // are no rows to read, yet the column count by itself must still be refused.
    for (const Shape s :
         {Shape{101, 101}, Shape{255, 255}, Shape{101, 1}, Shape{1, 200}, Shape{0, 150}}) {
        const TMatrix m = kvtest::Marked(s.rows, s.cols);
        // For 1 x 200 this column is only 1 x 1, so the refusal has to come from the matrix.
        const TMatrix column = kvtest::Marked(s.rows, 1);
        SCOPED_TRACE(std::to_string(s.rows) + " x " + std::to_string(s.cols));
        const std::function<void()> calls[] = {
            [&] { kv::ExactDet(m); },
            [&] { kv::ExactRank(m); },
            [&] { kv::ExactInverse(m); },
            [&] { kv::ExactSolve(m, column); },
            [&] { kv::ExactCharPoly(m); },
            [&] { kv::ExactMinPoly(m); },
            [&] { kv::ExactRref(m); },
            [&] { kv::ExactNullSpace(m); },
            [&] { kv::ExactGeneralSolve(m, column); },
            [&] { kv::ExactPower(m, 2); },
            [&] { kv::ExactHermite(m); },
            [&] { kv::ExactSmith(m); },
            [&] { kv::ExactEigen(m); },
            [&] { kv::ExactCramer(m, column); },
            [&] { kv::ExactCofactors(m); },
            [&] { kv::LaplaceLine(m); },
            [&] { kv::CheckDet(m); },
            [&] { kv::CramerDetsDiffer(m, column); },
            [&] { kv::detail::InverseGivenDet(m, "1", nullptr); },
            [&] { kv::EliminationSteps(kv::StepTask::Determinant, m); },
        };
        for (std::size_t i = 0; i < std::size(calls); ++i) {
            SCOPED_TRACE("call " + std::to_string(i));
            EXPECT_THROW(calls[i](), std::invalid_argument);
        }
    }
}

} // namespace
