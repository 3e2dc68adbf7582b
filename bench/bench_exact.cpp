#include "exact/detcheck.h"
#include "exact/exact.h"
#include "exact/report.h"
#include "exact/steps.h"
#include "exactbench.h"

#include <benchmark/benchmark.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>

#include <cstddef>
#include <cstdint>
#include <random>

// Uniform 32-bit entries at orders 10, 30 and 100: the largest numbers the
// calculator can hold, so the largest fractions.
namespace {

using kvbench::Uniform;

// FLINT alone, on a matrix already in its own form: what ExactDet adds on top
// is the conversion in and the decimal text out.
void BM_FlintDet(benchmark::State& state) {
    kvbench::FlintMatrix a(Uniform(static_cast<int>(state.range(0)), 1));
    fmpz_t det;
    fmpz_init(det);
    for (auto _ : state) {
        fmpz_mat_det(det, a.get());
        benchmark::DoNotOptimize(det);
    }
    fmpz_clear(det);
}
BENCHMARK(BM_FlintDet)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ExactDet(benchmark::State& state) {
    const kv::TMatrix m = Uniform(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::ExactDet(m));
    }
}
BENCHMARK(BM_ExactDet)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// A view's question "is the shown determinant the true one": uniform entries
// never pass the bound, so this is the bound plus ExactDet.
void BM_CheckDet(benchmark::State& state) {
    const kv::TMatrix m = Uniform(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::CheckDet(m));
    }
}
BENCHMARK(BM_CheckDet)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ExactRank(benchmark::State& state) {
    const kv::TMatrix m = Uniform(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::ExactRank(m));
    }
}
BENCHMARK(BM_ExactRank)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ExactSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const kv::TMatrix a = Uniform(n, 2);
    kv::TMatrix b = Uniform(n, 3);
    b.Cols = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::ExactSolve(a, b));
    }
}
BENCHMARK(BM_ExactSolve)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The counter "text_bytes" is the size of all the fractions' digits and signs.
void BM_ExactInverse(benchmark::State& state) {
    const kv::TMatrix m = Uniform(static_cast<int>(state.range(0)), 4);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto inverse = kv::ExactInverse(m);
        bytes = 0;
        for (const auto& f : *inverse) {
            bytes += f.num.size() + f.den.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExactInverse)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The linear-system window's question "did D or a D_i wrap". Uniform entries
// never pass the bound and their D never fits: the bound plus ExactDet. A D
// in range (the second: unit upper triangular, D = 1) costs the bound,
// ExactDet and one exact solve.
void BM_CramerDetsDiffer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const kv::TMatrix a = Uniform(n, 5);
    kv::TMatrix b = Uniform(n, 6);
    b.Cols = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::CramerDetsDiffer(a, b));
    }
}
BENCHMARK(BM_CramerDetsDiffer)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CramerDetsDifferSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    kv::TMatrix a;
    a.Rows = a.Cols = static_cast<std::uint8_t>(n);
    std::mt19937 gen(7);
    // Unit upper triangular: det 1, entries large above the diagonal, so the
    // D_i are what decides.
    for (int r = 1; r <= n; ++r) {
        a.at(r, r) = 1;
        for (int c = r + 1; c <= n; ++c) {
            a.at(r, c) = static_cast<std::int32_t>(gen() % 2001) - 1000;
        }
    }
    kv::TMatrix b = Uniform(n, 8);
    b.Cols = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::CramerDetsDiffer(a, b));
    }
}
BENCHMARK(BM_CramerDetsDifferSolve)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The whole report of the window "Точный расчёт": determinant, rank, inverse,
// solution and their text; "text_bytes" is its size.
void BM_BuildExactReport(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const kv::TMatrix a = Uniform(n, 9);
    kv::TMatrix b = Uniform(n, 10);
    b.Cols = 1;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const kv::ExactReport r = kv::BuildExactReport(a, b);
        bytes = r.text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildExactReport)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The step-by-step trace at its smallest and largest offered orders (it is
// refused above 20), each step with the whole working matrix as text. The
// counters: the fractions the trace holds and their digits.
template <kv::StepTask Task>
void BM_EliminationSteps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const kv::TMatrix a = Uniform(n, 5);
    kv::TMatrix b = Uniform(n, 6);
    b.Cols = 1;
    std::size_t fractions = 0;
    for (auto _ : state) {
        const kv::StepTrace trace = kv::EliminationSteps(Task, a, &b);
        fractions = trace.start.size() * (trace.steps.size() + 1);
        benchmark::DoNotOptimize(fractions);
    }
    std::size_t bytes = 0;
    for (const auto& step : kv::EliminationSteps(Task, a, &b).steps) {
        for (const auto& f : step.after) {
            bytes += f.num.size() + f.den.size();
        }
    }
    state.counters["fractions"] = static_cast<double>(fractions);
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EliminationSteps<kv::StepTask::Determinant>)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EliminationSteps<kv::StepTask::Inverse>)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EliminationSteps<kv::StepTask::Solve>)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

// The window's whole work with the trace of the inverse: the answers, the
// trace and its two texts (plain and LaTeX) at the orders shown (10) and
// copied only (20); "text_bytes" is the plain trace's size.
void BM_ReportWithInverseTrace(benchmark::State& state) {
    const kv::TMatrix a = Uniform(static_cast<int>(state.range(0)), 11);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const kv::ExactReport r =
            kv::BuildExactReport(a, kv::TMatrix{}, nullptr, kv::StepTask::Inverse);
        bytes = r.trace.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportWithInverseTrace)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
