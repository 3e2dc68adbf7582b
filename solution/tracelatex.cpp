/*
 * Turns elimination steps into LaTeX: a row step becomes a math-mode formula, with the factor's
 * sign written first and its magnitude after it, and a line of prose becomes a comment.
 */
#include "solution/tracelatex.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kv {

namespace {

bool Negative(const Fraction& f) {
    return !f.num.empty() && f.num.front() == '-';
}

std::string Row(int r) {
    return "\\mathrm{C}_{" + std::to_string(r) + "}";
}

// |f| as a factor in front of a row: "\frac{1}{3} \cdot ", "2 \cdot ";
// nothing for 1.
std::string Coefficient(const Fraction& f) {
    // The sign is dropped here because StepFormulaLatex writes it itself. Only the numerator is
    // looked at, so a minus must stand there and not in the denominator: -2/3 gives "\frac{2}{3}
    // \cdot ".
    const std::string magnitude = Negative(f) ? f.num.substr(1) : f.num;
    if (f.den == "1") {
        return magnitude == "1" ? std::string() : magnitude + " \\cdot ";
    }
    return "\\frac{" + magnitude + "}{" + f.den + "} \\cdot ";
}

} // namespace

std::string StepFormulaLatex(const RowStep& step) {
    const std::string t = Row(step.target);
    switch (step.op) {
    case RowStep::Op::Swap:
        return t + " \\leftrightarrow " + Row(step.source);
    case RowStep::Op::Scale:
        // A factor of -1 has an empty coefficient, which leaves the minus directly before the row.
        return t + " \\leftarrow " + (Negative(step.factor) ? "-" : "") + Coefficient(step.factor) +
               t;
    case RowStep::Op::AddMultiple:
        return t + " \\leftarrow " + t + (Negative(step.factor) ? " - " : " + ") +
               Coefficient(step.factor) + Row(step.source);
    }
    return {};
}

std::string LatexComment(std::string_view line) {
    if (line.empty()) {
        return "\n";
    }
    constexpr std::pair<std::string_view, std::string_view> Ascii[] = {{"\u2212", "-"},
                                                                       {"\u207B\u00B9", "^{-1}"}};
    std::string out = "% ";
    // Bytes that start no listed sequence are copied one by one. UTF-8 lead bytes never occur
    // inside a character, so no match can begin midway through a letter.
    while (!line.empty()) {
        const auto* match = std::find_if(std::begin(Ascii), std::end(Ascii),
                                         [&](const auto& e) { return line.starts_with(e.first); });
        if (match != std::end(Ascii)) {
            out += match->second;
            line.remove_prefix(match->first.size());
        } else {
            out += line.front();
            line.remove_prefix(1);
        }
    }
    return out + "\n";
}

} // namespace kv
