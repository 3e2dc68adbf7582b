#include "exact/algebra.h"

#include "exact/flintwrap.h"
#include "exact/roots.h"
#include "exact/smith.h"
#include "exact/solve.h"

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

// p and q by degree, then by their coefficients from the highest power down.
bool FactorBefore(const fmpz_poly_struct* p, const fmpz_poly_struct* q) {
    const slong dp = fmpz_poly_degree(p);
    const slong dq = fmpz_poly_degree(q);
    if (dp != dq) {
        return dp < dq;
    }
    for (slong i = dp; i >= 0; --i) {
        const int c = fmpz_cmp(p->coeffs + i, q->coeffs + i);
        if (c != 0) {
            return c < 0;
        }
    }
    return false;
}

// ------------------------------------------------------- generators
//
// The exercises, step by step (every random number comes from Dice below):
// - GenerateWithDet: the digit block of det (DigitBlock: |det| written in
//   the least base z <= maxAbs whose reach covers it; refused when even
//   z = maxAbs does not), then Mix.
// - GenerateWithRank: rank rows of an upper unitriangular start, 1 on the
//   diagonal and, row by row, uniform entries in -maxAbs .. maxAbs to its
//   right; the other rows 0; then Mix.
// - GenerateSystem: |det| uniform in 1 .. maxAbs and its sign by a coin, A as
//   GenerateWithDet builds it, then x uniform in -maxSolution ..
//   maxSolution, and b = A x. Refused when n * maxAbs * maxSolution could
//   pass 2^31 - 1, as b must fit the grid.
// - Mix: 8 * rows * cols draws of one of four moves, each keeping the
//   determinant and the rank (see there).
// Changing any of this changes the matrices a seed gives: the tests hold a
// few of them fixed.

// Uniform integers from the engine's own 64-bit output, by rejection, so the
// same seed gives the same numbers with every standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : gen_(seed) {}

    // 0 .. m - 1, m >= 1: the outputs below 2^64 mod m are drawn again, so
    // that every residue is equally likely.
    std::uint64_t Below(std::uint64_t m) {
        const std::uint64_t reject = (0 - m) % m;
        for (;;) {
            const std::uint64_t x = gen_();
            if (x >= reject) {
                return x % m;
            }
        }
    }
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
    bool Coin() { return Below(2) == 1; }

private:
    std::mt19937_64 gen_;
};

using Grid = std::vector<std::vector<std::int64_t>>;

void RequireBound(int maxAbs) {
    if (maxAbs < 1 || maxAbs > 32767) {
        throw std::invalid_argument("the largest entry must lie in 1 .. 32767");
    }
}

void RequireOrder(int n, const char* what) {
    if (n < 1 || n > MaxDim) {
        throw std::invalid_argument(std::string(what) + " must lie in 1 .. 100");
    }
}

// The largest |det| the digit block below reaches at order n with base z and
// digits in -m .. m: R(1) = m, R(k) = z * R(k - 1) + m, saturated.
std::uint64_t Reach(int n, std::uint64_t z, std::uint64_t m) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t r = m;
    for (int k = 2; k <= n; ++k) {
        if (r > (top - m) / z) {
            return top;
        }
        r = z * r + m;
    }
    return r;
}

