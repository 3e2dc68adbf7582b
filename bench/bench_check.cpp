#include "exact/check.h"
#include "support/checkref.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

// A notebook's chain as the check window gets it: a 10 x 11 augmented matrix
// and 20 steps of its elimination, two of them slipped (the later steps go
// on from the slipped matrix), checked whole; beside it the Boost reference
// on the same chain, for the ratio. And the hand mode's one operation at
// 10 x 20: read, applied, the new matrix compared with the old.
namespace {

kv::RationalMatrix Random(int rows, int cols, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> entry(-9, 9);
    kv::RationalMatrix m{rows, cols, {}};
    for (int i = 0; i < rows * cols; ++i) {
        m.cells.push_back({std::to_string(entry(rng)), "1"});
    }
    return m;
}

std::vector<kv::RationalMatrix> Chain() {
    std::vector<kv::RationalMatrix> chain{Random(10, 11, 2027)};
    // Forward elimination by column: row r minus a multiple of the pivot
    // row, the multiple read off the current matrix.
    int pivot = 0;
    int row = 1;
    for (int step = 0; step < 20; ++step) {
        const kv::RationalMatrix& m = chain.back();
        const kvtest::Rational p =
            kvtest::RatOf(m.cells[static_cast<std::size_t>(pivot * 11 + pivot)]);
        const kvtest::Rational x =
            kvtest::RatOf(m.cells[static_cast<std::size_t>(row * 11 + pivot)]);
        kv::RationalMatrix next =
            x == 0 || p == 0 ? kv::ApplyRowOp(m, {kv::RowOp::Kind::Scale, row, -1, {"2", "1"}})
                             : kv::ApplyRowOp(m, {kv::RowOp::Kind::AddMultiple, row, pivot,
                                                  kvtest::FractionOf(-x / p)});
        if (step == 5 || step == 13) {
            next.cells[static_cast<std::size_t>(row * 11 + 7)].num += "1";
        }
        chain.push_back(std::move(next));
        if (++row == 10) {
            ++pivot;
            row = pivot + 1;
        }
    }
    return chain;
}

void BM_CheckChain20Steps10x11(benchmark::State& state) {
    const auto chain = Chain();
    int wrong = 0;
    for (auto _ : state) {
        const auto steps = kv::CheckChain(chain);
        wrong = 0;
        for (const auto& s : steps) {
            wrong += s.verdict == kv::StepCheck::Verdict::Wrong && !s.misses.empty() ? 1 : 0;
        }
        benchmark::DoNotOptimize(steps);
    }
    // The slips the check names, with the entries that differ: two.
    state.counters["slips_found"] = wrong;
}
BENCHMARK(BM_CheckChain20Steps10x11)->Unit(benchmark::kMillisecond);

void BM_ReferenceChain20Steps10x11(benchmark::State& state) {
    const auto chain = Chain();
    std::vector<kvtest::RatRows> rows;
    for (const auto& m : chain) {
        rows.push_back(kvtest::RowsOf(m));
    }
    for (auto _ : state) {
        for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
            benchmark::DoNotOptimize(kvtest::RefCheckStep(rows[k], rows[k + 1]));
        }
    }
}
BENCHMARK(BM_ReferenceChain20Steps10x11)->Unit(benchmark::kMillisecond);

void BM_HandOperation10x20(benchmark::State& state) {
    const kv::RationalMatrix m = Random(10, 20, 7);
    for (auto _ : state) {
        const auto op = kv::ParseRowOp("С₇ ← С₇ − 3/7·С₂", 10);
        const kv::RationalMatrix next = kv::ApplyRowOp(m, *op);
        benchmark::DoNotOptimize(kv::CompareMatrices(m, next));
        benchmark::DoNotOptimize(kv::RowOpText(*op));
    }
}
BENCHMARK(BM_HandOperation10x20)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The largest step: 100 x 100, one addition with a slip, so that every row
// test and every candidate runs.
void BM_CheckSlippedStep100x100(benchmark::State& state) {
    const kv::RationalMatrix m = Random(100, 100, 11);
    kv::RationalMatrix n = kv::ApplyRowOp(m, {kv::RowOp::Kind::AddMultiple, 50, 3, {"-5", "3"}});
    n.cells[50 * 100 + 99] = {"12345", "1"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::CheckChain({m, n}));
    }
}
BENCHMARK(BM_CheckSlippedStep100x100)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The slowest valid step: at 100 x 100 every row but the last takes a
// multiple of the last at once, so each row is tried against every other.
void BM_CheckAllRowsAtOnce100x100(benchmark::State& state) {
    const kv::RationalMatrix m = Random(100, 100, 13);
    kv::RationalMatrix n = m;
    for (int r = 0; r < 99; ++r) {
        n = kv::ApplyRowOp(n, {kv::RowOp::Kind::AddMultiple, r, 99, {"-2", "7"}});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::CheckChain({m, n}));
    }
}
BENCHMARK(BM_CheckAllRowsAtOnce100x100)->Unit(benchmark::kMillisecond);

} // namespace
