#pragma once

// Random square matrices for the determinant, adjugate and Cramer tests, in
// families that each aim at a way 32-bit elimination can go wrong: carries
// lost at the top, even pivots, valuations piling up to 32, a determinant
// that is exactly 2^32, singular modulo 2 only, singular over the integers.

#include "core/matrix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <random>
#include <vector>

namespace kvtest {

using Gen = std::mt19937;

inline std::uint32_t Word32(Gen& g) {
    return static_cast<std::uint32_t>(g());
}

inline std::int32_t Uniform32(Gen& g) {
    return static_cast<std::int32_t>(Word32(g));
}

inline int Between(Gen& g, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(g);
}

// An n x n matrix from f(r, c); the grid outside is filled with noise so that
// any reading past the order shows in the result.
template <class F>
kv::TMatrix Square(int n, Gen& g, F f) {
    kv::TMatrix m;
    m.Rows = static_cast<std::uint8_t>(n);
    m.Cols = static_cast<std::uint8_t>(n);
    for (std::size_t r = 0; r < kv::MaxDim; ++r) {
        for (std::size_t c = 0; c < kv::MaxDim; ++c) {
            m.Grid[r][c] = Uniform32(g);
        }
    }
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            m.Grid[r][c] = f(r, c);
        }
    }
    return m;
}

inline kv::TMatrix UniformEntries(int n, Gen& g) {
    return Square(n, g, [&](std::size_t, std::size_t) { return Uniform32(g); });
}

inline kv::TMatrix SmallEntries(int n, Gen& g) {
    return Square(n, g, [&](std::size_t, std::size_t) { return Between(g, -9, 9); });
}

// Values within 8 of -2^31 or of 2^31 - 1.
inline kv::TMatrix NearLimits(int n, Gen& g) {
    return Square(n, g, [&](std::size_t, std::size_t) {
        const auto off = static_cast<std::uint32_t>(Between(g, 0, 8));
        return static_cast<std::int32_t>(Between(g, 0, 1) != 0 ? 0x80000000u + off
                                                               : 0x7FFFFFFFu - off);
    });
}

// Every entry a multiple of one 2^k, k from 1 to 31.
inline kv::TMatrix PowerMultiples(int n, Gen& g) {
    const int k = Between(g, 1, 31);
    return Square(
        n, g, [&](std::size_t, std::size_t) { return static_cast<std::int32_t>(Word32(g) << k); });
}

// Uniform entries with one to three rows multiplied by 2^10 .. 2^31.
inline kv::TMatrix ScaledRows(int n, Gen& g) {
    kv::TMatrix m = UniformEntries(n, g);
    const int rows = Between(g, 1, 3);
    for (int t = 0; t < rows; ++t) {
        const auto r = static_cast<std::size_t>(Between(g, 0, n - 1));
        const int k = Between(g, 10, 31);
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            m.Grid[r][c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.Grid[r][c]) << k);
        }
    }
    return m;
}

// Each entry odd * 2^k with its own k from 0 to 31.
inline kv::TMatrix OddTimesPower(int n, Gen& g) {
    return Square(n, g, [&](std::size_t, std::size_t) {
        return static_cast<std::int32_t>((Word32(g) | 1u) << Between(g, 0, 31));
    });
}

