#include "exact/smith.h"

#include "exact/stop.h"

#include <flint/fmpq_mat.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kv::detail {

namespace {

// The elimination over Z / N behind SmithModulo. Entries stay in 0 .. N - 1.
// Every row and column operation is unimodular over the integers, so the
// invariant factors of a over Z / N never change; at the end the pivots'
// gcds with N are they.
class ModularSmith {
public:
    ModularSmith(IntMatrix& a, const fmpz* n)
        : a_(a), n_(n), rows_(fmpz_mat_nrows(a.get())), cols_(fmpz_mat_ncols(a.get())) {
        for (slong r = 0; r < rows_; ++r) {
            for (slong c = 0; c < cols_; ++c) {
                fmpz_mod(a_.at(r, c), a_.at(r, c), n_);
            }
        }
    }

    IntMatrix Run() {
        const slong count = std::min(rows_, cols_);
        IntMatrix out(1, count);
        slong k = 0;
        for (; k < count; ++k) {
            ThrowIfStopped();
            if (!PivotTo(k)) {
                break;
            }
            Settle(k);
            fmpz_gcd(out.at(0, k), a_.at(k, k), n_);
        }
        for (; k < count; ++k) {
            fmpz_set(out.at(0, k), n_); // the rest is 0 modulo N
        }
        return out;
    }

private:
    // Brings to (k, k) the entry of the rest whose gcd with N is least,
    // taking the first unit at once. False when the rest is 0 modulo N.
    bool PivotTo(slong k) {
        slong bi = -1;
        slong bj = -1;
        Int best;
        Int g;
        for (slong i = k; i < rows_; ++i) {
            for (slong j = k; j < cols_; ++j) {
                const fmpz* x = a_.at(i, j);
                if (fmpz_is_zero(x)) {
                    continue;
                }
                fmpz_gcd(g.get(), x, n_);
                if (bi < 0 || fmpz_cmp(g.get(), best.get()) < 0) {
                    bi = i;
                    bj = j;
                    fmpz_set(best.get(), g.get());
                    if (fmpz_is_one(g.get())) {
                        i = rows_;
                        break;
                    }
                }
            }
        }
        if (bi < 0) {
            return false;
        }
        if (bi != k) {
            fmpz_mat_swap_rows(a_.get(), nullptr, bi, k);
        }
        if (bj != k) {
            for (slong r = k; r < rows_; ++r) {
                fmpz_swap(a_.at(r, bj), a_.at(r, k));
            }
        }
        return true;
    }

    // Row k and column k zero but for the pivot, and the pivot's gcd with N
    // dividing every entry of the rest.
    void Settle(slong k) {
        for (;;) {
            bool again = false;
            for (slong i = k + 1; i < rows_; ++i) {
                ClearRow(k, i);
            }
            for (slong j = k + 1; j < cols_; ++j) {
                again = ClearColumn(k, j, again) || again;
            }
            if (again) {
                continue; // a gcd step on columns refilled column k
            }
            fmpz_gcd(g_.get(), a_.at(k, k), n_);
            if (fmpz_is_one(g_.get())) {
                return;
            }
            // A rest entry outside the pivot's ideal: adding its row to row
            // k puts it in row k, where the next round's gcd step takes it.
            bool spread = false;
            for (slong i = k + 1; i < rows_ && !spread; ++i) {
                ThrowIfStopped();
                for (slong j = k + 1; j < cols_; ++j) {
                    if (!fmpz_divisible(a_.at(i, j), g_.get())) {
                        for (slong c = k; c < cols_; ++c) {
                            fmpz_add(a_.at(k, c), a_.at(k, c), a_.at(i, c));
                            fmpz_mod(a_.at(k, c), a_.at(k, c), n_);
                        }
                        spread = true;
                        break;
                    }
                }
            }
            if (!spread) {
                return;
            }
        }
    }

    // q with b = q * p modulo N, given that gcd(p, N) divides b:
    // (b / g) times the inverse of p / g modulo N / g, which is coprime to it.
    void Quotient(fmpz* q, const fmpz* p, const fmpz* b) {
        fmpz_gcd(g_.get(), p, n_);
        fmpz_divexact(t1_.get(), p, g_.get());
        fmpz_divexact(t2_.get(), n_, g_.get());
        fmpz_invmod(q, t1_.get(), t2_.get());
        fmpz_divexact(t1_.get(), b, g_.get());
        fmpz_mul(q, q, t1_.get());
        fmpz_mod(q, q, t2_.get());
    }

