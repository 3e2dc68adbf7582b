#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <optional>
#include <string>

// Square-matrix operations, exact modulo 2^32 (the wrapped value of the
// exact integer result) for every order up to 100.
namespace kv {

// Determinant of the leading Rows x Rows block (Cols is not consulted); 0 rows
// gives 0.
std::int32_t Get_Det(const TMatrix& m);

// r becomes m without row i and column j (1 <= i <= Rows, 1 <= j <= Cols).
// r may be m itself.
void Get_Minor(const TMatrix& m, std::int32_t i, std::int32_t j, TMatrix& r);

// r becomes the transpose of m. r may be m itself.
void Get_Trans(const TMatrix& m, TMatrix& r);

// For a square m whose wrapped determinant is not 0: the adjugate (the
// wrapped cofactors, transposed). Order 1 gives (1).
TMatrix Adjugate(const TMatrix& m);

// For a square m whose wrapped determinant d is not 0: each wrapped cofactor
// divided by d, truncated toward zero, transposed.
TMatrix WholeInverse(const TMatrix& m);

} // namespace kv
