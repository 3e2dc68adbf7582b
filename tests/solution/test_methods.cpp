/*
 * Checks the step-by-step solution pages for matrix problems against results computed separately.
 * Small fixed matrices pin the whole Russian text of a page, while seeded random ones have their
 * result read back off the page and compared with the exact functions. The helpers at the top do
 * that reading: one takes the last line, one cuts the value out of it, one collects the matrices
 * typeset in a line. The later tests go through BuildTask, which joins a method's page, its steps
 * and the answer to copy, and through the refusal and budget checks meant to run before it.
 */
#include "solution/expansionwork.h"
#include "solution/inversework.h"
#include "solution/methods.h"
#include "solution/report.h"
#include "solution/steptext.h"
#include "solution/tasks.h"

#include "exact/algebra.h"
#include "support/core_matrices.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

namespace {

using kv::ExactTask;
using kv::Formula;
using kv::MathDoc;
using kv::MathLine;
using kv::MathMatrix;
using kv::MathPiece;
using kvtest::Column;
using kvtest::MatrixOf;

// The last line of the plain form, and its value after the last " = ".
std::string LastLine(const MathDoc& d) {
    std::string text = kv::PlainText(d);
    // The plain form ends with a newline, and it has to go first, or rfind would stop at it and
    // the result would be empty. A page of one line has no other newline: rfind gives npos, npos +
    // 1 wraps to 0, and the whole text is returned. The page must not be empty, since pop_back
    // needs a character.
    text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

std::string LastValue(const MathDoc& d) {
    const std::string line = LastLine(d);
    // The last " = " counts, so a chain such as "det A = −52 − 2 = −54" yields just "−54".
    std::string v = line.substr(line.rfind(" = ") + 3);
    // The page prints U+2212 as its minus, three bytes in UTF-8, while the exact layer's strings
    // use the ASCII hyphen. Swapping the leading one makes "−54" comparable with "-54"; a minus
    // further inside the value would stay as it is.
    if (v.rfind("\u2212", 0) == 0) {
        v = "-" + v.substr(3);
    }
    return v;
}

// Copies the matrix pieces of one line in reading order and skips the text between them, so
// callers can index them by position: in x = x₀ + t₁·v₁ the first is x₀ and the next is v₁.
std::vector<MathMatrix> Matrices(const MathLine& line) {
    std::vector<MathMatrix> out;
    for (const MathPiece& p : line.content.pieces) {
        if (p.kind == MathPiece::Kind::Matrix) {
            out.push_back(p.matrix);
        }
    }
    return out;
}

// Small entries with many zeros, as exercises have them.
kv::TMatrix Exercise(int rows, int cols, std::mt19937& g) {
    // A quarter of the entries are forced to zero, and the other draws can hit zero too, so about
    // 29 in 100 entries are zero (1/4 + 3/4 · 1/19). The seeds are fixed, but the standard leaves
    // the distribution's algorithm to the library, so another standard library may produce other
    // matrices from the same seed.
    std::uniform_int_distribution<int> d(-9, 9);
    std::uniform_int_distribution<int> zero(0, 3);
    kv::TMatrix m;
    // Rows and Cols are bytes, hence the casts. Grid is indexed from 0, unlike at(r, c), which the
    // tests below call with indices from 1.
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                zero(g) == 0 ? 0 : d(g);
        }
    }
    return m;
}

// A matrix of order 6 for the refusal table: one past the largest order, 5, that the expansion is
// written out for. It has its own generator, so its entries don't depend on the order in which
// tests run.
kv::TMatrix Exercise6() {
    std::mt19937 g(5);
    return Exercise(6, 6, g);
}

// Shared by the Laplace, Sarrus, Cramer and task tests, whose expected strings hold its values.
// Its determinant is 2·(−26) + 1·(−2) = −54; being nonzero, it also gives an inverse and a unique
// solution. Changing one entry means working those strings out again.
const kv::TMatrix Textbook3 = MatrixOf({{2, -1, 0}, {1, 3, 4}, {0, 5, -2}});

// Row 1, row 3, column 1 and column 3 hold one zero each, so the expected text also pins the tie:
// row 1 wins. It pins the sign handling as well: (−1)¹⁺²·(−1) is 1, so the second term shrinks to
// a bare M₁₂, and the term with a₁₃ = 0 is dropped without its minor being computed.
TEST(Laplace, TextbookExpansionAlongTheRowWithAZero) {
    EXPECT_EQ(kv::PlainText(kv::ExpansionWork(Textbook3, Formula("det A"))),
              "Разложим по строке 1 — лучшая линия: в ней больше всего нулей.\n"
              "        | 2  −1   0 |\n"
              "det A = | 1   3   4 |\n"
              "        | 0   5  −2 |\n"
              "Каждое слагаемое — (−1)ⁱ⁺ʲ·aᵢⱼ·Mᵢⱼ, где Mᵢⱼ — минор: определитель без строки i и "
              "столбца j.\n"
              "det A = (−1)¹⁺¹·2·M₁₁ + (−1)¹⁺²·(−1)·M₁₂ + (−1)¹⁺³·0·M₁₃\n"
              "a₁₃ = 0: слагаемое с M₁₃ равно нулю, этот минор не вычисляем.\n"
              "det A = 2·M₁₁ + M₁₂\n"
              "M₁₁: вычеркнем строку 1 и столбец 1.\n"
              "M₁₁ = | 3   4 | = 3·(−2) − 4·5 = −6 − 20 = −26\n"
              "      | 5  −2 |\n"
              "M₁₂: вычеркнем строку 1 и столбец 2.\n"
              "M₁₂ = | 1   4 | = 1·(−2) − 4·0 = −2 − 0 = −2\n"
              "      | 0  −2 |\n"
              "Соберём слагаемые:\n"
              "det A = 2·(−26) + 1·(−2) = −52 − 2 = −54\n");
}

