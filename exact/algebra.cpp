#include "exact/algebra.h"

#include "exact/flintwrap.h"

#include <arb_fmpz_poly.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

namespace kv {

using detail::Int;
using detail::IntMatrix;
using detail::Poly;
using detail::RequireSquare;
using detail::Text;

namespace {

void RequireExists(const TMatrix& m, const char* what) {
    if (!m.exists()) {
        throw std::invalid_argument(std::string(what) + ": the matrix does not exist");
    }
}

IntMatrix Loaded(const TMatrix& m) {
    IntMatrix a(m.Rows, m.Cols);
    detail::Load(a, m);
    return a;
}

std::vector<std::string> Entries(const IntMatrix& m) {
    std::vector<std::string> out;
    const slong rows = fmpz_mat_nrows(m.get());
    const slong cols = fmpz_mat_ncols(m.get());
    out.reserve(static_cast<std::size_t>(rows * cols));
    for (slong r = 0; r < rows; ++r) {
        for (slong c = 0; c < cols; ++c) {
            out.push_back(Text(m.at(r, c)));
        }
    }
    return out;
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

// ------------------------------------------------------------ powers

// Whether n^(k-1) * m^k > 2^(2^20), for k >= 1: by logarithms when they
// decide it by a clear margin, exactly near the limit.
bool PowerBoundExceeds(slong n, std::uint64_t m, std::int64_t k) {
    constexpr long double limitBits = 1 << 20;
    if (m == 0 || (n == 1 && m == 1)) {
        return false;
    }
    const long double bits = static_cast<long double>(k - 1) * std::log2l(n) +
                             static_cast<long double>(k) * std::log2l(static_cast<long double>(m));
    if (bits > limitBits + 1) {
        return true;
    }
    if (bits < limitBits - 1) {
        return false;
    }
    // Here k < 2^21, and the numbers have about a million bits.
    Int bound;
    Int factor;
    fmpz_set_ui(bound.get(), static_cast<ulong>(n));
    fmpz_pow_ui(bound.get(), bound.get(), static_cast<ulong>(k - 1));
    fmpz_set_ui(factor.get(), m);
    fmpz_pow_ui(factor.get(), factor.get(), static_cast<ulong>(k));
    fmpz_mul(bound.get(), bound.get(), factor.get());
    Int limit;
    fmpz_one(limit.get());
    fmpz_mul_2exp(limit.get(), limit.get(), 1 << 20);
    return fmpz_cmp(bound.get(), limit.get()) > 0;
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

// The double nearest to every number in the ball x, when there is one: the
// ends of the ball round to the same double, and rounding is monotone.
std::optional<double> NearestDouble(const arb_struct* x) {
    constexpr slong boundPrec = 128; // the bounds are rounded outwards
    detail::Float lo;
    detail::Float hi;
    arb_get_lbound_arf(lo.get(), x, boundPrec);
    arb_get_ubound_arf(hi.get(), x, boundPrec);
    const double a = arf_get_d(lo.get(), ARF_RND_NEAR);
    const double b = arf_get_d(hi.get(), ARF_RND_NEAR);
    if (a != b) {
        return std::nullopt;
    }
    return a + 0.0; // -0.0 becomes 0.0
}

bool IsEven(const fmpz_poly_struct* p) {
    for (slong i = 1; i <= fmpz_poly_degree(p); i += 2) {
        if (!fmpz_is_zero(p->coeffs + i)) {
            return false;
        }
    }
    return true;
}

// Whether the root in balls[i] has real part exactly 0, proven: the real part
// of an algebraic integer's root is rational only as a half-integer, which
// the ball's rounding settles at a modest precision, except 0 itself, where
// the ball's ends stay on both sides of it. A root alpha of an irreducible p
// has real part 0 exactly when -conj(alpha) is alpha; that is a root of p
// when p is even, and it lies in the mirrored ball. When that ball meets no
// other root's ball, -conj(alpha) must be the one root of balls[i].
bool RealPartIsZero(const fmpz_poly_struct* p, const detail::ComplexBalls& balls, slong count,
                    slong i) {
    const acb_struct* root = balls.get() + i;
    if (!arb_contains_zero(acb_realref(root)) || !IsEven(p)) {
        return false;
    }
    detail::ComplexBalls mirror(1);
    acb_conj(mirror.get(), root);
    acb_neg(mirror.get(), mirror.get());
    for (slong j = 0; j < count; ++j) {
        if (j != i && acb_overlaps(mirror.get(), balls.get() + j)) {
            return false;
        }
    }
    return acb_overlaps(mirror.get(), root);
}

// The roots of the irreducible p (degree >= 2), each the nearest double in
// both parts: the isolating balls are narrowed until every part rounds one
// way. Real roots come with an imaginary part of exactly 0.
std::vector<std::complex<double>> ApproximateRoots(const fmpz_poly_struct* p) {
    const slong count = fmpz_poly_degree(p);
    for (slong prec = 64;; prec *= 2) {
        detail::ComplexBalls roots(count);
        arb_fmpz_poly_complex_roots(roots.get(), p, 0, prec);
        std::vector<std::complex<double>> out;
        for (slong i = 0; i < count; ++i) {
            const acb_struct* z = roots.get() + i;
            std::optional<double> re = NearestDouble(acb_realref(z));
            if (!re && RealPartIsZero(p, roots, count, i)) {
                re = 0.0;
            }
            const std::optional<double> im =
                acb_is_real(z) ? std::optional<double>(0.0) : NearestDouble(acb_imagref(z));
            if (!re || !im) {
                break;
            }
            out.emplace_back(*re, *im);
        }
        if (static_cast<slong>(out.size()) == count) {
            return out;
        }
    }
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
    ExactSolution s = ExactSolve(a, b); // checks the shapes
    const Echelon e(Loaded(a));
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

std::vector<std::string> ExactPower(const TMatrix& a, std::int64_t k) {
    detail::ReleaseCachesAtThreadExit();
    RequireSquare(a, "ExactPower");
    if (k < 0) {
        throw std::invalid_argument("ExactPower: the exponent must not be negative");
    }
    const slong n = a.Rows;
    std::uint64_t largest = 0;
    for (slong r = 0; r < n; ++r) {
        for (slong c = 0; c < n; ++c) {
            const std::int64_t v = a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            largest = std::max(largest, static_cast<std::uint64_t>(std::abs(v)));
        }
    }
    if (k >= 1 && PowerBoundExceeds(n, largest, k)) {
        throw std::length_error("ExactPower: the entries of the power could exceed a million bits");
    }
    IntMatrix p(n, n);
    fmpz_mat_pow(p.get(), Loaded(a).get(), static_cast<ulong>(k));
    return Entries(p);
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
    IntMatrix s(a.Rows, a.Cols);
    fmpz_mat_snf(s.get(), Loaded(a).get());
    std::vector<std::string> out;
    for (slong i = 0; i < std::min<slong>(a.Rows, a.Cols); ++i) {
        out.push_back(Text(s.at(i, i)));
    }
    return out;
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
    for (slong i : other) {
        report.otherFactors.push_back(
            PolyFactor{detail::Coefficients(f->p + i), static_cast<int>(f->exp[i])});
        const auto roots = ApproximateRoots(f->p + i);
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
