/*
 * Turns pasted text into matrices of exact fractions without passing through floating point.
 * ParseFractionMatrixText hands the shared paste reader two callbacks, one that sizes the matrix
 * and one that stores a cell; the size has to arrive first, since the cell index depends on it.
 * ReadCell does the work for one cell and reports a reason on failure. ReadChainText splits a
 * longer text and runs the same parser on each part, stopping at the first refusal.
 */
#include "exact/fractionpaste.h"

#include "core/chaintext.h"
#include "core/numtext.h"
#include "core/pastereader.h"
#include "exact/flintwrap.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace kv {

namespace {

using detail::Int;
using detail::Rat;

constexpr char NotANumber[] = "не число";
constexpr char ZeroDenominator[] = "деление на ноль";

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A decimal without a sign: digits, or digits, '.' or ',', digits (either
// side may be empty, not both). Sets q; false when s is not one.
bool ReadDecimal(std::string_view s, fmpq* q) {
    // Only the first point or comma splits the text; a second one lands in the fraction part and
    // fails the digit check, so "1.2.3" is refused.
    const std::size_t point = s.find_first_of(".,");
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (whole.empty() && fraction.empty()) {
        return false;
    }
    for (std::string_view part : {whole, fraction}) {
        for (char ch : part) {
            if (!IsDigit(ch)) {
                return false;
            }
        }
    }
    std::string digits(whole);
    digits += fraction;
    if (!detail::SetDigits(fmpq_numref(q), digits)) {
        return false;
    }
    // The denominator is 10 to the number of digits after the point: "0.25" becomes 25/100, then
    // 1/4. With no such digits it is 10^0 = 1.
    fmpz_set_ui(fmpq_denref(q), 10);
    fmpz_pow_ui(fmpq_denref(q), fmpq_denref(q), fraction.size());
    fmpq_canonicalise(q);
    return true;
}

// An optional sign, then a decimal.
bool ReadSignedDecimal(std::string_view s, fmpq* q) {
    // At most one sign is taken off; ReadDecimal accepts none, so "--5" fails.
    const bool negative = s.starts_with('-');
    if (negative || s.starts_with('+')) {
        s.remove_prefix(1);
    }
    if (!ReadDecimal(s, q)) {
        return false;
    }
    if (negative) {
        fmpq_neg(q, q);
    }
    return true;
}

// "{text}" at the front of s: text, s moved past it.
std::optional<std::string_view> Braced(std::string_view& s) {
    if (!s.starts_with('{')) {
        return std::nullopt;
    }
    // The first '}' closes the group, so nested braces are not matched. When there is no group, s
    // stays as it was and the caller can still look at it.
    const std::size_t close = s.find('}');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view inner = s.substr(1, close - 1);
    s.remove_prefix(close + 1);
    return TrimBlanks(inner);
}

// Reads one cell into q; the reason when it is no number.
std::optional<std::string> ReadCell(std::string_view cell, fmpq* q) {
    // Whole numbers in the reader's own notation, such as "$1F", are settled here; one it does not
    // take, for instance because it exceeds 32 bits, goes on to the decimal path below.
    if (const std::optional<std::int32_t> whole = ReadInteger(cell)) {
        fmpq_set_si(q, *whole, 1);
        return std::nullopt;
    }
    // Owns the characters that s and the pieces cut from it point into, so it must live until the
    // end of the function.
    std::string text;
    // LaTeX's decimal comma.
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // Done before any brace is matched: in \frac{1{,}5}{2} the inner '}' would otherwise end
        // the numerator early. Adding 2, plus the loop's own step, passes all three characters.
        if (cell.substr(i).starts_with("{,}")) {
            text += ',';
            i += 2;
        } else {
            text += cell[i];
        }
    }
    std::string_view s = TrimBlanks(text);
    if (s.size() >= 2 && s.front() == '{' && s.back() == '}') {
        s = TrimBlanks(s.substr(1, s.size() - 2));
    }
    bool negative = false;
    if (s.starts_with('-') || s.starts_with('+')) {
        negative = s.front() == '-';
        s = TrimBlanks(s.substr(1));
    }
    Rat num, den;
    // Stays 1 when the cell has no denominator, so whole numbers and decimals share the division
    // below.
    fmpq_one(den.get());
    bool read = false;
    for (std::string_view frac : {"\\frac", "\\dfrac", "\\tfrac"}) {
        if (s.starts_with(frac)) {
            std::string_view rest = TrimBlanks(s.substr(frac.size()));
            const auto a = Braced(rest);
            rest = TrimBlanks(rest);
            const auto b = Braced(rest);
            // Nothing may follow the second group. The numerator may carry its own sign besides
            // the one in front, so -\frac{-1}{2} gives 1/2; the denominator may not.
            if (!a || !b || !TrimBlanks(rest).empty() || !ReadSignedDecimal(*a, num.get()) ||
                !ReadDecimal(*b, den.get())) {
                return NotANumber;
            }
            read = true;
            break;
        }
    }
    if (!read) {
        // Without a slash the whole text is the numerator. "1.5/2" gives 3/2 over 2, that is 3/4;
        // in "1/2/3" the second slash falls into the denominator and is refused.
        const std::size_t slash = s.find('/');
        if (!ReadSignedDecimal(s.substr(0, slash), num.get()) ||
            (slash != std::string_view::npos && !ReadDecimal(s.substr(slash + 1), den.get()))) {
            return NotANumber;
        }
        // A sign both before and inside a numerator is no number.
        if (negative && (s.starts_with('-') || s.starts_with('+'))) {
            return NotANumber;
        }
    }
    // Must come before the division, which FLINT cannot do by zero; 0/0 ends here too.
    if (fmpq_is_zero(den.get())) {
        return ZeroDenominator;
    }
    fmpq_div(q, num.get(), den.get());
    if (negative) {
        fmpq_neg(q, q);
    }
    return std::nullopt;
}

} // namespace

