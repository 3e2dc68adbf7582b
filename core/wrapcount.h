#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <vector>

// Where 32-bit wrapping changed a result. The operations of core/arithmetic.h
// keep their wrapped values; these functions say, from the same operands,
// which cells of the result differ from the true integer result. That is
// computed exactly in 64- and 128-bit integers: a cell differs exactly when
// its true value lies outside -2^31 .. 2^31 - 1.
namespace kv {

struct WrapReport {
    int rows = 0;
    int cols = 0;
    int count = 0;           // cells whose stored value is not the true one
    std::vector<bool> cells; // rows * cols in row order, true where the cell wrapped

    // 1-based, inside rows x cols.
    bool wrapped(int r, int c) const {
        return cells[static_cast<std::size_t>((r - 1) * cols + (c - 1))];
    }

    friend bool operator==(const WrapReport&, const WrapReport&) = default;
};

// One function per operation, taking the operands the operation took. When
// that operation refuses (an operand missing, the sizes do not fit) there is
// no result and the report is empty: 0 x 0, count 0.
WrapReport WrapsAddAB(const TMatrix& A, const TMatrix& B); // A + B
WrapReport WrapsSubAB(const TMatrix& A, const TMatrix& B); // A - B
WrapReport WrapsSubBA(const TMatrix& A, const TMatrix& B); // B - A
WrapReport WrapsMulAB(const TMatrix& A, const TMatrix& B); // A * B
WrapReport WrapsMulBA(const TMatrix& A, const TMatrix& B); // B * A
WrapReport WrapsScale(const TMatrix& S, std::int32_t k);   // k * S

// The report of the transposed result (Get_Trans, core/determinant.h): cell
// (r, c) of r is cell (c, r) of the answer, which is cols x rows with the
// same count. An empty report stays empty.
WrapReport Transposed(const WrapReport& r);

// Hadamard's bound, exactly: true when the product of the squared row norms,
// or that of the squared column norms, of the leading Rows x Rows block is
// below 2^62 (or a row or column is all zero). Then |det| < 2^31 and Get_Det
// is the true determinant. A false says nothing: the determinant may still
// fit. O(n^2), cheap enough for every layout of a view. A matrix without a
// determinant (Rows == 0, or Rows != Cols) gives true: no shown determinant
// can be wrong.
bool DetBoundFits32(const TMatrix& m);

} // namespace kv
