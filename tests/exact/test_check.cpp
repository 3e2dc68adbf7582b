/*
 * Drives the row-operation reader and writer, the matrix comparison and the answer checkers with
 * hand-worked cases, and sets several of them against a separate reference on random matrices from
 * fixed seeds. Numbers enter as text and become reduced fractions, which the small builders for
 * matrices, vectors and operations rely on. For elimination, a chain of matrices goes in and one
 * check per step comes out, holding a verdict, the operation recognised and the entries that miss
 * it. Two of the random tests also count the cases that reached the branches they are meant for,
 * so a generator that stops producing them fails the test.
 */
#include "exact/check.h"

#include "support/algebraref.h"
#include "support/checkref.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kv {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// operation. The kind is printed as its number, and the rows count from 0, unlike in the notation.
inline void PrintTo(const RowOp& op, std::ostream* os) {
    *os << "RowOp{" << static_cast<int>(op.kind) << ", " << op.target << ", " << op.source << ", "
        << op.factor.num << "/" << op.factor.den << "}";
}

// Found in the same way, also when the misses are elements of a vector that fails a comparison.
inline void PrintTo(const EntryMiss& m, std::ostream* os) {
    *os << "(" << m.row << ", " << m.col << ": want " << m.want.num << "/" << m.want.den << ", got "
        << m.got.num << "/" << m.got.den << ")";
}

} // namespace kv

namespace {

using kv::EntryMiss;
using kv::Fraction;
using kv::RationalMatrix;
using kv::RowOp;
using kv::StepCheck;
using Kind = RowOp::Kind;
using Verdict = StepCheck::Verdict;
using kvtest::Rational;
using kvtest::RatRows;

// "a/b" or "a" as a reduced Fraction.
Fraction Q(const std::string& text) {
    // Text without a slash is read as a whole number. "6/4" splits into 6 and 4 and comes out as
    // 3/2, so expected values may be written unreduced.
    const auto slash = text.find('/');
    const Rational q = slash == std::string::npos ? Rational(kvtest::Big(text))
                                                  : Rational(kvtest::Big(text.substr(0, slash)),
                                                             kvtest::Big(text.substr(slash + 1)));
    return kvtest::FractionOf(q);
}

// Dividing two whole rationals leaves the reduction to the number type; the denominator must not
// be zero.
Rational R(int num, int den) {
    return Rational(kvtest::Big(num)) / Rational(kvtest::Big(den));
}

// Cells are stored in one flat list, row after row, so {{"1", "2"}, {"3", "4"}} becomes a 2 x 2
// matrix with cells 1, 2, 3, 4. The column count is taken from the last row, so all rows given
// must have the same length.
RationalMatrix M(std::initializer_list<std::initializer_list<const char*>> rows) {
    RationalMatrix m;
    m.rows = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        m.cols = static_cast<int>(row.size());
        for (const char* x : row) {
            m.cells.push_back(Q(x));
        }
    }
    return m;
}

// The factor has no part in a swap but still needs a value, and 1/1 is the one the expected
// operations carry.
RowOp Swap(int a, int b) {
    return {Kind::Swap, a, b, {"1", "1"}};
}
// A scale has no second row, which is marked by the source -1.
RowOp Scale(int t, const std::string& f) {
    return {Kind::Scale, t, -1, Q(f)};
}
RowOp Add(int t, int s, const std::string& f) {
    return {Kind::AddMultiple, t, s, Q(f)};
}

// The row count bounds the row numbers that the text may use: "R1 ↔ R4" is refused for 3 rows. An
// empty expected operation means that the reader must refuse the text.
struct ParseCase {
    const char* text;
    int rows;
    std::optional<RowOp> want;
};