// P L D U Q modulo 2^32: L, U unit triangular with uniform entries, P, Q
// random permutations, d given. The wrapped determinant is
// sgn(P) sgn(Q) prod d; `det` receives it.
inline kv::TMatrix FromFactors(int n, Gen& g, const std::vector<std::uint32_t>& d,
                               std::uint32_t& det) {
    const auto N = static_cast<std::size_t>(n);
    std::vector<std::uint32_t> lower(N * N, 0), upper(N * N, 0);
    for (std::size_t i = 0; i < N; ++i) {
        lower[i * N + i] = 1;
        upper[i * N + i] = 1;
        for (std::size_t j = 0; j < i; ++j) {
            lower[i * N + j] = Word32(g);
            upper[j * N + i] = Word32(g);
        }
    }
    std::vector<std::size_t> rowPerm(N), colPerm(N);
    std::iota(rowPerm.begin(), rowPerm.end(), std::size_t{0});
    std::iota(colPerm.begin(), colPerm.end(), std::size_t{0});
    std::shuffle(rowPerm.begin(), rowPerm.end(), g);
    std::shuffle(colPerm.begin(), colPerm.end(), g);
    auto parity = [](std::vector<std::size_t> p) {
        bool odd = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            while (p[i] != i) {
                std::swap(p[i], p[p[i]]);
                odd = !odd;
            }
        }
        return odd;
    };
    det = 1;
    for (std::uint32_t v : d) {
        det *= v;
    }
    if (parity(rowPerm) != parity(colPerm)) {
        det = 0u - det;
    }
    return Square(n, g, [&](std::size_t r, std::size_t c) {
        const std::size_t i = rowPerm[r];
        const std::size_t j = colPerm[c];
        std::uint32_t s = 0;
        for (std::size_t k = 0; k <= std::min(i, j); ++k) {
            s += lower[i * N + k] * d[k] * upper[k * N + j];
        }
        return static_cast<std::int32_t>(s);
    });
}

// Pivots odd * 2^v whose valuations add up to `total`.
inline std::vector<std::uint32_t> PivotsOfValuation(int n, int total, Gen& g) {
    std::vector<int> v(static_cast<std::size_t>(n), 0);
    for (int t = 0; t < total; ++t) {
        ++v[static_cast<std::size_t>(Between(g, 0, n - 1))];
    }
    std::vector<std::uint32_t> d;
    for (int e : v) {
        d.push_back(e >= 32 ? 0u : (Word32(g) | 1u) << e);
    }
    return d;
}

// A determinant of 2-adic valuation 20 to 31, pieced out over the pivots.
inline kv::TMatrix ChosenValuation(int n, Gen& g) {
    std::uint32_t det = 0;
    return FromFactors(n, g, PivotsOfValuation(n, Between(g, 20, 31), g), det);
}

// An exact integer determinant of +-2^32 (wrapped 0), n >= 2: small L and U
// and pivots 2^e with e <= 16 and sum 32, so no entry wraps.
inline kv::TMatrix ExactTwoTo32(int n, Gen& g) {
    const auto N = static_cast<std::size_t>(n);
    std::vector<int> e(N, 0);
    for (int t = 0; t < 32;) {
        auto& slot = e[static_cast<std::size_t>(Between(g, 0, n - 1))];
        if (slot < 16) {
            ++slot;
            ++t;
        }
    }
    std::vector<std::int64_t> lower(N * N, 0), upper(N * N, 0);
    for (std::size_t i = 0; i < N; ++i) {
        lower[i * N + i] = 1;
        upper[i * N + i] = 1;
        for (std::size_t j = 0; j < i; ++j) {
            lower[i * N + j] = Between(g, -2, 2);
            upper[j * N + i] = Between(g, -2, 2);
        }
    }
    std::vector<std::size_t> rowPerm(N), colPerm(N);
    std::iota(rowPerm.begin(), rowPerm.end(), std::size_t{0});
    std::iota(colPerm.begin(), colPerm.end(), std::size_t{0});
    std::shuffle(rowPerm.begin(), rowPerm.end(), g);
    std::shuffle(colPerm.begin(), colPerm.end(), g);
    return Square(n, g, [&](std::size_t r, std::size_t c) {
        const std::size_t i = rowPerm[r];
        const std::size_t j = colPerm[c];
        std::int64_t s = 0;
        for (std::size_t k = 0; k <= std::min(i, j); ++k) {
            s += lower[i * N + k] * (std::int64_t{1} << e[k]) * upper[k * N + j];
        }
        return static_cast<std::int32_t>(s);
    });
}

