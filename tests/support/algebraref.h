#pragma once

// Slow references for exact/algebra.h over Boost's unbounded integers and
// rationals, sharing nothing with FLINT: Gauss-Jordan over the rationals, the
// characteristic polynomial by Faddeev-LeVerrier, the minimal polynomial as
// the first linear dependence among the powers, the Hermite form by Euclid's
// row operations, the Smith form from the gcds of the minors, and the roots
// of a polynomial by Durand-Kerner in 100-digit complex arithmetic.

#include "support/bigref.h"
#include "support/exactref.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_complex.hpp>
#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

using RationalMatrix = std::vector<std::vector<Rational>>;
using BigPoly = std::vector<Big>; // highest power first

inline std::vector<std::string> Texts(const std::vector<Big>& v) {
    std::vector<std::string> out;
    for (const auto& x : v) {
        out.push_back(x.str());
    }
    return out;
}

inline std::vector<Big> Bigs(const std::vector<std::string>& v) {
    std::vector<Big> out;
    for (const auto& s : v) {
        out.emplace_back(s);
    }
    return out;
}

// rows x cols entries from f(r, c); the grid outside stays 0.
template <class F>
kv::TMatrix Shaped(int rows, int cols, F f) {
    kv::TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    for (std::size_t r = 0; r < m.Rows; ++r) {
        for (std::size_t c = 0; c < m.Cols; ++c) {
            m.Grid[r][c] = f(r, c);
        }
    }
    return m;
}

inline BigMatrix Identity(std::size_t n) {
    BigMatrix a(n, std::vector<Big>(n));
    for (std::size_t i = 0; i < n; ++i) {
        a[i][i] = 1;
    }
    return a;
}

inline BigMatrix Times(const BigMatrix& a, const BigMatrix& b) {
    const std::size_t inner = b.size();
    const std::size_t cols = inner == 0 ? 0 : b[0].size();
    BigMatrix c(a.size(), std::vector<Big>(cols));
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t k = 0; k < inner; ++k) {
            if (a[i][k] == 0) {
                continue;
            }
            for (std::size_t j = 0; j < cols; ++j) {
                c[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    return c;
}

// a - lambda I.
inline BigMatrix Shifted(BigMatrix a, const Big& lambda) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i][i] -= lambda;
    }
    return a;
}

inline BigMatrix RefPower(const BigMatrix& a, std::int64_t k) {
    BigMatrix p = Identity(a.size());
    for (std::int64_t i = 0; i < k; ++i) {
        p = Times(p, a);
    }
    return p;
}

// The reduced row echelon form by Gauss-Jordan over the rationals, and its
// pivot columns.
inline std::pair<RationalMatrix, std::vector<std::size_t>> RefRref(const BigMatrix& a) {
    RationalMatrix m;
    for (const auto& row : a) {
        m.emplace_back(row.begin(), row.end());
    }
    const std::size_t rows = m.size();
    const std::size_t cols = rows == 0 ? 0 : m[0].size();
    std::vector<std::size_t> pivots;
    std::size_t r = 0;
    for (std::size_t c = 0; c < cols && r < rows; ++c) {
        std::size_t p = r;
        while (p < rows && m[p][c] == 0) {
            ++p;
        }
        if (p == rows) {
            continue;
        }
        std::swap(m[r], m[p]);
        const Rational pivot = m[r][c];
        for (auto& x : m[r]) {
            x /= pivot;
        }
        for (std::size_t i = 0; i < rows; ++i) {
            if (i != r && m[i][c] != 0) {
                const Rational f = m[i][c];
                for (std::size_t j = 0; j < cols; ++j) {
                    m[i][j] -= f * m[r][j];
                }
            }
        }
        pivots.push_back(c);
        ++r;
    }
    return {std::move(m), std::move(pivots)};
}

// The kernel basis a student writes: for each pivot-less column j, 1 at j, 0
// at the other free columns, -RREF(row of p, j) at each pivot column p, then
// scaled by the lcm of the denominators.
inline std::vector<std::vector<Big>> RefNullSpace(const BigMatrix& a) {
    const auto [rref, pivots] = RefRref(a);
    const std::size_t cols = a.empty() ? 0 : a[0].size();
    std::vector<std::vector<Big>> basis;
    for (std::size_t j = 0; j < cols; ++j) {
        if (std::find(pivots.begin(), pivots.end(), j) != pivots.end()) {
            continue;
        }
        std::vector<Rational> v(cols, 0);
        v[j] = 1;
        for (std::size_t r = 0; r < pivots.size(); ++r) {
            v[pivots[r]] = -rref[r][j];
        }
        Big l = 1;
        for (const auto& x : v) {
            l = boost::multiprecision::lcm(l, denominator(x));
        }
        std::vector<Big> whole;
        for (const auto& x : v) {
            whole.push_back(numerator(x) * (l / denominator(x)));
        }
        basis.push_back(std::move(whole));
    }
    return basis;
}

