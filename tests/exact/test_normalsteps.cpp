/*
 * Checks Hermite and Smith reductions that record each integer operation together with the matrix
 * it leaves behind. A recorded reduction is replayed over big integers from its start matrix, so a
 * wrong operation or factor shows at the step where it occurs. Small matrices pin down steps and
 * results worked by hand. Seeded random ones compare the end results with the direct computations
 * and with the determinantal divisors.
 */
#include "exact/normalsteps.h"

#include "exact/algebra.h"
#include "support/algebraref.h"
#include "support/bigref.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kv::IntegerStep;
using kv::TMatrix;
using kvtest::Big;
using kvtest::MatrixOf;
using Strings = std::vector<std::string>;
using Op = IntegerStep::Op;

// Each step applied anew to the matrix before it, over Boost integers.
void Replay(const kv::NormalFormSteps& s, bool columnsAllowed) {
    std::vector<Big> m;
    for (const std::string& x : s.start) {
        m.emplace_back(x);
    }
    // Entries lie row by row. The reference lets a step change the matrix in place; r and c count
    // from 0, while steps number their lines from 1, hence the - 1 below.
    const auto at = [&](int r, int c) -> Big& {
        return m[static_cast<std::size_t>(r * s.cols + c)];
    };
    for (const IntegerStep& st : s.steps) {
        ASSERT_TRUE(columnsAllowed || !st.columns);
        // A column step touches one entry in each row, a row step one in each column.
        const int lines = st.columns ? s.rows : s.cols;
        for (int k = 0; k < lines; ++k) {
            Big& t = st.columns ? at(k, st.target - 1) : at(st.target - 1, k);
            switch (st.op) {
            case Op::Swap:
                std::swap(t, st.columns ? at(k, st.source - 1) : at(st.source - 1, k));
                break;
            case Op::Negate:
                t = -t;
                break;
            case Op::AddMultiple:
                // Adding a line to itself would scale it by 1 + factor, which in general has no
                // integer inverse.
                ASSERT_NE(st.target, st.source);
                ASSERT_NE(st.factor, "0");
                t += Big(st.factor) * (st.columns ? at(k, st.source - 1) : at(st.source - 1, k));
                break;
            }
        }
        ASSERT_EQ(kvtest::Texts(m), st.after);
    }
    // With no steps recorded, this still requires the start to equal the result.
    EXPECT_EQ(kvtest::Texts(m), s.result);
}

TEST(NormalFormSteps, HermiteByHand) {
    // (2 4; 3 5): С₂ ← С₂ − С₁ gives (1 1), it goes up, С₂ ← С₂ − 2·С₁.
    const kv::NormalFormSteps h = kv::HermiteSteps(MatrixOf({{2, 4}, {3, 5}}));
    // Fatal, because the checks below index the steps.
    ASSERT_EQ(h.steps.size(), 3u);
    EXPECT_EQ(h.steps[0].op, Op::AddMultiple);
    EXPECT_EQ(h.steps[0].target, 2);
    EXPECT_EQ(h.steps[0].factor, "-1");
    EXPECT_EQ(h.steps[0].after, (Strings{"2", "4", "1", "1"}));
    EXPECT_EQ(h.steps[1].op, Op::Swap);
    EXPECT_EQ(h.steps[2].factor, "-2");
    EXPECT_EQ(h.result, (Strings{"1", "1", "0", "2"}));
    // A negative pivot negated, an entry above reduced into 0 .. pivot − 1.
    const kv::NormalFormSteps n = kv::HermiteSteps(MatrixOf({{1, 5}, {0, -3}}));
    // Row 2 becomes (0 3), then row 1 minus row 2 gives (1 2), as 5 - 3 = 2.
    EXPECT_EQ(n.result, (Strings{"1", "2", "0", "3"}));
    EXPECT_EQ(n.steps[0].op, Op::Negate);
    EXPECT_EQ(n.steps[1].factor, "-1");
    EXPECT_TRUE(kv::HermiteSteps(MatrixOf({{1, 0}, {0, 1}})).steps.empty());
    // Seven rows are refused although there are only two columns.
    EXPECT_THROW(kv::HermiteSteps(kvtest::Shaped(7, 2, [](auto, auto) { return 1; })),
                 std::invalid_argument);
}

