// Determinants along a chosen line, the adjugate with every minor, the
// matrix method and Cramer written out: textbook examples with their
// working, and agreement with independent references at larger orders.
#include "solution/expansionwork.h"
#include "solution/inversework.h"
#include "solution/taskoptions.h"
#include "solution/tasks.h"

#include "exact/algebra.h"
#include "support/algebraref.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/doclines.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kv::ExpansionLine;
using kv::Formula;
using kv::MathDoc;
using kv::TMatrix;
using kvtest::Big;
using kvtest::MatrixOf;

// The value after the last " = " of the last line that starts with `head`.
std::string ValueOf(const MathDoc& d, const std::string& head) {
    // Stays empty when no line starts with the head, which the order 6 check below relies on.
    // Later matches overwrite earlier ones.
    std::string found;
    for (const std::string& l : kvtest::DocLines(d)) {
        if (l.starts_with(head)) {
            // The last " = " is taken because a line may show its working: "A₁₂ = (−1)¹⁺²·M₁₂ =
            // −(−3) = 3" yields 3. The heads passed in this file contain " = " themselves, so one
            // is found in a matching line.
            found = l.substr(l.rfind(" = ") + 3);
        }
    }
    // The typographic minus takes several bytes in UTF-8, so its own size is cut off and a hyphen
    // put in its place. The result can then be compared with the str() of a reference number.
    return found.starts_with("−") ? "-" + found.substr(std::string("−").size()) : found;
}

void ExpectTextbookSigns(const MathDoc& d) {
    // An empty string from the checker means no fault; otherwise the fault is shown together with
    // the whole page.
    EXPECT_EQ(kvtest::TextbookSignsFault(d), "") << kv::PlainText(d);
}

// Column 2 has three zeros, more than any other row or column, so it is the best line. Its one
// nonzero entry, 1 in row 3, has sign (−1)³⁺² = −1 and minor −30, which gives the determinant 30.
const TMatrix Four = MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});

struct LineCase {
    const char* name;
    // Without a value the choice of line is left to the expansion.
    std::optional<ExpansionLine> line;
    // Lines that must appear on the page; others may stand between them.
    std::vector<std::string> lines;
};

TEST(ExpansionWork, TheLineAsChosen) {
    // Whichever line is taken, the value is 30, and zero entries give no term. Row 1 has 1, 2 and
    // −1: the last stands at an odd place, so its two minuses cancel and the term is +1·15. In row
    // 4 both nonzero entries, 1 and 5, stand at odd places, hence (−1)·10 − 5·(−8) = 30.
    const LineCase cases[] = {
        {"best",
         std::nullopt,
         {"Разложим по столбцу 2 — лучшая линия: в нём больше всего нулей.",
          "det A = (−1)·(−30) = 30"}},
        {"row 1 chosen",
         ExpansionLine{true, 1},
         {"Разложим по строке 1, как задано (больше всего нулей — в столбце 2).",
          "det A = 1·25 + 2·(−5) + 1·15 = 25 − 10 + 15 = 30"}},
        {"column 2 chosen, the best",
         ExpansionLine{false, 2},
         {"Разложим по столбцу 2, как задано; это и есть лучшая линия: в нём больше всего "
          "нулей."}},
        {"row 4 chosen", ExpansionLine{true, 4}, {"det A = (−1)·10 − 5·(−8) = −10 + 40 = 30"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MathDoc d = kv::ExpansionWork(Four, Formula("det A"), c.line);
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(kvtest::HasLine(d, line)) << line << "\n" << kv::PlainText(d);
        }
        ExpectTextbookSigns(d);
    }
    // Lines are numbered from 1, so row 5 of an order 4 matrix is out of range. A matrix of order
    // 1 is refused as well.
    EXPECT_THROW(kv::ExpansionWork(Four, Formula("det A"), ExpansionLine{true, 5}),
                 std::invalid_argument);
    EXPECT_THROW(kv::ExpansionWork(MatrixOf({{1}}), Formula("det A")), std::invalid_argument);
}

// Orders 2 to 5, every row and every column: the value is Bareiss's.
TEST(ExpansionWork, EveryLineAgreesWithBareiss) {
    // A fixed seed makes each run test the same matrices, so a failure can be repeated.
    std::mt19937 gen(4);
    for (int n = 2; n <= kv::MaxExpandedOrder; ++n) {
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t, std::size_t) {
            // About a third of the entries are zero, so the skipping of terms is exercised. The
            // rest lie in −9..9; the cast comes before the subtraction because the generator is
            // unsigned and 0 − 9 would wrap.
            return gen() % 3 == 0 ? 0 : static_cast<std::int32_t>(gen() % 19) - 9;
        });
        const std::string det = kvtest::BareissDet(kvtest::BigBlock(a, n)).str();
        for (bool row : {true, false}) {
            for (int i = 1; i <= n; ++i) {
                SCOPED_TRACE(std::to_string(n) + (row ? " row " : " column ") + std::to_string(i));
                const MathDoc d = kv::ExpansionWork(a, Formula("det A"), ExpansionLine{row, i});
                // The last line for det A holds the final value, after any lines with the working.
                EXPECT_EQ(ValueOf(d, "det A = "), det);
                ExpectTextbookSigns(d);
            }
        }
    }
}

