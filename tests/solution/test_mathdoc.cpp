/*
 * Checks the text that a MathDoc turns into: plain lines for a fixed-pitch font, a LaTeX fragment,
 * and the document wrapped around such a fragment. The tests build documents from formulas, texts
 * and headings in reading order and compare the complete output, so blanks and line ends count as
 * much as the symbols. The writers of polynomials are checked through the plain form, while
 * complex numbers are compared as bare strings.
 */
#include "solution/mathdoc.h"
#include "solution/methods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::Formula;
using kv::Fraction;
using kv::MathDoc;
using kv::MathMatrix;

// cells go row by row and must number rows times cols; nothing here checks it. bar is the count of
// columns left of the vertical line, 0 for no line.
MathMatrix Of(int rows, int cols, std::vector<Fraction> cells, int bar = 0,
              MathMatrix::Fence fence = MathMatrix::Fence::Round) {
    MathMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.cells = std::move(cells);
    m.bar = bar;
    m.fence = fence;
    return m;
}

// With one formula and nothing else in the document, the output is that formula and its line end,
// free of headings or widths shared with other matrices.
MathDoc FormulaDoc(Formula f) {
    MathDoc d;
    d.formula(std::move(f));
    return d;
}

// Each formula in its two copy forms: the plain lines for a fixed-pitch font
// and the LaTeX display.
TEST(MathDoc, CopyForms) {
    // A cell is a numerator and a denominator; over 1 it prints as a whole number. With bar 2 the
    // LaTeX columns are cc|c. The fractions are set with \dfrac and the row break gets 6pt more,
    // which the matrices of whole numbers below do without.
    const MathMatrix augmented =
        Of(2, 3, {{"1", "1"}, {"-1", "3"}, {"5", "1"}, {"0", "1"}, {"12", "1"}, {"-7", "2"}}, 2);
    // 1·(−4) − 2·3 = −10, the value written beside it.
    const MathMatrix det =
        Of(2, 2, {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"-4", "1"}}, 0, MathMatrix::Fence::Bars);
    // Three rows beside the two of det: the upper row of det lines up with the middle row here,
    // where the dot also stands. The first plain line therefore opens with 10 blanks, 9 for det
    // and 1 for the dot.
    const MathMatrix column3 = Of(3, 1, {{"1", "1"}, {"2", "1"}, {"3", "1"}});
    // A script goes to Unicode as a whole or not at all: "2a" becomes ^(2a) although 2 has a
    // raised form. Brackets are left out for a single character, as in e^x.
    struct Case {
        const char* name;
        Formula f;
        const char* plain;
        const char* latex;
    } cases[] = {
        {"powers and indices in Unicode scripts",
         Formula("λ").sup("3").t(" − 6λ").sup("2").t(" + x").sub("12").t(" + (−1)").sup("i+j"),
         "λ³ − 6λ² + x₁₂ + (−1)ⁱ⁺ʲ\n",
         "\\[\n\\lambda ^{3} - 6\\lambda ^{2} + x_{12} + (-1)^{i+j}\n\\]\n"},
        {"a script without its Unicode character",
         Formula("e").sup("x").t(" + y").sub("ab").t(" + z").sup("2a"), "e^x + y_(ab) + z^(2a)\n",
         "\\[\ne^{x} + y_{ab} + z^{2a}\n\\]\n"},
        {"fractions, the typographic minus, a negative factor",
         Formula("x = ").frac({"-1", "3"}).t(" + ").frac({"7", "1"}).t("·").factor("-2"),
         "x = −1/3 + 7·(−2)\n", "\\[\nx = -\\frac{1}{3} + 7\\cdot (-2)\n\\]\n"},
        {"an augmented matrix with its bar", Formula().matrix(augmented),
         "[ 1  −1/3  |     5 ]\n[ 0    12  |  −7/2 ]\n",
         "\\[\n\\left(\\begin{array}{cc|c}\n1 & -\\dfrac{1}{3} & 5 \\\\[6pt]\n0 & 12 & "
         "-\\dfrac{7}{2}\n\\end{array}\\right)\n\\]\n"},
        {"a determinant between bars, text beside its upper middle row",
         Formula("det A = ").matrix(det).t(" = −10"),
         "det A = | 1   2 | = −10\n        | 3  −4 |\n",
         "\\[\n\\det A = \\left|\\begin{array}{cc}\n1 & 2 \\\\\n3 & -4\n\\end{array}\\right| = "
         "-10\n\\]\n"},
        {"matrices of different heights side by side", Formula().matrix(det).t("·").matrix(column3),
         "          [ 1 ]\n| 1   2 |·[ 2 ]\n| 3  −4 | [ 3 ]\n",
         "\\[\n\\left|\\begin{array}{cc}\n1 & 2 \\\\\n3 & -4\n\\end{array}\\right|\\cdot "
         "\\left(\\begin{array}{c}\n1 \\\\\n2 \\\\\n3\n\\end{array}\\right)\n\\]\n"},
        {"wide gaps and the similarity sign", Formula("A ~ B,   C ≈ 0,5 ≠ D"),
         "A ~ B,   C ≈ 0,5 ≠ D\n", "\\[\nA \\sim  B,\\quad C \\approx  0,5 \\ne  D\n\\]\n"},
    };
    // In the LaTeX strings a blank follows a command such as \lambda so that a letter after it
    // can't join its name; math mode ignores the blank. For the same reason the wide gap after a
    // comma has to become \quad.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::PlainText(FormulaDoc(c.f)), c.plain);
        EXPECT_EQ(kv::LatexText(FormulaDoc(c.f)), c.latex);
    }
}

