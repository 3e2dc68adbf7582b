#include "exact/detcheck.h"
#include "exact/exact.h"
#include "exact/steps.h"
#include "exactbench.h"
#include "solution/report.h"
#include "solution/steptext.h"
#include "support/resident.h"

#include <benchmark/benchmark.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Uniform 32-bit entries at orders 10, 30 and 100: the largest numbers the
// calculator can hold, so the largest fractions. Where FLINT's own call is
// the reference, it runs in the same binary beside ours (BM_Flint...), on a
// matrix already in FLINT's form, for the ratio; the heavy answers are timed
// in both entry ranges: Full (32-bit) and File (what a matrix file holds,
// -32767..32768).
namespace {

using kvbench::Uniform;

enum class Range { Full, File };

kv::TMatrix Entries(Range range, int n, unsigned seed) {
    if (range == Range::Full) {
        return Uniform(n, seed);
    }
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::int32_t> dist(-32767, 32768);
    kv::TMatrix m;
    m.Rows = m.Cols = static_cast<std::uint8_t>(n);
    for (auto& row : m.Grid) {
        for (auto& v : row) {
            v = dist(gen);
        }
    }
    return m;
}

// A square matrix and a right-hand side column of its order.
struct System {
    System(Range range, int n, unsigned seed)
        : a(Entries(range, n, seed)), b(Entries(range, n, seed + 1)) {
        b.Cols = 1;
    }
    kv::TMatrix a;
    kv::TMatrix b;
};

using kvbench::FlintMatrix;

std::string FlintText(const fmpz* x) {
    char* s = fmpz_get_str(nullptr, 10, x);
    std::string out(s);
    flint_free(s);
    return out;
}

// The bytes of all the fractions' digits and signs.
std::size_t TextBytes(const std::vector<kv::Fraction>& v) {
    std::size_t bytes = 0;
    for (const auto& f : v) {
        bytes += f.num.size() + f.den.size();
    }
    return bytes;
}

// The two ranges, at the orders of a benchmark.
void BothRanges(benchmark::internal::Benchmark* b, std::vector<int> orders) {
    for (int range : {0, 1}) {
        for (int n : orders) {
            b->Args({n, range});
        }
    }
    b->ArgNames({"n", "file_range"});
}

Range RangeOf(const benchmark::State& state) {
    return state.range(1) != 0 ? Range::File : Range::Full;
}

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
    const System s(RangeOf(state), static_cast<int>(state.range(0)), 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::ExactSolve(s.a, s.b));
    }
}
BENCHMARK(BM_ExactSolve)->Apply([](auto* b) {
                            BothRanges(b, {10, 30, 100});
                        }) -> Unit(benchmark::kMillisecond);

// FLINT's p-adic solve alone: x modulo a power of its prime, not yet the
// fractions.
void BM_FlintSolveDixon(benchmark::State& state) {
    const System s(RangeOf(state), static_cast<int>(state.range(0)), 2);
    FlintMatrix a(s.a);
    FlintMatrix b(s.b, 1);
    FlintMatrix x(s.b, 1);
    fmpz_t mod;
    fmpz_init(mod);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmpz_mat_solve_dixon(x.get(), mod, a.get(), b.get()));
    }
    fmpz_clear(mod);
}
BENCHMARK(BM_FlintSolveDixon)->Apply([](auto* b) {
                                 BothRanges(b, {10, 30, 100});
                             }) -> Unit(benchmark::kMillisecond);

// The same with its answer written out: the fractions by FLINT's rational
// reconstruction, then their decimal text.
void BM_FlintSolveDixonText(benchmark::State& state) {
    const System s(RangeOf(state), static_cast<int>(state.range(0)), 2);
    const int n = s.a.Rows;
    FlintMatrix a(s.a);
    FlintMatrix b(s.b, 1);
    FlintMatrix x(s.b, 1);
    fmpq_mat_t q;
    fmpq_mat_init(q, n, 1);
    fmpz_t mod;
    fmpz_init(mod);
    for (auto _ : state) {
        fmpz_mat_solve_dixon(x.get(), mod, a.get(), b.get());
        fmpq_mat_set_fmpz_mat_mod_fmpz(q, x.get(), mod);
        std::vector<kv::Fraction> text;
        for (int r = 0; r < n; ++r) {
            const fmpq* f = fmpq_mat_entry(q, r, 0);
            text.push_back(kv::Fraction{FlintText(fmpq_numref(f)), FlintText(fmpq_denref(f))});
        }
        benchmark::DoNotOptimize(text);
    }
    fmpz_clear(mod);
    fmpq_mat_clear(q);
}
BENCHMARK(BM_FlintSolveDixonText)->Apply([](auto* b) {
                                     BothRanges(b, {10, 30, 100});
                                 }) -> Unit(benchmark::kMillisecond);

// The counter "text_bytes" is the size of all the fractions' digits and signs.
void BM_ExactInverse(benchmark::State& state) {
    const kv::TMatrix m = Entries(RangeOf(state), static_cast<int>(state.range(0)), 4);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto inverse = kv::ExactInverse(m);
        bytes = TextBytes(*inverse);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExactInverse)->Apply([](auto* b) {
                              BothRanges(b, {10, 30, 100});
                          }) -> Unit(benchmark::kMillisecond);

// FLINT's inverse alone: B and den with A B = den I, no fractions, no text.
void BM_FlintInverse(benchmark::State& state) {
    const kv::TMatrix m = Entries(RangeOf(state), static_cast<int>(state.range(0)), 4);
    FlintMatrix a(m);
    FlintMatrix b(m);
    fmpz_t den;
    fmpz_init(den);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmpz_mat_inv(b.get(), den, a.get()));
    }
    fmpz_clear(den);
}
BENCHMARK(BM_FlintInverse)->Apply([](auto* b) {
                              BothRanges(b, {10, 30, 100});
                          }) -> Unit(benchmark::kMillisecond);