// Rows from 1 in the texts, from 0 in the operations.
const ParseCase ParseCases[] = {
    // The program's own notation and the letters, digits and signs.
    {"С₂ ← С₂ − 3·С₁", 3, Add(1, 0, "-3")},
    {"с2 <- с2 - 3 с1", 3, Add(1, 0, "-3")},
    {"R2 <- R2 - 3R1", 3, Add(1, 0, "-3")},
    {"r2 := r2 – 3*r1", 3, Add(1, 0, "-3")},
    {"c2 = c2 + 3⋅c1", 3, Add(1, 0, "3")},
    {"C2=C2+3×C1", 3, Add(1, 0, "3")},
    {"\tR₁₂ ← R₁₂ + R₃", 12, Add(11, 2, "1")},
    {"R12 ← R12 + R3", 12, Add(11, 2, "1")},
    // Swaps: the first row named is the target.
    {"C1 <-> C3", 3, Swap(0, 2)},
    {"R3 ↔ R1", 3, Swap(2, 0)},
    {"r1<=>r2", 2, Swap(0, 1)},
    // Scales.
    {"R2 ← 3/2·R2", 2, Scale(1, "3/2")},
    {"R2 ← 6/4 R2", 2, Scale(1, "3/2")},
    {"R2 ← R2·(−3/2)", 2, Scale(1, "-3/2")},
    {"R2 ← −R2", 2, Scale(1, "-1")},
    {"R2 ← R2/3", 2, Scale(1, "1/3")},
    {"R2 ← R2/(−3)", 2, Scale(1, "-1/3")},
    {"R2 ← (−3/2)R2", 2, Scale(1, "-3/2")},
    {"R2 ← −3R2", 2, Scale(1, "-3")},
    {"R2 *= −2", 2, Scale(1, "-2")},
    {"R2 /= 4", 2, Scale(1, "1/4")},
    {"R2 ×= (2/3)", 2, Scale(1, "2/3")},
    // Additions, in every order and sign.
    {"R2 ← R2 − 3/2R1", 2, Add(1, 0, "-3/2")},
    {"R2 ← R2 + R1·2", 2, Add(1, 0, "2")},
    {"R2 ← R2 − R1/2", 2, Add(1, 0, "-1/2")},
    {"R2 ← 2·R1 + R2", 2, Add(1, 0, "2")},
    {"R2 ← −2R1 + R2", 2, Add(1, 0, "-2")},
    {"R2 ← R1 + R2", 2, Add(1, 0, "1")},
    {"R2 ← −R1 + R2", 2, Add(1, 0, "-1")},
    {"R2 ← R2 + (−2)·R1", 2, Add(1, 0, "-2")},
    {"R2 ← R2 − −2·R1", 2, Add(1, 0, "2")},
    {"R2 ← R2 − (−2)·R1", 2, Add(1, 0, "2")},
    {"R2 += 3R1", 2, Add(1, 0, "3")},
    {"r2 -= 3/2 r1", 2, Add(1, 0, "-3/2")},
    {"R2 −= R1", 2, Add(1, 0, "-1")},
    {"R2 += R1", 2, Add(1, 0, "1")},
    {"R2 += −R1", 2, Add(1, 0, "-1")},
    // Blanks anywhere, even inside a sign or a number.
    {"R2 - = 3 R1", 2, Add(1, 0, "-3")},
    {"R 2 ← R 2 + 1 2 R 1", 2, Add(1, 0, "12")},
    {"R1 2 ↔ R3", 12, Swap(11, 2)},
    // Refused.
    {"", 3, std::nullopt},
    {"R1", 3, std::nullopt},
    {"R1 ↔ R1", 3, std::nullopt},
    {"R1 ↔ R4", 3, std::nullopt},
    {"R0 ← 2R0", 3, std::nullopt},
    {"R99999 ← 2R99999", 100, std::nullopt},
    {"R2 ← R2 + R2", 3, std::nullopt},
    {"R2 ← R1", 3, std::nullopt},
    {"R2 ← 2·R2 + R1", 3, std::nullopt},
    {"R2 ← −R2 + R1", 3, std::nullopt},
    {"R2 ← 0·R2", 3, std::nullopt},
    {"R2 ← R2 + 0R1", 3, std::nullopt},
    {"R2 *= 0", 3, std::nullopt},
    {"R2 ← R2/0", 3, std::nullopt},
    {"R2 ← R2 + 1/0·R1", 3, std::nullopt},
    {"R2 += R2", 3, std::nullopt},
    {"R2 ← R2 + R1 + R3", 3, std::nullopt},
    {"R2 ← R2 + R1, R3 ← R3 − R1", 3, std::nullopt},
    {"R1 ↔ R2 ↔ R3", 3, std::nullopt},
    {"R2 ← R2 + R1 x", 3, std::nullopt},
    {"R2 ← R2 + 2·R1·3", 3, std::nullopt},
    {"R2 ← −−2R2", 3, std::nullopt},
    {"X2 ← X2 + X1", 3, std::nullopt},
    {"R ← R + R1", 3, std::nullopt},
    {"R2 ← R2 + R1", 0, std::nullopt},
};

TEST(ParseRowOp, EveryNotation) {
    for (const ParseCase& c : ParseCases) {
        EXPECT_EQ(kv::ParseRowOp(c.text, c.rows), c.want) << c.text;
    }
}

