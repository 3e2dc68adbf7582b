#include "core/arithmetic.h"

#include "core/wrap.h"

#include <array>
#include <cstddef>

namespace kv {

namespace {

Refusal Warn(const char* text) {
    return Refusal{MsgKind::Warning, text};
}

// The two existence tests that every operation on A and B makes first, in
// this order.
std::optional<Refusal> CheckOperands(const TMatrix& A, const TMatrix& B) {
    if (!A.exists()) {
        return Warn("Матрица A не существует");
    }
    if (!B.exists()) {
        return Warn("Матрица B не существует");
    }
    return std::nullopt;
}

// C(r, c) = op(A(r, c), B(r, c)) over the common size, after the checks.
template <typename Op>
std::optional<Refusal> Elementwise(const TMatrix& A, const TMatrix& B, TMatrix& C, Op op) {
    if (auto refusal = CheckOperands(A, B)) {
        return refusal;
    }
    if (A.Rows != B.Rows || A.Cols != B.Cols) {
        return Warn("Размеры матриц A и B не совпадают");
    }
    C.Rows = A.Rows;
    C.Cols = A.Cols;
    for (std::size_t r = 0; r < A.Rows; ++r) {
        for (std::size_t c = 0; c < A.Cols; ++c) {
            C.Grid[r][c] = op(A.Grid[r][c], B.Grid[r][c]);
        }
    }
    return std::nullopt;
}

// C = L * R, L.Cols == R.Rows checked by the caller. Each row of C is summed
// in unsigned words (wrapping, so the order of the terms does not change the
// result) with the row-times-rows loop order: the inner loop runs over a
// contiguous row of R and a contiguous accumulator, which the compiler
// vectorises.
void Multiply(const TMatrix& L, const TMatrix& R, TMatrix& C) {
    const std::size_t rows = L.Rows;
    const std::size_t inner = L.Cols;
    const std::size_t cols = R.Cols;
    C.Rows = L.Rows;
    C.Cols = R.Cols;
    for (std::size_t r = 0; r < rows; ++r) {
        std::array<std::uint32_t, MaxDim> acc{};
        for (std::size_t t = 0; t < inner; ++t) {
            const std::uint32_t a = U(L.Grid[r][t]);
            const auto& rrow = R.Grid[t];
            for (std::size_t c = 0; c < cols; ++c) {
                acc[c] += a * U(rrow[c]);
            }
        }
        for (std::size_t c = 0; c < cols; ++c) {
            C.Grid[r][c] = S(acc[c]);
        }
    }
}

std::optional<Refusal> Product(const TMatrix& L, const TMatrix& R, TMatrix& C) {
    if (L.Cols != R.Rows) {
        return Warn("Матрицы A и B нельзя перемножить");
    }
    Multiply(L, R, C);
    return std::nullopt;
}

} // namespace

std::optional<Refusal> AddAB(const TMatrix& A, const TMatrix& B, TMatrix& C) {
    return Elementwise(A, B, C, [](std::int32_t a, std::int32_t b) { return WrapAdd(a, b); });
}

std::optional<Refusal> SubAB(const TMatrix& A, const TMatrix& B, TMatrix& C) {
    return Elementwise(A, B, C, [](std::int32_t a, std::int32_t b) { return WrapSub(a, b); });
}

std::optional<Refusal> SubBA(const TMatrix& A, const TMatrix& B, TMatrix& C) {
    return Elementwise(A, B, C, [](std::int32_t a, std::int32_t b) { return WrapSub(b, a); });
}

std::optional<Refusal> MulAB(const TMatrix& A, const TMatrix& B, TMatrix& C) {
    if (auto refusal = CheckOperands(A, B)) {
        return refusal;
    }
    return Product(A, B, C);
}

std::optional<Refusal> MulBA(const TMatrix& A, const TMatrix& B, TMatrix& C) {
    if (auto refusal = CheckOperands(A, B)) {
        return refusal;
    }
    return Product(B, A, C);
}

std::optional<Refusal> ScaleInto(const TMatrix& S, std::int32_t k, TMatrix& C) {
    C = S;
    if (!C.exists()) {
        return Warn("Матрица не существует");
    }
    for (std::size_t r = 0; r < C.Rows; ++r) {
        for (std::size_t c = 0; c < C.Cols; ++c) {
            C.Grid[r][c] = WrapMul(C.Grid[r][c], k);
        }
    }
    return std::nullopt;
}

} // namespace kv
