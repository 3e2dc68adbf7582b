/*
 * Works out the characteristic and minimal polynomials of an integer matrix together with the
 * intermediate values that lead to them. One function reads sums of principal minors off the
 * coefficients and lists the minors for small orders, one multiplies out the signed terms of
 * det(λE − A), and one evaluates products of the irreducible factors at A until the result is
 * zero. They do not depend on each other. Polynomials are held as decimal texts, which SetPoly
 * turns into FLINT polynomials for the arithmetic and detail::Coefficients turns back.
 */
#include "exact/polywork.h"

#include "exact/flintwrap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>

namespace kv {

namespace {

using detail::Int;
using detail::IntMatrix;
using detail::Poly;

void SetInt(fmpz* x, const std::string& text) {
    fmpz_set_str(x, text.c_str(), 10);
}

void SetPoly(Poly& p, const std::vector<std::string>& coeffs) {
    // Callers reuse one Poly, so old coefficients must go first. FLINT numbers coefficients by
    // power, hence the reversed index: "1", "-3", "2" puts 1 at power 2 and 2 at power 0.
    fmpz_poly_zero(p.get());
    Int c;
    const auto n = static_cast<slong>(coeffs.size());
    for (slong i = 0; i < n; ++i) {
        SetInt(c.get(), coeffs[static_cast<std::size_t>(i)]);
        fmpz_poly_set_coeff_fmpz(p.get(), n - 1 - i, c.get());
    }
}

// q(A) by Horner's rule.
void Evaluate(IntMatrix& out, const std::vector<std::string>& q, const IntMatrix& a) {
    // Each round multiplies what is there by A and adds the next coefficient to the diagonal: for
    // 1, −3, 2 out is E, then A − 3E, then A² − 3A + 2E.
    const slong n = fmpz_mat_nrows(a.get());
    fmpz_mat_zero(out.get());
    IntMatrix t(n, n);
    Int c;
    for (const std::string& coeff : q) {
        fmpz_mat_mul(t.get(), out.get(), a.get());
        SetInt(c.get(), coeff);
        for (slong d = 0; d < n; ++d) {
            fmpz_add(t.at(d, d), t.at(d, d), c.get());
        }
        fmpz_mat_swap(out.get(), t.get());
    }
}

// Evaluating one candidate is a few products of n × n matrices; a matrix with
// many repeated factors has very many candidates, and past this many the
// page says how many it skipped.
constexpr std::size_t MaxTriedCandidates = 32;
constexpr std::size_t MaxCandidates = 100000;

// The exponent of each factor in m: how often it divides.
std::vector<int> MinimalExponents(const std::vector<std::string>& m,
                                  const std::vector<PolyFactor>& factors) {
    Poly rest, f, q;
    SetPoly(rest, m);
    std::vector<int> out;
    for (const PolyFactor& x : factors) {
        SetPoly(f, x.coeffs);
        int k = 0;
        // The quotient replaces rest only after an exact division, so each factor is counted in
        // what the earlier ones left: (λ − 1)²(λ − 2) with factors λ − 1, λ − 2 gives 2, 1. A
        // constant factor 1 would never stop dividing.
        while (fmpz_poly_divides(q.get(), rest.get(), f.get()) != 0) {
            fmpz_poly_swap(rest.get(), q.get());
            ++k;
        }
        out.push_back(k);
    }
    return out;
}

} // namespace

CharPolySums ExactCharPolySums(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSquare(a, "ExactCharPolySums");
    const int n = a.Rows;
    CharPolySums s;
    s.coeffs = ExactCharPoly(a);
    Int e;
    for (int k = 1; k <= n; ++k) {
        SetInt(e.get(), s.coeffs[static_cast<std::size_t>(k)]);
        // The coefficient at index k is (−1)ᵏEₖ, so the odd ones change sign: λ² − 5λ + 6 gives
        // the sums 5 and 6.
        if (k % 2 == 1) {
            fmpz_neg(e.get(), e.get());
        }
        s.sums.push_back(detail::Text(e.get()));
    }
    if (n > MaxListedMinorsOrder) {
        return s;
    }
    for (int k = 1; k <= n; ++k) {
        std::vector<PrincipalMinor> order;
        // The subsets of size k in lexicographic order: the bit masks of n
        // bits with k set, read as index lists and sorted.
        for (unsigned mask = 0; mask < (1u << n); ++mask) {
            if (std::popcount(mask) != k) {
                continue;
            }
            PrincipalMinor m;
            for (int i = 0; i < n; ++i) {
                if ((mask & (1u << i)) != 0) {
                    m.lines.push_back(i + 1);
                }
            }
            IntMatrix sub(k, k);
            for (int r = 0; r < k; ++r) {
                for (int c = 0; c < k; ++c) {
                    fmpz_set_si(
                        sub.at(r, c),
                        a.Grid[static_cast<std::size_t>(m.lines[static_cast<std::size_t>(r)] - 1)]
                              [static_cast<std::size_t>(m.lines[static_cast<std::size_t>(c)] - 1)]);
                }
            }
            fmpz_mat_det(e.get(), sub.get());
            m.value = detail::Text(e.get());
            order.push_back(std::move(m));
        }
        std::sort(order.begin(), order.end(), [](const PrincipalMinor& x, const PrincipalMinor& y) {
            return x.lines < y.lines;
        });
        s.minors.push_back(std::move(order));
    }
    return s;
}

CharPolyExpansion ExactCharPolyExpansion(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSquare(a, "ExactCharPolyExpansion");
    const int n = a.Rows;
    if (n != 2 && n != 3) {
        throw std::invalid_argument("ExactCharPolyExpansion: orders 2 and 3");
    }
    // cols[r] is the column taken in row r. For order 2 the third entry is filler that the loop
    // over r < n does not reach.
    struct Place {
        bool plus;
        int cols[3];
    };
    // Rows 1 .. n in order; the columns of each term.
    static constexpr Place Two[] = {{true, {0, 1, 0}}, {false, {1, 0, 0}}};
    static constexpr Place Three[] = {{true, {0, 1, 2}},  {true, {1, 2, 0}},  {true, {2, 0, 1}},
                                      {false, {2, 1, 0}}, {false, {0, 2, 1}}, {false, {1, 0, 2}}};
    const std::span<const Place> places =
        n == 2 ? std::span<const Place>(Two) : std::span<const Place>(Three);
    CharPolyExpansion out;
    Poly total, product, factor;
    for (const Place& p : places) {
        ExpansionTerm t;
        t.plus = p.plus;
        fmpz_poly_one(product.get());
        for (int r = 0; r < n; ++r) {
            const int c = p.cols[r];
            const std::int32_t entry =
                a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            Int neg;
            // The sign is changed on the FLINT integer because the negative of the least 32-bit
            // value does not fit in 32 bits.
            fmpz_set_si(neg.get(), entry);
            fmpz_neg(neg.get(), neg.get());
            std::vector<std::string> f;
            if (r == c) {
                f = {"1", detail::Text(neg.get())};
            } else {
                f = {detail::Text(neg.get())};
            }
            SetPoly(factor, f);
            fmpz_poly_mul(product.get(), product.get(), factor.get());
            t.rows.push_back(r + 1);
            t.cols.push_back(c + 1);
            t.factors.push_back(std::move(f));
        }
        // Highest power first, with the zero polynomial as "0".
        t.product = fmpz_poly_is_zero(product.get()) ? std::vector<std::string>{"0"}
                                                     : detail::Coefficients(product.get());
        // The sign enters only here. For rows 1, 2 and 3, 4 the products are λ² − 5λ + 4 and 6, so
        // total is λ² − 5λ − 2.
        if (p.plus) {
            fmpz_poly_add(total.get(), total.get(), product.get());
        } else {
            fmpz_poly_sub(total.get(), total.get(), product.get());
        }
        out.terms.push_back(std::move(t));
    }
    // No zero case is needed here: the diagonal term alone reaches λⁿ, and its leading 1 cannot
    // cancel.
    out.total = detail::Coefficients(total.get());
    return out;
}

MinPolyCheck ExactMinPolyCheck(const TMatrix& a) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSquare(a, "ExactMinPolyCheck");
    const slong n = a.Rows;
    const EigenReport e = ExactEigen(a);
    MinPolyCheck out;
    Int root;
    // The characteristic polynomial is monic with integer coefficients, so a rational root is an
    // integer and its text can be read as one; root 3 gives the factor 1, −3.
    for (const RationalEigenvalue& v : e.rational) {
        SetInt(root.get(), v.value);
        fmpz_neg(root.get(), root.get());
        out.factors.push_back(PolyFactor{{"1", detail::Text(root.get())}, v.algebraic});
    }
    out.factors.insert(out.factors.end(), e.otherFactors.begin(), e.otherFactors.end());
    IntMatrix m(n, n);
    detail::Load(m, a);
    std::vector<IntMatrix> atA;
    for (const PolyFactor& f : out.factors) {
        atA.emplace_back(n, n);
        Evaluate(atA.back(), f.coeffs, m);
        out.atA.push_back(detail::Entries(atA.back()));
    }
    // Every exponent vector, by degree and then by the exponents; when there
    // are too many to try, only the minimal polynomial's own.
    const std::vector<std::string> minimal = ExactMinPoly(a);
    // The list starts with one empty vector, which each factor extends by every exponent from 1 to
    // its multiplicity. Multiplicities 2 and 1 give {1}, {2} and then {1, 1}, {2, 1}.
    std::vector<std::vector<int>> all{{}};
    for (const PolyFactor& f : out.factors) {
        std::vector<std::vector<int>> next;
        for (const auto& v : all) {
            for (int k = 1; k <= f.multiplicity; ++k) {
                next.push_back(v);
                next.back().push_back(k);
            }
        }
        all = std::move(next);
        // The replacement vector already has an exponent for every factor, so the loop must end
        // here or later factors would extend it again.
        if (all.size() > MaxCandidates) {
            out.tooMany = true;
            all = {MinimalExponents(minimal, out.factors)};
            break;
        }
    }
    IntMatrix value(n, n), t(n, n);
    Poly product, factor;
    for (const auto& ex : all) {
        ThrowIfStopped();
        fmpz_poly_one(product.get());
        fmpz_mat_one(value.get());
        for (std::size_t i = 0; i < ex.size(); ++i) {
            SetPoly(factor, out.factors[i].coeffs);
            for (int k = 0; k < ex[i]; ++k) {
                fmpz_poly_mul(product.get(), product.get(), factor.get());
                // The factors at A are polynomials in A and commute, so the order of
                // multiplication does not matter.
                fmpz_mat_mul(t.get(), value.get(), atA[i].get());
                fmpz_mat_swap(t.get(), value.get());
            }
        }
        MinPolyCandidate c{ex, detail::Coefficients(product.get()), detail::Entries(value),
                           fmpz_mat_is_zero(value.get()) != 0};
        const bool last = c.zero;
        // One place is held back for the candidate that gives zero. If that is the 40th, the first
        // 31 are kept, 8 are counted as skipped and the 40th is kept too.
        if (out.tried.size() + 1 < MaxTriedCandidates || last) {
            out.tried.push_back(std::move(c));
        } else {
            ++out.skipped;
        }
        if (last) {
            break;
        }
    }
    // The search and ExactMinPoly reach the polynomial by separate ways; a difference means an
    // internal error and not bad input, hence logic_error.
    if (out.tried.empty() || !out.tried.back().zero || out.tried.back().coeffs != minimal) {
        throw std::logic_error("ExactMinPolyCheck: the candidates missed the minimal polynomial");
    }
    return out;
}

} // namespace kv
