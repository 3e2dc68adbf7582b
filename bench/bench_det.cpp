#include "core/cramer.h"
#include "core/determinant.h"
#include "support/bigref.h"
#include "support/core_matrices.h"

#include <benchmark/benchmark.h>

#include <random>

// Random 100 x 100 matrices of uniform 32-bit entries: the largest order and
// the entries that keep every pivot search and every word busy.
namespace {

kv::TMatrix Order100(unsigned seed) {
    std::mt19937 gen(seed);
    return kvtest::RandomMatrix(100, 100, gen);
}

void BM_GetDet_100(benchmark::State& state) {
    const kv::TMatrix m = Order100(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::Get_Det(m));
    }
}
BENCHMARK(BM_GetDet_100)->Unit(benchmark::kMicrosecond);

void BM_Adjugate_100(benchmark::State& state) {
    const kv::TMatrix m = Order100(2);
    for (auto _ : state) {
        kv::TMatrix adj = kv::Adjugate(m);
        benchmark::DoNotOptimize(adj);
    }
}
BENCHMARK(BM_Adjugate_100)->Unit(benchmark::kMicrosecond);

void BM_WholeInverse_100(benchmark::State& state) {
    const kv::TMatrix m = Order100(2);
    for (auto _ : state) {
        kv::TMatrix inv = kv::WholeInverse(m);
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_WholeInverse_100)->Unit(benchmark::kMicrosecond);

void BM_CramerText_100(benchmark::State& state) {
    const kv::TMatrix a = Order100(3);
    kv::TMatrix b = Order100(4);
    b.Cols = 1;
    for (auto _ : state) {
        auto text = kv::CramerText(a, b);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CramerText_100)->Unit(benchmark::kMicrosecond);

// The tests' exact reference, for the ratio.
void BM_BigIntegerBareissDet_100(benchmark::State& state) {
    const kv::TMatrix m = Order100(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvtest::RefDet(m));
    }
}
BENCHMARK(BM_BigIntegerBareissDet_100)->Unit(benchmark::kMicrosecond);

} // namespace