// Words are lines of their own; in LaTeX a line of words is a paragraph,
// its symbols and scripts (also where a text has them as Unicode
// characters) in math mode, a heading a bold line, the words of a formula
// \text. A heading is set off by an empty line.
TEST(MathDoc, WordsAndHeadings) {
    // The first heading opens the plain text without an empty line; the second gets one before it.
    MathDoc d;
    d.heading("Ранг");
    d.text(Formula("Свободные: x").sub("2").t("."));
    d.heading("Ход решения");
    d.formula(Formula("x").sub("1").t(" = 0"));
    // The blank before the words goes inside \text, as math mode would drop it, and the closing 2
    // stays with the words.
    d.formula(Formula("λ = 2: алгебраическая кратность 2"));
    EXPECT_EQ(kv::PlainText(d),
              "Ранг\nСвободные: x₂.\n\nХод решения\nx₁ = 0\nλ = 2: алгебраическая кратность 2\n");
    EXPECT_EQ(kv::LatexText(d),
              "\n\\par\\medskip{\\raggedright\\noindent\\textbf{Ранг}\\par}\\nopagebreak\n"
              "Свободные: x$_{2}$.\n\n"
              "\n\\par\\medskip{\\raggedright\\noindent\\textbf{Ход решения}\\par}\\nopagebreak\n"
              "\\[\nx_{1} = 0\n\\]\n"
              "\\[\n\\lambda  = 2:\\text{ алгебраическая кратность 2}\n\\]\n");
    // A run of Unicode scripts becomes one group, ₁₂ giving _{12} and ⁱ⁺ʲ giving ^{i+j}. The
    // characters %, & and # have a meaning of their own in LaTeX and need a backslash.
    MathDoc report;
    report.text("Шаг 2. С₁₂ ← −1/2·С₁₂; по модулю 2³², A⁻¹, λ = −3, (−1)ⁱ⁺ʲ, 50 % & #1");
    EXPECT_EQ(kv::LatexText(report),
              "Шаг 2. С$_{12}$ $\\leftarrow $ $-$1/2$\\cdot $С$_{12}$; по модулю 2$^{32}$, "
              "A$^{-1}$, $\\lambda $ = $-$3, ($-$1)$^{i+j}$, 50 \\% \\& \\#1\n\n");
}

// The whole document: the Cyrillic packages and amsmath around the
// fragment.
TEST(MathDoc, LatexDocument) {
    // The fragment goes in with its own line end. It relies on this preamble: T2A for Cyrillic
    // letters, amsmath for \text and \dfrac.
    EXPECT_EQ(kv::LatexDocument("x\n"), "\\documentclass[a4paper]{article}\n"
                                        "\\usepackage[T2A]{fontenc}\n"
                                        "\\usepackage[utf8]{inputenc}\n"
                                        "\\usepackage[russian]{babel}\n"
                                        "\\usepackage{amsmath}\n"
                                        "\\setlength{\\parindent}{0pt}\n"
                                        "\\begin{document}\n"
                                        "x\n"
                                        "\\end{document}\n");
}

