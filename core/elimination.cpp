#include "core/elimination.h"

#include "core/wrap.h"

#include <algorithm>
#include <bit>
#include <utility>

// Why elimination in Z/2^32 is exact. An entry whose 2-adic valuation v is
// least in its column divides every entry below it over the 2-adic integers,
// so the row operations are unimodular there. Working modulo 2^32 we know the
// quotient a_ik / 2^v only modulo 2^(32-v); the rows it touches lose the same
// top v bits, and those are exactly the bits that the factor 2^v of the pivot
// pushes out of a 32-bit product. Hence the product of the pivots is exact.
//
// With full pivoting (least valuation in the whole trailing block) the pivot
// divides its whole row too: the Schur complement stays exact modulo 2^32 and
// the valuations of the pivots never decrease. Only L's column k and U's row k
// are short, by v_k top bits. In adj(A) = sgn(P) sgn(Q) Q U^-1 diag(a) L^-1 P
// with a_k = prod_{m != k} d_m, the k-th term reads L and U through indices
// below k only, short of at most v_(k-1) bits, and a_k carries d_(k-1) and so
// 2^(v_(k-1)): every term is exact. The formula is a polynomial identity, so
// it also holds when the last pivot is 0; a trailing block of order 2 or more
// that vanishes modulo 2^32 puts a factor 2^32 into every a_k, and the
// adjugate is 0.
namespace kv::detail {

namespace {

// The kernels get an AVX2 clone beside the portable one: 8-lane vpmulld halves
// the time at order 100 against the baseline's emulated 32-bit multiply. An
// AVX-512 clone measured slower and is left out.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(KV_NO_CLONES)
#define KV_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KV_CLONES
#endif

// u odd: u * u = 1 mod 8, and each Newton step doubles the correct low bits.
constexpr Word OddInverse(Word u) {
    Word x = u;
    for (int i = 0; i < 4; ++i) {
        x *= 2u - u * x;
    }
    return x;
}
static_assert(OddInverse(3u) * 3u == 1u);
static_assert(OddInverse(0xFFFFFFFFu) * 0xFFFFFFFFu == 1u);

// The loops that carry the cost: kept plain and contiguous so they vectorise.
inline void SubMul(Word* __restrict d, const Word* __restrict s, Word l, int len) {
    for (int j = 0; j < len; ++j) {
        d[j] -= l * s[j];
    }
}

inline Word Dot(const Word* __restrict a, const Word* __restrict b, int len) {
    Word s = 0;
    for (int j = 0; j < len; ++j) {
        s += a[j] * b[j];
    }
    return s;
}

inline Word OrOf(const Word* __restrict a, int len) {
    Word s = 0;
    for (int j = 0; j < len; ++j) {
        s |= a[j];
    }
    return s;
}

inline void ShiftScale(Word* __restrict a, unsigned v, Word f, int len) {
    for (int j = 0; j < len; ++j) {
        a[j] = (a[j] >> v) * f;
    }
}

void Load(const TMatrix& m, int n, Word* w) {
    for (int i = 0; i < n; ++i) {
        const auto& row = m.Grid[static_cast<std::size_t>(i)];
        Word* wi = w + static_cast<std::size_t>(i) * Stride;
        for (int j = 0; j < n; ++j) {
            wi[j] = U(row[static_cast<std::size_t>(j)]);
        }
    }
}

Word* Row(Word* w, int i) {
    return w + static_cast<std::size_t>(i) * Stride;
}
const Word* Row(const Word* w, int i) {
    return w + static_cast<std::size_t>(i) * Stride;
}

KV_CLONES Word DetKernel(Word* w, int n) {
    Word det = 1;
    unsigned total = 0;
    bool negative = false;
    for (int k = 0; k < n; ++k) {
        int best = -1;
        unsigned bv = 32;
        for (int i = k; i < n; ++i) {
            const Word x = Row(w, i)[k];
            if (x != 0) {
                const auto v = static_cast<unsigned>(std::countr_zero(x));
                if (v < bv) {
                    bv = v;
                    best = i;
                    if (v == 0) {
                        break;
                    }
                }
            }
        }
        if (best < 0) {
            return 0;
        }
        total += bv;
        if (total >= 32) {
            return 0;
        }
        Word* rk = Row(w, k);
        if (best != k) {
            std::swap_ranges(rk + k, rk + n, Row(w, best) + k);
            negative = !negative;
        }
        const Word p = rk[k];
        det *= p;
        const Word inv = OddInverse(p >> bv);
        const int len = n - k - 1;
        for (int i = k + 1; i < n; ++i) {
            Word* ri = Row(w, i);
            if (ri[k] != 0) {
                SubMul(ri + k + 1, rk + k + 1, (ri[k] >> bv) * inv, len);
            }
        }
    }
    return negative ? 0u - det : det;
}

// Position of the first entry of the trailing block from (k, k) that has bit
// `bit` set, rows first; the block's OR in `all` when there is none.
bool FindBit(const Word* w, int n, int k, Word bit, int& pr, int& pc, Word& all) {
    all = 0;
    for (int i = k; i < n; ++i) {
        const Word* ri = Row(w, i);
        const Word acc = OrOf(ri + k, n - k);
        all |= acc;
        if ((acc & bit) != 0) {
            for (int j = k; j < n; ++j) {
                if ((ri[j] & bit) != 0) {
                    pr = i;
                    pc = j;
                    return true;
                }
            }
        }
    }
    return false;
}

KV_CLONES void FactorKernel(Word* w, FullPivotLDU& f) {
    const int n = f.n;
    unsigned prev = 0;
    // The last pivot needs neither a search nor a division.
    for (int k = 0; k + 1 < n; ++k) {
        // Every entry of the block is divisible by 2^prev, so bit prev set
        // means the least valuation possible.
        int pr = k;
        int pc = k;
        unsigned v = prev;
        if ((Row(w, k)[k] & (Word{1} << prev)) == 0) {
            Word all = 0;
            if (!FindBit(w, n, k, Word{1} << prev, pr, pc, all)) {
                if (all == 0) {
                    f.vanished = true;
                    f.stop = k;
                    return;
                }
                v = static_cast<unsigned>(std::countr_zero(all));
                FindBit(w, n, k, Word{1} << v, pr, pc, all);
            }
        }
        prev = v;
        Word* rk = Row(w, k);
        if (pr != k) {
            std::swap_ranges(rk, rk + n, Row(w, pr));
            std::swap(f.rowOf[static_cast<std::size_t>(k)], f.rowOf[static_cast<std::size_t>(pr)]);
            f.negative = !f.negative;
        }
        if (pc != k) {
            for (int i = 0; i < n; ++i) {
                Word* ri = Row(w, i);
                std::swap(ri[k], ri[pc]);
            }
            std::swap(f.colOf[static_cast<std::size_t>(k)], f.colOf[static_cast<std::size_t>(pc)]);
            f.negative = !f.negative;
        }
        const Word inv = OddInverse(rk[k] >> v);
        const int len = n - k - 1;
        for (int i = k + 1; i < n; ++i) {
            Word* ri = Row(w, i);
            const Word l = (ri[k] >> v) * inv;
            ri[k] = l;
            if (l != 0) {
                SubMul(ri + k + 1, rk + k + 1, l, len);
            }
        }
        ShiftScale(rk + k + 1, v, inv, len);
    }
}

// a_k = prod_{m != k} d_m, from prefix and suffix products: dividing the whole
// product by d_k is impossible modulo 2^32 when d_k is even.
void Weights(const FullPivotLDU& f, Word* a) {
    const int n = f.n;
    Word pre = 1;
    for (int k = 0; k < n; ++k) {
        a[k] = pre;
        pre *= Row(f.w.data(), k)[k];
    }
    Word suf = 1;
    for (int k = n - 1; k >= 0; --k) {
        a[k] *= suf;
        suf *= Row(f.w.data(), k)[k];
    }
}

// x becomes U^-1 diag(a) L^-1, row by row in x.
KV_CLONES void AdjugateKernel(const Word* w, const Word* a, int n, Word* x) {
    // L^-1 by forward substitution: row i is e_i - sum_{m<i} l_im (row m),
    // row m being non-zero in columns 0..m only.
    for (int i = 0; i < n; ++i) {
        Word* xi = Row(x, i);
        std::fill(xi, xi + n, Word{0});
        xi[i] = 1;
        const Word* li = Row(w, i);
        for (int m = 0; m < i; ++m) {
            if (li[m] != 0) {
                SubMul(xi, Row(x, m), li[m], m + 1);
            }
        }
    }
    // diag(a) only once every row of L^-1 is final: the rows above feed the
    // rows below unscaled.
    for (int i = 0; i < n; ++i) {
        Word* xi = Row(x, i);
        for (int j = 0; j <= i; ++j) {
            xi[j] *= a[i];
        }
    }
    // Then U^-1 by back substitution over whole rows.
    for (int i = n - 2; i >= 0; --i) {
        Word* xi = Row(x, i);
        const Word* ui = Row(w, i);
        for (int m = i + 1; m < n; ++m) {
            if (ui[m] != 0) {
                SubMul(xi, Row(x, m), ui[m], n);
            }
        }
    }
}

KV_CLONES void CramerKernel(const Word* w, const Word* a, int n, Word* z) {
    for (int i = 1; i < n; ++i) {
        z[i] -= Dot(Row(w, i), z, i);
    }
    for (int i = 0; i < n; ++i) {
        z[i] *= a[i];
    }
    for (int i = n - 2; i >= 0; --i) {
        const Word* ui = Row(w, i);
        z[i] -= Dot(ui + i + 1, z + i + 1, n - i - 1);
    }
}

} // namespace

Word DetWord(const TMatrix& m, int n) {
    if (n <= 0) {
        return 0;
    }
    alignas(64) Square w;
    Load(m, n, w.data());
    return DetKernel(w.data(), n);
}

void Factor(const TMatrix& m, int n, FullPivotLDU& f) {
    f.n = n;
    f.negative = false;
    f.vanished = false;
    f.stop = n;
    for (int k = 0; k < n; ++k) {
        f.rowOf[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
        f.colOf[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k);
    }
    Load(m, n, f.w.data());
    FactorKernel(f.w.data(), f);
}

Word FactorDet(const FullPivotLDU& f) {
    if (f.n == 0 || f.vanished) {
        return 0;
    }
    Word det = 1;
    for (int k = 0; k < f.n; ++k) {
        det *= Row(f.w.data(), k)[k];
    }
    return f.negative ? 0u - det : det;
}

void AdjugateWords(const FullPivotLDU& f, Square& out) {
    const int n = f.n;
    for (int i = 0; i < n; ++i) {
        std::fill(Row(out.data(), i), Row(out.data(), i) + n, Word{0});
    }
    if (n == 0 || f.vanished) {
        return;
    }
    std::array<Word, MaxDim> a{};
    Weights(f, a.data());
    alignas(64) Square x;
    AdjugateKernel(f.w.data(), a.data(), n, x.data());
    // adj = sgn * Q X P: X(i, j) lands at (colOf[i], rowOf[j]).
    for (int i = 0; i < n; ++i) {
        Word* target = out.data() + f.colOf[static_cast<std::size_t>(i)] * Stride;
        const Word* xi = Row(x.data(), i);
        for (int j = 0; j < n; ++j) {
            const Word e = xi[j];
            target[f.rowOf[static_cast<std::size_t>(j)]] = f.negative ? 0u - e : e;
        }
    }
}

void CramerWords(const FullPivotLDU& f, const Word* b, Word* out) {
    const int n = f.n;
    if (f.vanished) {
        std::fill(out, out + n, Word{0});
        return;
    }
    std::array<Word, MaxDim> a{};
    Weights(f, a.data());
    std::array<Word, MaxDim> z;
    for (int k = 0; k < n; ++k) {
        z[static_cast<std::size_t>(k)] = b[f.rowOf[static_cast<std::size_t>(k)]];
    }
    CramerKernel(f.w.data(), a.data(), n, z.data());
    for (int i = 0; i < n; ++i) {
        const Word e = z[static_cast<std::size_t>(i)];
        out[f.colOf[static_cast<std::size_t>(i)]] = f.negative ? 0u - e : e;
    }
}

} // namespace kv::detail
