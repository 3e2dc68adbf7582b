#include "solution/linebreak.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kv {

namespace {

// The signs before which a sum or a chain of relations may break, when they
// stand between blanks.
constexpr std::string_view Signs[] = {"+",      "\u2212", "-",      "=",     "\u2248",
                                      "\u00b1", "~",      "\u2192", "\u21d2"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the sign that starts s at `at`, when blanks stand on both
// sides of it; else 0.
std::size_t SignAt(std::string_view s, std::size_t at) {
    if (at == 0 || s[at - 1] != ' ') {
        return 0;
    }
    for (std::string_view sign : Signs) {
        if (s.substr(at, sign.size()) == sign && at + sign.size() < s.size() &&
            s[at + sign.size()] == ' ') {
            return sign.size();
        }
    }
    return 0;
}

// Whether a separator's blanks end right before `at`: ", " or "; " and any
// more blanks.
bool AfterSeparator(std::string_view s, std::size_t at) {
    if (at == 0 || s[at - 1] != ' ') {
        return false;
    }
    std::size_t k = at;
    while (k > 0 && s[k - 1] == ' ') {
        --k;
    }
    return k > 0 && (s[k - 1] == ',' || s[k - 1] == ';');
}

class Units {
public:
    void piece(std::size_t index) {
        add({index, 0, 0, pending_});
        pending_ = BreakBefore::Never;
    }

    void text(std::size_t index, std::string_view s) {
        std::size_t start = 0;
        BreakBefore kind = pending_;
        pending_ = BreakBefore::Never;
        const auto cut = [&](std::size_t at, BreakBefore next) {
            if (at > start) {
                add({index, start, at, kind});
                start = at;
                kind = next;
            } else if (next != BreakBefore::Never) {
                kind = next;
            }
        };
        std::size_t i = 0;
        while (i < s.size()) {
            if (IsDigit(s[i])) {
                std::size_t j = i;
                while (j < s.size() && IsDigit(s[j])) {
                    ++j;
                }
                if (j - i > LongNumber) {
                    for (std::size_t d = i + MinDigitsApart; d + MinDigitsApart <= j; ++d) {
                        cut(d, BreakBefore::Digit);
                    }
                }
                i = j;
                continue;
            }
            if (AfterSeparator(s, i) && s[i] != ' ') {
                cut(i, BreakBefore::Space);
            }
            if (const std::size_t sign = SignAt(s, i); sign > 0) {
                cut(i, BreakBefore::Sign);
                i += sign;
                continue;
            }
            ++i;
        }
        if (AfterSeparator(s, s.size())) {
            cut(s.size(), BreakBefore::Never);
            pending_ = BreakBefore::Space;
            return;
        }
        cut(s.size(), BreakBefore::Never);
    }

    std::vector<FormulaUnit> take() { return std::move(units_); }

private:
    std::vector<FormulaUnit> units_;
    BreakBefore pending_ = BreakBefore::Never;

    void add(FormulaUnit u) {
        if (units_.empty()) {
            u.before = BreakBefore::Never;
        }
        units_.push_back(u);
    }
};

} // namespace

std::vector<FormulaUnit> FormulaUnits(const Formula& f) {
    Units units;
    for (std::size_t i = 0; i < f.pieces.size(); ++i) {
        const MathPiece& p = f.pieces[i];
        if (p.kind == MathPiece::Kind::Text) {
            units.text(i, p.text);
        } else {
            units.piece(i);
        }
    }
    return units.take();
}

std::vector<std::size_t> BreakLines(std::span<const MeasuredUnit> units, double width,
                                    double indent, double mark) {
    std::vector<double> before(units.size() + 1, 0); // the width of units [0, i)
    for (std::size_t i = 0; i < units.size(); ++i) {
        before[i + 1] = before[i] + units[i].width;
    }
    std::vector<std::size_t> starts;
    std::size_t start = 0;
    std::size_t wide = 0; // the last unit wider than any line: no break before it helps
    double room = width;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i].width > width - indent) {
            wide = i;
        }
        while (i > start && before[i + 1] - before[start] > room) {
            const std::size_t low = std::max(start, wide);
            // The last separator, unless it leaves the line under half full;
            // else the last sign or separator.
            std::size_t sign = 0;
            for (std::size_t k = i; k > low && sign == 0; --k) {
                if (units[k].before == BreakBefore::Space &&
                    before[k] - before[start] >= room / 2) {
                    sign = k;
                }
            }
            for (std::size_t k = i; k > low && sign == 0; --k) {
                if (units[k].before == BreakBefore::Sign || units[k].before == BreakBefore::Space) {
                    sign = k;
                }
            }
            std::size_t digit = 0;
            for (std::size_t k = i; k > low && digit == 0; --k) {
                if (units[k].before == BreakBefore::Digit &&
                    before[k] - before[start] + mark <= room) {
                    digit = k;
                }
            }
            // A sign that would leave the line less than half full gives way
            // to a break in the number after it.
            const bool early = sign == 0 || before[sign] - before[start] < room / 2;
            std::size_t at = digit > sign && early ? digit : sign;
            if (at == 0 && i > low && units[i].before != BreakBefore::Never) {
                at = i; // the line runs over; it ends as soon as it may
            }
            if (at == 0) {
                break;
            }
            starts.push_back(at);
            start = at;
            room = width - indent;
        }
    }
    return starts;
}

} // namespace kv
