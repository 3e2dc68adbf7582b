#include "exact/algebra.h"

#include "exact/flintwrap.h"
#include "exact/kernel.h"
#include "exact/polyorder.h"
#include "exact/roots.h"
#include "exact/smith.h"
#include "exact/solve.h"
#include "exact/stop.h"

#include <arb_fmpz_poly.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

namespace kv {

using detail::Entries;
using detail::Int;
using detail::IntMatrix;
using detail::Poly;
using detail::RequireExists;
using detail::RequireSquare;
using detail::Text;

namespace {

IntMatrix Loaded(const TMatrix& m) {
    IntMatrix a(m.Rows, m.Cols);
    detail::Load(a, m);
    return a;
}

// The reduced row echelon form of a as R / den with R integer and den > 0:
// every pivot of R equals den.
struct Echelon {
    explicit Echelon(const IntMatrix& a)
        : r(fmpz_mat_nrows(a.get()), fmpz_mat_ncols(a.get())),
          rank(fmpz_mat_rref(r.get(), den.get(), a.get())), pivots(detail::PivotColumns(r, rank)) {
        if (fmpz_sgn(den.get()) < 0) {
            fmpz_mat_neg(r.get(), r.get());
            fmpz_neg(den.get(), den.get());
        }
    }

    // The first cols columns of the RREF of [a | b]: the RREF of a.
    Echelon(const detail::AugmentedEchelon& aug, slong cols)
        : r(fmpz_mat_nrows(aug.r.get()), cols), rank(aug.consistent() ? aug.rank : aug.rank - 1),
          pivots(aug.pivots.begin(), aug.pivots.begin() + rank) {
        fmpz_set(den.get(), aug.den.get());
        for (slong row = 0; row < fmpz_mat_nrows(r.get()); ++row) {
            for (slong c = 0; c < cols; ++c) {
                fmpz_set(r.at(row, c), aug.r.at(row, c));
            }
        }
    }

    std::vector<bool> PivotMask() const {
        std::vector<bool> mask(static_cast<std::size_t>(fmpz_mat_ncols(r.get())), false);
        for (slong p : pivots) {
            mask[static_cast<std::size_t>(p)] = true;
        }
        return mask;
    }

