#include "exact/exact.h"

#include "exact/flintwrap.h"
#include "exact/inverse.h"
#include "exact/solve.h"
#include "exact/stop.h"

#include <flint/nmod_mat.h>
#include <flint/ulong_extras.h>
#include <malloc.h>

#include <mutex>
#include <stdexcept>

namespace kv {

using detail::Int;
using detail::IntMatrix;
using detail::RatMatrix;

using detail::RequireSquare;

std::string ExactDet(const TMatrix& m) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(m, "ExactDet");
    IntMatrix a(m.Rows, m.Cols);
    detail::Load(a, m);
    Int det;
    fmpz_mat_det(det.get(), a.get());
    return detail::Text(det.get());
}

int ExactRank(const TMatrix& m) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireWithinGrid(m, "ExactRank");
    if (!m.exists()) {
        return 0;
    }
    IntMatrix a(m.Rows, m.Cols);
    detail::Load(a, m);
    return static_cast<int>(fmpz_mat_rank(a.get()));
}

std::optional<std::vector<Fraction>> ExactInverse(const TMatrix& m) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(m, "ExactInverse");
    auto inverse = detail::InverseGivenDet(m, ExactDet(m), StopScope::Current());
    ThrowIfStopped(); // a stopped run's nullopt means nothing
    return inverse;
}

namespace detail {

void RequireSystem(const TMatrix& a, const TMatrix& b, const char* what) {
    RequireWithinGrid(a, what);
    if (!a.exists()) {
        throw std::invalid_argument(std::string(what) + ": the coefficient matrix does not exist");
    }
    if (b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument(std::string(what) +
                                    ": the right-hand side must be one column of " +
                                    std::to_string(a.Rows) + " rows");
    }
}

namespace {

// Whether a has full rank modulo a prime near 2^62: then it is invertible. A
// singular a is not, and an invertible one only when the prime divides its
// determinant, about once in 2^62.
bool InvertibleModPrime(const IntMatrix& a) {
    const slong n = fmpz_mat_nrows(a.get());
    nmod_mat_t m;
    nmod_mat_init(m, n, n, n_nextprime(UWORD(1) << 62, 1));
    fmpz_mat_get_nmod_mat(m, a.get());
    const bool full = nmod_mat_rank(m) == n;
    nmod_mat_clear(m);
    return full;
}

} // namespace

std::optional<ExactSolution> SquareSolve(const TMatrix& a, const TMatrix& b) {
    // A square a is mostly invertible, and then FLINT's solve (p-adic at the
    // larger orders) is a few times faster than the echelon form. On a
    // singular a that solve spends longer failing than the echelon form
    // takes, so a rank modulo a prime sends those to the echelon form first.
    const slong n = a.Cols;
    IntMatrix square(n, n);
    detail::Load(square, a);
    if (!InvertibleModPrime(square)) {
        return std::nullopt;
    }
    IntMatrix rhs(n, 1);
    detail::Load(rhs, b);
    RatMatrix x(n, 1);
    if (fmpq_mat_solve_fmpz_mat(x.get(), square.get(), rhs.get()) == 0) {
        return std::nullopt;
    }
    std::vector<Fraction> unknowns;
    unknowns.reserve(static_cast<std::size_t>(n));
    for (slong r = 0; r < n; ++r) {
        unknowns.push_back(detail::ToFraction(x.at(r, 0)));
    }
    return ExactSolution{ExactSolution::Kind::Unique, static_cast<int>(n), std::move(unknowns)};
}

namespace {

IntMatrix Augmented(const TMatrix& a, const TMatrix& b) {
    IntMatrix aug(a.Rows, a.Cols + 1);
    detail::Load(aug, a);
    for (slong r = 0; r < a.Rows; ++r) {
        fmpz_set_si(aug.at(r, a.Cols), b.Grid[static_cast<std::size_t>(r)][0]);
    }
    return aug;
}

} // namespace

AugmentedEchelon::AugmentedEchelon(const TMatrix& a, const TMatrix& b)
    : r(a.Rows, a.Cols + 1), rank(fmpz_mat_rref(r.get(), den.get(), Augmented(a, b).get())),
      pivots(detail::PivotColumns(r, rank)) {
    if (fmpz_sgn(den.get()) < 0) {
        fmpz_mat_neg(r.get(), r.get());
        fmpz_neg(den.get(), den.get());
    }
}

// A pivot in the last column is the row 0 = 1 of an inconsistent system.
bool AugmentedEchelon::consistent() const {
    return rank == 0 || pivots.back() != fmpz_mat_ncols(r.get()) - 1;
}

ExactSolution AugmentedEchelon::Solution() const {
    const slong n = fmpz_mat_ncols(r.get()) - 1;
    if (!consistent()) {
        return ExactSolution{ExactSolution::Kind::None, static_cast<int>(rank - 1), {}};
    }
    std::vector<Fraction> x(static_cast<std::size_t>(n), Fraction{"0", "1"});
    detail::Rat value;
    for (slong row = 0; row < rank; ++row) {
        // Each pivot of r equals den, so its unknown is r(row, n) / den.
        fmpq_set_fmpz_frac(value.get(), r.at(row, n), den.get());
        x[static_cast<std::size_t>(pivots[static_cast<std::size_t>(row)])] =
            detail::ToFraction(value.get());
    }
    const auto kind = rank == n ? ExactSolution::Kind::Unique : ExactSolution::Kind::Many;
    return ExactSolution{kind, static_cast<int>(rank), std::move(x)};
}

} // namespace detail

ExactSolution ExactSolve(const TMatrix& a, const TMatrix& b) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSystem(a, b, "ExactSolve");
    if (a.Rows == a.Cols) {
        if (auto unique = detail::SquareSolve(a, b)) {
            return std::move(*unique);
        }
    }
    return detail::AugmentedEchelon(a, b).Solution();
}

void ReturnFreedMemory() {
    flint_cleanup();
#if defined(__GLIBC__)
    // glibc serves a block from the arenas once a block of its size has been
    // freed (up to 32 MB), and there a freed report's texts stay resident
    // until a trim. A fixed threshold keeps the large blocks mapped, so they
    // go back the moment they are freed.
    static std::once_flag fixed;
    std::call_once(fixed, [] { mallopt(M_MMAP_THRESHOLD, 64 * 1024); });
    malloc_trim(0);
#endif
}

} // namespace kv
