#include "core/arithmetic.h"
#include "core/layout.h"
#include "support/core_matrices.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>

namespace {

void BM_MulAB_100(benchmark::State& state) {
    std::mt19937 gen(1);
    const kv::TMatrix a = kvtest::RandomMatrix(100, 100, gen);
    const kv::TMatrix b = kvtest::RandomMatrix(100, 100, gen);
    kv::TMatrix c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::MulAB(a, b, c));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MulAB_100)->Unit(benchmark::kMicrosecond);

// A full matrix whose elements cover every text length, 1 to 11 characters,
// with both signs: the widest layout there is (12 characters a cell).
kv::TMatrix EveryWidth() {
    const std::int32_t widths[] = {
        0,         -1,         12,         -12,         123,       -123,      1234,     -1234,
        12345,     -12345,     123456,     -123456,     1234567,   -1234567,  12345678, -12345678,
        123456789, -123456789, 1234567890, -1234567890, INT32_MAX, INT32_MIN, 7,        -7,
    };
    kv::TMatrix m;
    m.Rows = kv::MaxDim;
    m.Cols = kv::MaxDim;
    std::mt19937 gen(2);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(widths) - 1);
    for (auto& row : m.Grid) {
        for (auto& v : row) {
            v = widths[pick(gen)];
        }
    }
    return m;
}

void BM_LayoutText_100(benchmark::State& state) {
    const kv::TMatrix m = EveryWidth();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::LayoutText(m));
    }
}
BENCHMARK(BM_LayoutText_100)->Unit(benchmark::kMicrosecond);

// What a view lays out: the same text and the span of every cell.
void BM_LayoutWithSpans_100(benchmark::State& state) {
    const kv::TMatrix m = EveryWidth();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::LayoutWithSpans(m));
    }
}
BENCHMARK(BM_LayoutWithSpans_100)->Unit(benchmark::kMicrosecond);

} // namespace
