#include "core/copyforms.h"
#include "support/core_matrices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using kv::TMatrix;
using kvtest::MatrixOf;

const TMatrix kSample = MatrixOf({{1, -20, INT32_MIN}, {INT32_MAX, 0, 7}});

TEST(CopyForms, WriteEveryCellInTheNumberText) {
    EXPECT_EQ(kv::MatrixPlainText(kSample), "1\t-20\t-2147483648\n2147483647\t0\t7\n");
    EXPECT_EQ(kv::MatrixHtml(kSample), "<table>\n"
                                       "<tr><td>1</td><td>-20</td><td>-2147483648</td></tr>\n"
                                       "<tr><td>2147483647</td><td>0</td><td>7</td></tr>\n"
                                       "</table>\n");
    EXPECT_EQ(kv::MatrixLatex(kSample), "\\[\n"
                                        "\\left(\\begin{array}{ccc}\n"
                                        "1 & -20 & -2147483648 \\\\\n"
                                        "2147483647 & 0 & 7\n"
                                        "\\end{array}\\right)\n"
                                        "\\]\n");
}

TEST(CopyForms, ReadOnlyTheSizeAndNothingOfAMissingMatrix) {
    TMatrix one = kvtest::Marked(1, 1);
    one.at(1, 1) = -5;
    EXPECT_EQ(kv::MatrixPlainText(one), "-5\n");
    EXPECT_EQ(kv::MatrixHtml(one), "<table>\n<tr><td>-5</td></tr>\n</table>\n");
    EXPECT_EQ(kv::MatrixLatex(one),
              "\\[\n\\left(\\begin{array}{c}\n-5\n\\end{array}\\right)\n\\]\n");
    for (const auto& [rows, cols] : {std::pair{0, 0}, {0, 3}, {3, 0}}) {
        const TMatrix missing = kvtest::Marked(rows, cols);
        EXPECT_EQ(kv::MatrixPlainText(missing), "");
        EXPECT_EQ(kv::MatrixHtml(missing), "");
        EXPECT_EQ(kv::MatrixLatex(missing), "");
    }
}

struct Frac {
    std::string num, den;
};

TEST(CopyForms, WriteFractionsAndWholeNumbers) {
    const std::vector<Frac> fracs = {{"1", "2"}, {"-3", "4"}, {"5", "1"}, {"-7", "1"}};
    const auto cells = kv::FractionViews(fracs);
    EXPECT_EQ(kv::FractionPlainText(2, 2, cells), "1/2\t-3/4\n5\t-7\n");
    EXPECT_EQ(kv::FractionHtml(2, 2, cells), "<table>\n"
                                             "<tr><td>1/2</td><td>-3/4</td></tr>\n"
                                             "<tr><td>5</td><td>-7</td></tr>\n"
                                             "</table>\n");
    // Stacked fractions, and room between the rows that hold them.
    EXPECT_EQ(kv::FractionLatex(2, 2, cells), "\\[\n"
                                              "\\left(\\begin{array}{cc}\n"
                                              "\\dfrac{1}{2} & -\\dfrac{3}{4} \\\\[6pt]\n"
                                              "5 & -7\n"
                                              "\\end{array}\\right)\n"
                                              "\\]\n");
    EXPECT_EQ(kv::FractionPlainText(0, 0, {}), "");
    EXPECT_EQ(kv::FractionLatex(0, 0, {}), "");
}

TEST(CopyForms, LatexArrayKeepsTheBarAndSpacesOnlyFractions) {
    const std::vector<Frac> whole = {{"1", "1"}, {"0", "1"}, {"-2", "1"},
                                     {"3", "1"}, {"4", "1"}, {"5", "1"}};
    EXPECT_EQ(kv::FractionArrayLatex(2, 3, kv::FractionViews(whole), 2),
              "\\left(\\begin{array}{cc|c}\n1 & 0 & -2 \\\\\n3 & 4 & 5\n\\end{array}\\right)");
    EXPECT_EQ(kv::FractionArrayLatex(2, 3, kv::FractionViews(whole)),
              "\\left(\\begin{array}{ccc}\n1 & 0 & -2 \\\\\n3 & 4 & 5\n\\end{array}\\right)");
    EXPECT_EQ(kv::LatexDisplay("x"), "\\[\nx\n\\]\n");
}

TEST(CopyForms, EscapeWhatWouldBreakTheTable) {
    const std::vector<Frac> odd = {{"<b>", "1"}, {"a&b", "c>d"}};
    EXPECT_EQ(kv::FractionHtml(1, 2, kv::FractionViews(odd)),
              "<table>\n<tr><td>&lt;b&gt;</td><td>a&amp;b/c&gt;d</td></tr>\n</table>\n");
}

} // namespace
