#include "exact/algebra.h"
#include "exact/roots.h"
#include "exact/stop.h"
#include "exactbench.h"

#include <acb.h>
#include <arb_fmpz_poly.h>
#include <benchmark/benchmark.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <complex>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The exact layer at the machine's limit, each beside the way it was done
// before (FLINT's or arb's one call, or the older sequence of ours) in the
// same run: the Smith form of order 100 in two entry ranges and of the
// singular and non-square shapes that used to exhaust memory, the
// eigenvalues, the general solution and the kernel, and how soon a stop
// request ends the longest calls. peak_mb is the process's peak resident
// memory after the benchmark, so a run of one benchmark alone
// (--benchmark_filter) gives that benchmark's own.
namespace {

using kvbench::FlintMatrix;

// rows x cols entries uniform in -m .. m; the rows from `rank` on repeat the
// rows above them, so the rank is at most `rank` (and for random entries
// exactly that).
kv::TMatrix Random(int rows, int cols, int rank, std::uint32_t m, unsigned seed) {
    std::mt19937 g(seed);
    kv::TMatrix a;
    a.Rows = static_cast<std::uint8_t>(rows);
    a.Cols = static_cast<std::uint8_t>(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto v = static_cast<std::int64_t>(g() % (2 * std::uint64_t{m} + 1)) - m;
            a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                r < rank ? static_cast<std::int32_t>(v)
                         : a.Grid[static_cast<std::size_t>(r - rank)][static_cast<std::size_t>(c)];
        }
    }
    return a;
}

constexpr std::uint32_t Small = 3;
constexpr std::uint32_t Large = 2147483647;

void PeakCounter(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class F>
void Register(const std::string& name, F f, int iterations = 0) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& state) {
        for (auto _ : state) {
            f();
        }
        PeakCounter(state);
    });
    b->Unit(benchmark::kMillisecond);
    if (iterations > 0) {
        b->Iterations(iterations);
    }
}

// The monic polynomial whose roots ExactEigen certifies for a matrix whose
// characteristic polynomial is irreducible (uniform entries).
struct CharPoly {
    explicit CharPoly(const kv::TMatrix& m) : a(m) {
        fmpz_poly_init(p);
        fmpz_mat_charpoly(p, a.get());
    }
    ~CharPoly() { fmpz_poly_clear(p); }
    CharPoly(const CharPoly&) = delete;
    CharPoly& operator=(const CharPoly&) = delete;
    FlintMatrix a;
    fmpz_poly_t p;
};

void ArbRoots(const fmpz_poly_struct* p) {
    const slong n = fmpz_poly_degree(p);
    acb_ptr roots = _acb_vec_init(n);
    arb_fmpz_poly_complex_roots(roots, p, 0, 64);
    benchmark::DoNotOptimize(roots);
    _acb_vec_clear(roots, n);
}

