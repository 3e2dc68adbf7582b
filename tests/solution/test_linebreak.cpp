/*
 * Checks the two steps that break a long formula over lines, each apart from the other.
 * FormulaUnits cuts a formula into units, each a piece or a byte range of a text piece, with a
 * mark for the kind of break allowed before it. BreakLines takes units already measured, with the
 * same marks, and returns the index of the first unit of each line after the first. The unit tests
 * compare a written-out form of the units or put their texts together again; the line tests give
 * widths by hand, so no font is involved.
 */
#include "solution/linebreak.h"
#include "solution/methods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::BreakBefore;
using kv::Formula;
using kv::MeasuredUnit;

// The units of a formula in one line of text: each unit after the first
// behind the mark of what may come before it ("'" nothing, "|" a sign, "¦" a
// separator, "~" a digit break); a power as ^x, an index as _x, a fraction
// or a matrix by its kind.
std::string Shown(const Formula& f) {
    std::string out;
    for (const kv::FormulaUnit& u : kv::FormulaUnits(f)) {
        // The first unit has nothing before it to part from, so its mark is left out whatever it
        // holds.
        if (!out.empty()) {
            switch (u.before) {
            case BreakBefore::Never:
                out += "'";
                break;
            case BreakBefore::Sign:
                out += "|";
                break;
            case BreakBefore::Space:
                out += "¦";
                break;
            case BreakBefore::Digit:
                out += "~";
                break;
            }
        }
        const kv::MathPiece& p = f.pieces[u.piece];
        switch (p.kind) {
        case kv::MathPiece::Kind::Text:
            // begin and end count bytes of UTF-8, not characters: λ alone takes two. Only a text
            // piece is cut up this way; the other kinds are shown whole.
            out += p.text.substr(u.begin, u.end - u.begin);
            break;
        case kv::MathPiece::Kind::Sup:
            out += "^" + p.text;
            break;
        case kv::MathPiece::Kind::Sub:
            out += "_" + p.text;
            break;
        case kv::MathPiece::Kind::Frac:
            out += "<frac>";
            break;
        case kv::MathPiece::Kind::Matrix:
            out += "<matrix>";
            break;
        }
    }
    return out;
}

// Shown prints a matrix by its kind only, so these entries play no part in the expected strings.
kv::MathMatrix Column() {
    kv::MathMatrix m;
    m.rows = 2;
    m.cols = 1;
    m.cells = {{"1", "1"}, {"2", "1"}};
    return m;
}

struct UnitCase {
    const char* name;
    Formula formula;
    std::string units;
};

TEST(FormulaUnits, BreakPoints) {
    // Blanks stay behind at the end of a unit, so a line that goes on opens with its sign: "a + b
    // − c" gives "a ", "+ b ", "− c". A blank that opens a text after a power is a unit of its own
    // and may not be parted from it, hence "^30' |− 2λ". Ten digits give eight units, since the
    // first two and the last two hold together.
    const UnitCase cases[] = {
        {"a sum breaks before its signs", Formula("a + b − c"), "a |+ b |− c"},
        {"a leading or unspaced minus is no break", Formula("−3 + x−y"), "−3 |+ x−y"},
        {"relations too", Formula("p = 2 ≈ 2,0"), "p |= 2 |≈ 2,0"},
        {"and the steps of a reduction", Formula("A ~ B → C"), "A |~ B |→ C"},
        {"a power stays with its base, the sign before it breaks",
         Formula("λ").sup("30").t(" − 2λ").sup("2"), "λ'^30' |− 2λ'^2"},
        {"a decimal comma is no separator, a comma and blanks are",
         Formula().indexed("λ", "1").t(" ≈ 1,5,   ").indexed("λ", "2").t(" ≈ −0,25"),
         "λ'_1' |≈ 1,5,   ¦λ'_2' |≈ −0,25"},
        {"a separator at the end of a text breaks before the matrix",
         Formula("λ = 2:   ").matrix(Column()).t(",   ").matrix(Column()),
         "λ |= 2:   '<matrix>',   ¦<matrix>"},
        {"a fraction stays with its sign", Formula("x = 1 − ").frac({"1", "3"}),
         "x |= 1 |− '<frac>"},
        {"eight digits stay whole", Formula("det A = −12345678"), "det A |= −12345678"},
        {"a long number breaks between its digits, two from each end", Formula("d = 1234567890"),
         "d |= 12~3~4~5~6~7~8~90"},
        {"no formula, no units", Formula(), ""},
    };
    for (const UnitCase& c : cases) {
        EXPECT_EQ(Shown(c.formula), c.units) << c.name;
    }
}

// The units of the written polynomial of degree 30 cover it: every byte of
// every text once, in order.
TEST(FormulaUnits, CoverTheFormula) {
    // The signs alternate and no coefficient is zero, so all 31 terms are written. The longest
    // number, 237571 for k = 30, is short enough to stay whole.
    std::vector<std::string> coeffs;
    for (int k = 0; k <= 30; ++k) {
        coeffs.push_back(std::to_string((k % 2 ? -1 : 1) * (k * 7919 + 1)));
    }
    const Formula f = kv::PolynomialFormula(coeffs);
    std::string back, whole;
    for (const kv::MathPiece& p : f.pieces) {
        whole += p.text;
    }
    // Text comes back by its byte range, a script as a whole piece. A gap, an overlap, a script
    // given twice or a change of order would make the two strings differ.
    for (const kv::FormulaUnit& u : kv::FormulaUnits(f)) {
        const kv::MathPiece& p = f.pieces[u.piece];
        back +=
            p.kind == kv::MathPiece::Kind::Text ? p.text.substr(u.begin, u.end - u.begin) : p.text;
    }
    EXPECT_EQ(back, whole);
}

