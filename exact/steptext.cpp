#include "exact/steptext.h"

namespace kv {

namespace {

constexpr char Minus[] = "\u2212";

bool Negative(const Fraction& f) {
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
    std::string s = "\u0421";
    for (char d : std::to_string(r)) {
        s += "\xE2\x82";
        s += static_cast<char>(0x80 + (d - '0'));
    }
    return s;
}

// "1/3·" for a factor in front of a row; nothing for 1.
std::string Coefficient(const std::string& magnitude) {
    return magnitude == "1" ? std::string() : magnitude + "\u00B7";
}

} // namespace

std::string FactorText(const Fraction& f) {
    return (Negative(f) ? std::string(Minus) : std::string()) + Magnitude(f);
}

std::string StepWords(const RowStep& step) {
    const std::string t = std::to_string(step.target);
    const std::string s = std::to_string(step.source);
    switch (step.op) {
    case RowStep::Op::Swap:
        return "Поменяем местами строки " + t + " и " + s;
    case RowStep::Op::Scale:
        return "Строку " + t + " умножим на " + FactorText(step.factor);
    case RowStep::Op::AddMultiple: {
        std::string words = "К строке " + t + " прибавим строку " + s;
        if (step.factor != Fraction{"1", "1"}) {
            words += ", умноженную на " + FactorText(step.factor);
        }
        return words;
    }
    }
    return {};
}

std::string StepFormula(const RowStep& step) {
    const std::string t = Row(step.target);
    switch (step.op) {
    case RowStep::Op::Swap:
        return t + " \u2194 " + Row(step.source);
    case RowStep::Op::Scale:
        return t + " \u2190 " + (Negative(step.factor) ? Minus : "") +
               Coefficient(Magnitude(step.factor)) + t;
    case RowStep::Op::AddMultiple:
        return t + " \u2190 " + t + (Negative(step.factor) ? " \u2212 " : " + ") +
               Coefficient(Magnitude(step.factor)) + Row(step.source);
    }
    return {};
}

} // namespace kv
