/*
 * Checks the reports that say which cells of a 32-bit result wrapped, and the bound that says
 * whether a determinant is sure to fit 32 bits. Small tables pin the edges with values worked out
 * by hand. Random matrices then compare both with exact arithmetic in big integers. The reports
 * are computed from the operands alone, so the random test also runs the operation itself and
 * holds its stored cells against the report.
 */
#include "core/wrapcount.h"

#include "core/arithmetic.h"
#include "core/determinant.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using kv::TMatrix;
using kv::WrapReport;
using kvtest::Big;
using kvtest::MatrixOf;

// Short names for -2^31 and 2^31 - 1, the two ends that the tables below are built around.
constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

using Cells = std::vector<std::pair<int, int>>;

// The 1-based cells that a report marks, in row order, checked against its
// count.
Cells Marked(const WrapReport& r) {
    // Turns the flags into a list that a table can state briefly. It returns a value, so it can
    // only use EXPECT, as a fatal ASSERT needs a function returning void.
    Cells out;
    for (int i = 1; i <= r.rows; ++i) {
        for (int j = 1; j <= r.cols; ++j) {
            if (r.wrapped(i, j)) {
                out.emplace_back(i, j);
            }
        }
    }
    // The count is stored apart from the flags, so the two could disagree; every table test that
    // lists its cells checks this on the way.
    EXPECT_EQ(static_cast<int>(out.size()), r.count);
    // One flag for each cell of the result, the unmarked ones included.
    EXPECT_EQ(r.cells.size(), static_cast<std::size_t>(r.rows * r.cols));
    return out;
}

using Pair = WrapReport (*)(const TMatrix&, const TMatrix&);

