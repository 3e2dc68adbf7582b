#pragma once

#include "core/matrix.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Word-level kernels behind Get_Det, Adjugate, WholeInverse and CramerText.
// Everything is computed in Z/2^32 (std::uint32_t, where wrapping is defined)
// and is exact there: each result is the exact integer value reduced modulo
// 2^32.
namespace kv::detail {

using Word = std::uint32_t;

// Row pitch of the working arrays: a multiple of eight words, so every row
// starts on a 32-byte boundary.
inline constexpr std::size_t Stride = 104;

using Square = std::array<Word, static_cast<std::size_t>(MaxDim) * Stride>;

// Determinant of the leading n x n block of m (0 <= n <= 100) by elimination
// with column pivoting on the entry of least 2-adic valuation.
Word DetWord(const TMatrix& m, int n);

// P A Q = L D U of the leading n x n block A of a matrix, with full pivoting
// on the entry of least 2-adic valuation. Row k of P A Q is row rowOf[k] of A,
// column k is column colOf[k]. w holds L below the diagonal (unit diagonal
// implied), the pivots d_k on it and U above it (unit diagonal implied).
//
// Pivots and every trailing block are exact modulo 2^32; column k of L and
// row k of U only modulo 2^(32 - v_k), v_k being the valuation of d_k. That
// is enough: every use below multiplies them by a cofactor weight divisible
// by 2^(v_k).
struct FullPivotLDU {
    int n = 0;
    // sgn(P) * sgn(Q) = -1.
    bool negative = false;
    // A trailing block of order >= 2 vanished modulo 2^32 at step `stop`. The
    // determinant and every cofactor are then 0 modulo 2^32 and the arrays
    // past that step are not filled.
    bool vanished = false;
    int stop = 0;
    std::array<std::uint8_t, MaxDim> rowOf{};
    std::array<std::uint8_t, MaxDim> colOf{};
    alignas(64) Square w;
};

// Requires 0 <= n <= MaxDim; n = 0 gives an empty factorisation, whose
// FactorDet is 0 as Get_Det of no rows is. Elements of m outside the leading
// n x n block are not read. Nothing checks n: a larger one addresses beyond
// the grid.
void Factor(const TMatrix& m, int n, FullPivotLDU& f);

// Determinant modulo 2^32 from the factors.
Word FactorDet(const FullPivotLDU& f);

// adj(A) modulo 2^32 into out: element (r, c), 0-based, at out[r * Stride + c].
void AdjugateWords(const FullPivotLDU& f, Square& out);

// D_i = det(A with column i replaced by b) for every i, as (adj(A) b)_i:
// out[i] for the 0-based column i. b has n words.
void CramerWords(const FullPivotLDU& f, const Word* b, Word* out);

} // namespace kv::detail
