/*
 * Converts decimal coefficient texts to FLINT polynomials and back, factoring in one direction and
 * multiplying out in the other. FactorOverQ lets FLINT factor, orders the result through
 * FactorBefore and returns each factor with its exponent; ExpandFactors takes such a list and
 * rebuilds the product. Both first arm the release of FLINT's per-thread caches, the one state
 * that outlives a call.
 */
#include "exact/factor.h"

#include "exact/flintwrap.h"
#include "exact/polyorder.h"

#include <flint/fmpz_poly_factor.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace kv {

namespace detail {

// A strict order, as std::sort requires: identical polynomials give false both ways round.
bool FactorBefore(const fmpz_poly_struct* p, const fmpz_poly_struct* q) {
    const slong dp = fmpz_poly_degree(p);
    const slong dq = fmpz_poly_degree(q);
    if (dp != dq) {
        return dp < dq;
    }
    if (dp == 1) {
        // p = a x + b, q = c x + d, a, c > 0: -b/a < -d/c when d a < b c.
        Int da;
        Int bc;
        // Cross-multiplying compares the roots without fractions, and keeps the direction only
        // because both leading coefficients are positive. For x + 2 and x - 1 the products are -1
        // and 2, so the root -2 comes before 1.
        fmpz_mul(da.get(), q->coeffs + 0, p->coeffs + 1);
        fmpz_mul(bc.get(), p->coeffs + 0, q->coeffs + 1);
        return fmpz_cmp(da.get(), bc.get()) < 0;
    }
    for (slong i = dp; i >= 0; --i) {
        const int c = fmpz_cmp(p->coeffs + i, q->coeffs + i);
        if (c != 0) {
            return c < 0;
        }
    }
    return false;
}

} // namespace detail

std::vector<RationalFactor> FactorOverQ(const std::vector<std::string>& coeffs) {
    detail::ReleaseCachesAtThreadExit();
    if (coeffs.empty() || coeffs.front() == "0") {
        throw std::invalid_argument("FactorOverQ: the zero polynomial has no factors");
    }
    detail::Poly p;
    detail::Int c;
    const auto n = static_cast<slong>(coeffs.size());
    for (slong i = 0; i < n; ++i) {
        if (fmpz_set_str(c.get(), coeffs[static_cast<std::size_t>(i)].c_str(), 10) != 0) {
            throw std::invalid_argument("FactorOverQ: not an integer: " +
                                        coeffs[static_cast<std::size_t>(i)]);
        }
        // Index 0 is the highest power: of three texts the first goes to x^2, the last to x^0.
        fmpz_poly_set_coeff_fmpz(p.get(), n - 1 - i, c.get());
    }
    detail::PolyFactors fac;
    fmpz_poly_factor(fac.get(), p.get());
    const fmpz_poly_factor_struct* f = fac.get();
    // Sorting indices keeps each factor with its exponent, as FLINT holds the two in parallel
    // arrays.
    std::vector<slong> order(static_cast<std::size_t>(f->num));
    std::iota(order.begin(), order.end(), slong{0});
    std::sort(order.begin(), order.end(),
              [f](slong i, slong j) { return detail::FactorBefore(f->p + i, f->p + j); });
    std::vector<RationalFactor> out;
    for (slong i : order) {
        out.push_back({detail::Coefficients(f->p + i), static_cast<int>(f->exp[i])});
    }
    return out;
}

std::vector<std::string> ExpandFactors(const std::vector<RationalFactor>& factors) {
    detail::ReleaseCachesAtThreadExit();
    detail::Poly product;
    fmpz_poly_one(product.get());
    detail::Poly f;
    detail::Int c;
    for (const RationalFactor& x : factors) {
        // f is reused: uncleared, a quadratic's x^2 term would survive into a linear factor after
        // it.
        fmpz_poly_zero(f.get());
        const auto n = static_cast<slong>(x.coeffs.size());
        for (slong i = 0; i < n; ++i) {
            if (fmpz_set_str(c.get(), x.coeffs[static_cast<std::size_t>(i)].c_str(), 10) != 0) {
                throw std::invalid_argument("ExpandFactors: not an integer");
            }
            fmpz_poly_set_coeff_fmpz(f.get(), n - 1 - i, c.get());
        }
        fmpz_poly_pow(f.get(), f.get(), static_cast<ulong>(x.multiplicity));
        fmpz_poly_mul(product.get(), product.get(), f.get());
    }
    return detail::Coefficients(product.get());
}

} // namespace kv
