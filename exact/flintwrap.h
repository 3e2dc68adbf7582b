#pragma once

// FLINT's objects in owning C++ classes, for the sources of exact/ only: no
// public header includes this, so no FLINT type leaks past the layer.

#include "core/matrix.h"
#include "exact/exact.h"
#include "exact/stop.h"

#include <acb.h>
#include <arb.h>
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpq_vec.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A TMatrix holds at most MaxDim x MaxDim: counts above that (a record
// filled by hand, not through the core) would read past Grid.
inline void RequireWithinGrid(const TMatrix& m, const char* what) {
    if (m.Rows > MaxDim || m.Cols > MaxDim) {
        throw std::invalid_argument(std::string(what) + ": a matrix has at most " +
                                    std::to_string(MaxDim) + " rows and columns");
    }
}

inline void RequireExists(const TMatrix& m, const char* what) {
    RequireWithinGrid(m, what);
    if (!m.exists()) {
        throw std::invalid_argument(std::string(what) + ": the matrix does not exist");
    }
}

inline void RequireSquare(const TMatrix& m, const char* what) {
    RequireWithinGrid(m, what);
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
    // Leaves o an empty 0 x 0 matrix, for functions that return one.
    RatMatrix(RatMatrix&& o) noexcept {
        fmpq_mat_init(m_, 0, 0);
        fmpq_mat_swap(m_, o.m_);
    }
    slong rows() const { return fmpq_mat_nrows(m_); }
    slong cols() const { return fmpq_mat_ncols(m_); }
    // Row r as cols() consecutive entries.
    fmpq* row(slong r) { return m_->rows[r]; }
    const fmpq* row(slong r) const { return m_->rows[r]; }
    fmpq_mat_struct* get() { return m_; }
    const fmpq_mat_struct* get() const { return m_; }
    fmpq* at(slong r, slong c) { return fmpq_mat_entry(m_, r, c); }
    const fmpq* at(slong r, slong c) const { return fmpq_mat_entry(m_, r, c); }

private:
    fmpq_mat_t m_;
};

// n rationals, all 0 at first.
class RatVector {
public:
    explicit RatVector(slong n) : v_(_fmpq_vec_init(n)), n_(n) {}
    ~RatVector() { _fmpq_vec_clear(v_, n_); }
    RatVector(const RatVector&) = delete;
    RatVector& operator=(const RatVector&) = delete;
    fmpq* get() { return v_; }
    const fmpq* get() const { return v_; }
    fmpq* operator[](slong i) { return v_ + i; }

private:
    fmpq* v_;
    slong n_;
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

// The Rows x Cols part of m into the top left corner of out, which has at
// least that many rows and columns.
inline void Load(IntMatrix& out, const TMatrix& m) {
    RequireWithinGrid(m, "Load");
    if (fmpz_mat_nrows(out.get()) < m.Rows || fmpz_mat_ncols(out.get()) < m.Cols) {
        throw std::invalid_argument("Load: the matrix does not fit");
    }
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

// The entries of m in row order, as text. Reads the stop flag between rows:
// the text of a large answer takes a while of its own.
inline std::vector<std::string> Entries(const IntMatrix& m) {
    std::vector<std::string> out;
    const slong rows = fmpz_mat_nrows(m.get());
    const slong cols = fmpz_mat_ncols(m.get());
    out.reserve(static_cast<std::size_t>(rows * cols));
    for (slong r = 0; r < rows; ++r) {
        ThrowIfStopped();
        for (slong c = 0; c < cols; ++c) {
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

// Sets x to the decimal digits of text (at least one, ASCII, nothing else);
// false, x untouched, when text is not that.
inline bool SetDigits(fmpz* x, std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    // fmpz_set_str wants a NUL at the end.
    return fmpz_set_str(x, std::string(text).c_str(), 10) == 0;
}

// Sets q to f, brought to lowest terms; a text that is no fraction (an
// optional '-', digits, a positive denominator of digits) throws
// std::invalid_argument.
inline void SetFraction(fmpq* q, const Fraction& f) {
    std::string_view num = f.num;
    const bool negative = num.starts_with('-');
    if (negative) {
        num.remove_prefix(1);
    }
    if (!SetDigits(fmpq_numref(q), num) || !SetDigits(fmpq_denref(q), f.den) ||
        fmpz_is_zero(fmpq_denref(q))) {
        fmpq_zero(q);
        throw std::invalid_argument("not a fraction: " + f.num + "/" + f.den);
    }
    if (negative) {
        fmpz_neg(fmpq_numref(q), fmpq_numref(q));
    }
    fmpq_canonicalise(q);
}

} // namespace kv::detail
