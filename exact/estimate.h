#pragma once

#include "core/matrix.h"

#include <cstdint>

// What an answer will weigh, told before the work: cheap bounds from the
// entries alone (microseconds at order 100), for a window that says "about
// N MB" or offers a file instead. Every figure is an upper bound on the
// answer it names, tight to a few per cent for dense matrices.
namespace kv {

// ExactPower refuses a k whose answer passes this many bits in all (the
// magnitudes of the n^2 entries, by PowerEntryBits): 16 MiB of binary
// integers, about 40 MB of decimal text. Its working (two matrices of that
// size, the multiplication's residues and the text) stays under 300 MB.
inline constexpr std::uint64_t PowerAnswerBitsLimit = std::uint64_t{1} << 27;
// ... and one whose single entry passes this many bits (a million; its text,
// 315,653 digits, takes some 20 ms to write).
inline constexpr std::uint64_t PowerEntryBitsLimit = std::uint64_t{1} << 20;

// Rows == Cols >= 1 (else 0), k >= 0: bits enough for the magnitude of every
// entry of A^k: |(A^k)_ij| <= m * R^(k-1), m the largest |a_ij| and R the
// smaller of the largest row sum and the largest column sum of |a_ij|.
// Saturates at UINT64_MAX.
std::uint64_t PowerEntryBits(const TMatrix& a, std::int64_t k);

// Bytes of decimal text of ExactPower(a, k) at most: the characters of all
// n^2 integers, signs included. Saturates at UINT64_MAX.
std::uint64_t PowerTextBytes(const TMatrix& a, std::int64_t k);

// Rows == Cols >= 1 (else 0): bytes of decimal text of ExactInverse(a) at
// most, numerators and denominators of all n^2 fractions, signs included:
// each numerator a cofactor, each denominator |det A|, both below Hadamard's
// bound.
std::uint64_t InverseTextBytes(const TMatrix& a);

} // namespace kv