TEST(AdjugateFullWork, TextbookWorking) {
    // The determinant is 2·4 − 1·7 = 1, so the inverse equals the adjugate and the page writes no
    // factor before it. The minor M₁₂ = 7 stands at an odd place and becomes the cofactor −7.
    const MathDoc d = kv::AdjugateFullWork(MatrixOf({{2, 1}, {7, 4}}));
    for (const char* line :
         {"A₁₂ = (−1)¹⁺²·M₁₂ = −7", "A₂₂ = (−1)²⁺²·M₂₂ = 2", "M₁₂ = 7", "Ã = (Aᵢⱼ)ᵀ = [  4  −1 ]",
          "A⁻¹ = Ã = [  4  −1 ]", "A·A⁻¹ = [ 2  1 ]·[  4  −1 ] = [ 1  0 ]", "Верно: A·A⁻¹ = E."}) {
        EXPECT_TRUE(kvtest::HasLine(d, line)) << line << "\n" << kv::PlainText(d);
    }
    ExpectTextbookSigns(d);
    // A negative minor at an odd place: −(−3) = 3.
    const MathDoc n = kv::AdjugateFullWork(MatrixOf({{1, 2}, {-3, 4}}));
    EXPECT_TRUE(kvtest::HasLine(n, "A₁₂ = (−1)¹⁺²·M₁₂ = −(−3) = 3")) << kv::PlainText(n);
    // Here 1·4 − 2·2 = 0, so the page has to say there is no inverse.
    EXPECT_TRUE(
        kvtest::HasLine(kv::AdjugateFullWork(MatrixOf({{1, 2}, {2, 4}})),
                        "Определитель равен нулю: матрица вырождена, обратной матрицы нет."));
}

