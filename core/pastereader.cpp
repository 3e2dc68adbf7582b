#include "core/pastereader.h"

#include "core/numtext.h"
#include "core/plural.h"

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

constexpr bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

constexpr bool IsLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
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

// The minus sign U+2212 (the help writes it) and the dashes U+2012..U+2015
// that text editors put for it.
constexpr std::array<std::string_view, 5> Dashes = {"\u2212", "\u2012", "\u2013", "\u2014",
                                                    "\u2015"};

// text with every dash as '-', in `store` when there is one to replace.
std::string_view DashesAsMinus(std::string_view text, std::string& store) {
    auto dashAt = [&text](std::size_t i) -> std::size_t {
        for (std::string_view d : Dashes) {
            if (text.substr(i).starts_with(d)) {
                return d.size();
            }
        }
        return 0;
    };
    // All of them begin with the byte 0xE2.
    std::size_t i = text.find('\xE2');
    while (i != std::string_view::npos && dashAt(i) == 0) {
        i = text.find('\xE2', i + 1);
    }
    if (i == std::string_view::npos) {
        return text;
    }
    store.reserve(text.size());
    store.assign(text.substr(0, i));
    while (i < text.size()) {
        if (const std::size_t n = dashAt(i); n != 0) {
            store += '-';
            i += n;
        } else {
            store += text[i++];
        }
    }
    return store;
}

// The cells of one row as far as the bounds need them: the first MaxDim
// cells, and how many there are in all. A row of 10 MB of separators thus
// costs a count, not a vector of millions of views.
struct Row {
    std::vector<std::string_view> cells;
    std::size_t count = 0;

    void add(std::string_view cell) {
        if (count++ < static_cast<std::size_t>(MaxDim)) {
            cells.push_back(cell);
        }
    }
};

// The rows of a block, at most MaxDim + 1: once there are MaxDim rows, the
// first one more that is not blank is kept and the reading stops there.
class Rows {
public:
    // Whether another row may follow.
    bool open() const { return rows_.size() <= static_cast<std::size_t>(MaxDim); }
    bool tooMany() const { return rows_.size() > static_cast<std::size_t>(MaxDim); }

    void add(std::string_view text) {
        // Blank rows before the block are no rows, nor are those after it
        // (dropped at the end); beyond MaxDim only one that is not blank
        // counts, to refuse the block.
        if (IsBlankText(text) && (rows_.empty() || rows_.size() == MaxDim)) {
            return;
        }
        rows_.push_back(text);
    }

    std::vector<std::string_view> take() {
        if (!tooMany()) {
            while (!rows_.empty() && IsBlankText(rows_.back())) {
                rows_.pop_back();
            }
        }
        return std::move(rows_);
    }

private:
    std::vector<std::string_view> rows_;
};

// The rows of s parted by `sep`, bounded as Rows says. `clean` takes off what
// may stand before a row's cells.
std::vector<std::string_view> SplitRows(std::string_view s, std::string_view sep,
                                        std::string_view (*clean)(std::string_view) = nullptr) {
    Rows rows;
    for (std::size_t start = 0; rows.open();) {
        const std::size_t at = s.find(sep, start);
        const std::string_view row =
            s.substr(start, at == std::string_view::npos ? at : at - start);
        rows.add(clean != nullptr ? clean(row) : row);
        if (at == std::string_view::npos) {
            break;
        }
        start = at + sep.size();
    }
    return rows.take();
}