TEST(NormalFormSteps, SmithByHand) {
    // The classic example: diag(2, 6, 12); D₁ = 2, D₂ = 12, D₃ = 144.
    const TMatrix a = MatrixOf({{2, 4, 4}, {-6, 6, 12}, {10, -4, -16}});
    const kv::NormalFormSteps s = kv::SmithSteps(a);
    EXPECT_EQ(s.result, (Strings{"2", "0", "0", "0", "6", "0", "0", "0", "12"}));
    // Running products of the diagonal: 2, 2·6 = 12, 12·12 = 144, the last being |det|.
    EXPECT_EQ(kv::DeterminantalDivisors(a), (Strings{"2", "12", "144"}));
    Replay(s, true);
    // (2 4; 3 5), det −2: 1 and 2.
    EXPECT_EQ(kv::SmithSteps(MatrixOf({{2, 4}, {3, 5}})).result, (Strings{"1", "0", "0", "2"}));
    // diag(2, 3) is not in Smith form: 2 ∤ 3, so d = 1, 6.
    EXPECT_EQ(kv::SmithSteps(MatrixOf({{2, 0}, {0, 3}})).result, (Strings{"1", "0", "0", "6"}));
    EXPECT_EQ(kv::DeterminantalDivisors(MatrixOf({{2, 0}, {0, 3}})), (Strings{"1", "6"}));
    // All minors are 0, and so is their gcd.
    EXPECT_EQ(kv::DeterminantalDivisors(MatrixOf({{0, 0}, {0, 0}})), (Strings{"0", "0"}));
}

// Every size up to 6 × 6: the steps replay, Hermite ends at ExactHermite,
// Smith's diagonal is ExactSmith with zeros elsewhere, and the invariant
// factors are the quotients of the determinantal divisors.
TEST(NormalFormSteps, AgreeWithTheExactLayer) {
    std::mt19937 gen(6);
    for (int rows = 1; rows <= kv::MaxNormalStepsOrder; ++rows) {
        for (int cols = 1; cols <= kv::MaxNormalStepsOrder; ++cols) {
            for (int rep = 0; rep < 3; ++rep) {
                SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " #" +
                             std::to_string(rep));
                const bool sparse = rep == 2;
                const TMatrix a = kvtest::Shaped(rows, cols, [&](std::size_t, std::size_t) {
                    // Entries run from -9 to 9; the third repetition also zeroes about half of
                    // them, which makes lower ranks likelier.
                    return sparse && gen() % 2 == 0 ? 0 : static_cast<std::int32_t>(gen() % 19) - 9;
                });
                const kv::NormalFormSteps h = kv::HermiteSteps(a);
                // Hermite may use row steps only; Smith below may use both.
                Replay(h, false);
                EXPECT_EQ(h.result, kv::ExactHermite(a));
                const kv::NormalFormSteps s = kv::SmithSteps(a);
                Replay(s, true);
                const Strings d = kv::ExactSmith(a);
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < cols; ++c) {
                        const std::string& x = s.result[static_cast<std::size_t>(r * cols + c)];
                        // d is read only where r == c, so never beyond the shorter side.
                        EXPECT_EQ(x, r == c ? d[static_cast<std::size_t>(r)] : "0");
                    }
                }
                const Strings dd = kv::DeterminantalDivisors(a);
                EXPECT_EQ(kv::InvariantFactorsOf(dd), d);
                Big product = 1;
                for (std::size_t k = 0; k < d.size(); ++k) {
                    product *= Big(d[k]);
                    // Once a factor is 0 the product stays 0, so every later divisor must be "0"
                    // too.
                    EXPECT_EQ(dd[k], product.str());
                }
            }
        }
    }
}

} // namespace