// A matrix of determinant det whose entries lie in -m .. m, before mixing:
// first row (x, y1, ..., y(n-1)), below it 1 on the subdiagonal and z on the
// diagonal. Expanding along the first row gives
//   det = x z^(n-1) - y1 z^(n-2) + y2 z^(n-3) - ... ,
// so det is written in base z with digits in -m .. m, the least base that
// reaches |det| chosen to keep the entries small.
Grid DigitBlock(int n, std::int64_t det, std::int64_t m) {
    const std::uint64_t magnitude =
        det < 0 ? 0 - static_cast<std::uint64_t>(det) : static_cast<std::uint64_t>(det);
    std::uint64_t z = 1;
    while (z <= static_cast<std::uint64_t>(m) &&
           Reach(n, z, static_cast<std::uint64_t>(m)) < magnitude) {
        ++z;
    }
    if (z > static_cast<std::uint64_t>(m)) {
        throw std::invalid_argument("the determinant is too large for the order and the entries");
    }
    // Digits from the lowest: t = q z + w with 0 <= w <= m as large as the
    // residue allows, so that q stays within the reach of one order less.
    std::vector<std::int64_t> digits(static_cast<std::size_t>(n), 0);
    std::uint64_t t = magnitude;
    const auto um = static_cast<std::uint64_t>(m);
    for (int i = n - 1; i >= 1 && t != 0; --i) {
        std::uint64_t w = t;
        if (t > um) {
            w = um - (um - t % z + z) % z;
        }
        t = (t - w) / z;
        digits[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(w);
    }
    digits[0] = static_cast<std::int64_t>(t);
    const std::int64_t sign = det < 0 ? -1 : 1;
    Grid g(static_cast<std::size_t>(n), std::vector<std::int64_t>(static_cast<std::size_t>(n), 0));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        // y_i = (-1)^i * digit_i, as the expansion alternates.
        g[0][i] = sign * (i % 2 == 0 ? 1 : -1) * digits[i];
        if (i >= 1) {
            g[i][i - 1] = 1;
            g[i][i] = static_cast<std::int64_t>(z);
        }
    }
    return g;
}

// Row additions r_i += s r_j, the same for columns, a swap of two rows
// together with a swap of two columns, and the negation of a row together
// with a column, drawn at random; each keeps the determinant and the rank,
// and one that would carry an entry past m is skipped.
void Mix(Grid& g, std::int64_t m, Dice& dice) {
    const std::size_t rows = g.size();
    const std::size_t cols = g[0].size();
    const auto pick = [&dice](std::size_t count) {
        return static_cast<std::size_t>(dice.Below(count));
    };
    // Two different indices below count >= 2.
    const auto pair = [&pick](std::size_t count) {
        const std::size_t i = pick(count);
        std::size_t j = pick(count - 1);
        return std::pair{i, j >= i ? j + 1 : j};
    };
    const std::size_t steps = 8 * rows * cols;
    std::vector<std::int64_t> line;
    for (std::size_t step = 0; step < steps; ++step) {
        const auto kind = dice.Below(4);
        const std::int64_t s = dice.Coin() ? 1 : -1;
        if (kind == 0 && rows >= 2) {
            const auto [i, j] = pair(rows);
            line = g[i];
            bool fits = true;
            for (std::size_t c = 0; c < cols && fits; ++c) {
                line[c] += s * g[j][c];
                fits = std::abs(line[c]) <= m;
            }
            if (fits) {
                g[i] = line;
            }
        } else if (kind == 1 && cols >= 2) {
            const auto [i, j] = pair(cols);
            bool fits = true;
            for (std::size_t r = 0; r < rows && fits; ++r) {
                fits = std::abs(g[r][i] + s * g[r][j]) <= m;
            }
            for (std::size_t r = 0; r < rows && fits; ++r) {
                g[r][i] += s * g[r][j];
            }
        } else if (kind == 2 && rows >= 2 && cols >= 2) {
            const auto [i, j] = pair(rows);
            const auto [k, l] = pair(cols);
            std::swap(g[i], g[j]);
            for (auto& row : g) {
                std::swap(row[k], row[l]);
            }
        } else if (kind == 3) {
            const std::size_t i = pick(rows);
            const std::size_t k = pick(cols);
            for (auto& v : g[i]) {
                v = -v;
            }
            for (auto& row : g) {
                row[k] = -row[k];
            }
        }
    }
}

TMatrix ToMatrix(const Grid& g) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(g.size());
    m.Cols = static_cast<std::uint8_t>(g[0].size());
    for (std::size_t r = 0; r < g.size(); ++r) {
        for (std::size_t c = 0; c < g[r].size(); ++c) {
            m.Grid[r][c] = static_cast<std::int32_t>(g[r][c]);
        }
    }
    return m;
}