// Lines by \n, \r\n or \r, bounded as Rows says.
std::vector<std::string_view> SplitLines(std::string_view s) {
    Rows rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size() && rows.open(); ++i) {
        if (s[i] == '\n' || s[i] == '\r') {
            rows.add(s.substr(start, i - start));
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (rows.open()) {
        rows.add(s.substr(start));
    }
    return rows.take();
}

constexpr std::array<std::string_view, 7> LatexEnvironments = {
    "matrix", "pmatrix", "bmatrix", "Bmatrix", "vmatrix", "Vmatrix", "smallmatrix"};

// \begin{array}{cc|c} ... \end{array}, with an optional placement such as
// [t] before the columns. The column letters say nothing of the cells: the
// bar of an augmented matrix is ignored.
bool StripArray(std::string_view& s) {
    std::string_view t = s;
    if (!Strip(t, "\\begin{array}", "\\end{array}")) {
        return false;
    }
    if (t.starts_with("[")) {
        const std::size_t end = t.find(']');
        if (end == std::string_view::npos) {
            return false;
        }
        t = TrimSpaces(t.substr(end + 1));
    }
    if (!t.starts_with("{")) {
        return false;
    }
    // The columns may hold braces of their own: {@{}cc@{}}.
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        depth += t[i] == '{' ? 1 : t[i] == '}' ? -1 : 0;
        if (depth == 0) {
            s = TrimSpaces(t.substr(i + 1));
            return true;
        }
    }
    return false;
}

bool StripEnvironment(std::string_view& s) {
    for (std::string_view env : LatexEnvironments) {
        const std::string open = "\\begin{" + std::string(env) + "}";
        const std::string close = "\\end{" + std::string(env) + "}";
        if (Strip(s, open, close)) {
            return true;
        }
    }
    return StripArray(s);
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
        if (e < s.size() && !IsLetter(s[e])) {
            return e + 1;
        }
        while (e < s.size() && IsLetter(s[e])) {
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
    } else if (!latex && !Strip(t, "[", "]") && !Strip(t, "{", "}")) {
        Strip(t, "(", ")");
    }
    if (t.size() == s.size()) {
        return false;
    }
    s = t;
    return true;
}

// Cells of one plain row: hard separators (tab, ',' and, when it does not
// part rows, ';') and soft ones (a run of blanks; line breaks too inside a
// bracketed row; a comma is a hard one unless it is a decimal comma). A
// minus right after a digit starts a new cell: the views
// leave no blank before a negative number as wide as their widest
// ("999-999 999", "  5-2147483648").
Row PlainCells(std::string_view row, bool semicolonSeparatesCells, bool lineBreaksAreBlanks = false,
               bool commaSeparatesCells = true) {
    auto isHard = [&](char ch) {
        return ch == '\t' || (ch == ',' && commaSeparatesCells) ||
               (ch == ';' && semicolonSeparatesCells);
    };
    auto isSoft = [&](char ch) {
        return ch == ' ' || ch == '\v' || ch == '\f' ||
               (lineBreaksAreBlanks && (ch == '\n' || ch == '\r'));
    };
    Row cells;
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
        while (i < row.size() && !isSoft(row[i]) && !isHard(row[i]) &&
               !(row[i] == '-' && i > start && IsDigit(row[i - 1]))) {
            ++i;
        }
        cells.add(row.substr(start, i - start));
        if (i < row.size() && row[i] == '-') {
            continue;
        }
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

// A LaTeX row without what may stand before its cells: the extra space of
// the row break before it ("\\[6pt]") and \hline.
std::string_view LatexRowCells(std::string_view row) {
    row = TrimSpaces(row);
    if (row.starts_with("[")) {
        const std::size_t end = row.find(']');
        if (end != std::string_view::npos) {
            row = TrimSpaces(row.substr(end + 1));
        }
    }
    while (row.starts_with("\\hline")) {
        row = TrimSpaces(row.substr(6));
    }
    return row;
}

Row LatexCells(std::string_view row) {
    Row cells;
    if (IsBlankText(row)) {
        return cells;
    }
    for (std::size_t start = 0;;) {
        const std::size_t at = row.find('&', start);
        cells.add(TrimSpaces(row.substr(start, at == std::string_view::npos ? at : at - start)));
        if (at == std::string_view::npos) {
            return cells;
        }
        start = at + 1;
    }
}

// Rows each in brackets of their own, "[1, 2], [3 4]" or "{1,2},{3,4}",
// parted by commas or blanks (line breaks too); open is '[' or '{'. nullopt
// when s (trimmed) is not of that form.
std::optional<std::vector<Row>> BracketedRows(std::string_view s, char open) {
    const char close = open == '[' ? ']' : '}';
    if (!s.starts_with(open)) {
        return std::nullopt;
    }
    std::vector<Row> rows;
    bool tooWide = false;
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < s.size() && IsSpace(s[i])) {
            ++i;
        }
    };
    while (rows.size() <= static_cast<std::size_t>(MaxDim)) {
        skipSpaces();
        if (!rows.empty() && i < s.size() && s[i] == ',') {
            ++i;
            skipSpaces();
        }
        if (i == s.size()) {
            break;
        }
        if (s[i] != open) {
            return std::nullopt;
        }
        const std::size_t end = s.find(close, i + 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view row = s.substr(i + 1, end - i - 1);
        // Deeper lists are no matrix of numbers.
        if (row.find(open) != std::string_view::npos) {
            return std::nullopt;
        }
        // After a row of more than 100 cells (the refusal, unless there are
        // too many rows) the rows are only counted.
        rows.push_back(tooWide ? Row{} : PlainCells(row, true, true));
        tooWide = tooWide || rows.back().count > static_cast<std::size_t>(MaxDim);
        i = end + 1;
    }
    return rows;
}