// Column 2 is (0, 0, 1, 0), so one minor is left, with the sign (−1)³⁺² = −1. Striking row 3 and
// column 2 leaves the rows (1, 2, −1), (3, 0, 5), (1, 5, 0), whose six products give 10 − 15 − 25
// = −30, and the determinant is 30.
TEST(Laplace, OrderFourAlongAColumnByMinorsOfSarrus) {
    const kv::TMatrix a = MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
    const std::string text = kv::PlainText(kv::ExpansionWork(a, Formula("det A")));
    EXPECT_NE(text.find("по столбцу 2 — лучшая линия: в нём больше всего нулей."),
              std::string::npos);
    EXPECT_NE(text.find("det A = −M₃₂\n"), std::string::npos);
    EXPECT_NE(text.find("M₃₂ = 1·0·0 + 2·5·1 + (−1)·3·5 − (−1)·0·1 − 1·5·5 − 2·3·0\n"
                        "M₃₂ = 0 + 10 + (−15) − 0 − 25 − 0 = −30\n"),
              std::string::npos);
    EXPECT_EQ(LastLine(kv::ExpansionWork(a, Formula("det A"))), "det A = (−1)·(−30) = 30");
}

// The sum the expansion arrives at is the determinant, for every order it
// writes out, with zeros where exercises have them and at the 32-bit edges.
TEST(Laplace, SumIsTheDeterminant) {
    std::mt19937 g(19);
    for (int n = 2; n <= kv::MaxExpandedOrder; ++n) {
        for (int k = 0; k < 60; ++k) {
            const kv::TMatrix a = Exercise(n, n, g);
            SCOPED_TRACE(::testing::PrintToString(a));
            // Both conditions are needed for the skip: a determinant that is zero but is reached
            // through a sum still goes on to the comparison below.
            if (kv::ExactDet(a) == "0" &&
                LastLine(kv::ExpansionWork(a, Formula("det A"))) == "det A = 0") {
                continue; // a zero line: nothing to add up
            }
            EXPECT_EQ(LastValue(kv::ExpansionWork(a, Formula("det A"))), kv::ExactDet(a));
        }
        kv::TMatrix edge = kvtest::RandomMatrix(n, n, g);
        // The two extreme values sit on the main diagonal, so one term of the determinant
        // multiplies them. At order 2 that product is already about −4.6·10¹⁸, close to the 64-bit
        // limit, and higher orders multiply it by further entries, so the page has to compute in
        // wider numbers than 64 bits.
        edge.Grid[0][0] = INT32_MIN;
        edge.Grid[n - 1][n - 1] = INT32_MAX;
        EXPECT_EQ(LastValue(kv::ExpansionWork(edge, Formula("det A"))), kv::ExactDet(edge));
    }
    // A row of zeros ends the page with "det A = 0" itself, with no sum before it.
    EXPECT_EQ(LastLine(kv::ExpansionWork(MatrixOf({{0, 0}, {3, 4}}), Formula("det A"))),
              "det A = 0");
    // Order 1 and the matrix that doesn't exist lie below the smallest order the expansion
    // accepts, and the function throws for them instead of returning a page.
    EXPECT_THROW(kv::ExpansionWork(MatrixOf({{1}}), Formula("det A")), std::invalid_argument);
    EXPECT_THROW(kv::ExpansionWork(kv::TMatrix{}, Formula("det A")), std::invalid_argument);
}

// The three products along the main direction come first, then the three subtracted ones, zeros
// included: −12 + 0 + 0 − 0 − 40 − 2 = −54, the same value the expansion reaches for this matrix.
TEST(Sarrus, SixProductsAndTheirSum) {
    EXPECT_EQ(kv::PlainText(kv::SarrusWork(Textbook3, Formula("det A"))),
              "        | 2  −1   0 |\n"
              "det A = | 1   3   4 |\n"
              "        | 0   5  −2 |\n"
              "det A = 2·3·(−2) + (−1)·4·0 + 0·1·5 − 0·3·0 − 2·4·5 − (−1)·1·(−2)\n"
              "det A = −12 + 0 + 0 − 0 − 40 − 2 = −54\n");
    std::mt19937 g(3);
    for (int k = 0; k < 50; ++k) {
        // One matrix in five comes from RandomMatrix instead of the small exercise entries,
        // starting with k = 0, so ten of the fifty do.
        const kv::TMatrix a = k % 5 == 0 ? kvtest::RandomMatrix(3, 3, g) : Exercise(3, 3, g);
        EXPECT_EQ(LastValue(kv::SarrusWork(a, Formula("det A"))), kv::ExactDet(a));
    }
    EXPECT_THROW(kv::SarrusWork(MatrixOf({{1, 2}, {3, 4}}), Formula("D")), std::invalid_argument);
}