// Orders 1 to 6: every cofactor on the page against the reference, the
// check holds; order 6 has the values alone.
TEST(AdjugateFullWork, AgreesWithTheReferences) {
    std::mt19937 gen(55);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t r, std::size_t c) {
            // A 5 on the diagonal against −3..3 elsewhere favours an invertible matrix but does
            // not ensure it from order 3 on. A new seed or range must still give nonzero
            // determinants, because the check A·A⁻¹ = E is required for each order below.
            return r == c ? 5 : static_cast<std::int32_t>(gen() % 7) - 3;
        });
        const MathDoc d = kv::AdjugateFullWork(a);
        const auto ref = kvtest::RefCofactors(kvtest::BigBlock(a, static_cast<std::size_t>(n)));
        const std::string text = kv::PlainText(d);
        // Order 1 skips the cofactor lines and has just the final check and the signs tested.
        for (int i = 1; i <= n && n >= 2; ++i) {
            for (int j = 1; j <= n; ++j) {
                // The name is printed by the same code as the page, so its subscripts match the
                // page's characters exactly.
                const std::string head = kv::PlainText(
                    MathDoc{{{kv::MathLine::Kind::Formula,
                              Formula().indexed("A", std::to_string(i) + std::to_string(j))}}});
                // Drops the line end that follows the printed name. Adding "(−1)" picks the line
                // that works out the cofactor, not another line about the same name.
                const std::string name = head.substr(0, head.size() - 1) + " = (−1)";
                if (n <= kv::MaxFullAdjugateOrder) {
                    EXPECT_EQ(ValueOf(d, name),
                              ref[static_cast<std::size_t>((i - 1) * n + j - 1)].str())
                        << name;
                } else {
                    // Above the limit no line with the working may appear, so the search comes
                    // back empty.
                    EXPECT_EQ(ValueOf(d, name), "");
                }
            }
        }
        EXPECT_NE(text.find("Верно: A·A⁻¹ = E."), std::string::npos);
        ExpectTextbookSigns(d);
    }
}

TEST(SystemFullWork, TextbookWorking) {
    const MathDoc c = kv::CramerFullWork(MatrixOf({{2, 1, -1}, {1, 3, 2}, {3, -1, 1}}),
                                         kvtest::Column({1, 13, 6}));
    // The six products of the order 3 rule are shown with their signs: 6 + 6 + 1 + 9 + 4 − 1 = 25.
    // The quotients are then reduced: 35/25 = 7/5 and 85/25 = 17/5.
    for (const char* line : {"D = det A = 6 + 6 + 1 − (−9) − (−4) − 1 = 25",
                             "x₁ = D₁/D = 35/25 = 7/5", "x₃ = D₃/D = 85/25 = 17/5"}) {
        EXPECT_TRUE(kvtest::HasLine(c, line)) << line << "\n" << kv::PlainText(c);
    }
    EXPECT_NE(kv::PlainText(c).find("Верно: A·x = B."), std::string::npos);
    const MathDoc m = kv::MatrixMethodFullWork(MatrixOf({{2, 1}, {7, 4}}), kvtest::Column({1, 2}),
                                               kv::InverseMethod::GaussJordan);
    // The inverse is (4 −1; −7 2). Multiplied by (1, 2) it gives 4 − 2 = 2 and −7 + 4 = −3.
    // Negative factors stand in brackets unless they open a product's line as a plain number.
    for (const char* line : {"x₁ = 4·1 + (−1)·2 = 2", "x₂ = (−7)·1 + 2·2 = −3",
                             "Шаг 1. Строку 1 умножим на 1/2    С₁ ← 1/2·С₁"}) {
        EXPECT_TRUE(kvtest::HasLine(m, line)) << line << "\n" << kv::PlainText(m);
    }
    const MathDoc adj = kv::MatrixMethodFullWork(MatrixOf({{2, 1}, {7, 4}}), kvtest::Column({1, 2}),
                                                 kv::InverseMethod::Adjugate);
    EXPECT_TRUE(kvtest::HasLine(adj, "Найдём A⁻¹ через союзную матрицу."));
    EXPECT_TRUE(kvtest::HasLine(adj, "A₁₂ = (−1)¹⁺²·M₁₂ = −7"));
    // Above order 5 the adjugate gives way to Gauss–Jordan, and says so.
    const TMatrix six = kvtest::Shaped(
        6, 6, [](std::size_t r, std::size_t c) { return r == c ? 2 : (r + 1 == c ? 1 : 0); });
    const MathDoc big = kv::MatrixMethodFullWork(
        six, kvtest::Shaped(6, 1, [](auto, auto) { return 1; }), kv::InverseMethod::Adjugate);
    EXPECT_NE(kv::PlainText(big).find("здесь — методом Гаусса–Жордана"), std::string::npos);
}