// "[[1, 2], [3, 4]]" (Python), "[[1 2]\n [3 4]]" (a NumPy print) and
// "{{1,2},{3,4}}" (a computer-algebra list): the bracketed rows inside one
// outer pair.
std::optional<std::vector<Row>> NestedRows(std::string_view s) {
    for (auto [open, close] :
         {std::pair<std::string_view, std::string_view>{"[", "]"}, {"{", "}"}}) {
        std::string_view inner = s;
        if (Strip(inner, open, close)) {
            return BracketedRows(inner, open.front());
        }
    }
    return std::nullopt;
}

// "array([[1, 2], [3, 4]])" and its kin: a name, and a list in parentheses
// (a NumPy dtype after it is dropped); its rows may also stand there without
// the outer pair, as in Maxima's "matrix([1, 2], [3, 4])". Nothing when s is
// not of that form.
std::optional<std::vector<Row>> CallRows(std::string_view s) {
    std::size_t name = 0;
    while (name < s.size() &&
           (IsLetter(s[name]) || IsDigit(s[name]) || s[name] == '_' || s[name] == '.')) {
        ++name;
    }
    if (name == 0 || !IsLetter(s.front()) || name == s.size() || s[name] != '(' ||
        !s.ends_with(")")) {
        return std::nullopt;
    }
    std::string_view inner = TrimSpaces(s.substr(name + 1, s.size() - name - 2));
    if (const std::size_t dtype = inner.rfind("dtype="); dtype != std::string_view::npos) {
        const std::size_t comma = inner.rfind(',', dtype);
        if (comma != std::string_view::npos &&
            IsBlankText(inner.substr(comma + 1, dtype - comma - 1))) {
            inner = TrimSpaces(inner.substr(0, comma));
        }
    }
    if (auto rows = NestedRows(inner)) {
        return rows;
    }
    return BracketedRows(inner, '[');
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
// is its content without tags; as many as the bounds need (Row, Rows). The
// cell texts go into `texts`, which must outlive the result.
std::vector<Row> HtmlRows(std::string_view s, std::vector<std::string>& texts) {
    std::vector<std::vector<std::size_t>> rows; // indices into texts
    std::vector<std::size_t> counts;
    bool tooWide = false;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = s.substr(i);
        if (IsTag(rest, "tr")) {
            if (rows.size() > static_cast<std::size_t>(MaxDim)) {
                break;
            }
            // After a row of more than 100 cells (the refusal, unless there
            // are too many rows) the rows are only counted.
            tooWide =
                tooWide || (!counts.empty() && counts.back() > static_cast<std::size_t>(MaxDim));
            rows.emplace_back();
            counts.push_back(0);
        } else if ((IsTag(rest, "td") || IsTag(rest, "th")) && !rows.empty() && !tooWide) {
            i = s.find('>', i);
            if (i == std::string_view::npos) {
                break;
            }
            ++i;
            // The cell ends at the next cell, the end of the row or its own
            // closing tag; any other tag inside it is dropped. Past the bound
            // a cell is only counted.
            const bool kept = counts.back()++ < static_cast<std::size_t>(MaxDim);
            std::string text;
            while (i < s.size() && (s[i] != '<' || !EndsCell(s.substr(i)))) {
                if (s[i] == '<') {
                    const std::size_t close = s.find('>', i);
                    i = close == std::string_view::npos ? s.size() : close + 1;
                    continue;
                }
                if (kept) {
                    text += s[i];
                }
                ++i;
            }
            if (kept) {
                rows.back().push_back(texts.size());
                texts.emplace_back(TrimSpaces(text));
            }
            continue;
        }
        ++i;
    }
    // Views only now: the strings move while `texts` grows.
    std::vector<Row> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row row;
        for (std::size_t k : rows[r]) {
            row.cells.emplace_back(texts[k]);
        }
        row.count = counts[r];
        out.push_back(std::move(row));
    }
    return out;
}