// Texts strung from the notation's own pieces, most of them no operation:
// none may break the reader, and whatever it accepts is an operation on the
// rows given that reads back from its own text.
TEST(ParseRowOp, PiecesInAnyOrder) {
    // The order of the pieces matters, because the loop below picks openings by position: 1 to 3
    // are rows and 4 to 13 are arrows, equals, swap and plus or minus signs. A piece inserted
    // among them shifts those ranges.
    const char* pieces[] = {
        "R1", "С₂", "c3", "r10", "←",  "<-", "=", ":=", "↔",         "<->", "+",
        "−",  "-",  "–",  "·",   "*",  "×",  "/", "(",  ")",         "2",   "3/4",
        "0",  "+=", "-=", "*=",  "/=", " ",  "R", "₀",  "9999999999"};
    std::mt19937 rng(5);
    // The upper bound of this distribution is inclusive, hence the size less one.
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    int accepted = 0;
    for (int k = 0; k < 20000; ++k) {
        // Mostly a row and a sign first, as an operation begins.
        std::string text = k % 4 == 0 ? "" : std::string(pieces[k % 4]) + pieces[4 + k % 10];
        // One to five random pieces follow the opening. For k = 5 the opening is "С₂" and "<->",
        // and a single piece is added, so a row piece there can complete a swap.
        const int n = 1 + k % 5;
        for (int i = 0; i < n; ++i) {
            text += pieces[piece(rng)];
        }
        const auto op = kv::ParseRowOp(text, 10);
        if (!op) {
            continue;
        }
        ++accepted;
        // The written form may differ from the text that was read, so the operations are compared
        // and not the strings.
        EXPECT_EQ(kv::ParseRowOp(kv::RowOpText(*op), 10), op) << text;
        EXPECT_NE(op->factor.num, "0") << text;
        // The matrix has ten rows of a single 1, matching the row limit given to the reader. An
        // accepted row index outside 0 to 9 would make this call throw.
        EXPECT_NO_THROW(kv::ApplyRowOp(kvtest::RationalOf(RatRows(10, {Rational(1)})), *op))
            << text;
    }
    // Without this floor the test would also pass if the reader refused everything, since the
    // checks above run only on accepted texts.
    EXPECT_GT(accepted, 200);
}

// A factor of 1 is left out, -1 is written as a bare minus, and a negative factor in an addition
// turns the plus into a minus.
TEST(RowOpText, TheStepsNotationReadBack) {
    EXPECT_EQ(kv::RowOpText(Add(1, 0, "-3")), "С₂ ← С₂ − 3·С₁");
    EXPECT_EQ(kv::RowOpText(Add(2, 0, "1")), "С₃ ← С₃ + С₁");
    EXPECT_EQ(kv::RowOpText(Scale(1, "1/3")), "С₂ ← 1/3·С₂");
    EXPECT_EQ(kv::RowOpText(Scale(1, "-1")), "С₂ ← −С₂");
    EXPECT_EQ(kv::RowOpText(Swap(0, 2)), "С₁ ↔ С₃");
    // The indices 99 stand for row 100, so three-digit subscripts have to survive the round trip
    // as well.
    for (const RowOp& op : {Add(11, 99, "-7/12"), Add(0, 1, "1/2"), Add(3, 2, "-1"),
                            Scale(99, "-22/7"), Scale(0, "5"), Swap(10, 0), Swap(0, 10)}) {
        EXPECT_EQ(kv::ParseRowOp(kv::RowOpText(op), 100), op) << kv::RowOpText(op);
    }
}

TEST(ApplyRowOp, AgreesWithTheReference) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> entry(-9, 9);
    const char* factors[] = {"2", "-1", "1/3", "-5/7", "12"};
    for (int k = 0; k < 200; ++k) {
        const int rows = 1 + k % 5;
        const int cols = 1 + (k / 5) % 6;
        RatRows m(static_cast<std::size_t>(rows));
        for (auto& row : m) {
            for (int c = 0; c < cols; ++c) {
                // The numerator lies in -9 to 9. The denominator shifts a second draw to 0 to 18
                // and takes it modulo 4, which gives 1 to 4 and so never zero.
                row.push_back(R(entry(rng), 1 + (entry(rng) + 9) % 4));
            }
        }
        // The two rows are neighbours, wrapping round at the end. They coincide only in a matrix
        // of one row, where a swap exchanges the row with itself and an addition is replaced by a
        // scale, because a row may not be added to itself.
        const int t = k % rows;
        const int s = (k + 1) % rows;
        const RowOp op = k % 3 == 0             ? Swap(t, s)
                         : k % 3 == 1 || s == t ? Scale(t, factors[k % 5])
                                                : Add(t, s, factors[k % 5]);
        EXPECT_EQ(kv::ApplyRowOp(kvtest::RationalOf(m), op),
                  kvtest::RationalOf(kvtest::RefApply(m, op)));
    }
}

// A row index outside the matrix and a zero factor raise different exceptions. The valid scale at
// the end turns (3, 4) into (-3/2, -2) and leaves the other row alone.
TEST(ApplyRowOp, RefusesWhatIsNoOperation) {
    const RationalMatrix m = M({{"1", "2"}, {"3", "4"}});
    EXPECT_THROW(kv::ApplyRowOp(m, Swap(0, 2)), std::out_of_range);
    EXPECT_THROW(kv::ApplyRowOp(m, Add(-1, 0, "1")), std::out_of_range);
    EXPECT_THROW(kv::ApplyRowOp(m, Scale(2, "3")), std::out_of_range);
    EXPECT_THROW(kv::ApplyRowOp(m, Scale(0, "0")), std::invalid_argument);
    EXPECT_THROW(kv::ApplyRowOp(m, Add(0, 1, "0")), std::invalid_argument);
    EXPECT_EQ(kv::ApplyRowOp(m, Scale(1, "-1/2")), M({{"1", "2"}, {"-3/2", "-2"}}));
}

