#include "exact/roots.h"

#include "exact/flintwrap.h"
#include "exact/stop.h"

#include <acb_poly.h>
#include <arb_fmpz_poly.h>
#include <lapacke.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace kv::detail {

namespace {

class ComplexPoly {
public:
    ComplexPoly() { acb_poly_init(p_); }
    ~ComplexPoly() { acb_poly_clear(p_); }
    ComplexPoly(const ComplexPoly&) = delete;
    ComplexPoly& operator=(const ComplexPoly&) = delete;
    acb_poly_struct* get() { return p_; }

private:
    acb_poly_t p_;
};

// The double nearest to every number in the ball x, when there is one: the
// ends of the ball round to the same double, and rounding is monotone.
std::optional<double> NearestDouble(const arb_struct* x) {
    constexpr slong boundPrec = 128; // the bounds are rounded outwards
    Float lo;
    Float hi;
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

// Whether the image of balls[i] under the map m (conjugation, or
// conjugation and negation) meets balls[i] and no other ball. For isolating
// balls, one root each, of a real polynomial for which m sends roots to
// roots, that proves m fixes the root of balls[i].
bool FixedByMirror(const ComplexBalls& balls, slong count, slong i, bool negate) {
    ComplexBalls mirror(1);
    acb_conj(mirror.get(), balls.get() + i);
    if (negate) {
        acb_neg(mirror.get(), mirror.get());
    }
    for (slong j = 0; j < count; ++j) {
        if (j != i && acb_overlaps(mirror.get(), balls.get() + j)) {
            return false;
        }
    }
    return acb_overlaps(mirror.get(), balls.get() + i);
}

// The real part of an algebraic integer's root is rational only as a
// half-integer, which the ball's rounding settles at a modest precision,
// except 0 itself, where the ball's ends stay on both sides of it. A root
// alpha has real part 0 exactly when -conj(alpha) is alpha; that is a root of
// p when p is even.
bool RealPartIsZero(const fmpz_poly_struct* p, const ComplexBalls& balls, slong count, slong i) {
    return arb_contains_zero(acb_realref(balls.get() + i)) && IsEven(p) &&
           FixedByMirror(balls, count, i, true);
}

// The nearest doubles of isolating balls, one root each, or nullopt when some
// part does not round one way yet. realKnown: the balls of real roots are
// exactly real (arb_fmpz_poly_complex_roots); otherwise a root is real when
// its conjugate ball meets only its own.
std::optional<std::vector<std::complex<double>>>
Rounded(const fmpz_poly_struct* p, const ComplexBalls& balls, slong count, bool realKnown) {
    std::vector<std::complex<double>> out;
    out.reserve(static_cast<std::size_t>(count));
    for (slong i = 0; i < count; ++i) {
        const acb_struct* z = balls.get() + i;
        std::optional<double> re = NearestDouble(acb_realref(z));
        if (!re && RealPartIsZero(p, balls, count, i)) {
            re = 0.0;
        }
        const bool real =
            realKnown ? acb_is_real(z) != 0
                      : arb_contains_zero(acb_imagref(z)) && FixedByMirror(balls, count, i, false);
        const std::optional<double> im =
            real ? std::optional<double>(0.0) : NearestDouble(acb_imagref(z));
        if (!re || !im) {
            return std::nullopt;
        }
        out.emplace_back(*re, *im);
    }
    return out;
}

// The eigenvalues of the n x n row-major h, times 2^e; empty when LAPACK
// does not converge or a value is not finite.
std::vector<std::complex<double>> Eigenvalues(std::vector<double>& h, slong n, slong e) {
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> wr(size);
    std::vector<double> wi(size);
    const lapack_int info =
        LAPACKE_dgeev(LAPACK_ROW_MAJOR, 'N', 'N', static_cast<lapack_int>(n), h.data(),
                      static_cast<lapack_int>(n), wr.data(), wi.data(), nullptr, 1, nullptr, 1);
    std::vector<std::complex<double>> out;
    if (info != 0) {
        return out;
    }
    for (std::size_t i = 0; i < size; ++i) {
        const std::complex<double> z(std::ldexp(wr[i], static_cast<int>(e)),
                                     std::ldexp(wi[i], static_cast<int>(e)));
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) {
            return {};
        }
        out.push_back(z);
    }
    return out;
}

// Doubles near the roots of the monic p: the eigenvalues of its companion
// matrix in y = x / 2^e, e chosen so that no coefficient passes 1 in
// magnitude (the coefficients of a characteristic polynomial of order 100
// overflow a double).
std::vector<std::complex<double>> CompanionSeeds(const fmpz_poly_struct* p) {
    const slong n = fmpz_poly_degree(p);
    slong e = 0;
    for (slong k = 1; k <= n; ++k) {
        const fmpz* c = p->coeffs + (n - k);
        if (!fmpz_is_zero(c)) {
            const auto bits = static_cast<slong>(fmpz_bits(c));
            e = std::max(e, (bits + k - 1) / k);
        }
    }
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> h(size * size, 0.0);
    Float f;
    for (slong k = 1; k <= n; ++k) {
        // First row: -q_(n-k), the coefficient of y^(n-k) scaled by 2^(-e k).
        arf_set_fmpz(f.get(), p->coeffs + (n - k));
        arf_mul_2exp_si(f.get(), f.get(), -e * k);
        h[static_cast<std::size_t>(k - 1)] = -arf_get_d(f.get(), ARF_RND_NEAR);
    }
    for (std::size_t i = 1; i < size; ++i) {
        h[i * size + i - 1] = 1.0;
    }
    return Eigenvalues(h, n, e);
}

constexpr slong SeedPrec = 128;

// Iterations between two reads of the stop flag: as many as take about this
// long, measured on the way.
constexpr auto IterationSlice = std::chrono::milliseconds(40);

// Durand-Kerner on the midpoints of balls (fresh: from arb's own starting
// points instead), at most maxIter iterations at prec, in slices that read
// the stop flag; slice carries the slice's length from call to call. The
// number of roots proven isolated at the end.
slong Iterate(ComplexBalls& balls, acb_poly_struct* poly, slong maxIter, slong prec, bool fresh,
              slong& slice) {
    const slong count = acb_poly_degree(poly);
    slong isolated = 0;
    for (slong done = 0; done < maxIter;) {
        ThrowIfStopped();
        const slong now = std::min(slice, maxIter - done);
        const auto start = std::chrono::steady_clock::now();
        isolated = acb_poly_find_roots(balls.get(), poly, fresh ? nullptr : balls.get(), now, prec);
        fresh = false;
        done += now;
        if (isolated == count) {
            return isolated;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        if (took * 2 < IterationSlice && now == slice) {
            slice *= 2;
        } else if (took > IterationSlice && slice > 1) {
            slice /= 2;
        }
    }
    return isolated;
}

// Of the candidates (doubles near the roots of a polynomial that p divides),
// the deg p nearest to a root of p by the length of a Newton step.
std::vector<std::complex<double>> Nearest(const fmpz_poly_struct* p,
                                          const std::vector<std::complex<double>>& candidates) {
    const slong count = fmpz_poly_degree(p);
    ComplexPoly poly;
    acb_poly_set_fmpz_poly(poly.get(), p, SeedPrec);
    ComplexBalls work(3);
    std::vector<std::pair<double, std::size_t>> steps;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        acb_set_d_d(work.get(), candidates[i].real(), candidates[i].imag());
        acb_poly_evaluate2(work.get() + 1, work.get() + 2, poly.get(), work.get(), SeedPrec);
        acb_div(work.get(), work.get() + 1, work.get() + 2, SeedPrec);
        Float f;
        acb_get_abs_ubound_arf(f.get(), work.get(), SeedPrec);
        const double step = arf_get_d(f.get(), ARF_RND_UP);
        steps.emplace_back(std::isnan(step) ? HUGE_VAL : step, i);
    }
    std::sort(steps.begin(), steps.end());
    std::vector<std::complex<double>> out;
    for (slong i = 0; i < count; ++i) {
        out.push_back(candidates[steps[static_cast<std::size_t>(i)].second]);
    }
    return out;
}

} // namespace

