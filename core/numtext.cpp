#include "core/numtext.h"

#include <charconv>
#include <cstddef>

namespace kv {

namespace {

// Plain ASCII tests: <cctype> would consult the locale, and a UTF-8 digit of
// another script must break the rule rather than read as a number.
constexpr bool IsDecDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

constexpr int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// Length of a hexadecimal prefix at the start of `s`, or 0 when there is none.
std::size_t HexPrefix(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') {
        return 1;
    }
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        return 2;
    }
    return 0;
}

std::optional<std::int32_t> ReadHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // Any number of leading zeros is fine; the value itself must fit 32 bits.
    std::uint64_t value = 0;
    for (char ch : digits) {
        const int d = HexValue(ch);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ReadDecimal(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    // The magnitude of -2147483648 is one more than the largest positive value.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char ch : digits) {
        if (!IsDecDigit(ch)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    const auto magnitude = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

bool AllOf(std::string_view digits, bool (*digit)(char)) {
    if (digits.empty()) {
        return false;
    }
    for (char ch : digits) {
        if (!digit(ch)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string NumberText(std::int32_t v) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::optional<std::int32_t> ReadInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    text.remove_prefix(i);
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] == '-' || text[0] == '+') {
        return ReadDecimal(text.substr(1), text[0] == '-');
    }
    if (const std::size_t prefix = HexPrefix(text); prefix != 0) {
        return ReadHex(text.substr(prefix));
    }
    return ReadDecimal(text, false);
}

bool HasIntegerForm(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        return AllOf(text.substr(1), IsDecDigit);
    }
    if (const std::size_t prefix = HexPrefix(text); prefix != 0) {
        return AllOf(text.substr(prefix), [](char ch) { return HexValue(ch) >= 0; });
    }
    return AllOf(text, IsDecDigit);
}

std::string TypographicMinus(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool sign =
            c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
            (i == 0 || std::string_view(" \t\n([{|=/").find(text[i - 1]) != std::string_view::npos);
        if (sign) {
            out += "\u2212";
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace kv
