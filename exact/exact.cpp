#include "exact/exact.h"

#include "exact/flintwrap.h"
#include "exact/inverse.h"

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
    return detail::InverseGivenDet(m, ExactDet(m), nullptr);
}

ExactSolution ExactSolve(const TMatrix& a, const TMatrix& b) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireWithinGrid(a, "ExactSolve");
    if (!a.exists()) {
        throw std::invalid_argument("ExactSolve: the coefficient matrix does not exist");
    }
    if (b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument("ExactSolve: the right-hand side must be one column of " +
                                    std::to_string(a.Rows) + " rows");
    }
    const slong rows = a.Rows;
    const slong n = a.Cols;
    if (rows == n) {
        // A square a is mostly invertible, and then FLINT's solve (p-adic at
        // the larger orders) is a few times faster than the echelon form
        // below.
        IntMatrix square(n, n);
        detail::Load(square, a);
        IntMatrix rhs(n, 1);
        detail::Load(rhs, b);
        RatMatrix x(n, 1);
        if (fmpq_mat_solve_fmpz_mat(x.get(), square.get(), rhs.get()) != 0) {
            std::vector<Fraction> unknowns;
            unknowns.reserve(static_cast<std::size_t>(n));
            for (slong r = 0; r < n; ++r) {
                unknowns.push_back(detail::ToFraction(x.at(r, 0)));
            }
            return ExactSolution{ExactSolution::Kind::Unique, static_cast<int>(n),
                                 std::move(unknowns)};
        }
    }
    IntMatrix aug(rows, n + 1);
    detail::Load(aug, a);
    for (slong r = 0; r < rows; ++r) {
        fmpz_set_si(aug.at(r, n), b.Grid[static_cast<std::size_t>(r)][0]);
    }
    // The RREF of [a | b] is R / den with R integer. Its first n columns are
    // the RREF of a, so its pivots there are the pivots of a; a pivot in the
    // last column is the row 0 = 1 of an inconsistent system.
    IntMatrix rref(rows, n + 1);
    Int den;
    const slong rank = fmpz_mat_rref(rref.get(), den.get(), aug.get());
    const std::vector<slong> pivots = detail::PivotColumns(rref, rank);
    if (rank > 0 && pivots.back() == n) {
        return ExactSolution{ExactSolution::Kind::None, static_cast<int>(rank - 1), {}};
    }
    std::vector<Fraction> x(static_cast<std::size_t>(n), Fraction{"0", "1"});
    detail::Rat value;
    for (slong r = 0; r < rank; ++r) {
        // Each pivot of R equals den, so its unknown is R(r, n) / den.
        fmpq_set_fmpz_frac(value.get(), rref.at(r, n), den.get());
        x[static_cast<std::size_t>(pivots[static_cast<std::size_t>(r)])] =
            detail::ToFraction(value.get());
    }
    const auto kind = rank == n ? ExactSolution::Kind::Unique : ExactSolution::Kind::Many;
    return ExactSolution{kind, static_cast<int>(rank), std::move(x)};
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