std::variant<RationalMatrix, Refusal> ParseFractionMatrixText(std::string_view text) {
    detail::ReleaseCachesAtThreadExit();
    RationalMatrix m;
    // One rational serves all cells in turn; it and m are captured by reference, so both must
    // outlive the reader.
    Rat q;
    const PasteCellReader reader{
        [&m](int rows, int cols) {
            m.rows = rows;
            m.cols = cols;
            m.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        },
        [&m, &q](int r, int c, std::string_view cell) -> std::optional<std::string> {
            if (auto wrong = ReadCell(cell, q.get())) {
                return wrong;
            }
            // Row order: in a matrix of 3 columns, row 1, column 2 (from 0) is cell 5. ToFraction
            // needs lowest terms, which ReadCell leaves in q.
            m.cells[static_cast<std::size_t>(r * m.cols + c)] = detail::ToFraction(q.get());
            return std::nullopt;
        },
        true};
    if (std::optional<Refusal> refusal = ReadPastedCells(text, reader)) {
        return *refusal;
    }
    return m;
}

std::variant<std::vector<ChainEntry>, Refusal> ReadChainText(std::string_view text) {
    std::vector<ChainEntry> out;
    const std::vector<ChainPart> parts = SplitChainText(text);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const ChainPart& part = parts[k];
        // Checked before parsing, so that the message names the operation left without a matrix.
        if (part.matrix.empty()) {
            return Refusal{MsgKind::Error, "После операции «" + part.operation + "» (строка " +
                                               std::to_string(part.line) + ") нет матрицы"};
        }
        auto read = ParseFractionMatrixText(part.matrix);
        if (auto* refusal = std::get_if<Refusal>(&read)) {
            // The parser saw this part alone, so a row it names counts from the start of this
            // matrix; the prefix tells which matrix and where it begins.
            refusal->text = "Матрица " + std::to_string(k + 1) + " (строка " +
                            std::to_string(part.line) + "): " + refusal->text;
            return *refusal;
        }
        out.push_back({part.operation, std::get<RationalMatrix>(std::move(read)), part.line});
    }
    // A part without a matrix has already been refused, so an empty list means the split gave no
    // parts.
    if (out.empty()) {
        return Refusal{MsgKind::Error, EmptyChainText};
    }
    return out;
}

} // namespace kv