constexpr char TooManyRowsText[] = "Больше 100 строк";

Refusal Fail(std::string text) {
    return Refusal{MsgKind::Error, std::move(text)};
}

std::string CountText(std::size_t n) {
    return std::to_string(n) + " " + ElementsWord(static_cast<long long>(n));
}

// Length of the well-formed UTF-8 character at the start of s, or 0 when its
// bytes are none.
std::size_t Utf8Length(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    if (b < 0x80) {
        return 1;
    }
    const std::size_t n = b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    if (n == 0 || s.size() < n) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // No overlong form, no surrogate, nothing above U+10FFFF.
    const unsigned char b1 = byte(1);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
        (b == 0xF4 && b1 > 0x8F)) {
        return 0;
    }
    return n;
}

// A cell as the message quotes it: at most 24 characters, a longer one cut
// and ended with "…". Any byte that begins no character counts as one and
// shows as U+FFFD, and a control character as its picture (NUL as U+2400),
// so the message is valid UTF-8 and every character in it visible.
std::string Quoted(std::string_view cell) {
    constexpr std::size_t MaxChars = 24;
    std::string out = "«";
    for (std::size_t chars = 0; !cell.empty(); ++chars) {
        if (chars == MaxChars) {
            return out + "…»";
        }
        const std::size_t n = Utf8Length(cell);
        const auto b = static_cast<unsigned char>(cell.front());
        if (n == 0) {
            out += "\uFFFD";
        } else if (b < 0x20 || b == 0x7F) {
            // U+2400 + the code; DEL is U+2421.
            const unsigned picture = b == 0x7F ? 0x21 : b;
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + picture);
        } else {
            out += cell.substr(0, n);
        }
        cell.remove_prefix(n == 0 ? 1 : n);
    }
    return out + "»";
}

std::optional<Refusal> ReadCells(const std::vector<Row>& rows, const PasteCellReader& reader) {
    if (rows.empty()) {
        return Fail(EmptyPasteText);
    }
    if (rows.size() > MaxDim) {
        return Fail(TooManyRowsText);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].count > MaxDim) {
            return Fail("Больше 100 столбцов: в строке " + std::to_string(r + 1) + " — " +
                        CountText(rows[r].count));
        }
    }
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].count != rows[0].count) {
            return Fail("Строки разной длины: в строке " + std::to_string(r + 1) + " — " +
                        CountText(rows[r].count) + ", а в первой — " +
                        std::to_string(rows[0].count));
        }
    }
    if (rows[0].count == 0) {
        return Fail(EmptyPasteText);
    }
    reader.shape(static_cast<int>(rows.size()), static_cast<int>(rows[0].count));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const std::string_view cell = rows[r].cells[c];
            std::optional<std::string> wrong;
            if (cell.empty()) {
                wrong = "пустой элемент";
            } else if (auto reason = reader.cell(static_cast<int>(r), static_cast<int>(c), cell)) {
                wrong = Quoted(cell) + " — " + *reason;
            }
            if (wrong) {
                return Fail("Строка " + std::to_string(r + 1) + ", столбец " +
                            std::to_string(c + 1) + ": " + *wrong);
            }
        }
    }
    return std::nullopt;
}

