#pragma once

// The exact reference for the determinant tests and benchmarks: fraction-free
// (Bareiss) elimination over unbounded integers, and the adjugate cofactor by
// cofactor, both reduced modulo 2^32 only at the end. Slow on purpose: it
// shares no idea with the 32-bit code it checks.

#include "core/matrix.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kvtest {

// The reference is about ten times slower without optimisation (the
// sanitizer build); the tests size their big-integer work by this.
#ifdef NDEBUG
inline constexpr bool OptimisedBuild = true;
#else
inline constexpr bool OptimisedBuild = false;
#endif

using Big = boost::multiprecision::cpp_int;
using BigMatrix = std::vector<std::vector<Big>>;

// The leading n x n block of m.
inline BigMatrix BigBlock(const kv::TMatrix& m, std::size_t n) {
    BigMatrix a(n, std::vector<Big>(n));
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            a[r][c] = m.Grid[r][c];
        }
    }
    return a;
}

// a without row i and column j (0-based).
inline BigMatrix BigMinor(const BigMatrix& a, std::size_t i, std::size_t j) {
    BigMatrix b;
    b.reserve(a.size() - 1);
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (r == i) {
            continue;
        }
        std::vector<Big> row;
        row.reserve(a.size() - 1);
        for (std::size_t c = 0; c < a.size(); ++c) {
            if (c != j) {
                row.push_back(a[r][c]);
            }
        }
        b.push_back(std::move(row));
    }
    return b;
}

// The exact determinant; the empty matrix has determinant 1.
inline Big BareissDet(BigMatrix a) {
    const std::size_t n = a.size();
    if (n == 0) {
        return 1;
    }
    Big prev = 1;
    bool negative = false;
    Big t;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (a[k][k] == 0) {
            std::size_t p = k + 1;
            while (p < n && a[p][k] == 0) {
                ++p;
            }
            if (p == n) {
                return 0;
            }
            std::swap(a[k], a[p]);
            negative = !negative;
        }
        const Big& pivot = a[k][k];
        for (std::size_t i = k + 1; i < n; ++i) {
            const Big& aik = a[i][k];
            for (std::size_t j = k + 1; j < n; ++j) {
                t = a[i][j] * pivot;
                if (aik != 0) {
                    t -= aik * a[k][j];
                }
                a[i][j] = t / prev; // exact: Sylvester's identity
            }
        }
        prev = pivot;
    }
    return negative ? Big(-a[n - 1][n - 1]) : a[n - 1][n - 1];
}

// v modulo 2^32, read as a signed 32-bit value.
inline std::int32_t Wrap(const Big& v) {
    const Big m = Big(1) << 32;
    Big r = v % m;
    if (r < 0) {
        r += m;
    }
    return static_cast<std::int32_t>(r.convert_to<std::uint32_t>());
}

inline std::int32_t RefDet(const kv::TMatrix& m) {
    return Wrap(BareissDet(BigBlock(m, m.Rows)));
}

// The wrapped cofactor (i, j), 0-based, of the leading Rows x Rows block.
inline std::int32_t RefCofactor(const kv::TMatrix& m, std::size_t i, std::size_t j) {
    const Big minor = BareissDet(BigMinor(BigBlock(m, m.Rows), i, j));
    return Wrap((i + j) % 2 == 0 ? minor : Big(-minor));
}

// Cofactor by cofactor, transposed: the adjugate, n x n, zero elsewhere.
inline kv::TMatrix RefAdjugate(const kv::TMatrix& m) {
    const BigMatrix a = BigBlock(m, m.Rows);
    kv::TMatrix r;
    r.Rows = m.Rows;
    r.Cols = m.Rows;
    for (std::size_t i = 0; i < m.Rows; ++i) {
        for (std::size_t j = 0; j < m.Rows; ++j) {
            const Big minor = BareissDet(BigMinor(a, i, j));
            r.Grid[j][i] = Wrap((i + j) % 2 == 0 ? minor : Big(-minor));
        }
    }
    return r;
}

// det(A with column j replaced by the first column of B).
inline Big BigCramerNumerator(const kv::TMatrix& A, const kv::TMatrix& B, std::size_t j) {
    BigMatrix a = BigBlock(A, A.Rows);
    for (std::size_t r = 0; r < A.Rows; ++r) {
        a[r][j] = B.Grid[r][0];
    }
    return BareissDet(std::move(a));
}

inline std::int32_t RefCramerNumerator(const kv::TMatrix& A, const kv::TMatrix& B, std::size_t j) {
    return Wrap(BigCramerNumerator(A, B, j));
}

} // namespace kvtest