std::vector<std::complex<double>> DoubleEigenvalues(const IntMatrix& a) {
    const slong n = fmpz_mat_nrows(a.get());
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> h(size * size);
    for (slong r = 0; r < n; ++r) {
        for (slong c = 0; c < n; ++c) {
            h[static_cast<std::size_t>(r * n + c)] = fmpz_get_d(a.at(r, c));
        }
    }
    return Eigenvalues(h, n, 0);
}

std::vector<std::complex<double>> CertifiedRoots(const fmpz_poly_struct* p,
                                                 const std::vector<std::complex<double>>& near) {
    const slong count = fmpz_poly_degree(p);
    ComplexBalls balls(count);
    ThrowIfStopped();
    const std::vector<std::complex<double>> seeds =
        static_cast<slong>(near.size()) >= count ? Nearest(p, near) : CompanionSeeds(p);
    bool seeded = !seeds.empty();
    for (slong i = 0; seeded && i < count; ++i) {
        const auto si = static_cast<std::size_t>(i);
        acb_set_d_d(balls.get() + i, seeds[si].real(), seeds[si].imag());
        // Durand-Kerner divides by the differences of the approximations.
        for (std::size_t j = 0; j < si && seeded; ++j) {
            seeded = seeds[j] != seeds[si];
        }
    }
    ComplexPoly poly;
    slong prec = 32; // arb's own schedule from its starting points
    slong slice = 1;
    if (seeded) {
        acb_poly_set_fmpz_poly(poly.get(), p, SeedPrec);
        // Good seeds converge in a few iterations; a cluster makes them fail.
        constexpr slong seededIterations = 12;
        if (Iterate(balls, poly.get(), seededIterations, SeedPrec, false, slice) == count) {
            if (auto out = Rounded(p, balls, count, false)) {
                return *out;
            }
            prec = 2 * SeedPrec; // isolated, but not yet narrow enough
        } else {
            seeded = false;
        }
    }
    for (bool fresh = !seeded;; prec *= 2, fresh = false) {
        acb_poly_set_fmpz_poly(poly.get(), p, prec);
        // As many iterations at each precision as arb_fmpz_poly_complex_roots
        // allows itself.
        const slong maxIter = std::min(4 * count + 64, prec);
        slice = std::max<slong>(1, slice / 2); // each iteration costs about twice as much
        if (Iterate(balls, poly.get(), maxIter, prec, fresh, slice) == count) {
            if (auto out = Rounded(p, balls, count, false)) {
                return *out;
            }
        }
    }
}

std::vector<std::complex<double>> IsolatedRoots(const fmpz_poly_struct* p) {
    const slong count = fmpz_poly_degree(p);
    for (slong prec = 64;; prec *= 2) {
        ComplexBalls roots(count);
        arb_fmpz_poly_complex_roots(roots.get(), p, 0, prec);
        if (auto out = Rounded(p, roots, count, true)) {
            return *out;
        }
    }
}

} // namespace kv::detail
