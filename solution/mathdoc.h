#pragma once

#include "exact/exact.h"

#include <string>
#include <vector>

// Written-out work, as a page of a textbook holds it: headings, lines of
// words and lines of formulas, where a formula is a row of pieces (text,
// raised and lowered text, stacked fractions, matrices). The window typesets
// it; PlainText and LatexText are its two copy forms.
namespace kv {

struct MathMatrix {
    int rows = 0;
    int cols = 0;
    std::vector<Fraction> cells; // rows * cols, row order
    int bar = 0;                 // > 0: the augmented bar after this (1-based) column
    enum class Fence { Round, Bars } fence = Fence::Round; // Bars: a determinant |A|

    friend bool operator==(const MathMatrix&, const MathMatrix&) = default;
};

struct MathPiece {
    enum class Kind { Text, Sup, Sub, Frac, Matrix } kind = Kind::Text;
    std::string text;  // Text, Sup, Sub: UTF-8, the minus as "−" (U+2212)
    Fraction frac;     // Frac: stacked unless whole
    MathMatrix matrix; // Matrix

    friend bool operator==(const MathPiece&, const MathPiece&) = default;
};

// A row of pieces, built left to right.
class Formula {
public:
    Formula() = default;
    explicit Formula(std::string text) { t(std::move(text)); }

    Formula& t(std::string text);   // plain text; runs of text merge
    Formula& sup(std::string text); // a power: λ², (−1)ⁱ⁺ʲ
    Formula& sub(std::string text); // an index: x₁, M₁₂
    // A number as the exact results give it ("-3", or a Fraction): the sign
    // as "−", a whole number inline, any other stacked.
    Formula& num(const std::string& integer);
    Formula& frac(const Fraction& f);
    // The same, in parentheses when negative, as a factor of a product.
    Formula& factor(const std::string& integer);
    Formula& matrix(MathMatrix m);
    // A name with an index: "x" and 3 give x₃.
    Formula& indexed(const std::string& name, const std::string& index);
    Formula& append(const Formula& other);

    bool empty() const { return pieces.empty(); }

    std::vector<MathPiece> pieces;
};

struct MathLine {
    enum class Kind { Heading, Text, Formula } kind = Kind::Text;
    Formula content;
};

struct MathDoc {
    std::vector<MathLine> lines;

    void heading(std::string text);
    void text(std::string text);
    void text(Formula f);
    void formula(Formula f);
    void append(const MathDoc& other);
    bool empty() const { return lines.empty(); }
};

// "−3" for "-3": the typographic minus of the page.
std::string SignedText(const std::string& integer);

// The plain copy form, for a fixed-pitch font: every line of words as it is,
// every formula laid out over as many text lines as its tallest matrix, the
// pieces side by side and centred on the middle row; a matrix between "[" and
// "]" (a determinant between "|"), columns right-aligned, the augmented bar
// as "|"; the matrices that stand alone in a formula, in one part of the page
// (between headings) and of one shape (a trace's steps) share their column
// widths; a power or an index in Unicode super- or subscripts where they all
// have one, otherwise after "^" or "_" ("^(n+1)" for more than one
// character); a fraction "a/b". A heading is preceded by an empty line
// (except at the top).
std::string PlainText(const MathDoc& doc);

// The LaTeX form: a fragment for a document with amsmath and the Cyrillic
// packages of LatexDocument. A heading is a bold line, a line of words a
// paragraph (its symbols, scripts and fractions in $…$), a formula a display
// "\[ … \]" with its words as \text{…}. Every matrix is the array of
// core/copyforms.h (no column limit), between \left| and \right| for a
// determinant, with the bar when augmented; fractions \frac, \dfrac in a
// matrix.
std::string LatexText(const MathDoc& doc);

// A whole document around a LatexText fragment: article, T2A fonts, utf8
// input, Russian hyphenation (babel) and amsmath; no paragraph is indented.
std::string LatexDocument(const std::string& fragment);

} // namespace kv