// The matrices differ at (0, 1) and (1, 0), and the misses must come in that order, row by row.
// Matrices of different shape have no entries to pair up, so they raise an exception and not a
// list of misses.
TEST(CompareMatrices, EveryMissInRowOrder) {
    const RationalMatrix want = M({{"1", "1/2"}, {"0", "-3"}});
    const RationalMatrix got = M({{"1", "1/3"}, {"2", "-3"}});
    EXPECT_EQ(kv::CompareMatrices(want, got),
              (std::vector<EntryMiss>{{0, 1, Q("1/2"), Q("1/3")}, {1, 0, Q("0"), Q("2")}}));
    EXPECT_TRUE(kv::CompareMatrices(want, want).empty());
    EXPECT_THROW(kv::CompareMatrices(want, M({{"1", "2"}})), std::invalid_argument);
}

// One step of a chain, described by the matrix it arrives at. For a wrong step the operation is
// the one the checker takes the student to have meant, if it finds one, and each miss holds the
// entry that operation would have given beside the entry written.
struct StepCase {
    const char* what;
    RationalMatrix next;
    Verdict verdict;
    std::optional<RowOp> op;
    std::vector<EntryMiss> misses;
};

void ExpectStep(const StepCheck& got, const StepCase& want) {
    EXPECT_EQ(got.verdict, want.verdict) << want.what;
    EXPECT_EQ(got.op, want.op) << want.what;
    EXPECT_EQ(got.misses, want.misses) << want.what;
}

// A notebook's elimination with each kind of slip; every step after a slip
// goes on from the student's own matrix.
TEST(CheckChain, EachKindOfSlip) {
    const RationalMatrix start =
        M({{"1", "2", "-1", "3"}, {"2", "5", "1", "4"}, {"3", "1", "2", "1"}});
    // The order is part of the data, since each matrix is the start of the step below it. In the
    // second step, row 3 less three times row 1 ends in 1 - 9 = -8, but -9 is written. The third
    // step starts from that -9 and wants -9 + 5·(-2) = -19. Where two rows change and one has
    // slipped, only the slipped one is reported: 9/2 + 7 = 23/2 is wanted, and the doubled first
    // row is no miss. A valid step names an operation only when a single one explains it.
    const std::vector<StepCase> steps = {
        {"an addition",
         M({{"1", "2", "-1", "3"}, {"0", "1", "3", "-2"}, {"3", "1", "2", "1"}}),
         Verdict::Valid,
         Add(1, 0, "-2"),
         {}},
        {"a wrong entry",
         M({{"1", "2", "-1", "3"}, {"0", "1", "3", "-2"}, {"0", "-5", "5", "-9"}}),
         Verdict::Wrong,
         Add(2, 0, "-3"),
         {{2, 3, Q("-8"), Q("-9")}}},
        {"a sign slip in one column",
         M({{"1", "2", "-1", "3"}, {"0", "1", "3", "-2"}, {"0", "0", "20", "1"}}),
         Verdict::Wrong,
         Add(2, 1, "5"),
         {{2, 3, Q("-19"), Q("1")}}},
        {"a wrong factor in a scale",
         M({{"1", "2", "-1", "3"}, {"0", "1", "3", "-2"}, {"0", "0", "1", "1/2"}}),
         Verdict::Wrong,
         Scale(2, "1/20"),
         {{2, 3, Q("1/20"), Q("1/2")}}},
        {"a swap with a slip",
         M({{"0", "1", "3", "-2"}, {"1", "2", "-1", "4"}, {"0", "0", "1", "1/2"}}),
         Verdict::Wrong,
         Swap(0, 1),
         {{1, 3, Q("3"), Q("4")}}},
        {"several operations at once",
         M({{"0", "1", "0", "-7/2"}, {"1", "2", "0", "9/2"}, {"0", "0", "1", "1/2"}}),
         Verdict::Valid,
         std::nullopt,
         {}},
        {"several at once, one of them slipped",
         M({{"0", "2", "0", "-7"}, {"1", "0", "0", "11/2"}, {"0", "0", "1", "1/2"}}),
         Verdict::Wrong,
         Add(1, 0, "-2"),
         {{1, 3, Q("23/2"), Q("11/2")}}},
        {"a copied row with a slip",
         M({{"0", "1", "0", "-7/2"}, {"1", "0", "0", "11/2"}, {"0", "0", "1", "3/2"}}),
         Verdict::Wrong,
         std::nullopt,
         {{2, 3, Q("1/2"), Q("3/2")}}},
        {"a swap",
         M({{"1", "0", "0", "11/2"}, {"0", "1", "0", "-7/2"}, {"0", "0", "1", "3/2"}}),
         Verdict::Valid,
         Swap(0, 1),
         {}},
        {"nothing done",
         M({{"1", "0", "0", "11/2"}, {"0", "1", "0", "-7/2"}, {"0", "0", "1", "3/2"}}),
         Verdict::Valid,
         std::nullopt,
         {}},
        {"a scale and an addition in one row",
         M({{"1", "0", "0", "11/2"}, {"0", "1", "0", "-7/2"}, {"1", "0", "2", "17/2"}}),
         Verdict::Valid,
         std::nullopt,
         {}},
        {"a scale",
         M({{"1", "0", "0", "11/2"}, {"0", "-2", "0", "7"}, {"1", "0", "2", "17/2"}}),
         Verdict::Valid,
         Scale(1, "-2"),
         {}},
        {"a column dropped",
         M({{"1", "0", "0"}, {"0", "-2", "0"}, {"1", "0", "2"}}),
         Verdict::ColumnsChanged,
         std::nullopt,
         {}},
    };
    // With the start in front, check k covers the step from matrix k to matrix k + 1, so there is
    // one check fewer than there are matrices.
    std::vector<RationalMatrix> chain{start};
    for (const StepCase& s : steps) {
        chain.push_back(s.next);
    }
    const std::vector<StepCheck> got = kv::CheckChain(chain);
    ASSERT_EQ(got.size(), steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ExpectStep(got[k], steps[k]);
    }
}

