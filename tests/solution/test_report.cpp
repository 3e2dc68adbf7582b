/*
 * Checks the combined report on a matrix: rank, inverse, solution and, on request, the trace of
 * one elimination. The report carries two texts, the whole one for copying and the one for the
 * screen, and the tests compare them with each other and with the exact values stored beside them.
 * They agree while the sections are small; a section past the size limit is replaced on the screen
 * by a note of its size. A stop request leaves the report empty.
 */
#include "solution/answers.h"
#include "solution/report.h"
#include "solution/steptext.h"

#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using kv::Fraction;
using kv::MathDoc;
using kv::TMatrix;
using kvtest::MatrixOf;

TEST(BuildExactReport, TheTraceIsMadeOnlyWhenAskedAndKeptWhole) {
    // The determinant is 1, so the inverse (1, −1; −1, 2) is whole, although the steps on the way
    // pass through 1/2.
    const TMatrix a = MatrixOf({{2, 1}, {1, 1}});
    // With no step task given, the trace stays empty.
    EXPECT_TRUE(kv::BuildExactReport(a, TMatrix{}).trace.empty());
    const kv::ExactReport r = kv::BuildExactReport(a, TMatrix{}, nullptr, kv::StepTask::Inverse);
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.text, r.shown);
    EXPECT_TRUE(r.text.ends_with("\n\nХод решения: обратная матрица\n" + r.trace)) << r.text;
    // The LaTeX holds the same words as paragraphs, each step's matrix (with
    // the bar) in a display of its own.
    EXPECT_NE(r.traceLatex.find("Шаг 4. К строке 1 прибавим строку 2, умноженную на $-$1/2    "
                                "С$_{1}$ $\\leftarrow $ С$_{1}$ $-$ 1/2$\\cdot $С$_{2}$\n\n"
                                "\\[\n\\left(\\begin{array}{cc|cc}\n1 & 0 & 1 & -1 \\\\\n0 & "
                                "1 & -1 & 2\n\\end{array}\\right)\n\\]\n"),
              std::string::npos)
        << r.traceLatex;
    EXPECT_TRUE(r.traceLatex.starts_with("Приводим [A $|$ E] к виду [E $|$ A$^{-1}$].\n\n"));
    // A refused trace leaves nothing to copy.
    const kv::ExactReport wide =
        kv::BuildExactReport(MatrixOf({{1, 2}}), TMatrix{}, nullptr, kv::StepTask::Inverse);
    EXPECT_TRUE(wide.trace.empty());
    EXPECT_TRUE(
        wide.text.ends_with("Ход решения: обратная матрица: нужна квадратная матрица A.\n"));
}

TEST(BuildExactReport, TheWholeTextAndWhatIsShownAgreeWhenSmall) {
    const kv::ExactReport r =
        kv::BuildExactReport(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{1}, {1}}));
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.text, r.shown);
    ASSERT_TRUE(r.inverse.has_value());
    EXPECT_EQ(r.order, 2);
    // Cells run row by row, as pairs of numerator and denominator. Multiplied by B = (1, 1), the
    // rows give −2 + 1 = −1 and 3/2 − 1/2 = 1, the solution expected below.
    EXPECT_EQ(*r.inverse,
              (std::vector<Fraction>{{"-2", "1"}, {"1", "1"}, {"3", "2"}, {"-1", "2"}}));
    EXPECT_EQ(r.solution, (std::vector<Fraction>{{"-1", "1"}, {"1", "1"}}));
}

TEST(BuildExactReport, OneUnknownInTheSingular) {
    // "при 1 неизвестном", and 21 alike; 11 takes the plural.
    const kv::ExactReport one = kv::BuildExactReport(MatrixOf({{0}}), MatrixOf({{0}}));
    EXPECT_NE(one.text.find("ранг A = 0 при 1 неизвестном.\n"), std::string::npos);
    TMatrix wide;
    wide.Rows = 1;
    for (int cols : {11, 21}) {
        // Only the width changes between the two rounds; the single row still matches the 1 × 1
        // right-hand side.
        wide.Cols = static_cast<std::uint8_t>(cols);
        const kv::ExactReport r = kv::BuildExactReport(wide, MatrixOf({{0}}));
        EXPECT_NE(r.text.find(cols == 11 ? "при 11 неизвестных." : "при 21 неизвестном."),
                  std::string::npos);
    }
}

TEST(BuildExactReport, ALargeSectionIsShownByItsSize) {
    const TMatrix a = kvtest::BigEntries(30, 7);
    TMatrix b = kvtest::BigEntries(30, 7);
    // Narrowing the 30 × 30 matrix to one column leaves its first column as the right-hand side.
    b.Cols = 1;
    const kv::ExactReport r = kv::BuildExactReport(a, b);
    MathDoc inverse;
    // Rebuilds the report's line for the inverse from the same values, to have a string to search
    // for. If the report sets that line differently, this formula has to follow.
    inverse.formula(
        kv::Formula("A").sup("−1").t(" = ").matrix(kv::FractionGrid(30, 30, *r.inverse)));
    const std::string text = kv::PlainText(inverse);
    // Without this the section might fit on the screen, and the checks below would say nothing
    // about large ones.
    ASSERT_GT(text.size(), kv::MaxShownSection);
    EXPECT_NE(r.text.find(text), std::string::npos);
    EXPECT_EQ(r.shown.find(text), std::string::npos);
    EXPECT_NE(r.shown.find("\nA⁻¹: "), std::string::npos) << r.shown.substr(0, 300);
    EXPECT_NE(r.shown.find(" КБ текста — слишком много для экрана. Весь текст копирует кнопка "
                           "«Копировать».\n"),
              std::string::npos);
    // The solution is small enough to show; both texts end with it.
    EXPECT_EQ(r.solution.size(), 30u);
    const std::size_t from = r.text.find("Решение A·x = B:\n");
    ASSERT_NE(from, std::string::npos);
    // Shortening one section must not touch what comes after it, so from this heading to the end
    // both texts are the same.
    EXPECT_EQ(r.shown.substr(r.shown.find("Решение A·x = B:\n")), r.text.substr(from));
}

TEST(BuildExactReport, AStopRequestLeavesAnEmptyReport) {
    std::atomic<bool> stop{true};
    const kv::ExactReport r =
        kv::BuildExactReport(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{1}, {1}}), &stop);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.text.empty());
    EXPECT_TRUE(r.shown.empty());
    EXPECT_FALSE(r.inverse.has_value());
    EXPECT_TRUE(r.solution.empty());
    // The same flag, now cleared, lets the report run to its end: it is the value that stops the
    // work and not the presence of a pointer.
    stop = false;
    EXPECT_FALSE(kv::BuildExactReport(MatrixOf({{1}}), TMatrix{}, &stop).stopped);
}

} // namespace