// det(xI - A) by Faddeev-LeVerrier: M_k = A M_(k-1) + c_(n-k+1) I and
// c_(n-k) = -tr(A M_k) / k, every division exact.
inline BigPoly RefCharPoly(const BigMatrix& a) {
    const std::size_t n = a.size();
    BigPoly c(n + 1); // c[i] is the coefficient of x^(n-i)
    c[0] = 1;
    BigMatrix m(n, std::vector<Big>(n));
    for (std::size_t k = 1; k <= n; ++k) {
        m = Times(a, m);
        for (std::size_t i = 0; i < n; ++i) {
            m[i][i] += c[k - 1];
        }
        const BigMatrix am = Times(a, m);
        Big trace = 0;
        for (std::size_t i = 0; i < n; ++i) {
            trace += am[i][i];
        }
        c[k] = -trace / static_cast<int>(k);
    }
    return c;
}

// The monic polynomial of least degree d with p(A) = 0: the first power A^d
// that is a rational combination of I, A, ..., A^(d-1).
inline BigPoly RefMinPoly(const BigMatrix& a) {
    const std::size_t n = a.size();
    std::vector<std::vector<Big>> powers; // each flattened
    BigMatrix p = Identity(n);
    for (std::size_t d = 0;; ++d) {
        std::vector<Big> flat;
        for (const auto& row : p) {
            flat.insert(flat.end(), row.begin(), row.end());
        }
        // Columns: the lower powers, then this one.
        BigMatrix system(n * n, std::vector<Big>(d + 1));
        for (std::size_t i = 0; i < n * n; ++i) {
            for (std::size_t j = 0; j < d; ++j) {
                system[i][j] = powers[j][i];
            }
            system[i][d] = flat[i];
        }
        const auto [rref, pivots] = RefRref(system);
        if (pivots.size() == d) { // A^d depends on the lower powers
            BigPoly out(d + 1);
            std::vector<Rational> coef(d + 1, 0);
            coef[d] = 1;
            for (std::size_t r = 0; r < d; ++r) {
                coef[pivots[r]] = -rref[r][d];
            }
            for (std::size_t j = 0; j <= d; ++j) {
                out[d - j] = numerator(coef[j]); // whole: A has integer entries
            }
            return out;
        }
        powers.push_back(std::move(flat));
        p = Times(p, a);
    }
}

