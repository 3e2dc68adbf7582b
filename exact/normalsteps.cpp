/*
 * Brings a small integer matrix to its Hermite or Smith normal form by integer line operations and
 * keeps the whole matrix after each one. Both reductions hold the matrix in a Work object and
 * change it through that object's operations, which record themselves, so replaying the steps from
 * start gives result. finish() comes last because it gives the record away. The Smith diagonal can
 * also be found without steps: DeterminantalDivisors takes gcds of minors, and InvariantFactorsOf
 * turns them into successive quotients.
 */
#include "exact/normalsteps.h"

#include "exact/flintwrap.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

namespace kv {

namespace {

using detail::Int;
using detail::IntMatrix;

// The bound also keeps DeterminantalDivisors small: at order 6 the largest case, k = 3, has 20 ·
// 20 = 400 minors.
void Require(const TMatrix& a, const char* what) {
    if (!a.exists() || a.Rows > MaxNormalStepsOrder || a.Cols > MaxNormalStepsOrder) {
        throw std::invalid_argument(std::string(what) + ": sizes 1 to 6");
    }
}

// The working matrix and its record of steps.
class Work {
public:
    explicit Work(const TMatrix& a) : m_(a.Rows, a.Cols), rows_(a.Rows), cols_(a.Cols) {
        detail::Load(m_, a);
        out_.rows = a.Rows;
        out_.cols = a.Cols;
        out_.start = detail::Entries(m_);
    }

    fmpz* at(slong r, slong c) { return m_.at(r, c); }
    slong rows() const { return rows_; }
    slong cols() const { return cols_; }

    // Swapping a line with itself records nothing, so callers need not test whether the entry is
    // already in place.
    void swap(bool columns, slong i, slong j) {
        if (i == j) {
            return;
        }
        const slong n = columns ? rows_ : cols_;
        for (slong k = 0; k < n; ++k) {
            columns ? fmpz_swap(at(k, i), at(k, j)) : fmpz_swap(at(i, k), at(j, k));
        }
        record(IntegerStep::Op::Swap, columns, std::min(i, j), std::max(i, j), "1");
    }
    void negate(bool columns, slong i) {
        const slong n = columns ? rows_ : cols_;
        for (slong k = 0; k < n; ++k) {
            fmpz* x = columns ? at(k, i) : at(i, k);
            fmpz_neg(x, x);
        }
        // The source −1 becomes 0 in record, which marks a step without a second line.
        record(IntegerStep::Op::Negate, columns, i, -1, "1");
    }
    // line i += q·line j; nothing for q = 0.
    void add(bool columns, slong i, slong j, const fmpz* q) {
        if (fmpz_is_zero(q)) {
            return;
        }
        const slong n = columns ? rows_ : cols_;
        for (slong k = 0; k < n; ++k) {
            fmpz* x = columns ? at(k, i) : at(i, k);
            const fmpz* y = columns ? at(k, j) : at(j, k);
            fmpz_addmul(x, q, y);
        }
        record(IntegerStep::Op::AddMultiple, columns, i, j, detail::Text(q));
    }
    // line i −= floor(x/p)·line j, x the entry of line i and p that of line j
    // at the same place.
    void reduce(bool columns, slong i, slong j, const fmpz* x, const fmpz* p) {
        // The remainder takes the sign of p and is less than p in absolute value: x = −7 and p = 3
        // have floor quotient −3, so line j is added 3 times and leaves 2.
        Int q;
        fmpz_fdiv_q(q.get(), x, p);
        fmpz_neg(q.get(), q.get());
        add(columns, i, j, q.get());
    }

    NormalFormSteps finish() {
        out_.result = detail::Entries(m_);
        return std::move(out_);
    }

private:
    // The snapshot is taken from m_ as it stands, so callers change the line first and record
    // afterwards.
    void record(IntegerStep::Op op, bool columns, slong target, slong source, std::string f) {
        out_.steps.push_back(IntegerStep{op, columns, static_cast<int>(target + 1),
                                         static_cast<int>(source + 1), std::move(f),
                                         detail::Entries(m_)});
    }

