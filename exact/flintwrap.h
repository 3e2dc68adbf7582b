#pragma once

// FLINT's objects in owning C++ classes, for the sources of exact/ only: no
// public header includes this, so no FLINT type leaks past the layer.

#include "core/matrix.h"
#include "exact/exact.h"

#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>

#include <cstring>
#include <string>

namespace kv::detail {

// FLINT keeps per-thread caches (a pool of GMP integers among them) that
// nothing frees when a thread ends, so every worker thread that the windows'
// thread pool retires would leak them. Each entry point of the layer calls
// this first: the thread's first call arms a destructor that empties the
// caches at its exit.
inline void ReleaseCachesAtThreadExit() {
    struct Release {
        ~Release() { flint_cleanup(); }
    };
    thread_local Release release;
    (void)release;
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

// q must be canonical (lowest terms, den > 0), as FLINT keeps its fmpq.
inline Fraction ToFraction(const fmpq* q) {
    return Fraction{Text(fmpq_numref(q)), Text(fmpq_denref(q))};
}

} // namespace kv::detail