// Singular modulo 2, almost surely not over the integers: either two rows
// agree modulo 2, or the matrix is a rank-one 0/1 pattern plus twice noise.
inline kv::TMatrix SingularMod2(int n, Gen& g) {
    if (n >= 2 && Between(g, 0, 1) == 0) {
        kv::TMatrix m = UniformEntries(n, g);
        const auto i = static_cast<std::size_t>(Between(g, 0, n - 1));
        auto j = static_cast<std::size_t>(Between(g, 0, n - 2));
        j += j >= i ? 1 : 0;
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            m.Grid[j][c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.Grid[i][c]) +
                                                     2u * Word32(g));
        }
        return m;
    }
    std::vector<std::uint32_t> x, y;
    for (int k = 0; k < n; ++k) {
        x.push_back(Word32(g) & 1u);
        y.push_back(Word32(g) & 1u);
    }
    if (n == 1) {
        x[0] = 0;
    }
    return Square(n, g, [&](std::size_t r, std::size_t c) {
        return static_cast<std::int32_t>((x[r] & y[c]) + 2u * Word32(g));
    });
}

// Rank n - deficit over the integers (entries stay below 2^30, so nothing
// wraps): `deficit` rows, or columns, are combinations of others.
inline kv::TMatrix RankDeficient(int n, int deficit, Gen& g) {
    const int keep = std::max(n - deficit, 0);
    kv::TMatrix m =
        Square(n, g, [&](std::size_t, std::size_t) { return Between(g, -(1 << 28), 1 << 28); });
    const bool columns = Between(g, 0, 1) != 0;
    auto at = [&](std::size_t a, std::size_t b) -> std::int32_t& {
        return columns ? m.Grid[b][a] : m.Grid[a][b];
    };
    for (int t = keep; t < n; ++t) {
        const auto dst = static_cast<std::size_t>(t);
        if (keep == 0) {
            for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
                at(dst, c) = 0;
            }
            continue;
        }
        const auto a = static_cast<std::size_t>(Between(g, 0, keep - 1));
        const auto b = static_cast<std::size_t>(Between(g, 0, keep - 1));
        const int ca = Between(g, -2, 2);
        const int cb = (ca == 2 || ca == -2) ? Between(g, -1, 1) : Between(g, -2, 2);
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            at(dst, c) = ca * at(a, c) + cb * at(b, c);
        }
    }
    // The dependent lines anywhere, not only at the end.
    std::vector<std::size_t> perm(static_cast<std::size_t>(n));
    std::iota(perm.begin(), perm.end(), std::size_t{0});
    std::shuffle(perm.begin(), perm.end(), g);
    kv::TMatrix p = m;
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            p.Grid[r][c] = columns ? m.Grid[r][perm[c]] : m.Grid[perm[r]][c];
        }
    }
    return p;
}

// A fixed seed per family, from its name (FNV-1a), so that each family draws
// its own matrices whatever the order in which the tests run.
inline unsigned SeedOf(const char* name) {
    unsigned h = 2166136261u;
    for (const char* p = name; *p != 0; ++p) {
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    }
    return h;
}

struct Family {
    const char* name;
    kv::TMatrix (*make)(int n, Gen& g);
    int minOrder;
    // Entries of a few bits only: the big-integer reference stays quick at
    // high orders.
    bool smallEntries;
};

// GoogleTest's printer for a family parameter.
inline void PrintTo(const Family& f, std::ostream* os) {
    *os << f.name;
}

inline const std::vector<Family>& Families() {
    static const std::vector<Family> all = {
        {"Uniform", UniformEntries, 1, false},
        {"Small", SmallEntries, 1, true},
        {"NearLimits", NearLimits, 1, false},
        {"PowerMultiples", PowerMultiples, 1, false},
        {"ScaledRows", ScaledRows, 1, false},
        {"OddTimesPower", OddTimesPower, 1, false},
        {"ChosenValuation", ChosenValuation, 1, false},
        {"ExactTwoTo32", ExactTwoTo32, 2, true},
        {"SingularMod2", SingularMod2, 1, false},
        {"RankLessOne", [](int n, Gen& g) { return RankDeficient(n, 1, g); }, 1, false},
        {"RankLessTwo", [](int n, Gen& g) { return RankDeficient(n, 2, g); }, 2, false},
    };
    return all;
}

} // namespace kvtest
