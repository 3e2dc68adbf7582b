#pragma once

// FLINT's objects in owning C++ classes, for the sources of exact/ only: no
// public header includes this, so no FLINT type leaks past the layer.

#include "core/matrix.h"
#include "exact/exact.h"

#include <acb.h>
#include <arb.h>
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::detail {

// FLINT keeps per-thread caches (a pool of GMP integers among them) that
// nothing frees when a thread ends, so every worker thread that the windows'
// thread pool retires would leak them. Each entry point of the layer calls
// this first: the thread's first call arms a destructor that empties the
// caches at its exit. The ball arithmetic registers its own caches (the
// constants it has computed) with flint_cleanup, so the same call frees them.
inline void ReleaseCachesAtThreadExit() {
    struct Release {
        ~Release() { flint_cleanup(); }
    };
    thread_local Release release;
    (void)release;
}

inline void RequireSquare(const TMatrix& m, const char* what) {
    if (!m.exists() || m.Rows != m.Cols) {
        throw std::invalid_argument(std::string(what) + ": the matrix must be square");
    }
}

class Int {
public:
    Int() { fmpz_init(v_); }
    ~Int() { fmpz_clear(v_); }
    Int(const Int&) = delete;
    Int& operator=(const Int&) = delete;
    fmpz* get() { return v_; }
    const fmpz* get() const { return v_; }

private:
    fmpz_t v_;
};

class Rat {
public:
    Rat() { fmpq_init(v_); }
    ~Rat() { fmpq_clear(v_); }
    Rat(const Rat&) = delete;
    Rat& operator=(const Rat&) = delete;
    fmpq* get() { return v_; }
    const fmpq* get() const { return v_; }

private:
    fmpq_t v_;
};

class IntMatrix {
public:
    IntMatrix(slong rows, slong cols) { fmpz_mat_init(m_, rows, cols); }
    ~IntMatrix() { fmpz_mat_clear(m_); }
    IntMatrix(const IntMatrix&) = delete;
    IntMatrix& operator=(const IntMatrix&) = delete;
    // Leaves o an empty 0 x 0 matrix, for functions that return one.
    IntMatrix(IntMatrix&& o) noexcept {
        fmpz_mat_init(m_, 0, 0);
        fmpz_mat_swap(m_, o.m_);
    }
    fmpz_mat_struct* get() { return m_; }
    const fmpz_mat_struct* get() const { return m_; }
    fmpz* at(slong r, slong c) { return fmpz_mat_entry(m_, r, c); }
    const fmpz* at(slong r, slong c) const { return fmpz_mat_entry(m_, r, c); }

private:
    fmpz_mat_t m_;
};

class RatMatrix {
public:
    RatMatrix(slong rows, slong cols) { fmpq_mat_init(m_, rows, cols); }
    ~RatMatrix() { fmpq_mat_clear(m_); }
    RatMatrix(const RatMatrix&) = delete;
    RatMatrix& operator=(const RatMatrix&) = delete;
    fmpq_mat_struct* get() { return m_; }
    const fmpq_mat_struct* get() const { return m_; }
    fmpq* at(slong r, slong c) { return fmpq_mat_entry(m_, r, c); }
    const fmpq* at(slong r, slong c) const { return fmpq_mat_entry(m_, r, c); }

private:
    fmpq_mat_t m_;
};

class Poly {
public:
    Poly() { fmpz_poly_init(p_); }
    ~Poly() { fmpz_poly_clear(p_); }
    Poly(const Poly&) = delete;
    Poly& operator=(const Poly&) = delete;
    fmpz_poly_struct* get() { return p_; }
    const fmpz_poly_struct* get() const { return p_; }

private:
    fmpz_poly_t p_;
};

class PolyFactors {
public:
    PolyFactors() { fmpz_poly_factor_init(f_); }
    ~PolyFactors() { fmpz_poly_factor_clear(f_); }
    PolyFactors(const PolyFactors&) = delete;
    PolyFactors& operator=(const PolyFactors&) = delete;
    fmpz_poly_factor_struct* get() { return f_; }
    const fmpz_poly_factor_struct* get() const { return f_; }

private:
    fmpz_poly_factor_t f_;
};

class Float {
public:
    Float() { arf_init(v_); }
    ~Float() { arf_clear(v_); }
    Float(const Float&) = delete;
    Float& operator=(const Float&) = delete;
    arf_struct* get() { return v_; }

private:
    arf_t v_;
};

// n complex balls.
class ComplexBalls {
public:
    explicit ComplexBalls(slong n) : v_(_acb_vec_init(n)), n_(n) {}
    ~ComplexBalls() { _acb_vec_clear(v_, n_); }
    ComplexBalls(const ComplexBalls&) = delete;
    ComplexBalls& operator=(const ComplexBalls&) = delete;
    acb_ptr get() { return v_; }
    acb_srcptr get() const { return v_; }

private:
    acb_ptr v_;
    slong n_;
};

// The Rows x Cols part of m.
inline void Load(IntMatrix& out, const TMatrix& m) {
    for (slong r = 0; r < m.Rows; ++r) {
        const auto& row = m.Grid[static_cast<std::size_t>(r)];
        for (slong c = 0; c < m.Cols; ++c) {
            fmpz_set_si(out.at(r, c), row[static_cast<std::size_t>(c)]);
        }
    }
}

// Decimal text, '-' in front when negative.
inline std::string Text(const fmpz* x) {
    // fmpz_sizeinbase may count one digit too many; the sign and the NUL
    // need room of their own.
    std::string s(fmpz_sizeinbase(x, 10) + 2, '\0');
    fmpz_get_str(s.data(), 10, x);
    s.resize(std::strlen(s.c_str()));
    return s;
}

// The entries of m in row order.
inline std::vector<std::string> EntryTexts(const IntMatrix& m) {
    std::vector<std::string> out;
    for (slong r = 0; r < fmpz_mat_nrows(m.get()); ++r) {
        for (slong c = 0; c < fmpz_mat_ncols(m.get()); ++c) {
            out.push_back(Text(m.at(r, c)));
        }
    }
    return out;
}

// The coefficients of p, highest power first.
inline std::vector<std::string> Coefficients(const fmpz_poly_struct* p) {
    std::vector<std::string> out;
    for (slong i = fmpz_poly_degree(p); i >= 0; --i) {
        out.push_back(Text(p->coeffs + i));
    }
    return out;
}

// The pivot columns of a matrix in reduced row echelon form with `rank`
// nonzero rows, 0-based: the first nonzero entry of each of those rows.
inline std::vector<slong> PivotColumns(const IntMatrix& rref, slong rank) {
    std::vector<slong> pivots;
    pivots.reserve(static_cast<std::size_t>(rank));
    for (slong r = 0; r < rank; ++r) {
        slong c = 0;
        while (fmpz_is_zero(rref.at(r, c))) {
            ++c;
        }
        pivots.push_back(c);
    }
    return pivots;
}

// q must be canonical (lowest terms, den > 0), as FLINT keeps its fmpq.
inline Fraction ToFraction(const fmpq* q) {
    return Fraction{Text(fmpq_numref(q)), Text(fmpq_denref(q))};
}

} // namespace kv::detail
