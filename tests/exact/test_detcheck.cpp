/*
 * Tests the two checks that tell whether 32-bit determinants show their true values: CheckDet for
 * one matrix and CramerDetsDiffer for the determinants of Cramer's rule. Each has a table of cases
 * worked by hand, a table of shapes that leave nothing to check, and a sweep over generated matrix
 * families. In the sweeps the expected answer comes from Bareiss elimination on big integers,
 * through RefCramerDiffers for systems. The table of systems runs that reference too, so a mistake
 * in it shows up on small numbers as well.
 */
#include "exact/detcheck.h"

#include "core/determinant.h"
#include "core/wrapcount.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

using kv::TMatrix;
using kvtest::Big;
using kvtest::MatrixOf;

constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

// The cases sit on both sides of the 32-bit limits. For {{Min, Max}, {Max, Min}} the determinant
// is 2^62 - (2^31 - 1)^2 = 2^32 - 1, which wraps to -1. In the 46341 case a single product is too
// large, 46341 * 46341 = 2147488281, yet the difference is 46341 * (46341 - 46340) = 46341, so
// differs must stay false.
TEST(CheckDet, Table) {
    struct Case {
        const char* name;
        TMatrix m;
        bool differs;
        const char* exact;
    } cases[] = {
        {"small, settled by the bound", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), false, "6"},
        {"1 x 1 min: the bound cannot settle it, yet it fits", MatrixOf({{Min}}), false,
         "-2147483648"},
        {"2^32 shown as 0", MatrixOf({{65536, 0}, {0, 65536}}), true, "4294967296"},
        {"2^31 shown as min", MatrixOf({{65536, 0}, {0, 32768}}), true, "2147483648"},
        {"-2^31 fits", MatrixOf({{65536, 0}, {0, -32768}}), false, "-2147483648"},
        {"2^32 - 1 shown as -1", MatrixOf({{Min, Max}, {Max, Min}}), true, "4294967295"},
        {"bound too large, the determinant fits", MatrixOf({{46341, 46340}, {46341, 46341}}), false,
         "46341"},
        {"three-digit entries", MatrixOf({{999, -998, 997}, {-996, 995, 994}, {993, 992, -991}}),
         true, "-3940265694"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<kv::DetCheck> d = kv::CheckDet(c.m);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->differs, c.differs);
        EXPECT_EQ(d->exact, c.exact);
        EXPECT_EQ(d->wrapped, kv::Get_Det(c.m));
    }
}