TEST(CheckChain, RowsDroppedOrAdded) {
    // A dropped row must still follow from the rows kept: (0, 1, 1) may go because it is (1, 3, 4)
    // - (1, 2, 3). Dropping (1, 3, 4) next is wrong, as it is no multiple of the one row left.
    const std::vector<RationalMatrix> chain = {
        M({{"1", "2", "3"}, {"2", "4", "6"}, {"0", "1", "1"}}),
        M({{"1", "2", "3"}, {"0", "0", "0"}, {"0", "1", "1"}}), // an addition
        M({{"1", "2", "3"}, {"0", "1", "1"}}),                  // a zero row dropped
        M({{"1", "2", "3"}, {"0", "1", "1"}, {"1", "3", "4"}}), // a sum added
        M({{"1", "2", "3"}, {"1", "3", "4"}}),                  // a dependent row dropped
        M({{"1", "2", "3"}}),                                   // a row lost
        M({{"1", "2", "3"}, {"2", "4", "6"}}),                  // a repeated row
    };
    const std::vector<StepCheck> got = kv::CheckChain(chain);
    ASSERT_EQ(got.size(), 6u);
    const Verdict want[] = {Verdict::Valid, Verdict::Valid, Verdict::Valid,
                            Verdict::Valid, Verdict::Wrong, Verdict::Valid};
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].verdict, want[k]) << k;
        EXPECT_TRUE(got[k].misses.empty()) << k;
        // Only the first step keeps its number of rows and is a single operation. Steps that add
        // or drop rows name no operation and list no misses, even when the verdict is wrong.
        EXPECT_EQ(got[k].op, k == 0 ? std::optional<RowOp>(Add(1, 0, "-2")) : std::nullopt) << k;
    }
    // A single matrix has no step, so the result is empty, while a chain without matrices is
    // refused.
    EXPECT_TRUE(kv::CheckChain({M({{"5"}})}).empty());
    EXPECT_THROW(kv::CheckChain({}), std::invalid_argument);
    // The braces hold two cells, 1/0 and 1/1, so the shape is right and it is the zero denominator
    // that must be refused.
    EXPECT_THROW(kv::CheckChain({M({{"1", "2"}}), RationalMatrix{1, 2, {{"1", "0"}, {"1", "1"}}}}),
                 std::invalid_argument);
}

// The rule is stronger than the same row space: a slip in an invertible
// matrix keeps it invertible, but the row is no combination of two rows.
TEST(CheckChain, ASlipInAnInvertibleMatrixIsCaught) {
    // The second row is right: (1, 3, 1) less half of (2, 1, 0) is (0, 5/2, 1). The third row, (0,
    // 1, 5), can be made from the old rows only with the factors 1/18, -1/9 and 23/18, so it needs
    // all three of them.
    const auto got = kv::CheckChain({M({{"2", "1", "0"}, {"1", "3", "1"}, {"0", "1", "4"}}),
                                     M({{"2", "1", "0"}, {"0", "5/2", "1"}, {"0", "1", "5"}})});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].verdict, Verdict::Wrong);
}