// The time from a stop request, made `after` into the call, to the call's
// return; the call must not end before the request.
template <class F>
void StopLatency(benchmark::State& state, F f, std::chrono::milliseconds after) {
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point requested;
        std::thread setter([&] {
            std::this_thread::sleep_for(after);
            requested = std::chrono::steady_clock::now();
            stop = true;
        });
        bool stopped = false;
        {
            const kv::StopScope scope(&stop);
            try {
                f();
            } catch (const kv::Stopped&) {
                stopped = true;
            }
        }
        const auto returned = std::chrono::steady_clock::now();
        setter.join();
        if (!stopped) {
            state.SkipWithError("finished before the stop request");
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(returned - requested).count();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
    PeakCounter(state);
}

kv::TMatrix Cluster() {
    kv::TMatrix m;
    m.Rows = 100;
    m.Cols = 100;
    m.Grid[0][97] = 2 * 32767 * 32767;
    m.Grid[0][98] = -4 * 32767;
    m.Grid[0][99] = 2;
    for (std::size_t r = 1; r < 100; ++r) {
        m.Grid[r][r - 1] = 1;
    }
    return m;
}

const bool registered = [] {
    // Smith form, square and nonsingular: FLINT's fmpz_mat_snf, then ours.
    for (std::uint32_t m : {Small, Large}) {
        const std::string range = m == Small ? "/small" : "/32bit";
        const kv::TMatrix a = Random(100, 100, 100, m, 1);
        Register("Flint/Smith/n:100" + range, [a] {
            FlintMatrix f(a);
            FlintMatrix s(100, 100);
            fmpz_mat_snf(s.get(), f.get());
            benchmark::DoNotOptimize(s.get());
        });
        Register("Exact/Smith/n:100" + range, [a] { benchmark::DoNotOptimize(kv::ExactSmith(a)); });
    }
    // The shapes fmpz_mat_snf took minutes and gigabytes on, ours alone.
    struct Shape {
        int rows, cols, rank;
        std::uint32_t m;
    };
    for (const Shape s :
         {Shape{30, 30, 29, Small}, Shape{40, 40, 39, Small}, Shape{40, 41, 40, Small},
          Shape{41, 40, 40, Small}, Shape{48, 48, 42, Small}, Shape{100, 100, 99, Small},
          Shape{100, 100, 99, Large}, Shape{100, 100, 94, Small}, Shape{100, 100, 50, Small},
          Shape{100, 100, 50, Large}}) {
        const kv::TMatrix a = Random(s.rows, s.cols, s.rank, s.m, 2);
        Register("Exact/Smith/" + std::to_string(s.rows) + "x" + std::to_string(s.cols) +
                     "/rank:" + std::to_string(s.rank) + (s.m == Small ? "/small" : "/32bit"),
                 [a] { benchmark::DoNotOptimize(kv::ExactSmith(a)); });
    }
    // The Smith form of a 30 x 30 of rank 29 by fmpz_mat_snf ran 221 s; a
    // 12 x 12 of rank 11 shows the growth without the wait.
    {
        const kv::TMatrix a = Random(12, 12, 11, Small, 2);
        Register("Flint/Smith/12x12/rank:11/small", [a] {
            FlintMatrix f(a);
            FlintMatrix s(12, 12);
            fmpz_mat_snf(s.get(), f.get());
            benchmark::DoNotOptimize(s.get());
        });
        Register("Exact/Smith/12x12/rank:11/small",
                 [a] { benchmark::DoNotOptimize(kv::ExactSmith(a)); });
    }
    // Hermite form of the same singular shapes: FLINT's call, which ours is.
    for (const Shape s :
         {Shape{30, 30, 29, Small}, Shape{100, 100, 99, Small}, Shape{100, 100, 50, Large}}) {
        const kv::TMatrix a = Random(s.rows, s.cols, s.rank, s.m, 2);
        Register("Exact/Hermite/" + std::to_string(s.rows) + "x" + std::to_string(s.cols) +
                     "/rank:" + std::to_string(s.rank) + (s.m == Small ? "/small" : "/32bit"),
                 [a] { benchmark::DoNotOptimize(kv::ExactHermite(a)); });
    }

    // Eigenvalues at order 100: arb's isolation of the characteristic
    // polynomial's roots (to 64 bits, as ExactEigen once began), the roots
    // as ExactEigen found them before (arb, doubling the precision until
    // every part rounds), the seeded roots, and the whole of ExactEigen.
    for (std::uint32_t m : {Small, Large}) {
        const std::string range = m == Small ? "/small" : "/32bit";
        const kv::TMatrix a = Random(100, 100, 100, m, 3);
        auto poly = std::make_shared<CharPoly>(a);
        Register("Arb/ComplexRoots/n:100" + range, [poly] { ArbRoots(poly->p); });
        Register("Old/EigenRoots/n:100" + range,
                 [poly] { benchmark::DoNotOptimize(kv::detail::IsolatedRoots(poly->p)); });
        Register("Exact/EigenRoots/n:100" + range, [poly, a] {
            kv::detail::IntMatrix im(100, 100);
            fmpz_mat_set(im.get(), poly->a.get());
            benchmark::DoNotOptimize(
                kv::detail::CertifiedRoots(poly->p, kv::detail::DoubleEigenvalues(im)));
        });
        Register("Exact/Eigen/n:100" + range, [a] { benchmark::DoNotOptimize(kv::ExactEigen(a)); });
    }

    // General solution and kernel, order 100 of rank 99: the old way solved
    // twice (ExactSolve, then the echelon form of A for the kernel).
    for (std::uint32_t m : {Small, Large}) {
        const std::string range = m == Small ? "/small" : "/32bit";
        const kv::TMatrix a = Random(100, 100, 99, m, 4);
        kv::TMatrix b = Random(100, 1, 100, m, 5);
        b.Grid[99][0] = b.Grid[0][0]; // consistent: the last row repeats the first
        Register("Old/GeneralSolve/n:100/rank:99" + range, [a, b] {
            benchmark::DoNotOptimize(kv::ExactSolve(a, b));
            benchmark::DoNotOptimize(kv::ExactNullSpace(a));
        });
        Register("Exact/GeneralSolve/n:100/rank:99" + range,
                 [a, b] { benchmark::DoNotOptimize(kv::ExactGeneralSolve(a, b)); });
        Register("Exact/NullSpace/n:100/rank:99" + range,
                 [a] { benchmark::DoNotOptimize(kv::ExactNullSpace(a)); });
    }

    // How soon a stop request ends the longest calls.
    const auto latency = [](const std::string& name, std::function<void()> f, int afterMs) {
        benchmark::RegisterBenchmark(("Stop/" + name).c_str(),
                                     [f, afterMs](benchmark::State& state) {
                                         StopLatency(state, f, std::chrono::milliseconds(afterMs));
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    };
    const kv::TMatrix twos = Random(100, 100, 100, 0, 0); // all 0, then set below
    kv::TMatrix two = twos;
    for (auto& row : two.Grid) {
        row.fill(2);
    }
    latency(
        "Power/twos/n:100/k:1756", [two] { kv::ExactPower(two, 1756); }, 1000);
    const kv::TMatrix big = Random(100, 100, 100, Large, 6);
    latency(
        "Power/32bit/n:100/k:300", [big] { kv::ExactPower(big, 300); }, 1000);
    latency(
        "Eigen/cluster/n:100", [] { kv::ExactEigen(Cluster()); }, 1000);
    latency(
        "Inverse/32bit/n:100", [big] { kv::ExactInverse(big); }, 100);
    const kv::TMatrix half = Random(100, 100, 50, Large, 2);
    latency(
        "Smith/100x100/rank:50/32bit", [half] { kv::ExactSmith(half); }, 200);
    // The cluster to its end, once: what a user who waits waits.
    Register(
        "Exact/Eigen/cluster/n:100", [] { benchmark::DoNotOptimize(kv::ExactEigen(Cluster())); },
        1);
    return true;
}();

} // namespace