// The digits of the report's inverse on one thread: every numerator and
// denominator written in decimal, as the inverse does on its threads.
void BM_InverseDigits(benchmark::State& state) {
    const kv::TMatrix m = Entries(RangeOf(state), static_cast<int>(state.range(0)), 9);
    const auto inverse = kv::ExactInverse(m);
    std::vector<fmpz> numbers(2 * inverse->size());
    for (std::size_t i = 0; i < inverse->size(); ++i) {
        fmpz_init(&numbers[2 * i]);
        fmpz_init(&numbers[2 * i + 1]);
        fmpz_set_str(&numbers[2 * i], (*inverse)[i].num.c_str(), 10);
        fmpz_set_str(&numbers[2 * i + 1], (*inverse)[i].den.c_str(), 10);
    }
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const fmpz& x : numbers) {
            bytes += FlintText(&x).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    for (fmpz& x : numbers) {
        fmpz_clear(&x);
    }
}
BENCHMARK(BM_InverseDigits)->Apply([](auto* b) {
                               BothRanges(b, {30, 100});
                           }) -> Unit(benchmark::kMillisecond);

// The text part of the report's inverse: the n x n fractions laid out in
// columns, from fractions already made.
void BM_InverseColumns(benchmark::State& state) {
    const kv::TMatrix m = Entries(RangeOf(state), static_cast<int>(state.range(0)), 9);
    const auto inverse = kv::ExactInverse(m);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = kv::FractionColumns(m.Rows, m.Rows, *inverse).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_InverseColumns)->Apply([](auto* b) {
                                BothRanges(b, {30, 100});
                            }) -> Unit(benchmark::kMillisecond);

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
    const System s(RangeOf(state), static_cast<int>(state.range(0)), 9);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const kv::ExactReport r = kv::BuildExactReport(s.a, s.b);
        bytes = r.text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildExactReport)->Apply([](auto* b) {
                                  BothRanges(b, {10, 30, 100});
                              }) -> Unit(benchmark::kMillisecond);

// How long a run asked to stop goes on: the flag is set `after_ms` into the
// report (50 ms, and 5 ms to land inside the inverse), and the time is from
// then to the return. At order 20 the report makes the trace of the
// inverse, at 100 it is refused and the answers are the work. The iteration
// time includes the wait.
void BM_ReportStopLatency(benchmark::State& state) {
    const System s(RangeOf(state), static_cast<int>(state.range(0)), 9);
    const auto delay = std::chrono::milliseconds(state.range(2));
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point asked;
        std::thread asker([&] {
            std::this_thread::sleep_for(delay);
            asked = std::chrono::steady_clock::now();
            stop.store(true);
        });
        const kv::ExactReport r = kv::BuildExactReport(s.a, s.b, &stop, kv::StepTask::Inverse);
        const auto returned = std::chrono::steady_clock::now();
        asker.join();
        benchmark::DoNotOptimize(r.stopped);
        const double ms = std::chrono::duration<double, std::milli>(returned - asked).count();
        worst = std::max(worst, ms);
        total += ms;
    }
    state.counters["after_stop_ms"] = total / static_cast<double>(state.iterations());
    state.counters["worst_after_stop_ms"] = worst;
}
BENCHMARK(BM_ReportStopLatency)
    ->Args({20, 0, 50})
    ->Args({100, 0, 50})
    ->Args({100, 1, 50})
    ->Args({100, 0, 5})
    ->ArgNames({"n", "file_range", "after_ms"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// One long-lived worker that runs the jobs handed to it in turn, as the
// window's thread pool does when each run ends before the next press.
class Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run(std::function<void()> job) {
        std::unique_lock<std::mutex> hold(lock_);
        job_ = std::move(job);
        wake_.notify_all();
        wake_.wait(hold, [this] { return !job_; });
    }

private:
    void loop() {
        std::unique_lock<std::mutex> hold(lock_);
        while (true) {
            wake_.wait(hold, [this] { return quit_ || job_; });
            if (quit_) {
                return;
            }
            job_();
            job_ = nullptr;
            wake_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::function<void()> job_;
    bool quit_ = false;
    std::thread thread_;
};

// The window's memory over ten runs: each order-100 report is made on the
// worker and handed to the main thread, which keeps the newest only and
// returns what the replaced one held, as the window does. The
// counters are megabytes of resident memory after the first run and after
// the tenth, and their ratio. Run it alone (--benchmark_filter), as a fresh
// process: what other benchmarks left behind counts too.
void BM_WindowMemory(benchmark::State& state) {
    const System s(RangeOf(state), static_cast<int>(state.range(0)), 9);
    double one = 0;
    double ten = 0;
    for (auto _ : state) {
        Worker worker;
        std::optional<kv::ExactReport> kept;
        for (int run = 1; run <= 10; ++run) {
            std::optional<kv::ExactReport> made;
            worker.run([&] { made = kv::BuildExactReport(s.a, s.b); });
            kept = std::move(made);
            kv::ReturnFreedMemory();
            (run == 1 ? one : ten) = kvtest::ResidentMb();
        }
        benchmark::DoNotOptimize(kept);
    }
    state.counters["rss_one_mb"] = one;
    state.counters["rss_ten_mb"] = ten;
    state.counters["ten_over_one"] = one > 0 ? ten / one : 0;
}
BENCHMARK(BM_WindowMemory)
    ->Args({100, 1})
    ->Args({100, 0})
    ->ArgNames({"n", "file_range"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
