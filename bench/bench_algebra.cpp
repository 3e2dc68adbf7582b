#include "exact/algebra.h"
#include "exactbench.h"

#include <acb.h>
#include <arb_fmpz_poly.h>
#include <benchmark/benchmark.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <cstdint>

// Each function of exact/algebra.h beside the bare FLINT call it wraps, on the
// same uniform 32-bit matrices: the ratio is what the conversion in and the
// text out cost. The second RREF input repeats the first row in the last, so
// that the form is not the identity and its last column holds long fractions.
namespace {

using kvbench::FlintMatrix;
using kvbench::Uniform;

constexpr unsigned Seed = 21;

kv::TMatrix Input(benchmark::State& state) {
    kv::TMatrix m = Uniform(static_cast<int>(state.range(0)), Seed);
    if (state.range(1) != 0) {
        m.Grid[m.Rows - 1u] = m.Grid[0];
    }
    return m;
}

template <typename Bare>
void Flint(benchmark::State& state, Bare bare) {
    FlintMatrix a(Input(state));
    for (auto _ : state) {
        bare(a.get());
    }
}

template <typename Ours>
void Exact(benchmark::State& state, Ours ours) {
    const kv::TMatrix m = Input(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours(m));
    }
}

void Orders(benchmark::internal::Benchmark* b) {
    b->Args({10, 0})->Args({30, 0})->Args({100, 0})->ArgNames({"n", "singular"});
    b->Unit(benchmark::kMillisecond);
}

void WithSingular(benchmark::internal::Benchmark* b) {
    Orders(b);
    b->Args({10, 1})->Args({30, 1})->Args({100, 1});
}

void CharPoly(fmpz_mat_struct* a) {
    fmpz_poly_t p;
    fmpz_poly_init(p);
    fmpz_mat_charpoly(p, a);
    benchmark::DoNotOptimize(p);
    fmpz_poly_clear(p);
}
BENCHMARK_CAPTURE(Flint, CharPoly, CharPoly)->Apply(Orders);
BENCHMARK_CAPTURE(Exact, CharPoly, kv::ExactCharPoly)->Apply(Orders);

void Rref(fmpz_mat_struct* a) {
    FlintMatrix r(a->r, a->c);
    fmpz_t den;
    fmpz_init(den);
    benchmark::DoNotOptimize(fmpz_mat_rref(r.get(), den, a));
    fmpz_clear(den);
}
BENCHMARK_CAPTURE(Flint, Rref, Rref)->Apply(WithSingular);
BENCHMARK_CAPTURE(Exact, Rref, kv::ExactRref)->Apply(WithSingular);

void Hermite(fmpz_mat_struct* a) {
    FlintMatrix h(a->r, a->c);
    fmpz_mat_hnf(h.get(), a);
    benchmark::DoNotOptimize(h.get());
}
BENCHMARK_CAPTURE(Flint, Hermite, Hermite)->Apply(Orders);
BENCHMARK_CAPTURE(Exact, Hermite, kv::ExactHermite)->Apply(Orders);

void Smith(fmpz_mat_struct* a) {
    FlintMatrix s(a->r, a->c);
    fmpz_mat_snf(s.get(), a);
    benchmark::DoNotOptimize(s.get());
}
BENCHMARK_CAPTURE(Flint, Smith, Smith)->Apply(Orders);
BENCHMARK_CAPTURE(Exact, Smith, kv::ExactSmith)->Apply(Orders);

void Power10(fmpz_mat_struct* a) {
    FlintMatrix p(a->r, a->c);
    fmpz_mat_pow(p.get(), a, 10);
    benchmark::DoNotOptimize(p.get());
}
BENCHMARK_CAPTURE(Flint, Power10, Power10)->Apply(Orders);
BENCHMARK_CAPTURE(Exact, Power10, [](const kv::TMatrix& m) {
    return kv::ExactPower(m, 10);
})->Apply(Orders);

// ExactEigen and its two parts on the same matrices: the characteristic
// polynomial factored over the rationals, and its roots isolated by arb to 64
// bits (a uniform matrix's polynomial is irreducible, so that is the one
// factor whose roots ExactEigen certifies).
void EigenOrders(benchmark::internal::Benchmark* b) {
    b->Args({30, 0})->Args({100, 0})->ArgNames({"n", "singular"});
    b->Unit(benchmark::kMillisecond);
}

void CharPolyFactor(fmpz_mat_struct* a) {
    fmpz_poly_t p;
    fmpz_poly_init(p);
    fmpz_mat_charpoly(p, a);
    fmpz_poly_factor_t f;
    fmpz_poly_factor_init(f);
    fmpz_poly_factor(f, p);
    benchmark::DoNotOptimize(f);
    fmpz_poly_factor_clear(f);
    fmpz_poly_clear(p);
}
BENCHMARK_CAPTURE(Flint, CharPolyFactor, CharPolyFactor)->Apply(EigenOrders);

void CharPolyRoots(fmpz_mat_struct* a) {
    fmpz_poly_t p;
    fmpz_poly_init(p);
    fmpz_mat_charpoly(p, a);
    const slong n = fmpz_poly_degree(p);
    acb_ptr roots = _acb_vec_init(n);
    arb_fmpz_poly_complex_roots(roots, p, 0, 64);
    benchmark::DoNotOptimize(roots);
    _acb_vec_clear(roots, n);
    fmpz_poly_clear(p);
}
BENCHMARK_CAPTURE(Flint, CharPolyRoots, CharPolyRoots)->Apply(EigenOrders);
BENCHMARK_CAPTURE(Exact, Eigen, kv::ExactEigen)->Apply(EigenOrders);

} // namespace
