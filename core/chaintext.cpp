#include "core/chaintext.h"

#include "core/numtext.h"

#include <array>
#include <cstddef>
#include <utility>

namespace kv {

namespace {

constexpr std::array<std::string_view, 4> Separators = {"~", "\u2192", "\u21D2", "\\sim"};
constexpr std::array<std::string_view, 6> RowLetters = {"\u0421", "\u0441", "C", "c", "R", "r"};
constexpr std::array<std::string_view, 4> OperationSigns = {"\u2190", "<-", "=", "\u2194"};

bool IsAsciiLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool StartsWithDigit(std::string_view s) {
    return (!s.empty() && s.front() >= '0' && s.front() <= '9') ||
           (s.size() >= 3 && s[0] == '\xE2' && s[1] == '\x82' &&
            static_cast<unsigned char>(s[2]) >= 0x80 && static_cast<unsigned char>(s[2]) <= 0x89);
}

bool NamesRow(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && (IsAsciiLetter(line[i - 1]) || line[i - 1] == '\\')) {
            continue;
        }
        for (std::string_view letter : RowLetters) {
            if (line.substr(i).starts_with(letter) &&
                StartsWithDigit(line.substr(i + letter.size()))) {
                return true;
            }
        }
    }
    return false;
}

bool IsOperationLine(std::string_view line) {
    if (!NamesRow(line)) {
        return false;
    }
    for (std::string_view sign : OperationSigns) {
        if (line.find(sign) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// The first separator in line: its position and length, or npos.
std::pair<std::size_t, std::size_t> FindSeparator(std::string_view line) {
    std::pair<std::size_t, std::size_t> first{std::string_view::npos, 0};
    for (std::string_view sep : Separators) {
        const std::size_t at = line.find(sep);
        if (at < first.first) {
            first = {at, sep.size()};
        }
    }
    return first;
}

class Splitter {
public:
    void line(std::string_view text, int number) {
        for (;;) {
            const auto [at, length] = FindSeparator(text);
            if (at == std::string_view::npos) {
                piece(text, number);
                return;
            }
            piece(text.substr(0, at), number);
            end();
            text = text.substr(at + length);
            // What follows a separator on its line is the next operation
            // when it names a row or has no digit, and otherwise a matrix of
            // its own (a chain on one line).
            const std::size_t next = FindSeparator(text).first;
            const std::string_view rest = TrimBlanks(text.substr(0, next));
            if (!rest.empty() && (NamesRow(rest) || !LooksLikeNumbers(rest))) {
                operation(rest, number);
                text = text.substr(next == std::string_view::npos ? text.size() : next);
            }
        }
    }

    std::vector<ChainPart> take() {
        end();
        if (!current_.operation.empty()) {
            parts_.push_back(std::move(current_));
        }
        return std::move(parts_);
    }

private:
    // Whether s has a digit: a matrix's line has one, an operation written
    // in words after a "~" need not.
    static bool LooksLikeNumbers(std::string_view s) {
        for (char ch : s) {
            if (ch >= '0' && ch <= '9') {
                return true;
            }
        }
        return false;
    }

    void piece(std::string_view text, int number) {
        const std::string_view trimmed = TrimBlanks(text);
        if (trimmed.empty()) {
            end();
            return;
        }
        if (IsOperationLine(trimmed)) {
            if (hasMatrix()) {
                end();
            }
            operation(trimmed, number);
            return;
        }
        if (!hasMatrix()) {
            current_.line = number;
        } else {
            current_.matrix += '\n';
        }
        current_.matrix += text;
    }

    void operation(std::string_view text, int number) {
        if (!current_.operation.empty()) {
            current_.operation += '\n';
        } else if (current_.line == 0) {
            current_.line = number;
        }
        current_.operation += text;
    }

    bool hasMatrix() const { return !current_.matrix.empty(); }

    void end() {
        if (hasMatrix()) {
            parts_.push_back(std::move(current_));
            current_ = ChainPart{};
        }
    }

    std::vector<ChainPart> parts_;
    ChainPart current_;
};

} // namespace

std::vector<ChainPart> SplitChainText(std::string_view text) {
    Splitter splitter;
    int number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            splitter.line(text.substr(start, i - start), number++);
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    return splitter.take();
}

} // namespace kv