    IntMatrix r;
    Int den;
    slong rank;
    std::vector<slong> pivots;
};

// The textbook basis of the kernel, one vector per pivot-less column j: the
// entry -R(row of p, j) / den at each pivot column p, 1 at j, scaled by
// den / g where g = gcd(den, the R(., j)), the least factor that clears them.
std::vector<std::vector<std::string>> NullSpace(const Echelon& e) {
    const slong cols = fmpz_mat_ncols(e.r.get());
    const std::vector<bool> pivot = e.PivotMask();
    std::vector<std::vector<std::string>> basis;
    Int g;
    Int v;
    for (slong j = 0; j < cols; ++j) {
        if (pivot[static_cast<std::size_t>(j)]) {
            continue;
        }
        fmpz_set(g.get(), e.den.get());
        for (slong r = 0; r < e.rank; ++r) {
            fmpz_gcd(g.get(), g.get(), e.r.at(r, j));
        }
        std::vector<std::string> x(static_cast<std::size_t>(cols), "0");
        fmpz_divexact(v.get(), e.den.get(), g.get());
        x[static_cast<std::size_t>(j)] = Text(v.get());
        for (slong r = 0; r < e.rank; ++r) {
            fmpz_divexact(v.get(), e.r.at(r, j), g.get());
            fmpz_neg(v.get(), v.get());
            x[static_cast<std::size_t>(e.pivots[static_cast<std::size_t>(r)])] = Text(v.get());
        }
        basis.push_back(std::move(x));
    }
    return basis;
}

// fmpz vectors of a kernel basis, as NullSpace's first vector but kept as
// integers: the one vector spanning the kernel of a matrix of corank 1.
std::vector<Int> KernelVector(const Echelon& e) {
    const slong cols = fmpz_mat_ncols(e.r.get());
    const std::vector<bool> pivot = e.PivotMask();
    slong j = 0;
    while (pivot[static_cast<std::size_t>(j)]) {
        ++j;
    }
    std::vector<Int> x(static_cast<std::size_t>(cols));
    fmpz_set(x[static_cast<std::size_t>(j)].get(), e.den.get());
    for (slong r = 0; r < e.rank; ++r) {
        fmpz_neg(x[static_cast<std::size_t>(e.pivots[static_cast<std::size_t>(r)])].get(),
                 e.r.at(r, j));
    }
    return x;
}

// --------------------------------------------------------- cofactors

// adj A, n >= 2. Invertible: det * A^-1. Rank n - 1: A adj A = adj A A = 0
// make adj A = c * x * y^T with x spanning the kernel of A and y that of A^T,
// and one cofactor of a nonzero x_p * y_q fixes c. Lower rank: 0.
IntMatrix Adjugate(const IntMatrix& a) {
    const slong n = fmpz_mat_nrows(a.get());
    IntMatrix adj(n, n);
    Int det;
    fmpz_mat_det(det.get(), a.get());
    if (!fmpz_is_zero(det.get())) {
        Int den;
        fmpz_mat_inv(adj.get(), den.get(), a.get());
        // den divides det, so det / den is whole.
        Int scale;
        fmpz_divexact(scale.get(), det.get(), den.get());
        fmpz_mat_scalar_mul_fmpz(adj.get(), adj.get(), scale.get());
        return adj;
    }
    const Echelon rows(a);
    if (rows.rank < n - 1) {
        return adj;
    }
    IntMatrix at(n, n);
    fmpz_mat_transpose(at.get(), a.get());
    const std::vector<Int> x = KernelVector(rows);
    const std::vector<Int> y = KernelVector(Echelon(at));
    slong p = 0;
    while (fmpz_is_zero(x[static_cast<std::size_t>(p)].get())) {
        ++p;
    }
    slong q = 0;
    while (fmpz_is_zero(y[static_cast<std::size_t>(q)].get())) {
        ++q;
    }
    // adj(p, q) is the cofactor C(q, p): the minor without row q and column p.
    IntMatrix minor(n - 1, n - 1);
    for (slong r = 0, mr = 0; r < n; ++r) {
        if (r == q) {
            continue;
        }
        for (slong c = 0, mc = 0; c < n; ++c) {
            if (c != p) {
                fmpz_set(minor.at(mr, mc++), a.at(r, c));
            }
        }
        ++mr;
    }
    Int cofactor;
    fmpz_mat_det(cofactor.get(), minor.get());
    if ((p + q) % 2 != 0) {
        fmpz_neg(cofactor.get(), cofactor.get());
    }
    // adj(i, j) = cofactor * x_i * y_j / (x_p * y_q), whole since adj is.
    Int divisor;
    fmpz_mul(divisor.get(), x[static_cast<std::size_t>(p)].get(),
             y[static_cast<std::size_t>(q)].get());
    for (slong i = 0; i < n; ++i) {
        for (slong j = 0; j < n; ++j) {
            fmpz* e = adj.at(i, j);
            fmpz_mul(e, cofactor.get(), x[static_cast<std::size_t>(i)].get());
            fmpz_mul(e, e, y[static_cast<std::size_t>(j)].get());
            fmpz_divexact(e, e, divisor.get());
        }
    }
    return adj;
}

// ------------------------------------------------------- eigenvalues

double NearestDouble(const fmpz* x) {
    detail::Float f;
    arf_set_fmpz(f.get(), x);
    return arf_get_d(f.get(), ARF_RND_NEAR);
}

} // namespace

std::vector<std::string> ExactCharPoly(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(a, "ExactCharPoly");
    Poly p;
    fmpz_mat_charpoly(p.get(), Loaded(a).get());
    return detail::Coefficients(p.get());
}

std::vector<std::string> ExactMinPoly(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(a, "ExactMinPoly");
    const IntMatrix m = Loaded(a);
    // FLINT answers 1 for a zero matrix of order 2 or more; it is x.
    if (fmpz_mat_is_zero(m.get())) {
        return {"1", "0"};
    }
    Poly p;
    fmpz_mat_minpoly(p.get(), m.get());
    return detail::Coefficients(p.get());
}

std::vector<Fraction> ExactRref(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireExists(a, "ExactRref");
    const Echelon e(Loaded(a));
    std::vector<Fraction> out;
    out.reserve(std::size_t{a.Rows} * a.Cols);
    detail::Rat q;
    for (slong r = 0; r < a.Rows; ++r) {
        ThrowIfStopped();
        for (slong c = 0; c < a.Cols; ++c) {
            // Most entries are 0 or a pivot, and den has about as many digits
            // as det A: their gcd would cost more than all the rest.
            const fmpz* x = e.r.at(r, c);
            if (fmpz_is_zero(x)) {
                out.push_back(Fraction{"0", "1"});
            } else if (fmpz_equal(x, e.den.get())) {
                out.push_back(Fraction{"1", "1"});
            } else {
                fmpq_set_fmpz_frac(q.get(), x, e.den.get());
                out.push_back(detail::ToFraction(q.get()));
            }
        }
    }
    return out;
}

std::vector<std::vector<std::string>> ExactNullSpace(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireExists(a, "ExactNullSpace");
    return NullSpace(Echelon(Loaded(a)));
}

GeneralSolution ExactGeneralSolve(const TMatrix& a, const TMatrix& b) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSystem(a, b, "ExactGeneralSolve");
    // One solve: the unique solution of an invertible a; else one rational
    // solve for the kernel and the solution together (the echelon form of
    // [a | b] costs a few times more, its last column being long fractions);
    // where that solve's checks fail, the echelon form after all.
    if (a.Rows == a.Cols) {
        if (auto unique = detail::SquareSolve(a, b)) {
            return GeneralSolution{unique->kind, unique->rank, std::move(unique->x), {}, {}};
        }
    }
    if (auto k = detail::SolveWithKernel(a, &b)) {
        GeneralSolution out{
            k->solution->kind, k->solution->rank, std::move(k->solution->x), {}, {}};
        for (slong c : k->free) {
            out.freeColumns.push_back(static_cast<int>(c) + 1);
        }
        if (out.kind == ExactSolution::Kind::Many) {
            out.basis = std::move(k->basis);
        }
        return out;
    }
    const detail::AugmentedEchelon aug(a, b);
    ExactSolution s = aug.Solution();
    const Echelon e(aug, a.Cols);
    GeneralSolution out{s.kind, s.rank, std::move(s.x), {}, {}};
    const std::vector<bool> pivot = e.PivotMask();
    for (std::size_t c = 0; c < pivot.size(); ++c) {
        if (!pivot[c]) {
            out.freeColumns.push_back(static_cast<int>(c) + 1);
        }
    }
    if (out.kind == ExactSolution::Kind::Many) {
        out.basis = NullSpace(e);
    }
    return out;
}

