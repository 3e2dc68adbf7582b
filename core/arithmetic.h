#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <optional>

// The operations on the operand slots. Each checks its operands first and
// returns the refusal (a warning) without touching C; on success it sets C's
// counts and writes only the positions inside the new size. C must not be A
// or B.
namespace kv {

std::optional<Refusal> AddAB(const TMatrix& A, const TMatrix& B, TMatrix& C); // A + B
std::optional<Refusal> SubAB(const TMatrix& A, const TMatrix& B, TMatrix& C); // A - B
std::optional<Refusal> SubBA(const TMatrix& A, const TMatrix& B, TMatrix& C); // B - A
std::optional<Refusal> MulAB(const TMatrix& A, const TMatrix& B, TMatrix& C); // A * B
std::optional<Refusal> MulBA(const TMatrix& A, const TMatrix& B, TMatrix& C); // B * A

// k * S: C first takes the whole record of S; when that does not exist the
// refusal "Матрица не существует" comes back and C keeps the copy. The
// positions outside the size keep the copied values, unscaled. S may be C.
std::optional<Refusal> ScaleInto(const TMatrix& S, std::int32_t k, TMatrix& C);

} // namespace kv
