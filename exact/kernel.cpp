#include "exact/kernel.h"

#include "exact/stop.h"

#include <flint/fmpq_mat.h>
#include <flint/nmod_mat.h>
#include <flint/ulong_extras.h>

namespace kv::detail {

namespace {

class ModMatrix {
public:
    ModMatrix(slong rows, slong cols, mp_limb_t p) { nmod_mat_init(m_, rows, cols, p); }
    ~ModMatrix() { nmod_mat_clear(m_); }
    ModMatrix(const ModMatrix&) = delete;
    ModMatrix& operator=(const ModMatrix&) = delete;
    nmod_mat_struct* get() { return m_; }

private:
    nmod_mat_t m_;
};

// The pivot columns of the RREF of a (transposed: of its transpose) modulo p:
// the first independent columns (rows) there.
std::vector<slong> ModularPivots(const IntMatrix& a, mp_limb_t p, bool transposed) {
    const slong rows = fmpz_mat_nrows(a.get());
    const slong cols = fmpz_mat_ncols(a.get());
    ModMatrix m(transposed ? cols : rows, transposed ? rows : cols, p);
    for (slong r = 0; r < rows; ++r) {
        for (slong c = 0; c < cols; ++c) {
            const mp_limb_t v = fmpz_fdiv_ui(a.at(r, c), p);
            if (transposed) {
                nmod_mat_entry(m.get(), c, r) = v;
            } else {
                nmod_mat_entry(m.get(), r, c) = v;
            }
        }
    }
    const slong rank = nmod_mat_rref(m.get());
    std::vector<slong> pivots;
    for (slong r = 0, c = 0; r < rank; ++r) {
        while (nmod_mat_entry(m.get(), r, c) == 0) {
            ++c;
        }
        pivots.push_back(c);
    }
    return pivots;
}

} // namespace

std::optional<KernelSolve> SolveWithKernel(const TMatrix& t, const TMatrix* b) {
    const slong rows = t.Rows;
    const slong cols = t.Cols;
    IntMatrix a(rows, cols);
    Load(a, t);
    // A prime near 2^62 hides the rank profile of these matrices only by a
    // rare accident, which the checks below catch.
    const mp_limb_t p = n_nextprime(UWORD(1) << 62, 1);
    const std::vector<slong> pivots = ModularPivots(a, p, false);
    const std::vector<slong> basisRows = ModularPivots(a, p, true);
    const auto rank = static_cast<slong>(pivots.size());
    ThrowIfStopped();
    KernelSolve out{rank, {}, {}, std::nullopt};
    std::vector<bool> isPivot(static_cast<std::size_t>(cols), false);
    for (slong c : pivots) {
        isPivot[static_cast<std::size_t>(c)] = true;
    }
    for (slong c = 0; c < cols; ++c) {
        if (!isPivot[static_cast<std::size_t>(c)]) {
            out.free.push_back(c);
        }
    }
    const auto freeCount = static_cast<slong>(out.free.size());
    const slong rhs = freeCount + (b != nullptr ? 1 : 0);
    // M x = [-a(rows, free) | b(rows)] on the independent rows.
    RatMatrix x(rank, rhs);
    if (rank > 0 && rhs > 0) {
        IntMatrix m(rank, rank);
        IntMatrix y(rank, rhs);
        for (slong i = 0; i < rank; ++i) {
            const slong r = basisRows[static_cast<std::size_t>(i)];
            for (slong j = 0; j < rank; ++j) {
                fmpz_set(m.at(i, j), a.at(r, pivots[static_cast<std::size_t>(j)]));
            }
            for (slong j = 0; j < freeCount; ++j) {
                fmpz_neg(y.at(i, j), a.at(r, out.free[static_cast<std::size_t>(j)]));
            }
            if (b != nullptr) {
                fmpz_set_si(y.at(i, freeCount), b->Grid[static_cast<std::size_t>(r)][0]);
            }
        }
        if (fmpq_mat_solve_fmpz_mat_dixon(x.get(), m.get(), y.get()) == 0) {
            return std::nullopt; // M singular: the prime lied
        }
        ThrowIfStopped();
    }
    // The kernel basis as integers: column j is 1 at free[j] and x(., j) at
    // the pivots, times the lcm of its denominators, the least whole multiple.
    IntMatrix kernel(cols, freeCount);
    Int scale;
    Int v;
    for (slong j = 0; j < freeCount; ++j) {
        fmpz_one(scale.get());
        for (slong i = 0; i < rank; ++i) {
            fmpz_lcm(scale.get(), scale.get(), fmpq_denref(x.at(i, j)));
        }
        fmpz_set(kernel.at(out.free[static_cast<std::size_t>(j)], j), scale.get());
        for (slong i = 0; i < rank; ++i) {
            const fmpq* q = x.at(i, j);
            const slong c = pivots[static_cast<std::size_t>(i)];
            // Only pivots left of the free column: else the pivots are not the
            // RREF's.
            if (c > out.free[static_cast<std::size_t>(j)] && !fmpq_is_zero(q)) {
                return std::nullopt;
            }
            fmpz_divexact(v.get(), scale.get(), fmpq_denref(q));
            fmpz_mul(kernel.at(c, j), v.get(), fmpq_numref(q));
        }
    }
    if (freeCount > 0) {
        IntMatrix product(rows, freeCount);
        fmpz_mat_mul(product.get(), a.get(), kernel.get());
        if (!fmpz_mat_is_zero(product.get())) {
            return std::nullopt;
        }
    }
    // Proven: cols - rank independent kernel vectors bound the rank from
    // above, the nonsingular M from below, and each free column lies in the
    // span of the pivots before it.
    for (slong j = 0; j < freeCount; ++j) {
        std::vector<std::string> vector;
        vector.reserve(static_cast<std::size_t>(cols));
        for (slong c = 0; c < cols; ++c) {
            vector.push_back(Text(kernel.at(c, j)));
        }
        out.basis.push_back(std::move(vector));
    }
    if (b == nullptr) {
        return out;
    }
    // The solution with the free unknowns 0 is the one candidate: check it.
    RatMatrix solution(cols, 1);
    for (slong i = 0; i < rank; ++i) {
        fmpq_set(solution.at(pivots[static_cast<std::size_t>(i)], 0), x.at(i, freeCount));
    }
    Int common; // the lcm of the denominators, to check in integers
    fmpz_one(common.get());
    for (slong c = 0; c < cols; ++c) {
        fmpz_lcm(common.get(), common.get(), fmpq_denref(solution.at(c, 0)));
    }
    IntMatrix whole(cols, 1);
    for (slong c = 0; c < cols; ++c) {
        fmpz_divexact(v.get(), common.get(), fmpq_denref(solution.at(c, 0)));
        fmpz_mul(whole.at(c, 0), v.get(), fmpq_numref(solution.at(c, 0)));
    }
    IntMatrix ax(rows, 1);
    fmpz_mat_mul(ax.get(), a.get(), whole.get());
    bool solves = true;
    for (slong r = 0; r < rows && solves; ++r) {
        fmpz_set_si(v.get(), b->Grid[static_cast<std::size_t>(r)][0]);
        fmpz_mul(v.get(), v.get(), common.get());
        solves = fmpz_equal(v.get(), ax.at(r, 0));
    }
    if (!solves) {
        out.solution = ExactSolution{ExactSolution::Kind::None, static_cast<int>(rank), {}};
        return out;
    }
    std::vector<Fraction> unknowns;
    unknowns.reserve(static_cast<std::size_t>(cols));
    for (slong c = 0; c < cols; ++c) {
        unknowns.push_back(ToFraction(solution.at(c, 0)));
    }
    const auto kind = rank == cols ? ExactSolution::Kind::Unique : ExactSolution::Kind::Many;
    out.solution = ExactSolution{kind, static_cast<int>(rank), std::move(unknowns)};
    return out;
}

} // namespace kv::detail