// width holds for the first line; each later line has indent less. starts is empty when the
// formula stays on one line.
struct LineCase {
    const char* name;
    std::vector<MeasuredUnit> units;
    double width;
    double indent;
    std::vector<std::size_t> starts;
};

constexpr auto N = BreakBefore::Never;
constexpr auto S = BreakBefore::Sign;
constexpr auto C = BreakBefore::Space;
constexpr auto D = BreakBefore::Digit;

// A digit break must leave room for the mark: at width 4, three digits and the mark fill the line,
// so the break is at 3. At width 8, a sign after 2 loses to a digit break, where 7 and the mark
// make 8, but a sign after 5, past the half, wins. A separator after 6 is taken before a later
// sign after 9, which would split an item.
TEST(BreakLines, Table) {
    // The continuation mark is 1 wide throughout.
    const LineCase cases[] = {
        {"everything fits", {{4, N}, {3, S}, {3, S}}, 10, 2, {}},
        {"exactly full still fits", {{5, N}, {5, S}}, 10, 2, {}},
        {"a sum breaks at its last sign that fits", {{4, N}, {3, S}, {3, S}, {3, S}}, 10, 0, {3}},
        {"the lines that go on are set in", {{6, N}, {5, S}, {4, S}, {4, S}}, 10, 2, {1, 2}},
        {"a separator is a break as good as a sign", {{5, N}, {2, N}, {4, C}}, 10, 0, {2}},
        {"a long number breaks with room for its mark",
         {{1, N}, {1, D}, {1, D}, {1, D}, {1, D}, {1, D}},
         4,
         0,
         {3}},
        {"a sign that leaves the line under half full gives way to the number",
         {{2, N}, {1, S}, {1, N}, {1, D}, {1, D}, {1, D}, {1, D}, {1, D}, {1, D}, {1, D}},
         8,
         0,
         {6}},
        {"a sign past the half is taken before a digit break",
         {{5, N}, {1, S}, {1, D}, {1, D}, {1, D}, {1, D}},
         8,
         0,
         {1}},
        {"a unit wider than the line runs over and ends at the first break",
         {{3, N}, {20, N}, {2, N}, {3, S}, {3, S}},
         10,
         0,
         {3}},
        {"a list breaks between its items rather than inside one",
         {{3, N}, {1, S}, {2, N}, {1, C}, {2, N}, {1, S}, {2, N}, {1, C}},
         10,
         0,
         {3}},
        {"a unit too wide for any line stays on the line of what leads to it",
         {{2, N}, {2, S}, {30, N}, {2, S}, {2, S}},
         10,
         0,
         {3}},
        {"nothing to break at: one line", {{30, N}, {5, N}}, 10, 0, {}},
        {"no units", {}, 10, 0, {}},
    };
    // The indent is seen in the row with widths 6, 5, 4, 4: 6 + 5 is over 10, then 5 + 4 is over
    // the 8 left after the indent, and 4 + 4 just fills the third line.
    for (const LineCase& c : cases) {
        EXPECT_EQ(kv::BreakLines(c.units, c.width, c.indent, 1), c.starts) << c.name;
    }
}

// Every line that a break makes fits its width whenever a break point lets
// it: a degree-30 sum of signs, at widths from narrow to wide.
TEST(BreakLines, LinesFitTheirWidth) {
    // Widths run from 3 to 6. The narrowest later line is 8 − 2 = 6, so each unit fits on a line
    // by itself; a wider unit would make the check below fail with no fault in the breaking.
    std::vector<MeasuredUnit> units;
    for (int k = 0; k < 31; ++k) {
        units.push_back({3.0 + k % 4, k == 0 ? N : S});
    }
    for (double width : {8.0, 11.5, 20.0, 47.0, 200.0}) {
        // The units add up to 138, so width 200 gives no starts and the loop below sees a single
        // line.
        const std::vector<std::size_t> starts = kv::BreakLines(units, width, 2, 1);
        std::size_t from = 0;
        // There is one line more than there are starts, hence <=; the last line ends at the end of
        // the units.
        for (std::size_t line = 0; line <= starts.size(); ++line) {
            const std::size_t to = line < starts.size() ? starts[line] : units.size();
            // An empty line, or starts out of order, stops the test here before any width is
            // summed.
            ASSERT_LT(from, to) << width;
            double w = 0;
            for (std::size_t i = from; i < to; ++i) {
                w += units[i].width;
            }
            EXPECT_LE(w, line == 0 ? width : width - 2) << width << " line " << line;
            // and it is full: the next unit would not have fitted
            if (to < units.size()) {
                // This holds because a sign stands before each unit after the first: the break can
                // come at the last unit that fits. With digit breaks or separators in the list a
                // line may rightly end earlier.
                EXPECT_GT(w + units[to].width, line == 0 ? width : width - 2) << width;
            }
            from = to;
        }
    }
}

} // namespace