// The cofactor matrix (4, −3; −2, 1) isn't symmetric, so a forgotten transposition would change
// the text. Transposed and divided by −2, it becomes (−2, 1; 3/2, −1/2), which the page then
// multiplies by A to show E.
TEST(Adjugate, CofactorsTransposeAndDivision) {
    EXPECT_EQ(kv::PlainText(kv::AdjugateFullWork(MatrixOf({{1, 2}, {3, 4}}))),
              "Сначала определитель:\n"
              "det A = | 1  2 | = 1·4 − 2·3 = 4 − 6 = −2\n"
              "        | 3  4 |\n"
              "Алгебраические дополнения Aᵢⱼ = (−1)ⁱ⁺ʲ·Mᵢⱼ, где Mᵢⱼ — минор без строки i и "
              "столбца j.\n"
              "A₁₁: вычеркнем строку 1 и столбец 1.\n"
              "M₁₁ = 4\n"
              "A₁₁ = (−1)¹⁺¹·M₁₁ = 4\n"
              "A₁₂: вычеркнем строку 1 и столбец 2.\n"
              "M₁₂ = 3\n"
              "A₁₂ = (−1)¹⁺²·M₁₂ = −3\n"
              "A₂₁: вычеркнем строку 2 и столбец 1.\n"
              "M₂₁ = 2\n"
              "A₂₁ = (−1)²⁺¹·M₂₁ = −2\n"
              "A₂₂: вычеркнем строку 2 и столбец 2.\n"
              "M₂₂ = 1\n"
              "A₂₂ = (−1)²⁺²·M₂₂ = 1\n"
              "(Aᵢⱼ) = [  4  −3 ]\n"
              "        [ −2   1 ]\n"
              "Союзная (присоединённая) матрица Ã — транспонированная матрица дополнений:\n"
              "Ã = (Aᵢⱼ)ᵀ = [  4  −2 ]\n"
              "             [ −3   1 ]\n"
              "Обратная матрица — союзная, делённая на определитель:\n"
              "A⁻¹ = −1/2·Ã = [  −2     1 ]\n"
              "               [ 3/2  −1/2 ]\n"
              "Проверка: произведение A на найденную обратную должно быть единичной матрицей.\n"
              "A·A⁻¹ = [ 1  2 ]·[  −2     1 ] = [ 1  0 ]\n"
              "        [ 3  4 ] [ 3/2  −1/2 ]   [ 0  1 ]\n"
              "Верно: A·A⁻¹ = E.\n");
    // For a singular matrix the page ends right after the determinant: no cofactors are written,
    // because there is nothing to divide them by.
    EXPECT_EQ(kv::PlainText(kv::AdjugateFullWork(MatrixOf({{1, 2}, {2, 4}}))),
              "Сначала определитель:\n"
              "det A = | 1  2 | = 1·4 − 2·2 = 4 − 4 = 0\n"
              "        | 2  4 |\n"
              "Определитель равен нулю: матрица вырождена, обратной матрицы нет.\n");
}

// What the page divides out is the inverse, at every order it writes out.
TEST(Adjugate, EndsWithTheInverse) {
    std::mt19937 g(6);
    // The bound goes one order past the full write-out, so the page used beyond that limit must
    // also contain a line with the inverse.
    for (int n = 1; n <= kv::MaxFullAdjugateOrder + 1; ++n) {
        for (int k = 0; k < 8; ++k) {
            const kv::TMatrix a = Exercise(n, n, g);
            // Empty when the matrix is singular. The page must then end with the sentence saying
            // so, which is compared before the next matrix is drawn.
            const auto inv = kv::ExactInverse(a);
            const MathDoc d = kv::AdjugateFullWork(a);
            if (!inv) {
                EXPECT_EQ(LastLine(d),
                          "Определитель равен нулю: матрица вырождена, обратной матрицы нет.");
                continue;
            }
            // The inverse stands before its check.
            const auto at = std::find_if(d.lines.begin(), d.lines.end(), [](const MathLine& l) {
                // Lines are recognised by their pieces: a text beginning with A, then a piece that
                // is exactly the superscript "−1". The emptiness and size tests stand to the left
                // of the indexing, so && keeps short lines from being read past their end.
                return !l.content.pieces.empty() && l.content.pieces[0].text.starts_with("A") &&
                       l.content.pieces.size() > 2 && l.content.pieces[1].text == "−1";
            });
            // An assertion and not an expectation, because the iterator is dereferenced next; the
            // size check below guards ms[0] in the same way.
            ASSERT_NE(at, d.lines.end());
            const auto ms = Matrices(*at);
            ASSERT_EQ(ms.size(), 1u);
            EXPECT_EQ(ms[0].cells, *inv);
            // The first comparison relies on ExactInverse, this one on A itself, so an error
            // shared by the page and the exact layer can still show up.
            EXPECT_TRUE(kvtest::IsInverse(a, ms[0].cells));
        }
    }
    EXPECT_THROW(kv::AdjugateFullWork(kv::TMatrix{}), std::invalid_argument);
}

