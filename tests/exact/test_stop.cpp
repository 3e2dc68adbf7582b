#include "exact/algebra.h"
#include "exact/exact.h"
#include "exact/stop.h"
#include "support/algebraref.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

using kv::TMatrix;

TMatrix Twos(int n) {
    return kvtest::Shaped(n, n, [](std::size_t, std::size_t) { return 2; });
}

// The companion matrix of x^100 - 2 (32767 x - 1)^2: two real roots 1e-230
// apart, which take arb's own iteration tens of seconds to part.
TMatrix Cluster() {
    return kvtest::Shaped(100, 100, [](std::size_t r, std::size_t c) {
        if (r == 0) {
            return c == 97 ? 2 * 32767 * 32767 : c == 98 ? -4 * 32767 : c == 99 ? 2 : 0;
        }
        return c + 1 == r ? 1 : 0;
    });
}

TEST(StopScope, NestsAndRestores) {
    std::atomic<bool> outer{true};
    std::atomic<bool> inner{false};
    EXPECT_FALSE(kv::StopRequested());
    {
        const kv::StopScope a(&outer);
        EXPECT_TRUE(kv::StopRequested());
        {
            const kv::StopScope b(&inner);
            EXPECT_FALSE(kv::StopRequested());
            const kv::StopScope none(nullptr);
            EXPECT_FALSE(kv::StopRequested());
        }
        EXPECT_TRUE(kv::StopRequested());
        EXPECT_THROW(kv::ThrowIfStopped(), kv::Stopped);
        // Another thread has no flag of its own.
        bool elsewhere = true;
        std::thread([&elsewhere] { elsewhere = kv::StopRequested(); }).join();
        EXPECT_FALSE(elsewhere);
    }
    EXPECT_FALSE(kv::StopRequested());
}

struct LongCall {
    const char* name;
    std::function<void()> run;
};

// Each long computation of the layer, large enough to run for seconds.
std::vector<LongCall> LongCalls() {
    kvtest::Gen g(kvtest::SeedOf("stop"));
    const TMatrix uniform = kvtest::UniformEntries(100, g);
    TMatrix rank99 = uniform;
    rank99.Grid[99] = rank99.Grid[0];
    return {
        {"power", [] { kv::ExactPower(Twos(100), 1700); }},
        {"eigenvalues of a cluster", [] { kv::ExactEigen(Cluster()); }},
        {"eigenvalues", [uniform] { kv::ExactEigen(uniform); }},
        {"inverse", [uniform] { kv::ExactInverse(uniform); }},
        {"echelon form", [rank99] { kv::ExactRref(rank99); }},
        {"Smith form", [uniform] { kv::ExactSmith(uniform); }},
        {"Smith form, singular", [rank99] { kv::ExactSmith(rank99); }},
    };
}

// A flag set before the call: the call gives up at its first check.
TEST(StopScope, EveryLongCallStopsWhenTheFlagIsSet) {
    std::atomic<bool> stop{true};
    const kv::StopScope scope(&stop);
    for (const auto& c : LongCalls()) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.run(), kv::Stopped);
    }
}

// A flag set from another thread while the work runs, as a window does. How
// soon the call returns is measured in bench_algebra, not here.
TEST(StopScope, TheLongestCallsStopWhileTheyRun) {
    for (const auto& c : LongCalls()) {
        if (std::string(c.name) != "power" && std::string(c.name) != "eigenvalues of a cluster") {
            continue;
        }
        SCOPED_TRACE(c.name);
        std::atomic<bool> stop{false};
        std::thread setter([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            stop = true;
        });
        {
            const kv::StopScope scope(&stop);
            EXPECT_THROW(c.run(), kv::Stopped);
        }
        setter.join();
    }
}

} // namespace
