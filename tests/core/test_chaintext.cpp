/*
 * Checks how a text holding a chain of matrices is cut into parts, each with the operation that
 * led to it, its matrix text and a line number. A table pairs input texts with the parts expected,
 * and one test runs SplitChainText over every row, comparing the count first and then field by
 * field. Parts are compared as raw text, so the blanks left around a one-line matrix count too.
 */
#include "core/chaintext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Part {
    std::string operation;
    std::string matrix;
    int line;
};

struct Case {
    const char* name;
    std::string text;
    std::vector<Part> parts;
};

const Case Cases[] = {
    {"BlankLines", "1 2\n3 4\n\n1 2\n0 -2\n", {{"", "1 2\n3 4", 1}, {"", "1 2\n0 -2", 4}}},
    {"ManyBlankLinesAndCrLf",
     "\r\n1 2\r\n\r\n \t\r\n\r\n5 6\r\n",
     {{"", "1 2", 2}, {"", "5 6", 6}}},
    {"TildeLines", "1 2\n3 4\n~\n1 2\n0 -2", {{"", "1 2\n3 4", 1}, {"", "1 2\n0 -2", 4}}},
    {"ArrowsWithOperations",
     "1 2\n3 4\n→ С₂ ← С₂ − 3·С₁\n1 2\n0 -2\n⇒ R1 <-> R2\n0 -2\n1 2",
     {{"", "1 2\n3 4", 1}, {"С₂ ← С₂ − 3·С₁", "1 2\n0 -2", 4}, {"R1 <-> R2", "0 -2\n1 2", 7}}},
    {"OperationLineBeforeAMatrix",
     "1 2\n3 4\nr2 -= 3 r1\n1 2\n0 -2\n\nC1 <-> C2\n\n0 -2\n1 2",
     {{"", "1 2\n3 4", 1}, {"r2 -= 3 r1", "1 2\n0 -2", 4}, {"C1 <-> C2", "0 -2\n1 2", 9}}},
    {"SeveralOperationLines",
     "1 2\n3 4\n~\nR2 = R2 - 3R1\nR1 = R1 + R2\n1 0\n0 -2",
     {{"", "1 2\n3 4", 1}, {"R2 = R2 - 3R1\nR1 = R1 + R2", "1 0\n0 -2", 6}}},
    {"OneLine",
     "[1 2; 3 4] ~ [1 2; 0 -2] → [1 0; 0 1]",
     {{"", "[1 2; 3 4] ", 1}, {"", " [1 2; 0 -2] ", 1}, {"", " [1 0; 0 1]", 1}}},
    {"OperationInWords",
     "1 2\n3 4\n~ (поменяли строки)\n3 4\n1 2",
     {{"", "1 2\n3 4", 1}, {"(поменяли строки)", "3 4\n1 2", 4}}},
    // A matrix line is no operation: hexadecimal C1 and a NumPy dtype.
    {"MatrixLinesThatLookLikeOperations",
     "$C1 2\n3 4\n\narray([[1, 2]], dtype=int32)",
     {{"", "$C1 2\n3 4", 1}, {"", "array([[1, 2]], dtype=int32)", 4}}},
    {"LatexSim",
     "\\begin{pmatrix}\n1 & 2 \\\\\n3 & 4\n\\end{pmatrix}\n\\sim\n\\begin{pmatrix} 1 "
     "\\end{pmatrix}",
     {{"", "\\begin{pmatrix}\n1 & 2 \\\\\n3 & 4\n\\end{pmatrix}", 1},
      {"", "\\begin{pmatrix} 1 \\end{pmatrix}", 6}}},
    {"OperationAtTheEnd", "1 2\n~ R1 ← 2R1", {{"", "1 2", 1}, {"R1 ← 2R1", "", 2}}},
    {"Nothing", " \n~\n\n", {}},
};

TEST(SplitChainText, Table) {
    for (const Case& c : Cases) {
        const std::vector<kv::ChainPart> got = kv::SplitChainText(c.text);
        // A wrong count ends the test here, since the loop below would index past c.parts.
        ASSERT_EQ(got.size(), c.parts.size()) << c.name;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].operation, c.parts[k].operation) << c.name << " " << k;
            EXPECT_EQ(got[k].matrix, c.parts[k].matrix) << c.name << " " << k;
            EXPECT_EQ(got[k].line, c.parts[k].line) << c.name << " " << k;
        }
    }
}

} // namespace
