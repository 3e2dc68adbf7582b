#include "core/cramer.h"

#include "core/determinant.h"
#include "core/elimination.h"
#include "core/numtext.h"
#include "core/wrap.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

namespace kv {

namespace {

// The decimal figure of a non-negative finite x after the first rounding: to
// nearest at 17 decimals below 10, at 18 significant digits from 10 on. The
// integer digits go to `whole`, the decimals (at least four) to `frac`.
void FirstRounding(double x, std::string& whole, std::string& frac) {
    std::array<char, 64> buf{};
    if (x < 10.0) {
        const auto res =
            std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, 17);
        const std::string text(buf.data(), res.ptr);
        const auto point = text.find('.');
        whole = text.substr(0, point);
        frac = text.substr(point + 1);
        return;
    }
    // d.ddddddddddddddddde+XX: 18 digits, the point after digit 1 + XX.
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, 17);
    const std::string text(buf.data(), res.ptr);
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = 0;
    std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (intDigits >= digits.size()) {
        whole = digits + std::string(intDigits - digits.size(), '0');
        frac.clear();
    } else {
        whole = digits.substr(0, intDigits);
        frac = digits.substr(intDigits);
    }
    frac.resize(std::max<std::size_t>(frac.size(), 4), '0');
}

// The refusals of the solve command, in the order of its checks.
std::optional<Refusal> CramerRefusal(const TMatrix& A, const TMatrix& B) {
    if (A.Rows == 0 || A.Cols == 0) {
        return Refusal{MsgKind::Error, "Матрица коэффициентов не существует!"};
    }
    if (A.Rows != A.Cols) {
        return Refusal{MsgKind::Warning, "Метод Крамера не может быть применим,если матрица "
                                         "коэффициентов не квадратная!"};
    }
    if (B.Rows == 0 || B.Cols == 0) {
        return Refusal{MsgKind::Error, "Матрица с правой частью уравнения не существует!"};
    }
    if (B.Cols > 1) {
        return Refusal{MsgKind::Warning,
                       "Матрица с провой частью уравнения должна состоять из одного столбца"};
    }
    if (B.Rows != A.Rows) {
        return Refusal{MsgKind::Error, "Число строк матрицы коэффициентов должно совпадать с "
                                       "числом строк в матрице с правой частью уравнения"};
    }
    return std::nullopt;
}

} // namespace

std::variant<std::string, Refusal> CramerText(const TMatrix& A, const TMatrix& B) {
    if (auto refusal = CramerRefusal(A, B)) {
        return *refusal;
    }
    const int n = A.Rows;
    // D_i = (adj(A) b)_i over the integers (expand det(A_i) along column i),
    // so one factorisation gives D and every D_i.
    detail::FullPivotLDU f;
    detail::Factor(A, n, f);
    const std::int32_t d = S(detail::FactorDet(f));
    if (d == 0) {
        return Refusal{MsgKind::Warning, "Это уравнение нельзя решить методом Крамера,т.к. "
                                         "главный определитель равен 0"};
    }
    std::array<detail::Word, MaxDim> b{};
    std::array<detail::Word, MaxDim> di{};
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        b[r] = U(B.Grid[r][0]);
    }
    detail::CramerWords(f, b.data(), di.data());

    std::string text = "D=" + NumberText(d);
    text.reserve(text.size() + static_cast<std::size_t>(n) * 48);
    for (int i = 1; i <= n; ++i) {
        const std::int32_t dn = S(di[static_cast<std::size_t>(i - 1)]);
        const double x =
            static_cast<double>(static_cast<long double>(dn) / static_cast<long double>(d));
        const std::string index = NumberText(i);
        text += "\nc";
        text += index;
        text += '=';
        text += FixedText(x);
        text += "(Dc";
        text += index;
        text += '=';
        text += NumberText(dn);
        text += ')';
    }
    return text;
}

std::string FixedText(double x) {
    const char* sign = std::signbit(x) ? "-" : "";
    const double mag = std::fabs(x);
    std::string out;
    if (std::isnan(mag)) {
        out = std::string(sign) + "NAN";
    } else if (std::isinf(mag)) {
        out = std::string(sign) + "INF";
    } else {
        std::string whole;
        std::string frac;
        FirstRounding(mag, whole, frac);
        // Halves away from zero: the magnitude goes up whenever the fourth
        // decimal is 5 or more, whatever follows.
        std::string digits = whole + frac.substr(0, 3);
        if (frac[3] >= '5') {
            std::size_t p = digits.size();
            while (p > 0 && digits[p - 1] == '9') {
                digits[--p] = '0';
            }
            if (p == 0) {
                digits.insert(digits.begin(), '1');
            } else {
                ++digits[p - 1];
            }
        }
        std::string intPart = digits.substr(0, digits.size() - 3);
        const auto first = intPart.find_first_not_of('0');
        intPart = first == std::string::npos ? "0" : intPart.substr(first);
        out = sign + intPart + "." + digits.substr(digits.size() - 3);
    }
    if (out.size() < 4) {
        out.insert(0, 4 - out.size(), ' ');
    }
    return out;
}

} // namespace kv
