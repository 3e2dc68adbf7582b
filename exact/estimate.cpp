#include "exact/estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kv {

namespace {

constexpr std::uint64_t Saturated = std::numeric_limits<std::uint64_t>::max();

// Decimal digits of a number below 2^bits, with its sign.
long double TextBytes(long double bits) {
    return std::ceil(bits * std::log10(2.0L)) + 1;
}

std::uint64_t Rounded(long double x) {
    return x >= static_cast<long double>(Saturated) ? Saturated
                                                    : static_cast<std::uint64_t>(std::ceil(x));
}

bool IsSquare(const TMatrix& a) {
    return a.exists() && a.Rows == a.Cols && a.Rows <= MaxDim;
}

std::uint64_t Magnitude(std::int32_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                 : static_cast<std::uint64_t>(v);
}

// log2 of the bound in PowerEntryBits; -1 when A^k is 0 (k >= 1, A = 0).
long double PowerLog2(const TMatrix& a, std::int64_t k) {
    const std::size_t n = a.Rows;
    std::uint64_t largest = 0;
    std::uint64_t rowSum = 0;
    std::uint64_t colSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t r = 0;
        std::uint64_t c = 0;
        for (std::size_t j = 0; j < n; ++j) {
            largest = std::max(largest, Magnitude(a.Grid[i][j]));
            r += Magnitude(a.Grid[i][j]);
            c += Magnitude(a.Grid[j][i]);
        }
        rowSum = std::max(rowSum, r);
        colSum = std::max(colSum, c);
    }
    if (k == 0) {
        return 0; // the identity
    }
    if (largest == 0) {
        return -1;
    }
    const auto r = static_cast<long double>(std::min(rowSum, colSum));
    return std::log2(static_cast<long double>(largest)) +
           static_cast<long double>(k - 1) * std::log2(r);
}

} // namespace

std::uint64_t PowerEntryBits(const TMatrix& a, std::int64_t k) {
    if (!IsSquare(a) || k < 0) {
        return 0;
    }
    const long double bits = PowerLog2(a, k);
    // A number at most 2^x has floor(x) + 1 bits; 1 more for the rounding of
    // the logarithms.
    return bits < 0 ? 0 : Rounded(std::floor(bits) + 2);
}

std::uint64_t PowerTextBytes(const TMatrix& a, std::int64_t k) {
    if (!IsSquare(a) || k < 0) {
        return 0;
    }
    const long double entries = static_cast<long double>(a.Rows) * a.Rows;
    return Rounded(entries * TextBytes(static_cast<long double>(PowerEntryBits(a, k))));
}

std::uint64_t InverseTextBytes(const TMatrix& a) {
    if (!IsSquare(a)) {
        return 0;
    }
    // Hadamard: |det A| is at most the product of the row lengths, a cofactor
    // at most that product without the shortest row.
    const std::size_t n = a.Rows;
    long double detBits = 0;
    long double shortest = std::numeric_limits<long double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        long double squares = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const auto v = static_cast<long double>(a.Grid[i][j]);
            squares += v * v;
        }
        const long double bits = squares == 0 ? 0 : std::log2(squares) / 2;
        detBits += bits;
        shortest = std::min(shortest, bits);
    }
    const long double cofactorBits = detBits - shortest;
    const long double entries = static_cast<long double>(n) * n;
    return Rounded(entries * (TextBytes(cofactorBits + 1) + TextBytes(detBits + 1)));
}

} // namespace kv