// Random steps, right and slipped, against the reference.
TEST(CheckChain, AgreesWithTheReference) {
    std::mt19937 rng(2027);
    // Both ends are inclusive. All draws share one generator, so adding, removing or reordering a
    // call changes every case after it.
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const char* factors[] = {"2", "-1", "1/2", "-3", "3/4", "-2/3"};
    int wrong = 0, guessed = 0;
    for (int k = 0; k < 1500; ++k) {
        const int rows = pick(1, 5);
        const int cols = pick(1, 6);
        RatRows m(static_cast<std::size_t>(rows));
        for (auto& row : m) {
            for (int c = 0; c < cols; ++c) {
                // Zeros often, so that rows are dependent now and then.
                row.push_back(R(pick(0, 2) == 0 ? 0 : pick(-4, 4), pick(1, 2)));
            }
        }
        RatRows n = m;
        const int ops = pick(1, 2);
        for (int o = 0; o < ops; ++o) {
            const int t = pick(0, rows - 1);
            const int s = pick(0, rows - 1);
            const char* f = factors[pick(0, 5)];
            // A swap comes up one time in three and may name the same row twice. Otherwise equal
            // rows give a scale, so that no row is added to itself.
            const RowOp op = pick(0, 2) == 0 ? Swap(t, s) : s == t ? Scale(t, f) : Add(t, s, f);
            n = kvtest::RefApply(n, op);
        }
        // Two of the six outcomes spoil entries, one drops a row, one repeats a row, and the
        // remaining two leave the step correct.
        switch (pick(0, 5)) {
        case 0:
        case 1: {
            const int slips = pick(1, 3);
            for (int i = 0; i < slips; ++i) {
                auto& x = n[static_cast<std::size_t>(pick(0, rows - 1))]
                           [static_cast<std::size_t>(pick(0, cols - 1))];
                // What is added is always positive, so slips that land on the same entry add up
                // and cannot cancel each other.
                x += R(pick(1, 3), 1);
            }
            break;
        }
        case 2:
            // A matrix of one row is left as it is, since dropping that row would leave a matrix
            // without rows.
            if (rows > 1) {
                n.erase(n.begin() + pick(0, rows - 1));
            }
            break;
        case 3:
            // The standard lets push_back take an element of the same vector, even when the vector
            // has to grow.
            n.push_back(n[static_cast<std::size_t>(pick(0, rows - 1))]);
            break;
        default:
            break;
        }
        const auto got = kv::CheckChain({kvtest::RationalOf(m), kvtest::RationalOf(n)});
        const StepCheck want = kvtest::RefCheckStep(m, n);
        ASSERT_EQ(got.size(), 1u);
        const std::string at = "case " + std::to_string(k);
        EXPECT_EQ(got[0].verdict, want.verdict) << at;
        EXPECT_EQ(got[0].op, want.op) << at;
        EXPECT_EQ(got[0].misses, want.misses) << at;
        // The counts follow the reference and not the checker, so they measure the generated cases
        // themselves.
        wrong += want.verdict == Verdict::Wrong ? 1 : 0;
        guessed += !want.misses.empty() ? 1 : 0;
    }
    // The cases reach every branch: slips that are found and slips that are
    // not.
    EXPECT_GT(wrong, 200);
    // Misses are listed only where an intended operation or row was found, so this floor shows
    // that such guesses are compared often enough.
    EXPECT_GT(guessed, 100);
}

TEST(CheckChain, SafeFromManyThreads) {
    const std::vector<RationalMatrix> chain = {
        M({{"1", "2", "-1", "3"}, {"2", "5", "1", "4"}, {"3", "1", "2", "1"}}),
        M({{"1", "2", "-1", "3"}, {"0", "1", "3", "-2"}, {"0", "-5", "5", "-9"}})};
    const auto want = kv::CheckChain(chain);
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed. This would not hold for
    // std::vector<bool>, whose elements share bytes.
    std::vector<int> same(4, 0);
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        threads.emplace_back([&, i] {
            for (int k = 0; k < 50; ++k) {
                const auto got = kv::CheckChain(chain);
                same[static_cast<std::size_t>(i)] +=
                    got[0].op == want[0].op && got[0].misses == want[0].misses ? 1 : 0;
            }
        });
    }
    // The counts may be read only after every thread has been joined.
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(same, std::vector<int>(4, 50));
}

using kv::BasisCheck;
using kv::RationalVector;
using kvtest::MatrixOf;

// Entries go through the same reading as matrix cells, so "1/2" and "-3" can be mixed.
RationalVector V(std::initializer_list<const char*> xs) {
    RationalVector v;
    for (const char* x : xs) {
        v.push_back(Q(x));
    }
    return v;
}