std::vector<std::string> ExactHermite(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireExists(a, "ExactHermite");
    IntMatrix h(a.Rows, a.Cols);
    fmpz_mat_hnf(h.get(), Loaded(a).get());
    return Entries(h);
}

std::vector<std::string> ExactSmith(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireExists(a, "ExactSmith");
    return detail::SmithInvariants(Loaded(a));
}

EigenReport ExactEigen(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(a, "ExactEigen");
    const slong n = a.Rows;
    const IntMatrix m = Loaded(a);
    Poly charpoly;
    fmpz_mat_charpoly(charpoly.get(), m.get());
    ThrowIfStopped();
    detail::PolyFactors factors;
    fmpz_poly_factor(factors.get(), charpoly.get());
    ThrowIfStopped();
    const fmpz_poly_factor_struct* f = factors.get();

    // A monic integer polynomial factors into monic ones: a linear factor is
    // x - root.
    std::vector<slong> linear;
    std::vector<slong> other;
    for (slong i = 0; i < f->num; ++i) {
        (fmpz_poly_degree(f->p + i) == 1 ? linear : other).push_back(i);
    }
    // The order of FactorOverQ, so that the page's factors and the
    // eigenvalues agree.
    const auto before = [f](slong i, slong j) { return detail::FactorBefore(f->p + i, f->p + j); };
    std::sort(linear.begin(), linear.end(), before);
    std::sort(other.begin(), other.end(), before);

    EigenReport report;
    Int root;
    for (slong i : linear) {
        ThrowIfStopped(); // one echelon form for each rational eigenvalue
        fmpz_neg(root.get(), f->p[i].coeffs);
        IntMatrix shifted(n, n);
        fmpz_mat_set(shifted.get(), m.get());
        for (slong d = 0; d < n; ++d) {
            fmpz_sub(shifted.at(d, d), shifted.at(d, d), root.get());
        }
        report.rational.push_back(RationalEigenvalue{Text(root.get()), static_cast<int>(f->exp[i]),
                                                     NullSpace(Echelon(shifted))});
        report.approximate.insert(report.approximate.end(), static_cast<std::size_t>(f->exp[i]),
                                  {NearestDouble(root.get()), 0.0});
    }
    const std::vector<std::complex<double>> seeds =
        other.empty() ? std::vector<std::complex<double>>{} : detail::DoubleEigenvalues(m);
    for (slong i : other) {
        report.otherFactors.push_back(
            PolyFactor{detail::Coefficients(f->p + i), static_cast<int>(f->exp[i])});
        const auto roots = detail::CertifiedRoots(f->p + i, seeds);
        for (slong e = 0; e < f->exp[i]; ++e) {
            report.approximate.insert(report.approximate.end(), roots.begin(), roots.end());
        }
    }
    std::sort(report.approximate.begin(), report.approximate.end(),
              [](std::complex<double> x, std::complex<double> y) {
                  return x.real() != y.real() ? x.real() < y.real() : x.imag() < y.imag();
              });
    return report;
}

