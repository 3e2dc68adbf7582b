#pragma once

#include "solution/mathdoc.h"

#include <cstddef>
#include <span>
#include <vector>

// Where a formula too wide for its line goes on to the next: the rule the
// typeset page follows on screen and on paper. The caller measures, this
// decides; the plain and LaTeX copies keep their lines whole.
namespace kv {

// What may come before a unit of a formula.
enum class BreakBefore {
    Never, // glued to the unit before: a power to its base, a fraction to its sign
    Sign, // a sign of a sum or a relation ("+ ", "− ", "= ", "≈ "): the sign starts the next line
    Space, // the blank after a separator (",   "): the next item starts the next line
    Digit, // inside a long number: the line before ends with a continuation mark
};

// A run of a formula's pieces that is kept together: the whole piece `piece`
// when it is no text, else its bytes [begin, end).
struct FormulaUnit {
    std::size_t piece = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    BreakBefore before = BreakBefore::Never;

    friend bool operator==(const FormulaUnit&, const FormulaUnit&) = default;
};

// The formula in the units between which it may break: before the sign of a
// sum or a relation written between blanks, after the blanks that follow a
// comma or a semicolon, and between the digits of a number longer than
// LongNumber (never within MinDigitsApart of either end). A power, an index,
// a fraction or a matrix stays with what comes before it, unless a break
// point stands right before it.
constexpr std::size_t LongNumber = 8;
constexpr std::size_t MinDigitsApart = 2;
std::vector<FormulaUnit> FormulaUnits(const Formula& f);

// A unit as it was measured.
struct MeasuredUnit {
    double width = 0;
    BreakBefore before = BreakBefore::Never;
};

// The first unit of every line after the first, greedily: a line takes all
// the units that fit `width` (the first line) or `width - indent` (the lines
// that go on, set in by indent), and breaks at the last separator that it
// holds when that leaves it at least half full (a list keeps its items
// whole), else at its last sign or separator; when that would leave it less
// than half full, or there is none, at the last digit break where the
// continuation mark (`mark` wide) fits too. With no break point, the line
// runs past its width up to the first one of any kind. A unit wider than
// any line (a matrix on a narrow screen) stays on the line of what leads to
// it: a break before it would only add a line. Empty when everything fits.
std::vector<std::size_t> BreakLines(std::span<const MeasuredUnit> units, double width,
                                    double indent, double mark);

} // namespace kv