TEST(CheckKernelBasis, EachVerdict) {
    // Rank 2, the kernel spanned by (1, -2, 1, 0) and (0, -1, 0, 1).
    const kv::TMatrix a = MatrixOf({{1, 0, -1, 0}, {0, 1, 2, 1}, {1, 1, 1, 1}});
    // Both vectors give zero in every row of the matrix, while (1, 0, 0, 0) gives (1, 0, 1) and so
    // is no solution.
    const RationalVector v1 = V({"1", "-2", "1", "0"});
    const RationalVector v2 = V({"0", "-1", "0", "1"});
    const RationalVector bad = V({"1", "0", "0", "0"});
    // The index names the vector at fault, counted from 0, and is -1 when the verdict concerns the
    // set as a whole.
    struct Case {
        const char* what;
        std::vector<RationalVector> vectors;
        BasisCheck::Verdict verdict;
        int index;
    };
    // The second basis begins with half the sum of the two vectors, which spans the same kernel
    // together with the second one. A vector that is no solution outweighs an earlier repeat: in
    // {v1, v1, bad} the verdict points to index 2, not 1.
    const Case cases[] = {
        {"a basis", {v1, v2}, BasisCheck::Verdict::Right, -1},
        {"another basis", {V({"1/2", "-3/2", "1/2", "1/2"}), v2}, BasisCheck::Verdict::Right, -1},
        {"one missing", {v1}, BasisCheck::Verdict::TooFew, -1},
        {"none", {}, BasisCheck::Verdict::TooFew, -1},
        {"a repeat", {v1, V({"-2", "4", "-2", "0"})}, BasisCheck::Verdict::Dependent, 1},
        {"a zero vector first", {V({"0", "0", "0", "0"}), v1}, BasisCheck::Verdict::Dependent, 0},
        {"no solution after a repeat", {v1, v1, bad}, BasisCheck::Verdict::NotSolution, 2},
        {"a sum of the two", {v1, v2, V({"1", "-3", "1", "1"})}, BasisCheck::Verdict::Dependent, 2},
    };
    for (const Case& c : cases) {
        const BasisCheck got = kv::CheckKernelBasis(a, c.vectors);
        EXPECT_EQ(got.verdict, c.verdict) << c.what;
        EXPECT_EQ(got.index, c.index) << c.what;
        // The size wanted depends on the matrix alone, 4 columns less rank 2, whatever vectors are
        // given.
        EXPECT_EQ(got.want, 2) << c.what;
    }
    // The determinant is -2, so the kernel holds only zero and the empty list is its correct
    // basis.
    const BasisCheck trivial = kv::CheckKernelBasis(MatrixOf({{1, 2}, {3, 4}}), {});
    EXPECT_EQ(trivial.verdict, BasisCheck::Verdict::Right);
    EXPECT_EQ(trivial.want, 0);
    EXPECT_THROW(kv::CheckKernelBasis(a, {V({"1", "2", "3"})}), std::invalid_argument);
}

// The reference's own kernel basis is always right, and dropping or
// doubling one of its vectors always says so.
TEST(CheckKernelBasis, AgreesWithTheReference) {
    std::mt19937 rng(11);
    for (int k = 0; k < 60; ++k) {
        const int rows = 1 + k % 4;
        const int cols = 1 + (k / 4) % 6;
        kv::TMatrix a;
        a.Rows = static_cast<std::uint8_t>(rows);
        a.Cols = static_cast<std::uint8_t>(cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                // The last row is multiplied by 0, which keeps the rank below the number of rows.
                // With a single row the whole matrix is zero and every vector belongs to the
                // kernel.
                a.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    std::uniform_int_distribution<int>(-2, 2)(rng) * (r == rows - 1 ? 0 : 1);
            }
        }
        std::vector<RationalVector> basis;
        for (const auto& v : kvtest::RefNullSpace(kvtest::BigPart(a))) {
            RationalVector x;
            for (const auto& e : v) {
                // The reference vectors have whole entries, hence the denominator 1.
                x.push_back({e.str(), "1"});
            }
            basis.push_back(x);
        }
        // The kernel has as many dimensions as there are columns less the rank, which checks the
        // reference against itself before its basis is used.
        const int want = cols - kvtest::RefRank(a);
        ASSERT_EQ(static_cast<int>(basis.size()), want);
        EXPECT_EQ(kv::CheckKernelBasis(a, basis).verdict, BasisCheck::Verdict::Right) << k;
        // A trivial kernel has no vector to drop or repeat.
        if (!basis.empty()) {
            auto fewer = basis;
            fewer.pop_back();
            EXPECT_EQ(kv::CheckKernelBasis(a, fewer).verdict, BasisCheck::Verdict::TooFew) << k;
            auto doubled = basis;
            // The copy goes to the end, behind a full set of independent vectors, so the first
            // dependent index equals the size of the basis.
            doubled.push_back(basis.front());
            const BasisCheck d = kv::CheckKernelBasis(a, doubled);
            EXPECT_EQ(d.verdict, BasisCheck::Verdict::Dependent) << k;
            EXPECT_EQ(d.index, want) << k;
        }
    }
}