CramerWork ExactCramer(const TMatrix& a, const TMatrix& b) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(a, "ExactCramer");
    if (b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument("ExactCramer: the right-hand side must be one column of " +
                                    std::to_string(a.Rows) + " rows");
    }
    const slong n = a.Rows;
    const IntMatrix m = Loaded(a);
    IntMatrix rhs(n, 1);
    detail::Load(rhs, b);
    Int det;
    fmpz_mat_det(det.get(), m.get());
    // D_i = (adj A * b)_i, the expansion of D_i along its column i. When
    // D != 0 that is D * x_i for the solution x, one solve instead of n
    // determinants.
    IntMatrix d(n, 1);
    if (!fmpz_is_zero(det.get())) {
        Int den;
        fmpz_mat_solve(d.get(), den.get(), m.get(), rhs.get());
        for (slong i = 0; i < n; ++i) {
            fmpz_mul(d.at(i, 0), d.at(i, 0), det.get());
            fmpz_divexact(d.at(i, 0), d.at(i, 0), den.get());
        }
    } else if (n == 1) {
        fmpz_set(d.at(0, 0), rhs.at(0, 0));
    } else {
        fmpz_mat_mul(d.get(), Adjugate(m).get(), rhs.get());
    }
    CramerWork out{Text(det.get()), {}};
    for (slong i = 0; i < n; ++i) {
        out.di.push_back(Text(d.at(i, 0)));
    }
    return out;
}

std::vector<std::string> ExactCofactors(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(a, "ExactCofactors");
    if (a.Rows == 1) {
        return {"1"}; // the minor of order 0
    }
    IntMatrix c(a.Rows, a.Rows);
    fmpz_mat_transpose(c.get(), Adjugate(Loaded(a)).get());
    return Entries(c);
}

ExpansionLine LaplaceLine(const TMatrix& a) {
    detail::RequireWithinGrid(a, "LaplaceLine");
    if (!a.exists() || a.Rows != a.Cols || a.Rows < 2) {
        throw std::invalid_argument("LaplaceLine: the matrix must be square of order 2 or more");
    }
    const std::size_t n = a.Rows;
    ExpansionLine best{true, 1};
    std::size_t most = 0;
    // Rows first, then columns, each by index; only more zeros takes over.
    for (int line = 0; line < 2; ++line) {
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t zeros = 0;
            for (std::size_t j = 0; j < n; ++j) {
                zeros += (line == 0 ? a.Grid[i][j] : a.Grid[j][i]) == 0 ? 1 : 0;
            }
            if (zeros > most) {
                most = zeros;
                best = ExpansionLine{line == 0, static_cast<int>(i) + 1};
            }
        }
    }
    return best;
}

} // namespace kv
