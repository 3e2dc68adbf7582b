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

// The results of Get_Minor, Get_Trans, Adjugate and WholeInverse are built in
// a zeroed temporary: every grid position outside the result's Rows x Cols
// holds 0 afterwards, whatever the source or the old r held there.

// r becomes m without row i and column j. r may be m itself. An i outside
// 1..Rows or a j outside 1..Cols (so also any m without rows or columns) is a
// RangeError, and r is left as it was.
void Get_Minor(const TMatrix& m, std::int32_t i, std::int32_t j, TMatrix& r);

// r becomes the transpose of m. r may be m itself.
void Get_Trans(const TMatrix& m, TMatrix& r);

// The adjugate of the leading Rows x Rows block (Cols is not consulted): the
// wrapped cofactors, transposed, so m * Adjugate(m) = Get_Det(m) * I modulo
// 2^32. Exact for every matrix, also a singular one. Order 1 gives (1), order
// 0 a matrix without rows or columns. O(n^3).
TMatrix Adjugate(const TMatrix& m);

// Each element of Adjugate(m) divided by d = Get_Det(m), truncated toward
// zero, -2147483648 / -1 giving -2147483648: the whole parts of the inverse.
// For d = 0, which the inverse command refuses first, every element is 0.
TMatrix WholeInverse(const TMatrix& m);

// The first check of the editor's inverse command that m fails, in order: it
// does not exist (Rows * Cols = 0), it is not square, its determinant is 0.
// nullopt when the inverse may go ahead. The command shows these refusals in
// a box of its own, so their kind is always MsgKind::Error and tells nothing
// more.
std::optional<Refusal> InverseRefusal(const TMatrix& m);

// The text shown after the "Yes" inverse: "d, 1/d" (d = -6 gives "-6, 1/-6").
std::string DivisorText(std::int32_t d);

} // namespace kv
