#include "exact/algebra.h"
#include "exactbench.h"

#include <acb.h>
#include <arb_fmpz_poly.h>
#include <benchmark/benchmark.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <functional>
#include <string>
#include <vector>

// Each function of exact/algebra.h beside the bare FLINT call it wraps, on the
// same uniform 32-bit matrices, registered pair by pair (FLINT, then ours, at
// one order) so that both see the same state of the machine: the ratio is
// what the conversion in and the text out cost. "singular" repeats the first
// row in the last, so that the RREF is not the identity and its last column
// holds long fractions.
namespace {

using kvbench::FlintMatrix;

constexpr unsigned Seed = 21;

kv::TMatrix Input(int n, bool singular) {
    kv::TMatrix m = kvbench::Uniform(n, Seed);
    if (singular) {
        m.Grid[m.Rows - 1u] = m.Grid[0];
    }
    return m;
}

void CharPoly(fmpz_mat_struct* a) {
    fmpz_poly_t p;
    fmpz_poly_init(p);
    fmpz_mat_charpoly(p, a);
    benchmark::DoNotOptimize(p);
    fmpz_poly_clear(p);
}

void Rref(fmpz_mat_struct* a) {
    FlintMatrix r(a->r, a->c);
    fmpz_t den;
    fmpz_init(den);
    benchmark::DoNotOptimize(fmpz_mat_rref(r.get(), den, a));
    fmpz_clear(den);
}

void Hermite(fmpz_mat_struct* a) {
    FlintMatrix h(a->r, a->c);
    fmpz_mat_hnf(h.get(), a);
    benchmark::DoNotOptimize(h.get());
}

void Smith(fmpz_mat_struct* a) {
    FlintMatrix s(a->r, a->c);
    fmpz_mat_snf(s.get(), a);
    benchmark::DoNotOptimize(s.get());
}

void Power10(fmpz_mat_struct* a) {
    FlintMatrix p(a->r, a->c);
    fmpz_mat_pow(p.get(), a, 10);
    benchmark::DoNotOptimize(p.get());
}

// The two parts of ExactEigen: the characteristic polynomial factored over
// the rationals, and its roots isolated by arb to 64 bits (a uniform
// matrix's polynomial is irreducible, so that is the one factor whose roots
// ExactEigen certifies).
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

struct Pair {
    const char* name;
    void (*bare)(fmpz_mat_struct*); // nullptr: ours alone
    std::function<void(const kv::TMatrix&)> ours;
    std::vector<int> orders;
    bool singularToo;
};

template <class F>
std::function<void(const kv::TMatrix&)> Ours(F f) {
    return [f](const kv::TMatrix& m) { benchmark::DoNotOptimize(f(m)); };
}

std::function<void(const kv::TMatrix&)> Cramer() {
    return [](const kv::TMatrix& m) {
        kv::TMatrix b = kvbench::Uniform(m.Rows, Seed + 1);
        b.Cols = 1;
        benchmark::DoNotOptimize(kv::ExactCramer(m, b));
    };
}

const bool registered = [] {
    const std::vector<int> orders{10, 30, 100};
    const std::vector<Pair> pairs{
        {"CharPoly", CharPoly, Ours(kv::ExactCharPoly), orders, false},
        {"Rref", Rref, Ours(kv::ExactRref), orders, true},
        {"Hermite", Hermite, Ours(kv::ExactHermite), orders, false},
        {"Smith", Smith, Ours(kv::ExactSmith), orders, false},
        {"Power10", Power10, Ours([](const kv::TMatrix& m) { return kv::ExactPower(m, 10); }),
         orders, false},
        {"CharPolyFactor", CharPolyFactor, nullptr, {30, 100}, false},
        {"CharPolyRoots", CharPolyRoots, nullptr, {30, 100}, false},
        {"Eigen", nullptr, Ours(kv::ExactEigen), {30, 100}, false},
        // No single FLINT call to compare with; timed to state what order
        // 100 costs, singular (the adjugate of rank 1, D = 0) included.
        {"Cofactors", nullptr, Ours(kv::ExactCofactors), orders, true},
        {"Cramer", nullptr, Cramer(), orders, true},
    };
    for (const auto& p : pairs) {
        for (int singular = 0; singular <= (p.singularToo ? 1 : 0); ++singular) {
            for (int n : p.orders) {
                const std::string args =
                    "/n:" + std::to_string(n) + (singular != 0 ? "/singular" : std::string());
                const kv::TMatrix m = Input(n, singular != 0);
                if (p.bare != nullptr) {
                    auto bare = p.bare;
                    benchmark::RegisterBenchmark(("Flint/" + std::string(p.name) + args).c_str(),
                                                 [m, bare](benchmark::State& state) {
                                                     FlintMatrix a(m);
                                                     for (auto _ : state) {
                                                         bare(a.get());
                                                     }
                                                 })
                        ->Unit(benchmark::kMillisecond);
                }
                if (p.ours) {
                    auto ours = p.ours;
                    benchmark::RegisterBenchmark(("Exact/" + std::string(p.name) + args).c_str(),
                                                 [m, ours](benchmark::State& state) {
                                                     for (auto _ : state) {
                                                         ours(m);
                                                     }
                                                 })
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    return true;
}();

} // namespace