// The matrices standing alone in one part share their columns' widths, so
// that a trace's columns stay put; a heading starts a part of its own.
TEST(MathDoc, MatricesOfOnePartShareTheirWidths) {
    // The text between the first two matrices does not end the part, so both columns are 3 wide,
    // from −10 and 2/3. Width counts characters, not bytes: the minus alone takes three bytes in
    // UTF-8.
    MathDoc d;
    d.formula(Formula().matrix(Of(1, 2, {{"1", "1"}, {"2", "1"}}, 1)));
    d.text("Шаг 1.");
    d.formula(Formula().matrix(Of(1, 2, {{"-10", "1"}, {"2", "3"}}, 1)));
    // The matrix after this heading equals the first one but prints with columns 1 wide, since the
    // widths start afresh.
    d.heading("Другое");
    d.formula(Formula().matrix(Of(1, 2, {{"1", "1"}, {"2", "1"}}, 1)));
    EXPECT_EQ(kv::PlainText(d),
              "[   1  |    2 ]\nШаг 1.\n[ −10  |  2/3 ]\n\nДругое\n[ 1  |  2 ]\n");
}

TEST(MathDoc, Polynomials) {
    // Coefficients start at the highest degree. Zero terms and a factor of 1 are not written.
    // Linear factors stand in the order of their roots, −2 before −1, and a part without rational
    // roots stays whole at the end: λ³ − 2λ² + λ − 2 gives (λ − 2)(λ² + 1).
    struct Case {
        std::vector<std::string> coeffs;
        const char* written;
        const char* factored;
    } cases[] = {
        {{"1", "-6", "11", "-6"}, "λ³ − 6λ² + 11λ − 6", "(λ − 1)(λ − 2)(λ − 3)"},
        {{"1", "0", "1"}, "λ² + 1", "λ² + 1"},
        {{"1", "-4", "4"}, "λ² − 4λ + 4", "(λ − 2)²"},
        {{"1", "0", "0"}, "λ²", "λ²"},
        {{"1", "-1", "0"}, "λ² − λ", "λ(λ − 1)"},
        {{"1", "3", "2"}, "λ² + 3λ + 2", "(λ + 2)(λ + 1)"},
        {{"1", "-2", "1", "-2"}, "λ³ − 2λ² + λ − 2", "(λ − 2)(λ² + 1)"},
        {{"1", "0", "-2", "0", "1"}, "λ⁴ − 2λ² + 1", "(λ + 1)²(λ − 1)²"},
        {{"1", "-1"}, "λ − 1", "λ − 1"},
        {{"1"}, "1", "1"},
        {{"0"}, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(kv::PlainText(FormulaDoc(kv::PolynomialFormula(c.coeffs))),
                  std::string(c.written) + "\n");
        // Only degree 1 and up is factored here; for the two constants the last column is not
        // compared.
        if (c.coeffs.size() > 1) {
            EXPECT_EQ(kv::PlainText(FormulaDoc(kv::FactoredFormula(c.coeffs))),
                      std::string(c.factored) + "\n");
        }
    }
}

TEST(MathDoc, ComplexNumbers) {
    // Six significant digits with a decimal comma: 1.7320508 gives 1,73205, and −1.25e7, too long
    // for six digits, goes to the exponent form. An imaginary part of 1e-17 beside 3 is dropped as
    // rounding noise, and a factor of 1 before i is not written.
    struct Case {
        std::complex<double> z;
        const char* text;
    } cases[] = {
        {{0.5, 0.8660254037844386}, "0,5 + 0,866025i"},
        {{0.5, -0.8660254037844386}, "0,5 − 0,866025i"},
        {{-2, 0}, "−2"},
        {{0, 1}, "i"},
        {{0, -1}, "−i"},
        {{0, 1.7320508075688772}, "1,73205i"},
        {{3, 1e-17}, "3"},
        {{-1.25e7, 2}, "−1,25e+07 + 2i"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::ComplexText(c.z), c.text);
    }
}

} // namespace