// Whether the commas of a plain block are decimal commas: each stands between
// two digits, and the cells are parted by one other kind of separator (runs of
// blanks, tabs, or ';' where it does not part rows), not by a mix of them, as
// a CSV line with commas among its separators would be.
bool HasDecimalCommas(std::string_view body, bool semicolonPartsRows) {
    bool comma = false;
    bool blanks = false;
    bool tabs = false;
    bool semicolons = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char ch = body[i];
        if (ch == ',') {
            if (i == 0 || i + 1 == body.size() || !IsDigit(body[i - 1]) || !IsDigit(body[i + 1])) {
                return false;
            }
            comma = true;
        } else if (ch == '\t') {
            tabs = true;
        } else if (ch == ';') {
            semicolons = semicolons || !semicolonPartsRows;
        } else if (ch == ' ' && i > 0 && !IsSpace(body[i - 1]) && body[i - 1] != ';') {
            std::size_t e = i;
            while (e < body.size() && body[e] == ' ') {
                ++e;
            }
            blanks = blanks || (e < body.size() && !IsSpace(body[e]) && body[e] != ';');
        }
    }
    return comma && (blanks ? 1 : 0) + (tabs ? 1 : 0) + (semicolons ? 1 : 0) == 1;
}

} // namespace

std::optional<Refusal> ReadPastedCells(std::string_view text, const PasteCellReader& reader) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::string minusText;
    text = DashesAsMinus(text, minusText);
    std::string_view body = text;
    std::string_view trimmed = TrimSpaces(text);
    if (trimmed.empty()) {
        return Fail(EmptyPasteText);
    }

    if (trimmed.front() == '<') {
        std::vector<std::string> texts;
        return ReadCells(HtmlRows(trimmed, texts), reader);
    }
    if (auto rows = NestedRows(trimmed)) {
        return ReadCells(*rows, reader);
    }
    if (auto rows = CallRows(trimmed)) {
        return ReadCells(*rows, reader);
    }

    bool latex = false;
    if (Unwrap(trimmed, latex)) {
        body = trimmed;
    }
    latex = latex || body.find('&') != std::string_view::npos ||
            body.find("\\\\") != std::string_view::npos;

    std::vector<std::string_view> lines =
        latex ? SplitRows(body, "\\\\", LatexRowCells) : SplitLines(body);
    // A block of one line parts its rows by ';', as in "[1 2; 3 4]"; in a
    // block of several lines ';' parts cells, as a CSV file's lines do.
    const bool semicolonSeparatesRows = !latex && lines.size() == 1;
    const bool commaSeparatesCells =
        latex || !reader.decimalCommas || !HasDecimalCommas(body, semicolonSeparatesRows);
    if (semicolonSeparatesRows) {
        lines = SplitRows(lines.front(), ";");
    }

    if (lines.size() > static_cast<std::size_t>(MaxDim)) {
        return Fail(TooManyRowsText);
    }
    std::vector<Row> rows;
    rows.reserve(lines.size());
    for (std::string_view line : lines) {
        rows.push_back(latex
                           ? LatexCells(line)
                           : PlainCells(line, !semicolonSeparatesRows, false, commaSeparatesCells));
        if (rows.back().count > static_cast<std::size_t>(MaxDim)) {
            break; // the refusal: the rows after it are not read
        }
    }
    return ReadCells(rows, reader);
}

std::variant<TMatrix, Refusal> ParseMatrixText(std::string_view text) {
    TMatrix m;
    const PasteCellReader reader{
        [&m](int rows, int cols) {
            m.Rows = static_cast<std::uint8_t>(rows);
            m.Cols = static_cast<std::uint8_t>(cols);
        },
        [&m](int r, int c, std::string_view cell) -> std::optional<std::string> {
            const std::optional<std::int32_t> value = ReadInteger(cell);
            if (!value) {
                return HasIntegerForm(cell) ? "вне диапазона от -2147483648 до 2147483647"
                                            : "не целое число";
            }
            m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = *value;
            return std::nullopt;
        },
        false};
    if (std::optional<Refusal> refusal = ReadPastedCells(text, reader)) {
        return *refusal;
    }
    return m;
}

} // namespace kv
