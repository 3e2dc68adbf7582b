#pragma once

// Checks for the exact layer over Boost's unbounded integers, sharing nothing
// with FLINT: fraction-free elimination for ranks and pivot columns, and the
// identities A x = b and A X = I checked on whole numbers after clearing the
// denominators.

#include "exact/exact.h"
#include "support/bigref.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kv {

// GoogleTest's printer for failure messages.
inline void PrintTo(const Fraction& f, std::ostream* os) {
    *os << f.num << "/" << f.den;
}

} // namespace kv

namespace kvtest {

// A right-hand side: one column of the given values.
inline kv::TMatrix Column(std::initializer_list<std::int32_t> v) {
    kv::TMatrix b;
    b.Rows = static_cast<std::uint8_t>(v.size());
    b.Cols = 1;
    std::size_t r = 0;
    for (std::int32_t x : v) {
        b.Grid[r++][0] = x;
    }
    return b;
}

using Rational = boost::multiprecision::cpp_rational;

// The Rows x Cols part of m; `extra`, when given, is appended as one more
// column (the right-hand side of a system).
inline BigMatrix BigPart(const kv::TMatrix& m, const kv::TMatrix* extra = nullptr) {
    BigMatrix a(m.Rows, std::vector<Big>(m.Cols + (extra != nullptr ? 1u : 0u)));
    for (std::size_t r = 0; r < m.Rows; ++r) {
        for (std::size_t c = 0; c < m.Cols; ++c) {
            a[r][c] = m.Grid[r][c];
        }
        if (extra != nullptr) {
            a[r][m.Cols] = extra->Grid[r][0];
        }
    }
    return a;
}

// The pivot columns of a's reduced row echelon form (0-based, leftmost
// first; their count is the rank), by fraction-free elimination: every entry
// stays a minor of a, so each division is exact, and that is checked.
inline std::vector<std::size_t> PivotColumns(BigMatrix a) {
    std::vector<std::size_t> pivots;
    const std::size_t rows = a.size();
    const std::size_t cols = rows == 0 ? 0 : a[0].size();
    Big prev = 1;
    std::size_t r = 0;
    for (std::size_t c = 0; c < cols && r < rows; ++c) {
        std::size_t p = r;
        while (p < rows && a[p][c] == 0) {
            ++p;
        }
        if (p == rows) {
            continue;
        }
        std::swap(a[r], a[p]);
        for (std::size_t i = r + 1; i < rows; ++i) {
            for (std::size_t j = c + 1; j < cols; ++j) {
                Big t = a[i][j] * a[r][c] - a[i][c] * a[r][j];
                Big q, rem;
                boost::multiprecision::divide_qr(t, prev, q, rem);
                if (rem != 0) {
                    throw std::logic_error("fraction-free elimination: inexact division");
                }
                a[i][j] = std::move(q);
            }
            a[i][c] = 0;
        }
        prev = a[r][c];
        pivots.push_back(c);
        ++r;
    }
    return pivots;
}

inline int RefRank(const kv::TMatrix& m) {
    return static_cast<int>(PivotColumns(BigPart(m)).size());
}

// Canonical text: no leading zeros, no "-0", den > 0, gcd 1.
inline bool IsReduced(const kv::Fraction& f) {
    try {
        const Big num(f.num);
        const Big den(f.den);
        return num.str() == f.num && den.str() == f.den && den > 0 &&
               boost::multiprecision::gcd(num, den) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// num / den for any den != 0: Boost's rational refuses a negative den.
inline Rational Ratio(const Big& num, const Big& den) {
    return den < 0 ? Rational(Big(-num), Big(-den)) : Rational(num, den);
}

inline Rational ToRational(const kv::Fraction& f) {
    return Rational(Big(f.num), Big(f.den));
}

inline kv::Fraction FromRational(const Rational& q) {
    return kv::Fraction{numerator(q).str(), denominator(q).str()};
}

// The values v[0..n) times their common denominator: L and the whole numbers.
inline std::pair<Big, std::vector<Big>> ClearDenominators(const std::vector<kv::Fraction>& v) {
    Big l = 1;
    for (const auto& f : v) {
        l = boost::multiprecision::lcm(l, Big(f.den));
    }
    std::vector<Big> whole;
    whole.reserve(v.size());
    for (const auto& f : v) {
        whole.push_back(Big(f.num) * (l / Big(f.den)));
    }
    return {l, std::move(whole)};
}

// a y = l t, exactly, y and t of a's column and row counts.
inline bool TimesEquals(const BigMatrix& a, const std::vector<Big>& y, const Big& l,
                        const std::vector<Big>& t) {
    for (std::size_t r = 0; r < a.size(); ++r) {
        Big s = 0;
        for (std::size_t c = 0; c < y.size(); ++c) {
            if (y[c] != 0) {
                s += a[r][c] * y[c];
            }
        }
        if (s != l * t[r]) {
            return false;
        }
    }
    return true;
}

// A X = I, X given row-major n x n, column by column.
inline bool IsInverse(const kv::TMatrix& m, const std::vector<kv::Fraction>& x) {
    const std::size_t n = m.Rows;
    if (x.size() != n * n) {
        return false;
    }
    const BigMatrix a = BigPart(m);
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<kv::Fraction> column;
        for (std::size_t i = 0; i < n; ++i) {
            column.push_back(x[i * n + j]);
        }
        const auto [l, y] = ClearDenominators(column);
        std::vector<Big> e(n, 0);
        e[j] = 1;
        if (!TimesEquals(a, y, l, e)) {
            return false;
        }
    }
    return true;
}

} // namespace kvtest