    // Zero at (i, k) by a row operation between rows k and i.
    void ClearRow(slong k, slong i) {
        const fmpz* b = a_.at(i, k);
        if (fmpz_is_zero(b)) {
            return;
        }
        fmpz_gcd(g_.get(), a_.at(k, k), n_);
        if (fmpz_divisible(b, g_.get())) {
            Quotient(q_.get(), a_.at(k, k), b);
            for (slong c = k; c < cols_; ++c) {
                fmpz_submul(a_.at(i, c), q_.get(), a_.at(k, c));
                fmpz_mod(a_.at(i, c), a_.at(i, c), n_);
            }
            return;
        }
        // s p + t b = h: (s, t; -b/h, p/h) has determinant 1 and sends
        // (p, b) to (h, 0).
        fmpz_xgcd(h_.get(), s_.get(), t_.get(), a_.at(k, k), b);
        fmpz_divexact(u_.get(), b, h_.get());
        fmpz_neg(u_.get(), u_.get());
        fmpz_divexact(v_.get(), a_.at(k, k), h_.get());
        for (slong c = k; c < cols_; ++c) {
            Mix(a_.at(k, c), a_.at(i, c));
        }
    }

    // Zero at (k, j) by a column operation; true when it was a gcd step,
    // which may leave column k below the pivot nonzero. refilled: an earlier
    // gcd step of this round has done so already.
    bool ClearColumn(slong k, slong j, bool refilled) {
        const fmpz* b = a_.at(k, j);
        if (fmpz_is_zero(b)) {
            return false;
        }
        fmpz_gcd(g_.get(), a_.at(k, k), n_);
        if (fmpz_divisible(b, g_.get())) {
            if (!refilled) {
                // Column k is zero below the pivot: only row k changes.
                fmpz_zero(a_.at(k, j));
                return false;
            }
            Quotient(q_.get(), a_.at(k, k), b);
            for (slong r = k; r < rows_; ++r) {
                fmpz_submul(a_.at(r, j), q_.get(), a_.at(r, k));
                fmpz_mod(a_.at(r, j), a_.at(r, j), n_);
            }
            return false;
        }
        fmpz_xgcd(h_.get(), s_.get(), t_.get(), a_.at(k, k), b);
        fmpz_divexact(u_.get(), b, h_.get());
        fmpz_neg(u_.get(), u_.get());
        fmpz_divexact(v_.get(), a_.at(k, k), h_.get());
        for (slong r = k; r < rows_; ++r) {
            Mix(a_.at(r, k), a_.at(r, j));
        }
        return true;
    }

    // (x, y) <- (s x + t y, u x + v y) modulo N.
    void Mix(fmpz* x, fmpz* y) {
        fmpz_mul(t1_.get(), s_.get(), x);
        fmpz_addmul(t1_.get(), t_.get(), y);
        fmpz_mul(t2_.get(), u_.get(), x);
        fmpz_addmul(t2_.get(), v_.get(), y);
        fmpz_mod(x, t1_.get(), n_);
        fmpz_mod(y, t2_.get(), n_);
    }