TMatrix MatrixWithDet(int n, std::int64_t det, int maxAbs, Dice& dice) {
    Grid g = DigitBlock(n, det, maxAbs);
    Mix(g, maxAbs, dice);
    return ToMatrix(g);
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
    // One solve: the unique solution of a square system, else the echelon
    // form of [a | b], which holds that of a as well.
    if (a.Rows == a.Cols) {
        if (auto unique = detail::SquareSolve(a, b)) {
            return GeneralSolution{unique->kind, unique->rank, std::move(unique->x), {}, {}};
        }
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
    detail::PolyFactors factors;
    fmpz_poly_factor(factors.get(), charpoly.get());
    const fmpz_poly_factor_struct* f = factors.get();

    // A monic integer polynomial factors into monic ones: a linear factor is
    // x - root.
    std::vector<slong> linear;
    std::vector<slong> other;
    for (slong i = 0; i < f->num; ++i) {
        (fmpz_poly_degree(f->p + i) == 1 ? linear : other).push_back(i);
    }
    std::sort(linear.begin(), linear.end(), [f](slong i, slong j) {
        return fmpz_cmp(f->p[j].coeffs, f->p[i].coeffs) < 0; // root = -coeff0
    });
    std::sort(other.begin(), other.end(),
              [f](slong i, slong j) { return FactorBefore(f->p + i, f->p + j); });

    EigenReport report;
    Int root;
    for (slong i : linear) {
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

TMatrix GenerateWithDet(int n, std::int64_t det, int maxAbs, std::uint64_t seed) {
    RequireOrder(n, "GenerateWithDet: the order");
    RequireBound(maxAbs);
    Dice dice(seed);
    return MatrixWithDet(n, det, maxAbs, dice);
}

TMatrix GenerateWithRank(int rows, int cols, int rank, int maxAbs, std::uint64_t seed) {
    RequireOrder(rows, "GenerateWithRank: the rows");
    RequireOrder(cols, "GenerateWithRank: the columns");
    RequireBound(maxAbs);
    if (rank < 0 || rank > std::min(rows, cols)) {
        throw std::invalid_argument("GenerateWithRank: the rank must lie in 0 .. min(rows, cols)");
    }
    Dice dice(seed);
    // rank rows of an upper unitriangular start, the rest 0, then mixed.
    Grid g(static_cast<std::size_t>(rows),
           std::vector<std::int64_t>(static_cast<std::size_t>(cols), 0));
    for (std::size_t i = 0; i < static_cast<std::size_t>(rank); ++i) {
        g[i][i] = 1;
        for (std::size_t j = i + 1; j < static_cast<std::size_t>(cols); ++j) {
            g[i][j] = dice.Between(-maxAbs, maxAbs);
        }
    }
    Mix(g, maxAbs, dice);
    return ToMatrix(g);
}

std::pair<TMatrix, TMatrix> GenerateSystem(int n, int maxAbs, int maxSolution, std::uint64_t seed) {
    RequireOrder(n, "GenerateSystem: the order");
    RequireBound(maxAbs);
    if (maxSolution < 0 ||
        std::int64_t{n} * maxAbs * maxSolution > std::numeric_limits<std::int32_t>::max()) {
        throw std::invalid_argument(
            "GenerateSystem: n * maxAbs * maxSolution must not pass 2^31 - 1, so that B fits");
    }
    Dice dice(seed);
    // The determinant first (1 .. maxAbs, either sign), then A, then x.
    std::int64_t det = dice.Between(1, maxAbs);
    if (dice.Coin()) {
        det = -det;
    }
    TMatrix a = MatrixWithDet(n, det, maxAbs, dice);
    TMatrix b;
    b.Rows = static_cast<std::uint8_t>(n);
    b.Cols = 1;
    std::vector<std::int64_t> x(static_cast<std::size_t>(n));
    for (auto& v : x) {
        v = dice.Between(-maxSolution, maxSolution);
    }
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        std::int64_t s = 0;
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            s += std::int64_t{a.Grid[r][c]} * x[c];
        }
        b.Grid[r][0] = static_cast<std::int32_t>(s);
    }
    return {a, b};
}

} // namespace kv