// A matrix without a determinant has nothing to check, whatever its entries.
TEST(CheckDet, NothingToCheckWithoutADeterminant) {
    // None of these is a square matrix with at least one row, so the result must be empty rather
    // than a DetCheck with differs false.
    const struct {
        const char* name;
        TMatrix m;
    } cases[] = {
        {"one row of two", MatrixOf({{1, 2}})},
        {"missing", TMatrix{}},
        {"two rows of one", MatrixOf({{Max}, {Max}})},
        {"3 x 2 of large entries", MatrixOf({{Min, Max}, {Max, Min}, {Min, Min}})},
        {"0 x 3", kvtest::Marked(0, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::CheckDet(c.m), std::nullopt);
    }
}

// Against the reference on every family, entries shrunk to a few bits in some
// runs so that the bound gets to settle a share of them.
TEST(CheckDet, Families) {
    kvtest::Gen g(5);
    for (const auto& family : kvtest::Families()) {
        for (int n : {1, 2, 3, 4, 6, 9, 12, 20, 50}) {
            if (n < family.minOrder) {
                continue;
            }
            // The shift keeps the sign, so an entry from the full 32-bit range ends in -2048..2047
            // after 20 and in -8..7 after 28. A new matrix is drawn for each shift, because the
            // previous one was changed in place.
            for (int shift : {0, 20, 28}) {
                TMatrix m = family.make(n, g);
                for (std::size_t i = 0; i < m.Rows; ++i) {
                    for (std::size_t j = 0; j < m.Cols; ++j) {
                        m.Grid[i][j] >>= shift;
                    }
                }
                SCOPED_TRACE(::testing::Message()
                             << family.name << " order " << n << " >> " << shift);
                const Big det = kvtest::BareissDet(kvtest::BigBlock(m, m.Rows));
                const std::optional<kv::DetCheck> d = kv::CheckDet(m);
                ASSERT_TRUE(d.has_value());
                EXPECT_EQ(d->exact, det.str());
                EXPECT_EQ(d->differs, det != Big(kv::Get_Det(m)));
                EXPECT_EQ(d->wrapped, kv::Get_Det(m));
            }
        }
    }
}

// Whether any determinant of Cramer's rule lies outside 32 bits, by the
// reference: D and every D_i by Bareiss on big integers.
bool RefCramerDiffers(const TMatrix& a, const TMatrix& b) {
    // Wrap leaves a value inside Min..Max alone and moves one outside by a multiple of 2^32, so
    // inequality means it did not fit: 2^31 becomes -2^31 and counts as outside, while -2^31 stays
    // as it is.
    const auto outside = [](const Big& d) { return d != Big(kvtest::Wrap(d)); };
    if (outside(kvtest::BareissDet(kvtest::BigBlock(a, a.Rows)))) {
        return true;
    }
    for (std::size_t j = 0; j < a.Cols; ++j) {
        // Copied anew for each column, so that just column j is replaced by b and the columns
        // before it are a's own again. The caller must pass a square a and a b with as many rows.
        TMatrix aj = a;
        for (std::size_t r = 0; r < a.Rows; ++r) {
            aj.Grid[r][j] = b.Grid[r][0];
        }
        if (outside(kvtest::BareissDet(kvtest::BigBlock(aj, aj.Rows)))) {
            return true;
        }
    }
    return false;
}

kv::CramerCheck Expected(bool differs) {
    return differs ? kv::CramerCheck::Differ : kv::CramerCheck::AllTrue;
}

// A singular a does not end the check: with b = (Max, -Max) the first determinant is Max + Max =
// 2^32 - 2, out of range although D is 0. In the last case D = 131071 fits, while Dc1 = 65536 *
// 65536 - 65536 = 4294901760 does not.
TEST(CramerDetsDiffer, Table) {
    struct Case {
        const char* name;
        TMatrix a;
        TMatrix b;
        bool differs;
    } cases[] = {
        {"small", MatrixOf({{2, 1}, {1, 3}}), MatrixOf({{1}, {2}}), false},
        {"D = 2^32", MatrixOf({{65536, 0}, {0, 65536}}), MatrixOf({{1}, {1}}), true},
        {"only Dc1 = 2^32", MatrixOf({{1, 0}, {0, 65536}}), MatrixOf({{65536}, {1}}), true},
        {"Dc2 = 2^31 - 1 fits", MatrixOf({{1, 0}, {0, 1}}), MatrixOf({{0}, {Max}}), false},
        {"Dc1 = -2^31 fits", MatrixOf({{1, 0}, {0, 1}}), MatrixOf({{Min}, {0}}), false},
        {"singular, Dc1 = 2^32 - 2", MatrixOf({{1, 1}, {1, 1}}), MatrixOf({{Max}, {-Max}}), true},
        {"singular, all fit", MatrixOf({{1, 1}, {1, 1}}), MatrixOf({{1}, {2}}), false},
        {"1 x 1 min over 1", MatrixOf({{1}}), MatrixOf({{Min}}), false},
        {"D_i = D x_i with a fraction x", MatrixOf({{2, 1}, {1, 65536}}),
         MatrixOf({{65536}, {65536}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefCramerDiffers(c.a, c.b), c.differs);
        EXPECT_EQ(kv::CramerDetsDiffer(c.a, c.b), Expected(c.differs));
    }
}

// Without a system to solve there is nothing to check, even where the
// determinants would wrap.
TEST(CramerDetsDiffer, NothingToCheckWithoutASystem) {
    // D is 2^32 here, so a check that looked at the determinants before the shapes would answer
    // Differ.
    const TMatrix wraps = MatrixOf({{65536, 0}, {0, 65536}});
    const struct {
        const char* name;
        TMatrix a;
        TMatrix b;
    } cases[] = {
        {"a one row of two", MatrixOf({{1, 2}}), MatrixOf({{1}})},
        {"both missing", TMatrix{}, TMatrix{}},
        {"a missing", TMatrix{}, MatrixOf({{1}})},
        {"b missing", wraps, TMatrix{}},
        {"b a row", MatrixOf({{1}}), MatrixOf({{1, 2}})},
        {"b of two columns", wraps, MatrixOf({{1, 1}, {1, 1}})},
        {"b longer than a", MatrixOf({{1}}), MatrixOf({{1}, {2}})},
        {"b shorter than a", wraps, MatrixOf({{1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::CramerDetsDiffer(c.a, c.b), kv::CramerCheck::NothingToCheck);
    }
}

// Against the reference on the families, the right-hand side from the same
// generator, entries shrunk in some runs so that the bound settles a share.
TEST(CramerDetsDiffer, Families) {
    kvtest::Gen g(9);
    for (const auto& family : kvtest::Families()) {
        for (int n : {1, 2, 3, 5, 8, 12}) {
            if (n < family.minOrder) {
                continue;
            }
            for (int shift : {0, 16, 24, 28}) {
                TMatrix a = family.make(n, g);
                TMatrix b = family.make(n, g);
                // make gives a square matrix; cutting Cols to 1 leaves its first column as the
                // right-hand side.
                b.Cols = 1;
                for (std::size_t i = 0; i < a.Rows; ++i) {
                    for (std::size_t j = 0; j < a.Cols; ++j) {
                        a.Grid[i][j] >>= shift;
                    }
                    // Outside the column loop, so that b's entry is shifted once per row and not
                    // once per column.
                    b.Grid[i][0] >>= shift;
                }
                SCOPED_TRACE(::testing::Message()
                             << family.name << " order " << n << " >> " << shift);
                EXPECT_EQ(kv::CramerDetsDiffer(a, b), Expected(RefCramerDiffers(a, b)));
            }
        }
    }
}

} // namespace
