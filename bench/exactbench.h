#pragma once

// What the exact layer's benchmarks share: the inputs, and the same matrix in
// FLINT's own form for timing the bare FLINT call beside ours.

#include "core/matrix.h"
#include "support/core_matrices.h"

#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>

#include <random>

namespace kvbench {

// Uniform 32-bit entries: the largest numbers the calculator can hold, so the
// largest results.
inline kv::TMatrix Uniform(int n, unsigned seed) {
    std::mt19937 gen(seed);
    return kvtest::RandomMatrix(n, n, gen);
}

// The Rows x Cols part of m as an fmpz_mat, loaded before the timing starts:
// what our call adds on top of FLINT's is the conversion in and the text out.
class FlintMatrix {
public:
    explicit FlintMatrix(const kv::TMatrix& m) : FlintMatrix(m, m.Cols) {}
    // The first cols columns of m only.
    FlintMatrix(const kv::TMatrix& m, int cols) {
        fmpz_mat_init(a_, m.Rows, cols);
        for (int r = 0; r < m.Rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                fmpz_set_si(fmpz_mat_entry(a_, r, c), m.at(r + 1, c + 1));
            }
        }
    }
    FlintMatrix(slong rows, slong cols) { fmpz_mat_init(a_, rows, cols); }
    ~FlintMatrix() { fmpz_mat_clear(a_); }
    FlintMatrix(const FlintMatrix&) = delete;
    FlintMatrix& operator=(const FlintMatrix&) = delete;
    fmpz_mat_struct* get() { return a_; }

private:
    fmpz_mat_t a_;
};

} // namespace kvbench
