#include "core/pastereader.h"

#include "core/numtext.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

namespace {
constexpr bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f';
}

constexpr bool IsSpace(char ch) {
    return IsBlank(ch) || ch == '\n' || ch == '\r';
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool IsBlankText(std::string_view s) {
    return TrimSpaces(s).empty();
}

char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[i]) != Lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Takes `open` off the front and `close` off the back of the trimmed s.
bool Strip(std::string_view& s, std::string_view open, std::string_view close) {
    if (s.size() < open.size() + close.size() || !s.starts_with(open) || !s.ends_with(close)) {
        return false;
    }
    s = TrimSpaces(s.substr(open.size(), s.size() - open.size() - close.size()));
    return true;
}

constexpr std::array<std::string_view, 7> LatexEnvironments = {
    "matrix", "pmatrix", "bmatrix", "Bmatrix", "vmatrix", "Vmatrix", "smallmatrix"};

bool StripEnvironment(std::string_view& s) {
    for (std::string_view env : LatexEnvironments) {
        const std::string open = "\\begin{" + std::string(env) + "}";
        const std::string close = "\\end{" + std::string(env) + "}";
        if (Strip(s, open, close)) {
            return true;
        }
    }
    return false;
}

// \left( ... \right) and its kin: the delimiter after \left and \right is one
// character or a control word such as \{ or \lvert.
bool StripLeftRight(std::string_view& s) {
    if (!s.starts_with("\\left")) {
        return false;
    }
    const std::size_t right = s.rfind("\\right");
    if (right == std::string_view::npos || right < 5) {
        return false;
    }
    auto delimiterEnd = [&s](std::size_t at) {
        if (at >= s.size()) {
            return at;
        }
        if (s[at] != '\\') {
            return at + 1;
        }
        std::size_t e = at + 1;
        if (e < s.size() && !((s[e] >= 'a' && s[e] <= 'z') || (s[e] >= 'A' && s[e] <= 'Z'))) {
            return e + 1;
        }
        while (e < s.size() && ((s[e] >= 'a' && s[e] <= 'z') || (s[e] >= 'A' && s[e] <= 'Z'))) {
            ++e;
        }
        return e;
    };
    const std::size_t innerStart = delimiterEnd(5);
    const std::size_t end = delimiterEnd(right + 6);
    if (end != s.size() || innerStart > right) {
        return false;
    }
    s = TrimSpaces(s.substr(innerStart, right - innerStart));
    return true;
}

// Takes the wrappers off the trimmed text; true when it found any. `latex`
// tells whether one of them was LaTeX.
bool Unwrap(std::string_view& s, bool& latex) {
    std::string_view t = s;
    // A math wrapper only counts around LaTeX: "$1F" is a hexadecimal number.
    for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"$$", "$$"},
                               {"\\[", "\\]"},
                               {"\\(", "\\)"},
                               {"$", "$"}}) {
        std::string_view inner = t;
        if (Strip(inner, open, close) && inner.starts_with("\\")) {
            t = inner;
            latex = true;
            break;
        }
    }
    if (StripLeftRight(t)) {
        latex = true;
    }
    if (StripEnvironment(t)) {
        latex = true;
    } else if (!latex && !Strip(t, "[", "]")) {
        Strip(t, "(", ")");
    }
    if (t.size() == s.size()) {
        return false;
    }
    s = t;
    return true;
}

using Cells = std::vector<std::string_view>;

// Rows split at `sep`; blank rows at both ends dropped.
std::vector<std::string_view> SplitRows(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> rows;
    for (std::size_t start = 0;;) {
        const std::size_t at = s.find(sep, start);
        rows.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            break;
        }
        start = at + sep.size();
    }
    return rows;
}

std::vector<std::string_view> SplitLines(std::string_view s) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' || s[i] == '\r') {
            lines.push_back(s.substr(start, i - start));
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.push_back(s.substr(start));
    return lines;
}