    IntMatrix m_;
    slong rows_, cols_;
    NormalFormSteps out_;
};

} // namespace

NormalFormSteps HermiteSteps(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    Require(a, "HermiteSteps");
    Work w(a);
    slong r = 0;
    for (slong c = 0; c < w.cols() && r < w.rows(); ++c) {
        // Each round leaves remainders smaller than the pivot, so the least entry falls until one
        // nonzero entry is left. A column 4, 6 becomes 4, 2, then 2, 4 by a swap, then 2, 0; the
        // third round counts one nonzero entry and stops.
        for (;;) {
            slong best = -1;
            int nonzero = 0;
            for (slong i = r; i < w.rows(); ++i) {
                if (fmpz_is_zero(w.at(i, c))) {
                    continue;
                }
                ++nonzero;
                if (best < 0 || fmpz_cmpabs(w.at(i, c), w.at(best, c)) < 0) {
                    best = i;
                }
            }
            if (best < 0) {
                break;
            }
            // The swap comes before the count is tested, because a single nonzero entry may still
            // lie below row r.
            w.swap(false, r, best);
            if (nonzero == 1) {
                break;
            }
            for (slong i = r + 1; i < w.rows(); ++i) {
                if (!fmpz_is_zero(w.at(i, c))) {
                    Int x;
                    fmpz_set(x.get(), w.at(i, c));
                    w.reduce(false, i, r, x.get(), w.at(r, c));
                }
            }
        }
        // The column is zero from row r down, so r stays and the next column is tried for the same
        // pivot row.
        if (fmpz_is_zero(w.at(r, c))) {
            continue;
        }
        // The sign must be settled before the rows above are reduced: a floor remainder lies in 0
        // .. pivot − 1 only when the pivot is positive.
        if (fmpz_sgn(w.at(r, c)) < 0) {
            w.negate(false, r);
        }
        // Row r is zero to the left of column c, so these additions leave the earlier pivot
        // columns as they are.
        for (slong i = 0; i < r; ++i) {
            Int x;
            fmpz_set(x.get(), w.at(i, c));
            w.reduce(false, i, r, x.get(), w.at(r, c));
        }
        ++r;
    }
    return w.finish();
}

NormalFormSteps SmithSteps(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    Require(a, "SmithSteps");
    Work w(a);
    const slong n = std::min(w.rows(), w.cols());
    for (slong t = 0; t < n; ++t) {
        // The least entry of the rest to the corner.
        slong bi = -1, bj = -1;
        for (slong i = t; i < w.rows(); ++i) {
            for (slong j = t; j < w.cols(); ++j) {
                if (!fmpz_is_zero(w.at(i, j)) &&
                    (bi < 0 || fmpz_cmpabs(w.at(i, j), w.at(bi, bj)) < 0)) {
                    bi = i;
                    bj = j;
                }
            }
        }
        // The rest is all zero, so the remaining diagonal entries stay 0.
        if (bi < 0) {
            break;
        }
        w.swap(false, t, bi);
        w.swap(true, t, bj);
        // The corner only changes by giving way to a smaller nonzero entry, which can happen only
        // finitely often, so the loop ends.
        for (;;) {
            bool clear = true;
            for (slong i = t + 1; i < w.rows(); ++i) {
                if (!fmpz_is_zero(w.at(i, t))) {
                    Int x;
                    fmpz_set(x.get(), w.at(i, t));
                    w.reduce(false, i, t, x.get(), w.at(t, t));
                    clear = clear && fmpz_is_zero(w.at(i, t));
                }
            }
            for (slong j = t + 1; j < w.cols(); ++j) {
                if (!fmpz_is_zero(w.at(t, j))) {
                    Int x;
                    fmpz_set(x.get(), w.at(t, j));
                    w.reduce(true, j, t, x.get(), w.at(t, t));
                    clear = clear && fmpz_is_zero(w.at(t, j));
                }
            }
            if (!clear) {
                // A remainder is less than the corner: it goes to the corner.
                slong li = t, lj = t;
                for (slong i = t + 1; i < w.rows(); ++i) {
                    if (!fmpz_is_zero(w.at(i, t)) && fmpz_cmpabs(w.at(i, t), w.at(li, lj)) < 0) {
                        li = i;
                        lj = t;
                    }
                }
                for (slong j = t + 1; j < w.cols(); ++j) {
                    if (!fmpz_is_zero(w.at(t, j)) && fmpz_cmpabs(w.at(t, j), w.at(li, lj)) < 0) {
                        li = t;
                        lj = j;
                    }
                }
                // The entry found shares a row or a column with the corner, so at most one of
                // these two swaps records a step.
                w.swap(false, t, li);
                w.swap(true, t, lj);
                continue;
            }
            // Every entry of the rest must be a multiple of the corner.
            slong bad = -1;
            for (slong i = t + 1; i < w.rows() && bad < 0; ++i) {
                for (slong j = t + 1; j < w.cols(); ++j) {
                    if (!fmpz_divisible(w.at(i, j), w.at(t, t))) {
                        bad = i;
                        break;
                    }
                }
            }
            if (bad < 0) {
                break;
            }
            Int one;
            fmpz_one(one.get());
            // Row bad is 0 in column t, so the corner is unchanged, but row t now holds an entry
            // it does not divide, and the next pass leaves a smaller remainder. For the diagonal
            // 2, 3 row t becomes 2, 3, then 2, 1; the 1 goes to the corner and the diagonal ends
            // as 1, 6.
            w.add(false, t, bad, one.get());
        }
        if (fmpz_sgn(w.at(t, t)) < 0) {
            w.negate(false, t);
        }
    }
    return w.finish();
}

std::vector<std::string> DeterminantalDivisors(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    Require(a, "DeterminantalDivisors");
    const int m = a.Rows;
    const int n = a.Cols;
    std::vector<std::string> out;
    Int g, d;
    for (int k = 1; k <= std::min(m, n); ++k) {
        // gcd(0, d) is |d|, so 0 is the neutral start, and it remains when all minors of this
        // order vanish.
        fmpz_zero(g.get());
        for (unsigned rs = 0; rs < (1u << m); ++rs) {
            if (std::popcount(rs) != k) {
                continue;
            }
            for (unsigned cs = 0; cs < (1u << n); ++cs) {
                if (std::popcount(cs) != k) {
                    continue;
                }
                IntMatrix sub(k, k);
                slong r = 0;
                // Chosen lines keep their order and are packed together: rows 0 and 2 of a become
                // rows 0 and 1 of sub.
                for (int i = 0; i < m; ++i) {
                    if ((rs & (1u << i)) == 0) {
                        continue;
                    }
                    slong c = 0;
                    for (int j = 0; j < n; ++j) {
                        if ((cs & (1u << j)) != 0) {
                            fmpz_set_si(
                                sub.at(r, c++),
                                a.Grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
                        }
                    }
                    ++r;
                }
                fmpz_mat_det(d.get(), sub.get());
                fmpz_gcd(g.get(), g.get(), d.get());
            }
        }
        out.push_back(detail::Text(g.get()));
    }
    return out;
}

std::vector<std::string> InvariantFactorsOf(const std::vector<std::string>& divisors) {
    detail::ReleaseCachesAtThreadExit();
    std::vector<std::string> out;
    Int previous, d, q;
    fmpz_one(previous.get());
    for (const std::string& text : divisors) {
        fmpz_set_str(d.get(), text.c_str(), 10);
        if (fmpz_is_zero(d.get())) {
            out.push_back("0");
            continue;
        }
        // The division must be exact. It is for the output of DeterminantalDivisors, where each
        // divisor divides the next: 2, 12, 0 gives 2, 6, 0. A zero never becomes previous, so it
        // is never divided by.
        fmpz_divexact(q.get(), d.get(), previous.get());
        out.push_back(detail::Text(q.get()));
        fmpz_set(previous.get(), d.get());
    }
    return out;
}

} // namespace kv