inline Big FloorDiv(const Big& a, const Big& b) {
    Big q;
    Big r;
    boost::multiprecision::divide_qr(a, b, q, r);
    if (r != 0 && ((r < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// The row Hermite form by Euclid's algorithm on each column: only swaps,
// negations and additions of integer multiples of rows, so U is unimodular by
// construction.
inline BigMatrix RefHermite(BigMatrix h) {
    const std::size_t rows = h.size();
    const std::size_t cols = rows == 0 ? 0 : h[0].size();
    std::size_t r = 0;
    for (std::size_t c = 0; c < cols && r < rows; ++c) {
        for (;;) {
            std::size_t p = rows;
            for (std::size_t i = r; i < rows; ++i) {
                if (h[i][c] != 0 && (p == rows || abs(h[i][c]) < abs(h[p][c]))) {
                    p = i;
                }
            }
            if (p == rows) {
                break;
            }
            std::swap(h[r], h[p]);
            bool cleared = true;
            for (std::size_t i = r + 1; i < rows; ++i) {
                const Big q = FloorDiv(h[i][c], h[r][c]);
                for (std::size_t j = c; j < cols; ++j) {
                    h[i][j] -= q * h[r][j];
                }
                cleared = cleared && h[i][c] == 0;
            }
            if (cleared) {
                break;
            }
        }
        if (h[r][c] == 0) {
            continue;
        }
        if (h[r][c] < 0) {
            for (auto& x : h[r]) {
                x = -x;
            }
        }
        for (std::size_t i = 0; i < r; ++i) {
            const Big q = FloorDiv(h[i][c], h[r][c]);
            for (std::size_t j = c; j < cols; ++j) {
                h[i][j] -= q * h[r][j];
            }
        }
        ++r;
    }
    return h;
}

// Every k-element subset of 0 .. n-1, ascending.
inline std::vector<std::vector<std::size_t>> Subsets(std::size_t n, std::size_t k) {
    std::vector<std::vector<std::size_t>> out;
    std::vector<std::size_t> s(k);
    for (std::size_t i = 0; i < k; ++i) {
        s[i] = i;
    }
    while (true) {
        out.push_back(s);
        std::size_t i = k;
        while (i > 0 && s[i - 1] == n - k + i - 1) {
            --i;
        }
        if (i == 0) {
            return out;
        }
        ++s[i - 1];
        for (std::size_t j = i; j < k; ++j) {
            s[j] = s[j - 1] + 1;
        }
    }
}

// The invariant factors d_k = D_k / D_(k-1), D_k the gcd of all k x k minors
// (0 once the minors vanish). Small shapes only: it takes every minor.
inline std::vector<Big> RefSmith(const BigMatrix& a) {
    const std::size_t rows = a.size();
    const std::size_t cols = rows == 0 ? 0 : a[0].size();
    std::vector<Big> out;
    Big previous = 1;
    for (std::size_t k = 1; k <= std::min(rows, cols); ++k) {
        Big g = 0;
        for (const auto& rs : Subsets(rows, k)) {
            for (const auto& cs : Subsets(cols, k)) {
                BigMatrix m(k, std::vector<Big>(k));
                for (std::size_t i = 0; i < k; ++i) {
                    for (std::size_t j = 0; j < k; ++j) {
                        m[i][j] = a[rs[i]][cs[j]];
                    }
                }
                g = boost::multiprecision::gcd(g, BareissDet(std::move(m)));
            }
        }
        out.push_back(previous == 0 ? Big(0) : g / previous);
        previous = g;
    }
    return out;
}

// The cofactors (-1)^(i+j) M_ij, each minor by its own determinant.
inline std::vector<Big> RefCofactors(const BigMatrix& a) {
    const std::size_t n = a.size();
    std::vector<Big> out;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const Big minor = BareissDet(BigMinor(a, i, j));
            out.push_back((i + j) % 2 == 0 ? minor : Big(-minor));
        }
    }
    return out;
}

inline BigPoly PolyTimes(const BigPoly& p, const BigPoly& q) {
    BigPoly r(p.size() + q.size() - 1);
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = 0; j < q.size(); ++j) {
            r[i + j] += p[i] * q[j];
        }
    }
    return r;
}

// ---------------------------------------------------------------- roots

using Float100 = boost::multiprecision::cpp_bin_float_100;
using Complex100 = boost::multiprecision::cpp_complex_100;

// The double nearest to x: the conversion's result or one of its neighbours.
inline double Nearest(const Float100& x) {
    const double d = x.convert_to<double>();
    double best = d;
    for (double c : {std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)}) {
        if (abs(x - Float100(c)) < abs(x - Float100(best))) {
            best = c;
        }
    }
    return best + 0.0;
}

// The roots of the squarefree p (highest power first, monic) by Durand-Kerner
// to about 90 significant digits. A part below 1e-60 is taken for an exact 0: the small
// polynomials of the tests have no root that close to an axis otherwise.
inline std::vector<std::complex<double>> RefRoots(const BigPoly& p) {
    const std::size_t d = p.size() - 1;
    std::vector<Complex100> z(d);
    const Complex100 seed(Float100("0.4"), Float100("0.9"));
    for (std::size_t i = 0; i < d; ++i) {
        z[i] = i == 0 ? seed : z[i - 1] * seed;
    }
    std::vector<Float100> coeffs;
    for (const auto& c : p) {
        coeffs.emplace_back(c.str()); // through the text: exact, and simpler for the compiler
    }
    const auto value = [&coeffs](const Complex100& x) {
        Complex100 v(0);
        for (const auto& c : coeffs) {
            v = v * x + Complex100(c);
        }
        return v;
    };
    const Float100 tolerance("1e-90");
    for (int iteration = 0; iteration < 5000; ++iteration) {
        Float100 change = 0;
        for (std::size_t i = 0; i < d; ++i) {
            Complex100 q(1);
            for (std::size_t j = 0; j < d; ++j) {
                if (j != i) {
                    q *= z[i] - z[j];
                }
            }
            const Complex100 step = value(z[i]) / q;
            z[i] -= step;
            change = std::max(change, Float100(abs(step) / (1 + abs(z[i]))));
        }
        if (change < tolerance) {
            break;
        }
    }
    std::vector<std::complex<double>> out;
    const Float100 zero("1e-60");
    for (const auto& x : z) {
        const Float100 re = abs(x.real()) < zero ? Float100(0) : Float100(x.real());
        const Float100 im = abs(x.imag()) < zero ? Float100(0) : Float100(x.imag());
        out.emplace_back(Nearest(re), Nearest(im));
    }
    return out;
}

} // namespace kvtest