void DropBlankEnds(std::vector<std::string_view>& rows) {
    while (!rows.empty() && IsBlankText(rows.back())) {
        rows.pop_back();
    }
    std::size_t first = 0;
    while (first < rows.size() && IsBlankText(rows[first])) {
        ++first;
    }
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first));
}

// Cells of one plain row: hard separators (tab, ',' and, when it does not
// part rows, ';') and soft ones (a run of blanks).
Cells PlainCells(std::string_view row, bool semicolonSeparatesCells) {
    auto isHard = [&](char ch) {
        return ch == '\t' || ch == ',' || (ch == ';' && semicolonSeparatesCells);
    };
    auto isSoft = [](char ch) { return ch == ' ' || ch == '\v' || ch == '\f'; };
    Cells cells;
    std::size_t i = 0;
    auto skipSoft = [&] {
        while (i < row.size() && isSoft(row[i])) {
            ++i;
        }
    };
    skipSoft();
    if (i == row.size()) {
        return cells;
    }
    for (;;) {
        const std::size_t start = i;
        while (i < row.size() && !isSoft(row[i]) && !isHard(row[i])) {
            ++i;
        }
        cells.push_back(row.substr(start, i - start));
        skipSoft();
        if (i == row.size()) {
            return cells;
        }
        if (isHard(row[i])) {
            ++i;
            skipSoft();
            // One separator at the end of the row, as a spreadsheet leaves.
            if (i == row.size()) {
                return cells;
            }
        }
    }
}

Cells LatexCells(std::string_view row) {
    Cells cells;
    if (IsBlankText(row)) {
        return cells;
    }
    for (std::string_view cell : SplitRows(row, "&")) {
        cells.push_back(TrimSpaces(cell));
    }
    return cells;
}

// Whether s starts with the tag <name ...> (or </name ...> when closing),
// the name ending there: <th> is no <thead>.
bool IsTag(std::string_view s, std::string_view name, bool closing = false) {
    const std::string_view open = closing ? "</" : "<";
    if (!s.starts_with(open) || !StartsWithNoCase(s.substr(open.size()), name)) {
        return false;
    }
    const std::size_t after = open.size() + name.size();
    return after == s.size() || s[after] == '>' || s[after] == '/' || IsSpace(s[after]);
}

bool EndsCell(std::string_view s) {
    return IsTag(s, "td") || IsTag(s, "th") || IsTag(s, "td", true) || IsTag(s, "th", true) ||
           IsTag(s, "tr") || IsTag(s, "tr", true) || IsTag(s, "table", true);
}

// An HTML table: each <tr> a row, each <td> or <th> in it a cell whose text
// is its content without tags. The cell texts go into `texts`, which must
// outlive the result.
std::vector<Cells> HtmlRows(std::string_view s, std::vector<std::string>& texts) {
    std::vector<std::vector<std::size_t>> rows; // indices into texts
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        if (IsTag(rest, "tr")) {
            rows.emplace_back();
        } else if ((IsTag(rest, "td") || IsTag(rest, "th")) && !rows.empty()) {
            i = s.find('>', i);
            if (i == std::string_view::npos) {
                break;
            }
            ++i;
            // The cell ends at the next cell, the end of the row or its own
            // closing tag; any other tag inside it is dropped.
            std::string text;
            while (i < s.size() && (s[i] != '<' || !EndsCell(s.substr(i)))) {
                if (s[i] == '<') {
                    const std::size_t close = s.find('>', i);
                    i = close == std::string_view::npos ? s.size() : close + 1;
                    continue;
                }
                text += s[i++];
            }
            rows.back().push_back(texts.size());
            texts.emplace_back(TrimSpaces(text));
            continue;
        }
        ++i;
    }
    // Views only now: the strings move while `texts` grows.
    std::vector<Cells> out;
    for (const auto& row : rows) {
        Cells cells;
        for (std::size_t k : row) {
            cells.emplace_back(texts[k]);
        }
        out.push_back(std::move(cells));
    }
    return out;
}