TEST(Cramer, EachDeterminantAndTheQuotients) {
    // Replacing a column by B gives D₁ = 3·3 − 1·5 = 4 and D₂ = 2·5 − 3·1 = 7 over D = 5. The
    // check puts 4/5 and 7/5 back: 2·4/5 + 7/5 = 3 and 4/5 + 3·7/5 = 5.
    EXPECT_EQ(kv::PlainText(kv::CramerFullWork(MatrixOf({{2, 1}, {1, 3}}), Column({3, 5}))),
              "Главный определитель системы:\n"
              "D = det A = | 2  1 | = 2·3 − 1·1 = 6 − 1 = 5\n"
              "            | 1  3 |\n"
              "D₁: столбец 1 матрицы A заменён столбцом B.\n"
              "D₁ = | 3  1 | = 3·3 − 1·5 = 9 − 5 = 4\n"
              "     | 5  3 |\n"
              "D₂: столбец 2 матрицы A заменён столбцом B.\n"
              "D₂ = | 2  3 | = 2·5 − 3·1 = 10 − 3 = 7\n"
              "     | 1  5 |\n"
              "По формулам Крамера:\n"
              "x₁ = D₁/D = 4/5\n"
              "x₂ = D₂/D = 7/5\n"
              "Проверка: подставим решение в систему.\n"
              "A·x = [ 2  1 ]·[ 4/5 ] = [ 3 ]\n"
              "      [ 1  3 ] [ 7/5 ]   [ 5 ]\n"
              "Верно: A·x = B.\n");
    // With D = −54 the quotients need care in print: a negative divisor goes in brackets, and the
    // result is reduced with its sign in front, so −42/(−54) is 7/9 and 6/(−54) is −1/9.
    const std::string text = kv::PlainText(kv::CramerFullWork(Textbook3, Column({1, 2, 3})));
    EXPECT_NE(text.find("x₁ = D₁/D = −42/(−54) = 7/9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("x₃ = D₃/D = 6/(−54) = −1/9\n"), std::string::npos) << text;
}

// The second equation is twice the first, so this system does have solutions, infinitely many. The
// page still names both possibilities, since D = 0 alone doesn't tell them apart, and sends the
// reader to the general solution.
TEST(Cramer, ZeroDeterminantPointsToTheGeneralSolution) {
    const MathDoc d = kv::CramerFullWork(MatrixOf({{1, 2}, {2, 4}}), Column({3, 6}));
    EXPECT_EQ(LastLine(d), "D = 0: правило Крамера неприменимо — у системы либо нет решений, либо "
                           "их бесконечно много. Ответ даёт общее решение (задача «Система A·x = "
                           "B: общее решение и ФСР»).");
    // One equation in two unknowns has no determinant, so this throws, while a zero determinant is
    // explained on the page.
    EXPECT_THROW(kv::CramerFullWork(MatrixOf({{1, 2}}), Column({1})), std::invalid_argument);
}

TEST(MatrixMethod, InverseTimesB) {
    const MathDoc d = kv::MatrixMethodFullWork(MatrixOf({{2, 1}, {1, 3}}), Column({3, 5}),
                                               kv::InverseMethod::GaussJordan);
    // The product line is found by its first piece, "x = A", which the superscript then cuts off.
    // It carries three matrices; the first must be the inverse and the last the solution, (4/5,
    // 7/5).
    const auto product = std::find_if(d.lines.begin(), d.lines.end(), [](const MathLine& l) {
        return !l.content.pieces.empty() && l.content.pieces[0].text == "x = A";
    });
    ASSERT_NE(product, d.lines.end());
    const auto ms = Matrices(*product);
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(ms[0].cells, *kv::ExactInverse(MatrixOf({{2, 1}, {1, 3}})));
    EXPECT_EQ(ms[2].cells, (std::vector<kv::Fraction>{{"4", "5"}, {"7", "5"}}));
    // For a singular A the method ends in a sentence, as Cramer's does, although B = (3, 6) makes
    // the system solvable.
    EXPECT_EQ(LastLine(kv::MatrixMethodFullWork(MatrixOf({{1, 2}, {2, 4}}), Column({3, 6}),
                                                kv::InverseMethod::GaussJordan)),
              "det A = 0: обратной матрицы нет, и матричный метод неприменим. Ответ даёт общее "
              "решение (задача «Система A·x = B: общее решение и ФСР»).");
}

TEST(GeneralSolution, ManySolutionsWrittenOut) {
    // Row 3 is the sum of the first two, in B as well (2 + 2 = 4), so the rank is 2 with four
    // unknowns. Row 2 gives x₁ = 1 − 2·x₂ − x₄, and putting that into row 1 leaves x₃ = 1. Each
    // basis vector sets one free unknown to 1 and the other to 0: x₂ = 1 gives (−2, 1, 0, 0).
    const kv::TMatrix a = MatrixOf({{1, 2, 1, 1}, {2, 4, 0, 2}, {3, 6, 1, 3}});
    const kv::TMatrix b = Column({2, 2, 4});
    EXPECT_EQ(kv::PlainText(kv::GeneralSolutionAnswer(a, &b)),
              "rank A = rank [A | B] = 2\n"
              "Ранг меньше числа неизвестных (2 < 4): решений бесконечно много.\n"
              "Базисные неизвестные: x₁, x₃; свободные: x₂, x₄.\n"
              "Базисные неизвестные через свободные:\n"
              "x₁ = 1 − 2·x₂ − x₄\n"
              "x₃ = 1\n"
              "Частное решение (свободные неизвестные равны 0):\n"
              "     [ 1 ]\n"
              "x₀ = [ 0 ]\n"
              "     [ 1 ]\n"
              "     [ 0 ]\n"
              "Фундаментальная система решений A·x = 0:\n"
              "     [ −2 ]         [ −1 ]\n"
              "v₁ = [  1 ],   v₂ = [  0 ]\n"
              "     [  0 ]         [  0 ]\n"
              "     [  0 ]         [  1 ]\n"
              "Общее решение (t — любые числа):\n"
              "                         [ 1 ]      [ −2 ]      [ −1 ]\n"
              "x = x₀ + t₁·v₁ + t₂·v₂ = [ 0 ] + t₁·[  1 ] + t₂·[  0 ]\n"
              "                         [ 1 ]      [  0 ]      [  0 ]\n"
              "                         [ 0 ]      [  0 ]      [  1 ]\n");
}

TEST(GeneralSolution, FractionsInTheBasicUnknowns) {
    // Dividing 2·x₁ + 3·x₂ + x₃ = 1 by the pivot 2 turns the constant and both coefficients into
    // fractions, and the free terms change sign as they move to the right.
    const kv::TMatrix a = MatrixOf({{2, 3, 1}});
    const kv::TMatrix b = Column({1});
    const std::string text = kv::PlainText(kv::GeneralSolutionAnswer(a, &b));
    EXPECT_NE(text.find("x₁ = 1/2 − 3/2·x₂ − 1/2·x₃\n"), std::string::npos) << text;
}

TEST(GeneralSolution, EachKindAndTheKernel) {
    const kv::TMatrix singular = MatrixOf({{1, 2}, {2, 4}});
    // Twice the first equation minus the second leaves 0 = 1, so the extended matrix has rank 2
    // against 1 for A, and the page stops at that.
    const kv::TMatrix none = Column({1, 1});
    EXPECT_EQ(kv::PlainText(kv::GeneralSolutionAnswer(singular, &none)),
              "rank A = 1 ≠ rank [A | B] = 2\n"
              "Ранг расширенной матрицы больше ранга A: система несовместна (теорема "
              "Кронекера–Капелли).\n");
    const kv::TMatrix b = Column({3, 5});
    EXPECT_EQ(kv::PlainText(kv::GeneralSolutionAnswer(MatrixOf({{2, 1}, {1, 3}}), &b)),
              "rank A = rank [A | B] = 2\nРанг равен числу неизвестных: решение единственное.\n"
              "x = [ 4/5 ]\n    [ 7/5 ]\n");
    // A null pointer in place of B asks for A·x = 0. The particular solution then disappears from
    // the page, and the formula starts with t₁·v₁.
    EXPECT_EQ(kv::PlainText(kv::GeneralSolutionAnswer(singular, nullptr)),
              "rank A = 1\n"
              "Ранг меньше числа неизвестных (1 < 2): решений бесконечно много.\n"
              "Базисные неизвестные: x₁; свободные: x₂.\n"
              "Базисные неизвестные через свободные:\n"
              "x₁ = −2·x₂\n"
              "Фундаментальная система решений A·x = 0 (базис ядра):\n"
              "v₁ = [ −2 ]\n"
              "     [  1 ]\n"
              "Общее решение A·x = 0 (t — любые числа):\n"
              "x = t₁·v₁ = t₁·[ −2 ]\n"
              "               [  1 ]\n");
    // At full rank the kernel is the zero vector alone, so the page says so in words and writes no
    // basis.
    EXPECT_EQ(kv::PlainText(kv::GeneralSolutionAnswer(kvtest::MatrixOf({{1, 0}, {0, 1}}), nullptr)),
              "rank A = 2\nРанг равен числу неизвестных: у системы A·x = 0 только нулевое "
              "решение, ядро состоит из одного нулевого вектора.\n");
}

// x₀ + t·v solves the system for the columns the page writes, whatever the
// shape.
TEST(GeneralSolution, WrittenColumnsSolveTheSystem) {
    std::mt19937 g(8);
    for (int k = 0; k < 60; ++k) {
        // The two indices run through all 20 shapes from 1 × 1 to 4 × 5, three times each in 60
        // rounds; k = 7, for example, gives 4 × 2.
        const int rows = 1 + k % 4;
        const int cols = 1 + (k / 4) % 5;
        kv::TMatrix a = Exercise(rows, cols, g);
        if (k % 3 == 0 && rows > 1) {
            for (int c = 0; c < cols; ++c) {
                // Making row 2 twice row 1 lowers the rank, so that tall and square shapes get
                // free unknowns too. B is drawn independently, so such a system can also turn out
                // to have no solution; the kind check below passes over it.
                a.Grid[1][static_cast<std::size_t>(c)] = 2 * a.Grid[0][static_cast<std::size_t>(c)];
            }
        }
        const kv::TMatrix b = Exercise(rows, 1, g);
        const MathDoc d = kv::GeneralSolutionAnswer(a, &b);
        const kv::GeneralSolution s = kv::ExactGeneralSolve(a, b);
        if (s.kind != kv::ExactSolution::Kind::Many) {
            continue;
        }
        // The last line of the page is x = x₀ + t₁·v₁ + …, so its matrices are the particular
        // solution followed by one column per basis vector. The exact solver supplies just the
        // kind and that count; the columns themselves are checked by multiplying them out.
        const auto ms = Matrices(d.lines.back());
        ASSERT_EQ(ms.size(), 1 + s.basis.size());
        const auto big = kvtest::BigPart(a);
        for (std::size_t v = 0; v < ms.size(); ++v) {
            for (int r = 0; r < rows; ++r) {
                // Exact rationals, so the row sums can be compared with no tolerance.
                kvtest::Rational sum = 0;
                for (int c = 0; c < cols; ++c) {
                    sum += kvtest::Rational(
                               big[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) *
                           kvtest::ToRational(ms[v].cells[static_cast<std::size_t>(c)]);
                }
                // Column 0 is x₀ and must reproduce B; the ones after it are basis vectors and
                // must give zero. Together these make x₀ + t·v a solution for whatever t is
                // chosen.
                EXPECT_EQ(sum, v == 0 ? kvtest::Rational(b.Grid[static_cast<std::size_t>(r)][0])
                                      : kvtest::Rational(0));
            }
        }
    }
}

TEST(Eigen, ComplexPairWithTheRationalOne) {
    // The matrix is a block 2 beside a rotation by a right angle, whose polynomial is λ² + 1. For
    // λ = i the vector (0, i, 1) is mapped to (0, −1, i), which is i times itself.
    const kv::TMatrix a = MatrixOf({{2, 0, 0}, {0, 0, -1}, {0, 1, 0}});
    const kv::TaskResult r = kv::BuildTask(ExactTask::Eigen, a, kv::TMatrix{}, 0, true);
    for (const char* line :
         {"p(λ) = det(λE − A) = λ³ − 2λ² + λ − 2 = (λ − 2)(λ² + 1)\n",
          "λ₁ = 2: алгебраическая кратность 1, геометрическая 1\n",
          "λ₂ = i: алгебраическая кратность 1, геометрическая 1\n",
          "λ₃ = −i: алгебраическая кратность 1, геометрическая 1\n", "λ = i:   (0, i, 1)ᵀ\n",
          "λ = 2: решаем (A − 2E)·x = 0.\n", "Верно: A·v = 2·v.\n", "Верно: A·v = i·v.\n",
          "Верно: A·v = −i·v.\n"}) {
        EXPECT_NE(r.text.find(line), std::string::npos) << line << r.text;
    }
    // The roots 2, i and −i are exact here, so the page must not call anything approximate.
    EXPECT_EQ(r.text.find("приближённо"), std::string::npos) << r.text;
    using P = std::pair<std::complex<double>, int>;
    // The points for the plot-style list are expected as −i, i, 2, another order than the page's
    // λ₁ = 2, λ₂ = i, λ₃ = −i. Doubles are compared exactly, so a rounding error in a root would
    // fail too.
    EXPECT_EQ(r.eigenvalues, (std::vector<P>{{{0, -1}, 1}, {{0, 1}, 1}, {{2, 0}, 1}}));
}

TEST(Eigen, DefectiveRepeatedAndIdentity) {
    struct Case {
        const char* name;
        kv::TMatrix a;
        const char* line; // a line of the answer
        // The number beside each point is the algebraic multiplicity: the defective matrix expects
        // 2 for λ = 2 although it has a single independent eigenvector.
        std::vector<std::pair<std::complex<double>, int>> points;
    } cases[] = {
        {"defective",
         MatrixOf({{2, 1}, {0, 2}}),
         "λ₁ = 2: алгебраическая кратность 2, геометрическая 1\n",
         {{{2, 0}, 2}}},
        {"repeated with two vectors",
         MatrixOf({{2, 0, 0}, {0, 2, 0}, {0, 0, 3}}),
         "λ₁ = 2: алгебраическая кратность 2, геометрическая 2\n",
         {{{2, 0}, 2}, {{3, 0}, 1}}},
        {"identity",
         MatrixOf({{1, 0}, {0, 1}}),
         "p(λ) = det(λE − A) = λ² − 2λ + 1 = (λ − 1)²\n",
         {{{1, 0}, 2}}},
        {"zero", MatrixOf({{0, 0}, {0, 0}}), "p(λ) = det(λE − A) = λ²\n", {{{0, 0}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::TaskResult r = kv::BuildTask(ExactTask::Eigen, c.a, kv::TMatrix{}, 0, false);
        EXPECT_NE(r.text.find(c.line), std::string::npos) << r.text;
        EXPECT_EQ(r.eigenvalues, c.points);
    }
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one byte after each hit, so overlapping occurrences would count
    // separately; the phrases counted here don't overlap themselves.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The first tasks show what they were asked and nothing of the others; with
// the steps, the trace (made once) under one heading.
TEST(Tasks, FirstFourShowWhatTheyWereAsked) {
    // B is handed to each of the four tasks, also to those that don't use it, so the absent words
    // show that it leaves no mark on their answers.
    const kv::TMatrix b = Column({1, 2, 3});
    struct Case {
        ExactTask task;
        // Empty for the rank, which has no elimination trace to compare with here.
        std::optional<kv::StepTask> trace;
        const char* answer;
        std::vector<const char*> absent;
    } cases[] = {
        {ExactTask::DetGauss,
         kv::StepTask::Determinant,
         "det A = −54\n",
         {"A⁻¹", "rank", "Решение", "B не"}},
        {ExactTask::Rank, std::nullopt, "rank A = 3\n", {"det A", "A⁻¹", "Решение", "B не"}},
        {ExactTask::InverseGaussJordan,
         kv::StepTask::Inverse,
         "A⁻¹ = [",
         {"det A =", "rank", "Решение", "B не"}},
        {ExactTask::SystemGeneral, kv::StepTask::Solve, "x = [", {"A⁻¹", "det A ="}},
    };
    for (const Case& c : cases) {
        for (bool steps : {false, true}) {
            SCOPED_TRACE(kv::TaskTitle(c.task) + (steps ? ", steps" : ""));
            const kv::TaskResult r = kv::BuildTask(c.task, Textbook3, b, 0, steps);
            EXPECT_TRUE(r.text.starts_with(kv::TaskTitle(c.task) + "\n")) << r.text;
            EXPECT_NE(r.text.find(c.answer), std::string::npos) << r.text;
            // Only the part before the steps is searched for foreign words, since the steps may
            // mention them. Without steps the heading isn't found, find gives npos, and substr
            // returns the whole text.
            const std::string answer = r.text.substr(0, r.text.find("Ход решения"));
            for (const char* word : c.absent) {
                EXPECT_EQ(answer.find(word), std::string::npos) << word << "\n" << r.text;
            }
            EXPECT_EQ(r.methodText.empty(), !steps);
            if (steps && c.trace) {
                // The trace is made again here, apart from the task, and must open methodText word
                // for word. What follows it is the check of the answer, which the determinant task
                // is exempt from.
                const kv::StepTrace t = kv::EliminationSteps(*c.trace, Textbook3, &b);
                // The trace, then the check of the answer.
                const std::string trace = kv::TraceText(t, "-54").text;
                EXPECT_EQ(r.methodText.substr(0, trace.size()), trace);
                if (c.task != ExactTask::DetGauss) {
                    EXPECT_NE(r.methodText.find("Верно: A·"), std::string::npos) << r.methodText;
                }
            }
            EXPECT_EQ(Count(r.text, "Ход решения"), steps ? 1u : 0u);
        }
    }
}

// The general solution of a system with free unknowns: one heading, x₀
// once, the fundamental system and the formula; the answer to copy is x₀.
TEST(Tasks, GeneralSolutionOnce) {
    // Row 2 is twice row 1, in B as well, so the rank is 1 and two unknowns are free. With both at
    // zero x₀ is (1, 0, 0), the column expected as the answer below.
    const kv::TMatrix a = MatrixOf({{1, 2, 3}, {2, 4, 6}});
    const kv::TMatrix b = Column({1, 2});
    const kv::TaskResult r = kv::BuildTask(ExactTask::SystemGeneral, a, b, 0, false);
    std::size_t headings = 0;
    // Headings are counted by the kind of line in the document, since the plain text doesn't mark
    // them.
    for (const MathLine& l : r.doc.lines) {
        headings += l.kind == MathLine::Kind::Heading ? 1 : 0;
    }
    EXPECT_EQ(headings, 1u);
    // The " =" belongs to the search: the closing formula also mentions x₀, but followed by a
    // plus.
    EXPECT_EQ(Count(r.text, "x₀ ="), 1u) << r.text;
    EXPECT_NE(r.text.find("Фундаментальная система решений"), std::string::npos);
    EXPECT_NE(r.text.find("x = x₀ + t₁·v₁ + t₂·v₂ ="), std::string::npos) << r.text;
    ASSERT_TRUE(r.answer.has_value());
    EXPECT_EQ(r.answer->cells, (std::vector<kv::Fraction>{{"1", "1"}, {"0", "1"}, {"0", "1"}}));
}

// The page of the report typesets its matrices from the values: the
// inverse, the unknowns and each state of the trace; its text is the page's.
TEST(Tasks, ReportPage) {
    const kv::TMatrix b = Column({1, 2, 3});
    const kv::ExactReport report =
        kv::BuildExactReport(Textbook3, b, nullptr, kv::StepTask::Inverse);
    const kv::StepTrace trace = kv::EliminationSteps(kv::StepTask::Inverse, Textbook3);
    std::vector<MathMatrix> matrices;
    for (const MathLine& l : report.page.lines) {
        for (const MathMatrix& m : Matrices(l)) {
            matrices.push_back(m);
        }
    }
    // The page holds the inverse, the solution, the starting state of the trace and one matrix for
    // each step, in that order. The count is asserted because the indices below depend on it.
    ASSERT_EQ(matrices.size(), 1 + 1 + 1 + trace.steps.size());
    EXPECT_EQ(matrices[0].cells, *report.inverse);
    EXPECT_EQ(matrices[1].cells, report.solution);
    EXPECT_EQ(matrices[2].cells, trace.start);
    // The bar stands after the third column, between A and E in the 3 × 6 starting matrix.
    EXPECT_EQ(matrices[2].bar, 3);
    EXPECT_EQ(matrices.back().cells, trace.steps.back().after);
    EXPECT_EQ(report.page.lines.front().content.pieces.front().text, "Матрица A: 3 × 3");
    EXPECT_EQ(report.text, kv::PlainText(report.page));
}

// The answer a task shows is the one the exact layer gives, whether the
// method is written (and the answer taken from its work) or not.
TEST(Tasks, AnswersAgreeWithAndWithoutTheMethod) {
    std::mt19937 g(25);
    for (int round = 0; round < 40; ++round) {
        // Every order the adjugate is written out in full, and one past it.
        const int n = 1 + round % (kv::MaxFullAdjugateOrder + 1);
        const kv::TMatrix a = Exercise(n, n, g);
        kv::TMatrix b = Exercise(n, 1, g);
        // Small random matrices are sometimes singular. The tasks must then give no answer at all,
        // so presence is compared first and the cells after it.
        const auto inverse = kv::ExactInverse(a);
        const kv::ExactSolution x = kv::ExactSolve(a, b);
        for (bool steps : {false, true}) {
            SCOPED_TRACE(std::to_string(round) + (steps ? ", steps" : ""));
            const auto adj = kv::BuildTask(ExactTask::InverseAdjugate, a, b, 0, steps).answer;
            EXPECT_EQ(adj.has_value(), inverse.has_value());
            if (adj && inverse) {
                EXPECT_EQ(adj->cells, *inverse);
            }
            for (ExactTask t : {ExactTask::SystemCramer, ExactTask::SystemMatrix}) {
                const auto got = kv::BuildTask(t, a, b, 0, steps).answer;
                // Cramer's rule and the matrix method answer only systems with a unique solution;
                // one with none or with many leaves the answer empty, with and without the steps.
                EXPECT_EQ(got.has_value(), x.kind == kv::ExactSolution::Kind::Unique);
                if (got && x.kind == kv::ExactSolution::Kind::Unique) {
                    EXPECT_EQ(got->cells, x.x);
                }
            }
        }
    }
}

// The tasks whose answer could pass 50 MB of text say so first, with the
// estimate; the others never.
TEST(Tasks, BudgetBeforeTheWork) {
    // For a 100 × 100 matrix of twos each entry of Aᵏ is 2·200ᵏ⁻¹. At k = 3000 that is 6902
    // digits, times 10 000 entries about 69 MB; at k = 1000 it is 2300 digits, about 23 MB and
    // under the limit.
    kv::TMatrix twos;
    twos.Rows = twos.Cols = 100;
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c) {
            twos.at(r, c) = 2;
        }
    }
    const auto large = kv::TaskBudget(ExactTask::Power, twos, {}, 3000, false);
    ASSERT_TRUE(large.has_value());
    // Just the leading digit is pinned, so the estimate may shift a little without breaking the
    // test.
    EXPECT_TRUE(large->starts_with("Ответ займёт до 6")) << *large; // about 69 MB
    EXPECT_NE(large->find("предел, после которого окно спрашивает, — 50,0 МБ"), std::string::npos)
        << *large;
    EXPECT_FALSE(kv::TaskBudget(ExactTask::Power, twos, {}, 1000, false).has_value());
    // The rank ignores the exponent, so the same matrix and k that make the power ask raise no
    // question here.
    EXPECT_FALSE(kv::TaskBudget(ExactTask::Rank, twos, {}, 3000, true).has_value());
    EXPECT_FALSE(
        kv::TaskBudget(ExactTask::InverseGaussJordan, kvtest::BigEntries(100, 7), {}, 0, false)
            .has_value());
}

TEST(Tasks, Refusals) {
    // Not square, so the determinant, the inverse, the eigenvalues and Cramer's rule must turn it
    // down, while the rank, the kernel and the general solution accept it.
    const kv::TMatrix wide = MatrixOf({{1, 2, 3}, {4, 5, 6}});
    const kv::TMatrix two = MatrixOf({{1, 2}, {3, 4}});
    struct Case {
        ExactTask task;
        kv::TMatrix a, b;
        std::int64_t k;
        const char* refusal; // nullptr: none
    } cases[] = {
        {ExactTask::Eigen, kv::TMatrix{}, {}, 0, "Матрица A не существует: считать нечего."},
        {ExactTask::Eigen, wide, {}, 0, "Для этой задачи нужна квадратная матрица A, а она 2 × 3."},
        {ExactTask::DetSarrus,
         two,
         {},
         0,
         "Правило Саррюса — для матриц 3 × 3, а A — 2 × 2: выберите «Определитель: методом "
         "Гаусса»."},
        {ExactTask::DetLaplace,
         Exercise6(),
         {},
         0,
         "Разложение по строке или столбцу выписывается для порядков от 2 до 5, а у A порядок 6: "
         "выберите «Определитель: методом Гаусса»."},
        {ExactTask::SystemCramer,
         two,
         {},
         0,
         "Матрица B не существует: систему A·x = B не решить."},
        {ExactTask::SystemMatrix, two, Column({1, 2, 3}), 0,
         "Матрица B — 3 × 1, а нужен столбец из 2 строк: систему A·x = B не решить."},
        {ExactTask::SystemCramer, wide, Column({1, 2}), 0,
         "Этот метод — для квадратной системы, а A — 2 × 3: выберите «Система A·x = B: общее "
         "решение и ФСР»."},
        {ExactTask::Power, two, {}, -1, "Показатель k должен быть целым числом не меньше 0."},
        {ExactTask::Power, two, {}, 5, nullptr},
        {ExactTask::Kernel, wide, {}, 0, nullptr},
        {ExactTask::Rank, wide, {}, 0, nullptr},
        // The first tasks refuse from the table too, in Russian, before any
        // work.
        {ExactTask::DetGauss,
         wide,
         {},
         0,
         "Для этой задачи нужна квадратная матрица A, а она 2 × 3."},
        {ExactTask::InverseGaussJordan,
         wide,
         {},
         0,
         "Для этой задачи нужна квадратная матрица A, а она 2 × 3."},
        {ExactTask::SystemGeneral,
         wide,
         {},
         0,
         "Матрица B не существует: систему A·x = B не решить."},
        {ExactTask::Rank, kv::TMatrix{}, {}, 0, "Матрица A не существует: считать нечего."},
        {ExactTask::SystemGeneral, wide, Column({1, 2}), 0, nullptr},
    };
    for (const Case& c : cases) {
        // TaskRefusal and BuildTask must agree: where the first returns a sentence the second
        // throws, and where it returns nothing the second runs through. A new rule therefore has
        // to hold in both.
        const auto r = kv::TaskRefusal(c.task, c.a, c.b, c.k, false);
        if (c.refusal == nullptr) {
            // The streamed *r is evaluated only if the expectation fails, that is, when a value is
            // there, so an empty optional isn't dereferenced.
            EXPECT_FALSE(r.has_value()) << *r;
            EXPECT_NO_THROW(kv::BuildTask(c.task, c.a, c.b, c.k, false));
        } else {
            ASSERT_TRUE(r.has_value()) << c.refusal;
            EXPECT_EQ(*r, c.refusal);
            EXPECT_THROW(kv::BuildTask(c.task, c.a, c.b, c.k, false), std::invalid_argument);
        }
    }
}

// The power that must refuse says so on the page instead of throwing, and
// names the bound it passes: one entry's bits, or the whole answer's.
TEST(Tasks, PowerTooLarge) {
    struct Case {
        const char* name;
        kv::TMatrix a;
        std::int64_t k;
        const char* text;
    };
    // Each entry of this matrix to the power k is 2·60ᵏ⁻¹. At k = 177518 that takes 1048575 bits,
    // just inside the bound for one entry, and k + 1 would pass it. The 900 entries together need
    // about 118 MB, so the bound on the whole answer is the one that trips. In the first case a
    // single entry grows by about 31 bits per power, some 31 million bits in all.
    kv::TMatrix twos;
    twos.Rows = twos.Cols = 30;
    for (int r = 1; r <= 30; ++r) {
        for (int c = 1; c <= 30; ++c) {
            twos.at(r, c) = 2;
        }
    }
    const Case cases[] = {
        {"OneEntryPastItsBits", MatrixOf({{INT32_MAX, 1}, {1, 1}}), 1'000'000,
         "Степень Aᵏ\nA в степени 1000000 слишком велика: её элементы превысили бы 1048576 "
         "двоичных разрядов.\n"},
        {"TheWholeAnswerPastItsSize", twos, 177'518,
         "Степень Aᵏ\nA в степени 177518 слишком велика: все её элементы вместе заняли бы больше "
         "16 МБ.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::TaskResult r = kv::BuildTask(ExactTask::Power, c.a, {}, c.k, false);
        EXPECT_EQ(r.text, c.text);
        // The sentence is the whole page below the title, and there is nothing to copy.
        EXPECT_FALSE(r.answer.has_value());
    }
}

TEST(Tasks, StopFlag) {
    // Set before the call, so the tasks must notice it by themselves; being const, it also shows
    // that they take the flag read-only. A stopped task hands back no partial text.
    const std::atomic<bool> stop{true};
    for (ExactTask t : {ExactTask::DetGauss, ExactTask::Eigen, ExactTask::Polynomials}) {
        const kv::TaskResult r = kv::BuildTask(t, Textbook3, {}, 0, true, &stop);
        EXPECT_TRUE(r.stopped);
        EXPECT_TRUE(r.text.empty());
    }
}

} // namespace
