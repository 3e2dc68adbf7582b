#include "core/wrapcount.h"

#include <cstddef>

namespace kv {

namespace {

// GCC and Clang's 128-bit integers; __extension__ keeps -Wpedantic quiet
// about a type ISO C++ does not have.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr std::int64_t Low32 = INT32_MIN;
constexpr std::int64_t High32 = INT32_MAX;

template <class T>
bool Outside32(T v) {
    return v < T{Low32} || v > T{High32};
}

WrapReport Sized(int rows, int cols) {
    WrapReport r;
    r.rows = rows;
    r.cols = cols;
    r.cells.assign(static_cast<std::size_t>(rows * cols), false);
    return r;
}

void Mark(WrapReport& r, std::size_t row, std::size_t col) {
    r.cells[row * static_cast<std::size_t>(r.cols) + col] = true;
    ++r.count;
}

// The cells of the elementwise result op(A(r, c), B(r, c)), true value in 64
// bits; empty where the sums refuse.
template <class Op>
WrapReport Elementwise(const TMatrix& A, const TMatrix& B, Op op) {
    if (!A.exists() || !B.exists() || A.Rows != B.Rows || A.Cols != B.Cols) {
        return {};
    }
    WrapReport r = Sized(A.Rows, A.Cols);
    for (std::size_t i = 0; i < A.Rows; ++i) {
        for (std::size_t j = 0; j < A.Cols; ++j) {
            if (Outside32(op(std::int64_t{A.Grid[i][j]}, std::int64_t{B.Grid[i][j]}))) {
                Mark(r, i, j);
            }
        }
    }
    return r;
}

// The cells of L * R: up to 100 terms of up to 2^62 each, summed in 128 bits.
// Only the total counts: a partial sum may leave the 32-bit range and come
// back, and the wrapped sum then ends on the true value.
WrapReport Product(const TMatrix& L, const TMatrix& R) {
    if (!L.exists() || !R.exists() || L.Cols != R.Rows) {
        return {};
    }
    WrapReport r = Sized(L.Rows, R.Cols);
    for (std::size_t i = 0; i < L.Rows; ++i) {
        for (std::size_t j = 0; j < R.Cols; ++j) {
            Int128 sum = 0;
            for (std::size_t t = 0; t < L.Cols; ++t) {
                sum += Int128{std::int64_t{L.Grid[i][t]} * R.Grid[t][j]};
            }
            if (Outside32(sum)) {
                Mark(r, i, j);
            }
        }
    }
    return r;
}

// Hadamard's bound squared, from the squared norms (each below 2^69): below
// 2^62, or a norm of 0.
bool NormsFit(const std::vector<UInt128>& norms) {
    for (UInt128 s : norms) {
        if (s == 0) {
            return true;
        }
    }
    constexpr UInt128 limit = UInt128{1} << 62;
    UInt128 product = 1;
    for (UInt128 s : norms) {
        // Both below 2^62 here, so the product stays below 2^124.
        if (s >= limit) {
            return false;
        }
        product *= s;
        if (product >= limit) {
            return false;
        }
    }
    return true;
}

} // namespace

WrapReport WrapsAddAB(const TMatrix& A, const TMatrix& B) {
    return Elementwise(A, B, [](std::int64_t a, std::int64_t b) { return a + b; });
}

WrapReport WrapsSubAB(const TMatrix& A, const TMatrix& B) {
    return Elementwise(A, B, [](std::int64_t a, std::int64_t b) { return a - b; });
}

WrapReport WrapsSubBA(const TMatrix& A, const TMatrix& B) {
    return Elementwise(A, B, [](std::int64_t a, std::int64_t b) { return b - a; });
}

WrapReport WrapsMulAB(const TMatrix& A, const TMatrix& B) {
    return Product(A, B);
}

WrapReport WrapsMulBA(const TMatrix& A, const TMatrix& B) {
    return Product(B, A);
}

WrapReport WrapsScale(const TMatrix& S, std::int32_t k) {
    if (!S.exists()) {
        return {};
    }
    WrapReport r = Sized(S.Rows, S.Cols);
    for (std::size_t i = 0; i < S.Rows; ++i) {
        for (std::size_t j = 0; j < S.Cols; ++j) {
            if (Outside32(std::int64_t{S.Grid[i][j]} * k)) {
                Mark(r, i, j);
            }
        }
    }
    return r;
}

WrapReport Transposed(const WrapReport& r) {
    WrapReport t = Sized(r.cols, r.rows);
    t.count = r.count;
    for (int i = 1; i <= r.rows; ++i) {
        for (int j = 1; j <= r.cols; ++j) {
            t.cells[static_cast<std::size_t>((j - 1) * t.cols + (i - 1))] = r.wrapped(i, j);
        }
    }
    return t;
}

bool DetBoundFits32(const TMatrix& m) {
    if (m.Rows != m.Cols) {
        return true;
    }
    const std::size_t n = m.Rows;
    std::vector<UInt128> rows(n, 0), cols(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const std::int64_t v = m.Grid[i][j];
            const auto square = static_cast<UInt128>(static_cast<std::uint64_t>(v * v));
            rows[i] += square;
            cols[j] += square;
        }
    }
    return NormsFit(rows) || NormsFit(cols);
}

} // namespace kv