    IntMatrix& a_;
    const fmpz* n_;
    slong rows_;
    slong cols_;
    Int g_, q_, h_, s_, t_, u_, v_, t1_, t2_;
};

// The invariant factors modulo a word-sized N, one prime power q = p^e of N
// at a time: over Z / q the valuations of the entries are ordered, so the
// entry of least valuation divides every other, and plain elimination with
// machine words finds the p-part of each factor. The k-th factor modulo N is
// the product of the k-th p-parts (the Chinese remainder theorem).
IntMatrix WordSmith(const IntMatrix& a, ulong n) {
    const slong rows = fmpz_mat_nrows(a.get());
    const slong cols = fmpz_mat_ncols(a.get());
    const slong count = std::min(rows, cols);
    IntMatrix out(1, count);
    for (slong k = 0; k < count; ++k) {
        fmpz_one(out.at(0, k));
    }
    n_factor_t primes;
    n_factor_init(&primes);
    n_factor(&primes, n, 1);
    const auto size = static_cast<std::size_t>(rows * cols);
    std::vector<ulong> w(size);
    const auto at = [&w, cols](slong r, slong c) -> ulong& {
        return w[static_cast<std::size_t>(r * cols + c)];
    };
    for (int f = 0; f < primes.num; ++f) {
        const ulong p = primes.p[f];
        const int e = primes.exp[f];
        const ulong q = n_pow(p, static_cast<ulong>(e));
        const ulong qinv = n_preinvert_limb(q);
        for (slong r = 0; r < rows; ++r) {
            for (slong c = 0; c < cols; ++c) {
                at(r, c) = fmpz_fdiv_ui(a.at(r, c), q);
            }
        }
        // The valuation of x != 0 modulo q, below e.
        const auto valuation = [p](ulong x) {
            int v = 0;
            while (x % p == 0) {
                x /= p;
                ++v;
            }
            return v;
        };
        for (slong k = 0; k < count; ++k) {
            ThrowIfStopped();
            slong bi = -1;
            slong bj = -1;
            int best = e;
            for (slong i = k; i < rows && best > 0; ++i) {
                for (slong j = k; j < cols; ++j) {
                    if (at(i, j) != 0) {
                        const int v = valuation(at(i, j));
                        if (v < best) {
                            best = v;
                            bi = i;
                            bj = j;
                            if (v == 0) {
                                break;
                            }
                        }
                    }
                }
            }
            if (bi < 0) {
                // The rest is 0 modulo q: p^e in every remaining factor.
                for (slong rest = k; rest < count; ++rest) {
                    fmpz_mul_ui(out.at(0, rest), out.at(0, rest), q);
                }
                break;
            }
            fmpz_mul_ui(out.at(0, k), out.at(0, k), n_pow(p, static_cast<ulong>(best)));
            for (slong c = 0; c < cols; ++c) {
                std::swap(at(bi, c), at(k, c));
            }
            for (slong r = 0; r < rows; ++r) {
                std::swap(at(r, bj), at(r, k));
            }
            // pivot = p^best * u with u a unit; every entry below it is a
            // multiple of p^best, so row i -= (x / p^best) u^-1 row k clears
            // it. Row k to the right needs no column operation: column k is
            // zero below the pivot then.
            const ulong shift = n_pow(p, static_cast<ulong>(best));
            const ulong unitInverse = n_invmod((at(k, k) / shift) % q, q);
            for (slong i = k + 1; i < rows; ++i) {
                if (at(i, k) == 0) {
                    continue;
                }
                const ulong factor = n_mulmod2_preinv(at(i, k) / shift, unitInverse, q, qinv);
                for (slong c = k + 1; c < cols; ++c) {
                    const ulong y = n_mulmod2_preinv(factor, at(k, c), q, qinv);
                    ulong& x = at(i, c);
                    x = x >= y ? x - y : x + (q - y);
                }
                at(i, k) = 0;
            }
        }
    }
    return out;
}

// A modulus above this many bits is worth one more solve to shrink.
constexpr slong SmallModulusBits = 64;

// The lcm of s and the denominators of a^-1 b for a b of entries from
// -1000 .. 1000: a divisor of the largest invariant factor of a.
void RefineDivisor(fmpz* s, const IntMatrix& a, std::uint64_t seed) {
    const slong n = fmpz_mat_nrows(a.get());
    IntMatrix b(n, 1);
    std::mt19937_64 dice(seed);
    for (slong r = 0; r < n; ++r) {
        fmpz_set_si(b.at(r, 0), static_cast<slong>(dice() % 2001) - 1000);
    }
    RatMatrix x(n, 1);
    fmpq_mat_solve_fmpz_mat_dixon(x.get(), a.get(), b.get());
    ThrowIfStopped();
    for (slong r = 0; r < n; ++r) {
        fmpz_lcm(s, s, fmpq_denref(x.at(r, 0)));
    }
}

// The invariant factors of a square nonsingular a, given |det a| and a
// divisor s of its largest invariant factor.
IntMatrix NonsingularSmith(const IntMatrix& a, const fmpz* absDet, fmpz* s) {
    const slong n = fmpz_mat_nrows(a.get());
    IntMatrix out(1, n);
    Int modulus;
    fmpz_divexact(modulus.get(), absDet, s);
    if (fmpz_bits(modulus.get()) > SmallModulusBits) {
        RefineDivisor(s, a, static_cast<std::uint64_t>(n));
        fmpz_divexact(modulus.get(), absDet, s);
    }
    Int rest; // d_1 ... d_(n-1)
    fmpz_one(rest.get());
    if (!fmpz_is_one(modulus.get())) {
        IntMatrix work(n, n);
        fmpz_mat_set(work.get(), a.get());
        const IntMatrix e = SmithModulo(work, modulus.get());
        for (slong i = 0; i + 1 < n; ++i) {
            fmpz_set(out.at(0, i), e.at(0, i));
            fmpz_mul(rest.get(), rest.get(), e.at(0, i));
        }
    } else {
        for (slong i = 0; i + 1 < n; ++i) {
            fmpz_one(out.at(0, i));
        }
    }
    fmpz_divexact(out.at(0, n - 1), absDet, rest.get());
    return out;
}

// The first `rank` rows of a Hermite form, its nonzero part.
IntMatrix TopRows(const IntMatrix& h, slong rank) {
    IntMatrix out(rank, fmpz_mat_ncols(h.get()));
    for (slong r = 0; r < rank; ++r) {
        for (slong c = 0; c < fmpz_mat_ncols(h.get()); ++c) {
            fmpz_set(out.at(r, c), h.at(r, c));
        }
    }
    return out;
}

slong NonzeroRows(const IntMatrix& h) {
    slong rank = fmpz_mat_nrows(h.get());
    while (rank > 0) {
        bool zero = true;
        for (slong c = 0; c < fmpz_mat_ncols(h.get()) && zero; ++c) {
            zero = fmpz_is_zero(h.at(rank - 1, c));
        }
        if (!zero) {
            break;
        }
        --rank;
    }
    return rank;
}

IntMatrix Transposed(const IntMatrix& a) {
    IntMatrix t(fmpz_mat_ncols(a.get()), fmpz_mat_nrows(a.get()));
    fmpz_mat_transpose(t.get(), a.get());
    return t;
}

IntMatrix HermiteOf(const IntMatrix& a) {
    IntMatrix h(fmpz_mat_nrows(a.get()), fmpz_mat_ncols(a.get()));
    fmpz_mat_hnf(h.get(), a.get());
    ThrowIfStopped();
    return h;
}

} // namespace