TEST(CheckGeneralSolution, EachVerdict) {
    using G = kv::GeneralCheck::Verdict;
    const kv::TMatrix a = MatrixOf({{1, 1, 0}, {0, 1, 1}});
    const kv::TMatrix b = kvtest::Column({3, 5});
    // The particular solution gives 0 + 3 = 3 and 3 + 2 = 5. The vector below gives zero in both
    // rows and spans the kernel, as 3 columns less rank 2 leave one dimension.
    const RationalVector x0 = V({"0", "3", "2"});
    const RationalVector v = V({"1", "-1", "1"});
    auto got = kv::CheckGeneralSolution(a, b, x0, {v});
    EXPECT_EQ(got.verdict, G::Right);
    EXPECT_EQ(got.basis.verdict, BasisCheck::Verdict::Right);
    EXPECT_EQ(got.basis.want, 1);
    // This is the same solution set written differently: the particular solution is moved by -1/2
    // of the kernel vector, and the basis vector is multiplied by -2.
    got = kv::CheckGeneralSolution(a, b, V({"-1/2", "7/2", "3/2"}), {V({"-2", "2", "-2"})});
    EXPECT_EQ(got.verdict, G::Right);
    // The second equation gives 3 + 3 = 6 in place of 5, so the row reported is 1, counted from 0.
    got = kv::CheckGeneralSolution(a, b, V({"0", "3", "3"}), {v});
    EXPECT_EQ(got.verdict, G::ParticularWrong);
    EXPECT_EQ(got.row, 1);
    got = kv::CheckGeneralSolution(a, b, x0, {V({"1", "1", "1"})});
    EXPECT_EQ(got.verdict, G::BasisWrong);
    EXPECT_EQ(got.basis.verdict, BasisCheck::Verdict::NotSolution);
    got = kv::CheckGeneralSolution(a, b, x0, {});
    EXPECT_EQ(got.verdict, G::BasisWrong);
    EXPECT_EQ(got.basis.verdict, BasisCheck::Verdict::TooFew);
    // The second row asks for twice the left side of the first but 3 in place of 2. The system has
    // no solution, and that is the verdict even though (1, 0) satisfies the first equation.
    got = kv::CheckGeneralSolution(MatrixOf({{1, 1}, {2, 2}}), kvtest::Column({1, 3}),
                                   V({"1", "0"}), {});
    EXPECT_EQ(got.verdict, G::NoSolutions);
    EXPECT_THROW(kv::CheckGeneralSolution(a, b, V({"1", "2"}), {}), std::invalid_argument);
    EXPECT_THROW(kv::CheckGeneralSolution(a, b, x0, {V({"1"})}), std::invalid_argument);
    EXPECT_THROW(kv::CheckGeneralSolution(a, kvtest::Column({1, 2, 3}), x0, {}),
                 std::invalid_argument);
}

TEST(CheckEigenpair, EachVerdict) {
    const kv::TMatrix a = MatrixOf({{2, 1}, {1, 2}}); // 3 with (1, 1), 1 with (1, -1)
    EXPECT_EQ(kv::CheckEigenpair(a, Q("3"), V({"1", "1"})), kv::EigenCheck::Right);
    EXPECT_EQ(kv::CheckEigenpair(a, Q("1"), V({"-1/2", "1/2"})), kv::EigenCheck::Right);
    // Zero satisfies the equation for any number, so it needs a verdict of its own even beside a
    // true eigenvalue.
    EXPECT_EQ(kv::CheckEigenpair(a, Q("3"), V({"0", "0"})), kv::EigenCheck::ZeroVector);
    EXPECT_EQ(kv::CheckEigenpair(a, Q("2"), V({"1", "1"})), kv::EigenCheck::NotEigenvalue);
    EXPECT_EQ(kv::CheckEigenpair(a, Q("1/3"), V({"1", "1"})), kv::EigenCheck::NotEigenvalue);
    // Here 1 is an eigenvalue, but the matrix sends (1, 1) to (3, 3), so only the vector is at
    // fault. Above, 2 and 1/3 fail as numbers already.
    EXPECT_EQ(kv::CheckEigenpair(a, Q("1"), V({"1", "1"})), kv::EigenCheck::NotEigenvector);
    EXPECT_THROW(kv::CheckEigenpair(a, Q("1"), V({"1"})), std::invalid_argument);
    EXPECT_THROW(kv::CheckEigenpair(MatrixOf({{1, 2}}), Q("1"), V({"1"})), std::invalid_argument);
}

// A record filled by hand may claim more rows than the grid holds.
TEST(CheckAnswers, CountsPastTheGridAreRefused) {
    kv::TMatrix big;
    big.Rows = 101;
    big.Cols = 101;
    EXPECT_THROW(kv::ToRational(big), std::invalid_argument);
    EXPECT_THROW(kv::CheckKernelBasis(big, {}), std::invalid_argument);
    // The vector has 101 entries to match the claimed columns, so a mismatch in length cannot be
    // the reason for the exception.
    EXPECT_THROW(kv::CheckEigenpair(big, Q("1"), RationalVector(101, Q("1"))),
                 std::invalid_argument);
    kv::TMatrix a = MatrixOf({{1}});
    // Only the columns are overstated here, and the particular solution is again given the claimed
    // length.
    a.Cols = 200;
    EXPECT_THROW(kv::CheckGeneralSolution(a, kvtest::Column({1}), RationalVector(200, Q("0")), {}),
                 std::invalid_argument);
}

} // namespace