// The range is lopsided, which most cases turn on: 0 - Min is 2^31, one above Max, and wraps,
// while -1 - Min is exactly Max and fits.
TEST(WrapReport, SumsAndDifferences) {
    struct Case {
        const char* name;
        Pair op;
        // Passed in this order to every operation. For the B - A cases it is the function that
        // swaps them: with a = 1 and b = Min it takes Min - 1.
        TMatrix a, b;
        // Has to be listed by rows, since the vectors are compared in order.
        Cells cells;
    } cases[] = {
        {"max + 1 wraps", kv::WrapsAddAB, MatrixOf({{Max, Max}}), MatrixOf({{1, 0}}), {{1, 1}}},
        {"min + -1 wraps, min + 0 does not",
         kv::WrapsAddAB,
         MatrixOf({{Min}, {Min}}),
         MatrixOf({{-1}, {0}}),
         {{1, 1}}},
        {"max + min is -1", kv::WrapsAddAB, MatrixOf({{Max}}), MatrixOf({{Min}}), {}},
        {"min + min wraps to 0",
         kv::WrapsAddAB,
         MatrixOf({{Min, 5}}),
         MatrixOf({{Min, -5}}),
         {{1, 1}}},
        {"min - 1 wraps",
         kv::WrapsSubAB,
         MatrixOf({{Min, Max}}),
         MatrixOf({{1, -1}}),
         {{1, 1}, {1, 2}}},
        {"0 - min is 2^31", kv::WrapsSubAB, MatrixOf({{0, -1}}), MatrixOf({{Min, Min}}), {{1, 1}}},
        {"B - A: min - 1 wraps, A - B would not",
         kv::WrapsSubBA,
         MatrixOf({{1, -1}}),
         MatrixOf({{Min, Min}}),
         {{1, 1}}},
        {"B - A: max - -1 wraps",
         kv::WrapsSubBA,
         MatrixOf({{0}, {-1}}),
         MatrixOf({{Max}, {Max}}),
         {{2, 1}}},
        {"nothing wraps",
         kv::WrapsAddAB,
         MatrixOf({{1, 2}, {3, 4}}),
         MatrixOf({{0, 1}, {1, 0}}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WrapReport r = c.op(c.a, c.b);
        EXPECT_EQ(r.rows, c.a.Rows);
        EXPECT_EQ(r.cols, c.a.Cols);
        EXPECT_EQ(Marked(r), c.cells);
    }
}

TEST(WrapReport, Products) {
    // Taken for its shape of 1 x 100; the loop overwrites every cell of it and of the two columns.
    TMatrix hundredMins = kvtest::Marked(1, 100);
    TMatrix columnMins = kvtest::Marked(100, 1);
    TMatrix halfAndHalf = kvtest::Marked(100, 1);
    for (std::size_t t = 0; t < 100; ++t) {
        hundredMins.Grid[0][t] = Min;
        columnMins.Grid[t][0] = Min;
        // The running sum reaches 50 * 2^62, which no 64-bit integer holds, before the second half
        // brings it back. The true total is 50 * 2^31, or 25 * 2^32, so the stored cell is 0 and
        // differs from it.
        halfAndHalf.Grid[t][0] = t < 50 ? Min : Max;
    }
    struct Case {
        const char* name;
        Pair op;
        TMatrix a, b;
        // Stated apart, because a product takes its rows from one operand and its columns from the
        // other.
        int rows, cols;
        // Only the final sum counts. 46341 * 46341 is 2147488281 and beyond Max, 46341 * 46340 is
        // 2147441940 and fits, so of the four cells just the first is marked. In the B * A case
        // the first row is 2^31, 32768 and 65536, again with one cell out of range.
        Cells cells;
    } cases[] = {
        {"65536 * 32768 is 2^31",
         kv::WrapsMulAB,
         MatrixOf({{65536}}),
         MatrixOf({{32768}}),
         1,
         1,
         {{1, 1}}},
        {"65536 * -32768 is min",
         kv::WrapsMulAB,
         MatrixOf({{65536}}),
         MatrixOf({{-32768}}),
         1,
         1,
         {}},
        {"46341^2 wraps, 46341 * 46340 does not",
         kv::WrapsMulAB,
         MatrixOf({{46341}, {46340}}),
         MatrixOf({{46341, 46340}}),
         2,
         2,
         {{1, 1}}},
        // The partial sums leave the range and come back: the wrapped sum ends
        // on the true value.
        {"a partial sum beyond max",
         kv::WrapsMulAB,
         MatrixOf({{Max, 1, -1}}),
         MatrixOf({{1}, {1}, {1}}),
         1,
         1,
         {}},
        {"the sum reaches 2^31",
         kv::WrapsMulAB,
         MatrixOf({{Max, 1, 0}}),
         MatrixOf({{1}, {1}, {1}}),
         1,
         1,
         {{1, 1}}},
        {"min * min is 2^62", kv::WrapsMulAB, MatrixOf({{Min}}), MatrixOf({{Min}}), 1, 1, {{1, 1}}},
        // 100 * 2^62 is past 64 bits; true modulo 2^32 it is 0.
        {"a hundred terms of 2^62", kv::WrapsMulAB, hundredMins, columnMins, 1, 1, {{1, 1}}},
        // Fifty terms of 2^62 and fifty of -(2^62 - 2^31): the total is 50 * 2^31.
        {"terms beyond 64 bits cancelling",
         kv::WrapsMulAB,
         hundredMins,
         halfAndHalf,
         1,
         1,
         {{1, 1}}},
        {"B * A takes B's rows and A's columns",
         kv::WrapsMulBA,
         MatrixOf({{65536, 1, 2}}),
         MatrixOf({{32768}, {1}}),
         2,
         3,
         {{1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WrapReport r = c.op(c.a, c.b);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.cols, c.cols);
        EXPECT_EQ(Marked(r), c.cells);
    }
}

TEST(WrapReport, ProductWithANumber) {
    struct Case {
        const char* name;
        TMatrix s;
        // The sign matters at the ends: with k = -1, Min becomes 2^31 and wraps, while Max becomes
        // -Max and fits. With k = Min, a cell of -1 gives 2^31 and a cell of 2 gives -2^32, both
        // out of range.
        std::int32_t k;
        Cells cells;
    } cases[] = {
        {"-1 * min wraps, -1 * max does not", MatrixOf({{Min, Max}}), -1, {{1, 1}}},
        {"2 * 2^30 wraps, 2 * -2^30 is min", MatrixOf({{1 << 30}, {-(1 << 30)}}), 2, {{1, 1}}},
        {"k = min: times 1 fits, times -1 and 2 do not",
         MatrixOf({{1, -1, 2}}),
         Min,
         {{1, 2}, {1, 3}}},
        {"k = 0", MatrixOf({{Min, Max}, {7, -7}}), 0, {}},
        {"k = 1", MatrixOf({{Min, Max}}), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WrapReport r = kv::WrapsScale(c.s, c.k);
        EXPECT_EQ(r.rows, c.s.Rows);
        EXPECT_EQ(r.cols, c.s.Cols);
        EXPECT_EQ(Marked(r), c.cells);
    }
}

// Where the operation refuses there is no result to report on.
TEST(WrapReport, EmptyWhereTheOperationRefuses) {
    // A default matrix has no rows, which the operations refuse as an operand.
    const TMatrix none;
    const TMatrix wide = MatrixOf({{1, 2, 3}, {4, 5, 6}});
    const TMatrix square = MatrixOf({{Max, Max}, {Max, Max}});
    // No rows, no columns and no flags. A report of a real result that did not wrap is different,
    // as it still has its shape.
    const WrapReport empty;
    EXPECT_EQ(kv::WrapsAddAB(none, square), empty);
    EXPECT_EQ(kv::WrapsAddAB(square, none), empty);
    EXPECT_EQ(kv::WrapsAddAB(wide, square), empty);
    EXPECT_EQ(kv::WrapsSubAB(wide, square), empty);
    EXPECT_EQ(kv::WrapsSubBA(square, wide), empty);
    EXPECT_EQ(kv::WrapsMulAB(wide, square), empty); // 3 columns, 2 rows
    EXPECT_EQ(kv::WrapsMulBA(square, wide), empty);
    EXPECT_EQ(kv::WrapsMulBA(none, square), empty);
    EXPECT_EQ(kv::WrapsScale(kvtest::Marked(0, 4), 2), empty);
    // The counter-check: 2 x 2 times 2 x 3 is allowed, so this report must have a shape. It also
    // shows that the comparison can tell reports apart.
    EXPECT_NE(kv::WrapsMulAB(square, wide), empty);
}

TEST(WrapReport, TransposedMovesEachCellAcross) {
    struct Case {
        const char* name;
        // The braces hold rows, columns, count and then the flags row by row.
        WrapReport report;
        // In the 2 x 3 case the rows are T F T and F T F. Read by columns they are T F, F T and T
        // F, which is the list given for 3 x 2.
        WrapReport transposed;
    } cases[] = {
        {"empty", {}, {}},
        {"1 x 1", {1, 1, 1, {true}}, {1, 1, 1, {true}}},
        {"a row to a column", {1, 3, 1, {false, true, false}}, {3, 1, 1, {false, true, false}}},
        {"2 x 3",
         {2, 3, 3, {true, false, true, false, true, false}},
         {3, 2, 3, {true, false, false, true, true, false}}},
        {"3 x 2, nothing wrapped",
         {3, 2, 0, std::vector<bool>(6)},
         {2, 3, 0, std::vector<bool>(6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::Transposed(c.report), c.transposed);
        // Transposing twice gives the report back, so each case is checked from both sides.
        EXPECT_EQ(kv::Transposed(c.transposed), c.report);
    }
}

// The report of a result, transposed, is the report of the transposed
// result: (A B)^T = B^T A^T, (A + B)^T = A^T + B^T.
TEST(WrapReport, TransposedAgreesWithTheTransposedOperands) {
    // The shapes are chosen so that A B, B A and A + C all exist: 2 x 3, 3 x 2 and 2 x 3.
    const TMatrix a = MatrixOf({{Max, 1, Min}, {65536, -1, 2}});
    const TMatrix b = MatrixOf({{1, Max}, {65536, 0}, {-1, 1}});
    const TMatrix c = MatrixOf({{1, Max, -1}, {Min, 0, 3}});
    TMatrix at, bt, ct;
    kv::Get_Trans(a, at);
    kv::Get_Trans(b, bt);
    kv::Get_Trans(c, ct);
    // Without a marked cell the comparisons below would say little, as two reports with no marks
    // agree wherever the marks would have gone. Here cell (1, 1) is Max + 65536 + 2^31, far beyond
    // the range.
    ASSERT_GT(kv::WrapsMulAB(a, b).count, 0);
    ASSERT_GT(kv::WrapsAddAB(a, c).count, 0);
    EXPECT_EQ(kv::Transposed(kv::WrapsMulAB(a, b)), kv::WrapsMulAB(bt, at));
    EXPECT_EQ(kv::Transposed(kv::WrapsMulAB(b, a)), kv::WrapsMulAB(at, bt));
    EXPECT_EQ(kv::Transposed(kv::WrapsAddAB(a, c)), kv::WrapsAddAB(at, ct));
}

// Computed two ways: a cell is marked exactly when the wrapped result that the
// operation stores differs from the true result in unbounded integers.
TEST(WrapReport, AgreesWithTheOperationsAndTheTrueValues) {
    // A fixed seed, so that the same matrices come up in each run.
    kvtest::Gen g(12);
    using Op = std::optional<kv::Refusal> (*)(const TMatrix&, const TMatrix&, TMatrix&);
    struct Pairing {
        Op op;
        Pair wraps;
        // Swapped says that B is the left operand, so the exact value is computed in the order
        // that the operation uses.
        bool product, swapped;
        int sign; // of B in a sum
    } pairings[] = {
        {kv::AddAB, kv::WrapsAddAB, false, false, 1}, {kv::SubAB, kv::WrapsSubAB, false, false, -1},
        {kv::SubBA, kv::WrapsSubBA, false, true, -1}, {kv::MulAB, kv::WrapsMulAB, true, false, 0},
        {kv::MulBA, kv::WrapsMulBA, true, true, 0},
    };
    for (int rep = 0; rep < 40; ++rep) {
        const int n = kvtest::Between(g, 1, 9);
        // Entries from a few bits to 32, so that some cells wrap and some do not.
        const int bits = kvtest::Between(g, 2, 32);
        auto entry = [&](std::size_t, std::size_t) {
            return static_cast<std::int32_t>(kvtest::Word32(g)) >> (32 - bits);
        };
        const TMatrix a = kvtest::Square(n, g, entry);
        const TMatrix b = kvtest::Square(n, g, entry);
        for (const auto& p : pairings) {
            TMatrix c;
            // The operation returns a refusal or nothing. Both matrices are square of one order,
            // so none of the five may refuse.
            ASSERT_FALSE(p.op(a, b, c));
            const WrapReport r = p.wraps(a, b);
            // With swapped and a sign of -1 the sum below becomes B - A, and a product becomes B
            // A.
            const TMatrix& l = p.swapped ? b : a;
            const TMatrix& rt = p.swapped ? a : b;
            int count = 0;
            for (std::size_t i = 0; i < c.Rows; ++i) {
                for (std::size_t j = 0; j < c.Cols; ++j) {
                    Big exact = 0;
                    if (p.product) {
                        for (std::size_t t = 0; t < l.Cols; ++t) {
                            // One factor is made Big before multiplying; two 32-bit integers would
                            // overflow first and make the reference as wrong as the result.
                            exact += Big(l.Grid[i][t]) * rt.Grid[t][j];
                        }
                    } else {
                        exact = Big(l.Grid[i][j]) + p.sign * Big(rt.Grid[i][j]);
                    }
                    // The stored cell is the true value modulo 2^32, so they differ exactly when
                    // the true value lies outside 32 bits.
                    const bool differs = exact != c.Grid[i][j];
                    count += differs ? 1 : 0;
                    // The report counts its cells from 1, Grid from 0.
                    EXPECT_EQ(r.wrapped(static_cast<int>(i + 1), static_cast<int>(j + 1)), differs);
                }
            }
            EXPECT_EQ(r.count, count);
        }
        // A shift of 31 leaves only 0 or -1 and a shift of 0 any 32-bit value, so factors of all
        // sizes occur.
        const auto k = static_cast<std::int32_t>(kvtest::Word32(g)) >> kvtest::Between(g, 0, 31);
        TMatrix c;
        ASSERT_FALSE(kv::ScaleInto(a, k, c));
        const WrapReport r = kv::WrapsScale(a, k);
        for (std::size_t i = 0; i < c.Rows; ++i) {
            for (std::size_t j = 0; j < c.Cols; ++j) {
                // Computed in Big for the same reason as the products above.
                EXPECT_EQ(r.wrapped(static_cast<int>(i + 1), static_cast<int>(j + 1)),
                          Big(a.Grid[i][j]) * k != c.Grid[i][j]);
            }
        }
    }
}

// False does not mean that the determinant is too large, only that the bound could not show that
// it fits. In the last 2 x 2 case the determinant is 46341 * 46341 - 46340 * 46341 = 46341, and
// the answer is still false.
TEST(DetBoundFits32, Table) {
    TMatrix identity100 = kvtest::Marked(100, 100);
    TMatrix big100 = kvtest::Marked(100, 100);
    for (std::size_t i = 0; i < 100; ++i) {
        for (std::size_t j = 0; j < 100; ++j) {
            identity100.Grid[i][j] = i == j ? 1 : 0;
            big100.Grid[i][j] = Min;
        }
    }
    big100.Grid[99] = {}; // one zero row: the determinant is 0, whatever the rest
    struct Case {
        const char* name;
        TMatrix m;
        // True needs a bound strictly below 2^31 on the magnitude, from the rows or from the
        // columns. 46340 * 46340 is 2147395600 and passes. The single cell Min does not, though it
        // is a 32-bit value itself, because a magnitude has no sign.
        bool fits;
    } cases[] = {
        {"no rows", TMatrix{}, true},
        {"1 x 1 max", MatrixOf({{Max}}), true},
        {"1 x 1 min: |det| = 2^31, not below it", MatrixOf({{Min}}), false},
        {"46340^2 below 2^31", MatrixOf({{46340, 0}, {0, 46340}}), true},
        // The bound is exactly 2^31, and so is the determinant.
        {"diag(65536, 32768): a bound of exactly 2^31", MatrixOf({{65536, 0}, {0, 32768}}), false},
        {"46341^2 above", MatrixOf({{46341, 0}, {0, 46341}}), false},
        {"identity of order 100", identity100, true},
        {"a zero row among minima", big100, true},
        // Rows: 2^40 (2^40 + 1) is too much; columns: 2^41 * 1 is not.
        {"the column norms settle it", MatrixOf({{1 << 20, 0}, {1 << 20, 1}}), true},
        {"and transposed, the row norms", MatrixOf({{1 << 20, 1 << 20}, {0, 1}}), true},
        {"both too large, the determinant fits all the same",
         MatrixOf({{46341, 46340}, {46341, 46341}}), false},
        // No determinant, so none shown that could be wrong; the leading
        // square block alone would not fit.
        {"2 x 3 of minima", MatrixOf({{Min, Min, Min}, {Min, Min, Min}}), true},
        {"3 x 2 of minima", MatrixOf({{Min, Min}, {Min, Min}, {Min, Min}}), true},
        {"0 x 3", kvtest::Marked(0, 3), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::DetBoundFits32(c.m), c.fits);
    }
}

// The bound never claims too much: wherever it says the determinant fits, the
// reference agrees; and for entries of a few bits it says so at low orders.
TEST(DetBoundFits32, SoundOnRandomMatrices) {
    kvtest::Gen g(31);
    // Counts the matrices for which the bound gave its promise, as only these are compared with
    // the reference.
    int settled = 0;
    for (int rep = 0; rep < 300; ++rep) {
        const int n = kvtest::Between(g, 1, 12);
        // 1 bit gives only 0 and -1, where the bound has a good chance; at 32 bits it mostly has
        // none.
        const int bits = kvtest::Between(g, 1, 32);
        const TMatrix m = kvtest::Square(n, g, [&](std::size_t, std::size_t) {
            return static_cast<std::int32_t>(kvtest::Word32(g)) >> (32 - bits);
        });
        if (kv::DetBoundFits32(m)) {
            ++settled;
            // Computed in big integers, so the reference cannot wrap itself.
            const Big det = kvtest::BareissDet(kvtest::BigBlock(m, m.Rows));
            EXPECT_TRUE(det >= Min && det <= Max) << det;
        }
    }
    // A function that always answered false would pass the loop without one comparison. More than
    // 30 of the 300 matrices have to be settled for the test to mean something.
    EXPECT_GT(settled, 30);
}

} // namespace