Refusal Fail(std::string text) {
    return Refusal{MsgKind::Error, std::move(text)};
}

std::string CountText(std::size_t n) {
    return std::to_string(n) + " " + ElementsWord(static_cast<long long>(n));
}

// A cell as the message quotes it: at most 24 characters, cut on a
// character boundary so that the text stays valid UTF-8.
std::string Quoted(std::string_view cell) {
    constexpr std::size_t MaxChars = 24;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if ((static_cast<unsigned char>(cell[i]) & 0xC0) != 0x80) {
            if (chars == MaxChars) {
                return "«" + std::string(cell.substr(0, i)) + "…»";
            }
            ++chars;
        }
    }
    return "«" + std::string(cell) + "»";
}

std::variant<TMatrix, Refusal> ReadCells(const std::vector<Cells>& rows) {
    if (rows.empty()) {
        return Fail(EmptyPasteText);
    }
    if (rows.size() > MaxDim) {
        return Fail("Больше 100 строк");
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > MaxDim) {
            return Fail("Больше 100 столбцов: в строке " + std::to_string(r + 1) + " — " +
                        CountText(rows[r].size()));
        }
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() != rows[0].size()) {
            return Fail("Строки разной длины: в строке " + std::to_string(r + 1) + " — " +
                        CountText(rows[r].size()) + ", а в первой — " +
                        std::to_string(rows[0].size()));
        }
    }
    if (rows[0].empty()) {
        return Fail(EmptyPasteText);
    }
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows.size());
    m.Cols = static_cast<std::uint8_t>(rows[0].size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string_view cell = rows[r][c];
            const std::optional<std::int32_t> value = ReadInteger(cell);
            if (!value) {
                return Fail("Строка " + std::to_string(r + 1) + ", столбец " +
                            std::to_string(c + 1) + ": " +
                            (cell.empty() ? "пустой элемент" : Quoted(cell) + " — не целое число"));
            }
            m.Grid[r][c] = *value;
        }
    }
    return m;
}

} // namespace

const char* ElementsWord(long long n) {
    const long long last2 = (n < 0 ? -n : n) % 100;
    const long long last = last2 % 10;
    if (last2 >= 11 && last2 <= 14) {
        return "элементов";
    }
    if (last == 1) {
        return "элемент";
    }
    if (last >= 2 && last <= 4) {
        return "элемента";
    }
    return "элементов";
}

std::variant<TMatrix, Refusal> ParseMatrixText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::string_view body = text;
    std::string_view trimmed = TrimSpaces(text);
    if (trimmed.empty()) {
        return Fail(EmptyPasteText);
    }

    if (trimmed.front() == '<') {
        std::vector<std::string> texts;
        return ReadCells(HtmlRows(trimmed, texts));
    }

    bool latex = false;
    if (Unwrap(trimmed, latex)) {
        body = trimmed;
    }
    latex = latex || body.find('&') != std::string_view::npos ||
            body.find("\\\\") != std::string_view::npos;

    std::vector<std::string_view> lines = latex ? SplitRows(body, "\\\\") : SplitLines(body);
    DropBlankEnds(lines);
    // A block of one line parts its rows by ';', as in "[1 2; 3 4]"; in a
    // block of several lines ';' parts cells, as a CSV file's lines do.
    const bool semicolonSeparatesRows = !latex && lines.size() == 1;
    if (semicolonSeparatesRows) {
        lines = SplitRows(lines.front(), ";");
        DropBlankEnds(lines);
    }

    std::vector<Cells> rows;
    rows.reserve(lines.size());
    for (std::string_view line : lines) {
        rows.push_back(latex ? LatexCells(line) : PlainCells(line, !semicolonSeparatesRows));
    }
    return ReadCells(rows);
}

} // namespace kv