IntMatrix SmithModulo(IntMatrix& a, const fmpz* modulus) {
    // Below 2^62 the modulus factors at once, and machine words do.
    if (fmpz_bits(modulus) <= 62) {
        return WordSmith(a, fmpz_get_ui(modulus));
    }
    return ModularSmith(a, modulus).Run();
}

std::vector<std::string> SmithInvariants(const IntMatrix& a) {
    const slong rows = fmpz_mat_nrows(a.get());
    const slong cols = fmpz_mat_ncols(a.get());
    const slong count = std::min(rows, cols);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    const auto take = [&out](const IntMatrix& d) {
        for (slong i = 0; i < fmpz_mat_ncols(d.get()); ++i) {
            out.push_back(Text(d.at(0, i)));
        }
    };
    if (rows == cols) {
        // One solve gives both a divisor of d_n and, with it, most of the
        // determinant's primes; 0 means a is singular.
        Int divisor;
        fmpz_mat_det_divisor(divisor.get(), a.get());
        ThrowIfStopped();
        if (!fmpz_is_zero(divisor.get())) {
            Int det;
            fmpz_mat_det_modular_given_divisor(det.get(), a.get(), divisor.get(), 1);
            ThrowIfStopped();
            fmpz_abs(det.get(), det.get());
            take(NonsingularSmith(a, det.get(), divisor.get()));
            return out;
        }
    }
    // The invariant factors of a and of its transpose agree; the tall one has
    // the narrower rows.
    const IntMatrix rowBasis = [&] {
        const IntMatrix h = rows < cols ? HermiteOf(Transposed(a)) : HermiteOf(a);
        return TopRows(h, NonzeroRows(h));
    }();
    const slong rank = fmpz_mat_nrows(rowBasis.get());
    if (rank > 0) {
        // Full column rank already makes the basis square; otherwise the
        // nonzero rows of the Hermite form of its transpose are a square one.
        const IntMatrix square = rank == fmpz_mat_ncols(rowBasis.get())
                                     ? TopRows(rowBasis, rank)
                                     : TopRows(HermiteOf(Transposed(rowBasis)), rank);
        // Upper triangular, as a Hermite form of full column rank is.
        Int det;
        fmpz_one(det.get());
        for (slong i = 0; i < rank; ++i) {
            fmpz_mul(det.get(), det.get(), square.at(i, i));
        }
        fmpz_abs(det.get(), det.get());
        Int divisor;
        fmpz_one(divisor.get());
        take(NonsingularSmith(square, det.get(), divisor.get()));
    }
    out.resize(static_cast<std::size_t>(count), "0");
    return out;
}

} // namespace kv::detail
