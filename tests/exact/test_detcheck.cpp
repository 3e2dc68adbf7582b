#include "exact/detcheck.h"

#include "core/determinant.h"
#include "core/wrapcount.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace {

using kv::TMatrix;
using kvtest::Big;
using kvtest::MatrixOf;

constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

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
        const kv::DetCheck d = kv::CheckDet(c.m);
        EXPECT_EQ(d.differs, c.differs);
        EXPECT_EQ(d.exact, c.exact);
        EXPECT_EQ(d.wrapped, kv::Get_Det(c.m));
    }
}

TEST(CheckDet, RefusesWhatIsNotSquare) {
    EXPECT_THROW(kv::CheckDet(MatrixOf({{1, 2}})), std::invalid_argument);
    EXPECT_THROW(kv::CheckDet(TMatrix{}), std::invalid_argument);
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
                const kv::DetCheck d = kv::CheckDet(m);
                EXPECT_EQ(d.exact, det.str());
                EXPECT_EQ(d.differs, det != Big(kv::Get_Det(m)));
                EXPECT_EQ(d.wrapped, kv::Get_Det(m));
            }
        }
    }
}

} // namespace