// Orders 2 to 10: every Dᵢ on the page against Bareiss, the method named
// from order 5.
TEST(SystemFullWork, CramerAgreesWithBareiss) {
    std::mt19937 gen(10);
    // The step of 2 takes the even orders, which covers both sides of the change in how the
    // determinants are found.
    for (int n = 2; n <= kv::MaxNamedCramerOrder; n += 2) {
        SCOPED_TRACE(n);
        const TMatrix a = kvtest::Shaped(n, n, [&](std::size_t r, std::size_t c) {
            return r == c ? 9 : static_cast<std::int32_t>(gen() % 9) - 4;
        });
        const TMatrix b = kvtest::Shaped(n, 1, [&](std::size_t, std::size_t) {
            return static_cast<std::int32_t>(gen() % 9) - 4;
        });
        const MathDoc d = kv::CramerFullWork(a, b);
        for (int i = 0; i < n; ++i) {
            const std::string head = kv::PlainText(MathDoc{
                {{kv::MathLine::Kind::Formula, Formula().indexed("D", std::to_string(i + 1))}}});
            // The line end is cut from the printed name as for the cofactors, and the last line
            // that starts with "Dᵢ = " gives the value.
            const std::string value = ValueOf(d, head.substr(0, head.size() - 1) + " = ");
            // The reference counts columns from 0, while the page names them from 1.
            EXPECT_EQ(value, kvtest::BigCramerNumerator(a, b, static_cast<std::size_t>(i)).str());
        }
        // The comparison works both ways: Gauss's method must be named for orders above 4 and must
        // not be named for 2 and 4.
        EXPECT_EQ(kv::PlainText(d).find("методом Гаусса") != std::string::npos, n > 4);
        EXPECT_NE(kv::PlainText(d).find("Верно: A·x = B."), std::string::npos);
    }
}

TEST(TaskChoices, LinesAndInverseMethods) {
    const kv::TaskChoices lines = kv::ChoicesFor(kv::ExactTask::DetLaplace, Four);
    EXPECT_EQ(lines.title, "Разложить:");
    // One item for the best line, then four rows and four columns. Item 2 is therefore row 2, and
    // item 8 is column 4.
    ASSERT_EQ(lines.items.size(), 9u);
    EXPECT_EQ(lines.items[0].label, "по лучшей линии — столбцу 2 (больше всего нулей)");
    // The best line is named in the label, but the option stays empty, so the expansion makes the
    // choice itself.
    EXPECT_FALSE(lines.items[0].options.line);
    EXPECT_EQ(lines.items[2].label, "по строке 2");
    EXPECT_EQ(lines.items[8].label, "по столбцу 4");
    // The option must hold a line before the next two checks look inside it.
    ASSERT_TRUE(lines.items[8].options.line);
    EXPECT_FALSE(lines.items[8].options.line->isRow);
    EXPECT_EQ(lines.items[8].options.line->index, 4);
    // Orders the expansion is not written for, and other tasks: no choice.
    EXPECT_TRUE(kv::ChoicesFor(kv::ExactTask::DetLaplace, MatrixOf({{1}})).items.empty());
    EXPECT_TRUE(kv::ChoicesFor(kv::ExactTask::DetLaplace,
                               kvtest::Shaped(6, 6, [](auto, auto) { return 1; }))
                    .items.empty());
    EXPECT_TRUE(kv::ChoicesFor(kv::ExactTask::Rank, Four).items.empty());
    const kv::TaskChoices inverse = kv::ChoicesFor(kv::ExactTask::SystemMatrix, Four);
    ASSERT_EQ(inverse.items.size(), 2u);
    EXPECT_EQ(inverse.items[1].options.inverse, kv::InverseMethod::Adjugate);
}

} // namespace
