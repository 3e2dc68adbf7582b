/*
 * Turns row operations into text by splitting each factor into sign and magnitude, so that scaling
 * puts the sign before the factor while adding a multiple makes it the operator between the two
 * rows.
 */
#include "exact/rowformula.h"

namespace kv {

namespace {

constexpr char Minus[] = "\u2212";

bool Negative(const Fraction& f) {
    // The empty test must come first, since front() on an empty string is undefined.
    return !f.num.empty() && f.num.front() == '-';
}

// |f|, as text.
std::string Magnitude(const Fraction& f) {
    std::string s = Negative(f) ? f.num.substr(1) : f.num;
    if (f.den != "1") {
        s += "/" + f.den;
    }
    return s;
}

// "С" and the row number in subscript digits (U+2080 .. U+2089).
std::string Row(int r) {
    // This is the Cyrillic letter, which does not compare equal to a Latin C.
    std::string s = "\u0421";
    for (char d : std::to_string(r)) {
        s += "\xE2\x82";
        // The digit fills the last UTF-8 byte, so row 12 ends in E2 82 81 E2 82 82; r must not be
        // negative, as a minus sign would give a broken byte.
        s += static_cast<char>(0x80 + (d - '0'));
    }
    return s;
}

// "1/3·" for a factor in front of a row; nothing for 1.
std::string Coefficient(const Fraction& f) {
    const std::string magnitude = Magnitude(f);
    // The sign is already gone, so -1 also gives nothing; the comparison is textual, so 2/2 would
    // stay.
    return magnitude == "1" ? std::string() : magnitude + "\u00B7";
}

} // namespace

std::string FactorFormulaText(const Fraction& f) {
    return (Negative(f) ? std::string(Minus) : std::string()) + Magnitude(f);
}

std::string SwapFormula(int first, int second) {
    return Row(first) + " \u2194 " + Row(second);
}

std::string ScaleFormula(int target, const Fraction& factor) {
    const std::string t = Row(target);
    return t + " \u2190 " + (Negative(factor) ? Minus : "") + Coefficient(factor) + t;
}

std::string AddMultipleFormula(int target, int source, const Fraction& factor) {
    const std::string t = Row(target);
    return t + " \u2190 " + t + (Negative(factor) ? " \u2212 " : " + ") + Coefficient(factor) +
           Row(source);
}

} // namespace kv
