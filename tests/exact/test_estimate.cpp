/*
 * Holds two size estimators to the texts they predict: the exact power or inverse is computed,
 * TextBytes counts its digits and signs, and the estimate must lie at or above that count without
 * passing it by much. The matrices are constant ones from Filled or come from a generator seeded
 * by a fixed name. The largest powers are only estimated, not computed, since their text would run
 * to hundreds of megabytes.
 */
#include "exact/algebra.h"
#include "exact/estimate.h"
#include "exact/exact.h"
#include "support/algebraref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using kv::TMatrix;

std::uint64_t TextBytes(const std::vector<std::string>& v) {
    std::uint64_t n = 0;
    for (const auto& s : v) {
        n += s.size();
    }
    return n;
}

// A whole entry counts its denominator too: 3 held as "3" and "1" adds two bytes.
std::uint64_t TextBytes(const std::vector<kv::Fraction>& v) {
    std::uint64_t n = 0;
    for (const auto& f : v) {
        n += f.num.size() + f.den.size();
    }
    return n;
}

TMatrix Filled(int n, std::int32_t v) {
    return kvtest::Shaped(n, n, [v](std::size_t, std::size_t) { return v; });
}

// The estimate never falls below the text itself and, for dense matrices
// whose powers grow as fast as the bound allows, stays within a few per cent.
TEST(PowerTextBytes, BoundsTheTextTightlyForDenseMatrices) {
    kvtest::Gen g(kvtest::SeedOf("power estimate"));
    struct Case {
        const char* name;
        TMatrix m;
        std::int64_t k;
        double slack; // estimate / text at most
    } cases[] = {
        {"twos, order 30", Filled(30, 2), 200, 1.01},
        {"lowest entries, order 10", Filled(10, std::numeric_limits<std::int32_t>::min()), 40,
         1.01},
        {"-1 at order 1, odd k", Filled(1, -1), 7, 1.0},
        {"uniform 32-bit, order 20", kvtest::UniformEntries(20, g), 30, 1.15},
        {"k = 0: the identity", Filled(5, 9), 0, 2.0},
        {"the zero matrix", Filled(4, 0), 5, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t text = TextBytes(kv::ExactPower(c.m, c.k));
        const std::uint64_t estimate = kv::PowerTextBytes(c.m, c.k);
        EXPECT_GE(estimate, text);
        // The extra 2 * Rows gives short texts room: the order 5 identity has 25 one-digit
        // entries, so its estimate may reach 2.0 * 25 + 10 = 60.
        EXPECT_LE(static_cast<double>(estimate),
                  c.slack * static_cast<double>(text) + 2 * c.m.Rows);
    }
    // The cases the window once let through, before any work: hundreds of
    // megabytes.
    EXPECT_GT(kv::PowerTextBytes(Filled(100, 2), 137179), 3'000'000'000u);
    EXPECT_GT(kv::PowerTextBytes(Filled(30, 2), 177518), 280'000'000u); // 284 MB were written
    // A 2 x 3 matrix has no square, so the estimate is 0.
    EXPECT_EQ(
        kv::PowerTextBytes(kvtest::Shaped(2, 3, [](std::size_t, std::size_t) { return 1; }), 2),
        0u);
}

TEST(InverseTextBytes, BoundsTheTextOfTheInverse) {
    kvtest::Gen g(kvtest::SeedOf("inverse estimate"));
    for (int n : {1, 2, 12, 40}) {
        SCOPED_TRACE(n);
        const TMatrix m = kvtest::UniformEntries(n, g);
        const auto inverse = kv::ExactInverse(m);
        // A singular matrix has no inverse, so the test must stop here before the optional is
        // dereferenced.
        ASSERT_TRUE(inverse.has_value());
        const std::uint64_t text = TextBytes(*inverse);
        const std::uint64_t estimate = kv::InverseTextBytes(m);
        EXPECT_GE(estimate, text);
        // At order 1 the 8 n^2 term dominates the limit, which is then 1.3 * text + 8.
        EXPECT_LE(static_cast<double>(estimate), 1.3 * static_cast<double>(text) + 8.0 * n * n);
    }
    EXPECT_EQ(kv::InverseTextBytes(kvtest::Marked(0, 0)), 0u);
}

} // namespace
