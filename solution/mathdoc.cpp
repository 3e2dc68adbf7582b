/*
 * Builds documents out of formula pieces and renders them in two ways, as plain text for a
 * fixed-pitch font and as LaTeX. Formula's methods append pieces and return the formula, so calls
 * chain; MathDoc's append whole lines. The plain form first finds shared column widths for
 * matrices standing alone, then lays each formula out as boxes of text rows on a common base line.
 * The LaTeX form maps characters to commands, choosing math or text mode by the kind of line and
 * by the characters themselves.
 */
#include "solution/mathdoc.h"

#include "core/copyforms.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

namespace kv {

namespace {

// Three bytes in UTF-8 but one cell on the page, which is why lengths below are taken with Width
// and not with size().
constexpr std::string_view Minus = "\u2212";

bool Negative(const std::string& integer) {
    return !integer.empty() && integer.front() == '-';
}

// Code points of UTF-8 text: what a fixed-pitch font gives a cell each.
std::size_t Width(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: −3 is four bytes and
    // has width 2.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The UTF-8 characters of s, one string each.
std::vector<std::string_view> Characters(std::string_view s) {
    // The views point into s, so they must not outlive its storage. Each takes at least one byte,
    // so the loop moves on even over a stray continuation byte.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i + 1;
        while (j < s.size() && (s[j] & 0xC0) == 0x80) {
            ++j;
        }
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

struct Script {
    std::string_view from;
    std::string_view to;
};

// Two entries give ⁻, one for the ASCII hyphen and one for U+2212; FindScript, which searches by
// the raised form, finds the first, the ASCII one.
constexpr Script Superscripts[] = {{"0", "⁰"}, {"1", "¹"}, {"2", "²"}, {"3", "³"}, {"4", "⁴"},
                                   {"5", "⁵"}, {"6", "⁶"}, {"7", "⁷"}, {"8", "⁸"}, {"9", "⁹"},
                                   {"+", "⁺"}, {"-", "⁻"}, {"−", "⁻"}, {"(", "⁽"}, {")", "⁾"},
                                   {"n", "ⁿ"}, {"i", "ⁱ"}, {"j", "ʲ"}, {"k", "ᵏ"}, {"T", "ᵀ"}};
constexpr Script Subscripts[] = {{"0", "₀"}, {"1", "₁"}, {"2", "₂"}, {"3", "₃"}, {"4", "₄"},
                                 {"5", "₅"}, {"6", "₆"}, {"7", "₇"}, {"8", "₈"}, {"9", "₉"},
                                 {"+", "₊"}, {"-", "₋"}, {"−", "₋"}, {"(", "₍"}, {")", "₎"},
                                 {"i", "ᵢ"}, {"j", "ⱼ"}, {"k", "ₖ"}};

// s in the script's characters, or "^(s)" ("^s" for one character) where
// one of them has none.
std::string Scripted(const std::string& s, std::span<const Script> table, char mark) {
    // All or nothing: i+j becomes ⁱ⁺ʲ, but one character outside the table drops what was built
    // and marks the whole of s, so ab gives ^(ab).
    std::string out;
    const auto chars = Characters(s);
    for (std::string_view c : chars) {
        const auto it =
            std::find_if(table.begin(), table.end(), [&](const Script& e) { return e.from == c; });
        if (it == table.end()) {
            return chars.size() == 1 ? std::string(1, mark) + s
                                     : std::string(1, mark) + "(" + s + ")";
        }
        out += it->to;
    }
    return out;
}

std::string FracText(const Fraction& f) {
    std::string s = SignedText(f.num);
    if (f.den != "1") {
        s += "/" + f.den;
    }
    return s;
}

// A block of text lines, `base` the one that lines up with the text around.
struct Box {
    std::vector<std::string> rows;
    std::size_t width = 0;
    int base = 0;
};

Box TextBox(std::string s) {
    Box b;
    b.width = Width(s);
    b.rows.push_back(std::move(s));
    return b;
}

// The least widths of a matrix's columns; empty: its own.
using Widths = std::vector<std::size_t>;

Box MatrixBox(const MathMatrix& m, const Widths& least = {}) {
    const auto cols = static_cast<std::size_t>(m.cols);
    std::vector<std::string> texts;
    std::vector<std::size_t> widths(cols, 0);
    // least only sets a floor: a wider cell still widens its column, and entries beyond cols are
    // ignored.
    for (std::size_t c = 0; c < least.size() && c < cols; ++c) {
        widths[c] = least[c];
    }
    // All cells are measured before a row is built, because right alignment needs the final width
    // of each column. The cells are row-major, so i % cols is the column.
    for (std::size_t i = 0; i < m.cells.size(); ++i) {
        texts.push_back(FracText(m.cells[i]));
        widths[i % cols] = std::max(widths[i % cols], Width(texts.back()));
    }
    const std::string_view open = m.fence == MathMatrix::Fence::Bars ? "|" : "[";
    const std::string_view close = m.fence == MathMatrix::Fence::Bars ? "|" : "]";
    Box b;
    for (int r = 0; r < m.rows; ++r) {
        std::string row(open);
        for (std::size_t c = 0; c < cols; ++c) {
            const std::string& cell = texts[static_cast<std::size_t>(r) * cols + c];
            // The bar goes before the column with index bar: in a 3×6 matrix with bar 3 it stands
            // between the third and fourth columns. A bar of 0 means none.
            row +=
                c == 0 ? " " : (m.bar > 0 && c == static_cast<std::size_t>(m.bar) ? "  |  " : "  ");
            row.append(widths[c] - Width(cell), ' ');
            row += cell;
        }
        row += " ";
        row += close;
        b.width = std::max(b.width, Width(row));
        b.rows.push_back(std::move(row));
    }
    // The middle row, or the upper of the two middle ones: row 1 of 3 and also of 4, counted from
    // 0.
    b.base = (m.rows - 1) / 2;
    return b;
}

Box PieceBox(const MathPiece& p) {
    switch (p.kind) {
    case MathPiece::Kind::Text:
        return TextBox(p.text);
    case MathPiece::Kind::Sup:
        return TextBox(Scripted(p.text, Superscripts, '^'));
    case MathPiece::Kind::Sub:
        return TextBox(Scripted(p.text, Subscripts, '_'));
    case MathPiece::Kind::Frac:
        return TextBox(FracText(p.frac));
    case MathPiece::Kind::Matrix:
        return MatrixBox(p.matrix);
    }
    return {};
}

// The pieces side by side, each centred on the common base line; a formula
// that is one matrix alone at the least widths given.
std::vector<std::string> Lay(const Formula& f, const Widths& least = {}) {
    std::vector<Box> boxes;
    int above = 0;
    int below = 0;
    for (const MathPiece& p : f.pieces) {
        boxes.push_back(p.kind == MathPiece::Kind::Matrix ? MatrixBox(p.matrix, least)
                                                          : PieceBox(p));
        // Rows needed over and under the base line: a 3-row matrix (base 1) beside a word gives 1
        // and 1, so 3 rows with the word in the middle one.
        above = std::max(above, boxes.back().base);
        below = std::max(below, static_cast<int>(boxes.back().rows.size()) - 1 - boxes.back().base);
    }
    std::vector<std::string> rows(static_cast<std::size_t>(above + below + 1));
    // The width in characters reached by each row so far; it has to be kept apart because the
    // strings' sizes are in bytes.
    std::vector<std::size_t> widths(rows.size(), 0);
    std::size_t at = 0;
    for (const Box& b : boxes) {
        for (std::size_t i = 0; i < b.rows.size(); ++i) {
            const auto r = static_cast<std::size_t>(above - b.base) + i;
            // Rows are padded only when a box writes in them. at is the sum of the widths of the
            // boxes before and so never falls short of widths[r].
            rows[r].append(at - widths[r], ' ');
            rows[r] += b.rows[i];
            widths[r] = at + Width(b.rows[i]);
        }
        at += b.width;
    }
    for (std::string& r : rows) {
        while (!r.empty() && r.back() == ' ') {
            r.pop_back();
        }
    }
    return rows;
}

// Math-mode LaTeX of the page's symbols; the words that are operators.
struct Symbol {
    std::string_view from;
    std::string_view to;
};
// The first entry that the text starts with wins, and what it writes is not scanned again, so the
// ~ written for a no-break space does not turn into \sim. The blank after a command ends its name:
// without it ·x would give \cdotx.
constexpr Symbol LatexSymbols[] = {{"−", "-"},
                                   {"·", "\\cdot "},
                                   {"λ", "\\lambda "},
                                   {"≠", "\\ne "},
                                   {"…", "\\ldots "},
                                   {"×", "\\times "},
                                   {"≈", "\\approx "},
                                   {"→", "\\to "},
                                   {"↔", "\\leftrightarrow "},
                                   {"←", "\\leftarrow "},
                                   {"Σ", "\\sum "},
                                   {"±", "\\pm "},
                                   {"det", "\\det"},
                                   {"adj", "\\operatorname{adj}"},
                                   {"rank", "\\operatorname{rank}"},
                                   {"diag", "\\operatorname{diag}"},
                                   {"RREF", "\\operatorname{RREF}"},
                                   {"%", "\\%"},
                                   {"&", "\\&"},
                                   {"#", "\\#"},
                                   {"$", "\\$"},
                                   {"{", "\\{"},
                                   {"}", "\\}"},
                                   {"_", "\\_"},
                                   {"^", "\\hat{}"},
                                   {"\\", "\\backslash "},
                                   {"~", "\\sim "},
                                   {"   ", "\\quad "},
                                   {"\u00A0", "~"},
                                   {"ᵀ", "^{T}"}};

const Script* FindScript(std::span<const Script> table, std::string_view c) {
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const Script& e) { return e.to == c; });
    return it == table.end() ? nullptr : &*it;
}

// Text without Cyrillic in math mode: the symbols as LaTeX, runs of Unicode
// super- and subscripts as ^{…} and _{…} ("2³²", "A⁻¹", "С₁₂").
std::string MathText(std::string_view s) {
    // Consecutive script characters are gathered in run and written as one group: A⁻¹ copies A,
    // collects - and 1 under ^, and the last flush gives A^{-1}. Written one by one they would
    // form two superscripts on one base, which TeX rejects.
    std::string out;
    std::string run;
    char mark = 0;
    // Writes the pending run under the mark it was gathered with, so it has to run before mark
    // changes.
    const auto flush = [&] {
        if (!run.empty()) {
            out += std::string(1, mark) + "{" + run + "}";
            run.clear();
        }
    };
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = 1;
        while (i + len < s.size() && (s[i + len] & 0xC0) == 0x80) {
            ++len;
        }
        const std::string_view c = s.substr(i, len);
        const Script* up = FindScript(Superscripts, c);
        const Script* down = up == nullptr ? FindScript(Subscripts, c) : nullptr;
        const char now = up != nullptr ? '^' : (down != nullptr ? '_' : 0);
        if (now != mark) {
            flush();
            mark = now;
        }
        if (now != 0) {
            const std::string_view from = (up != nullptr ? up : down)->from;
            run += from == "−" ? std::string_view("-") : from;
            i += len;
            continue;
        }
        // The search looks at the rest of s, not at c alone, because entries such as det or the
        // three blanks span several characters.
        const auto it =
            std::find_if(std::begin(LatexSymbols), std::end(LatexSymbols),
                         [&](const Symbol& e) { return s.substr(i).starts_with(e.from); });
        if (it != std::end(LatexSymbols)) {
            out += it->to;
            i += it->from.size();
        } else {
            out += c;
            i += len;
        }
    }
    flush();
    return out;
}

bool IsCyrillic(std::string_view c) {
    // U+0400 .. U+04FF: lead bytes 0xD0 .. 0xD3.
    return c.size() == 2 && static_cast<unsigned char>(c[0]) >= 0xD0 &&
           static_cast<unsigned char>(c[0]) <= 0xD3;
}

// What the Cyrillic fonts (T2A) set in text mode as it is, and the ASCII
// that needs a command there.
bool TextSafe(std::string_view c) {
    if (IsCyrillic(c)) {
        return true;
    }
    if (c.size() == 1) {
        const char ch = c[0];
        // Printable ASCII without the characters LaTeX treats specially in text; <, > and | are
        // also held back, so TextModeLatex sends them to math mode.
        return ch >= ' ' && ch <= '~' &&
               std::string_view("#$%&_{}~^\\<>|").find(ch) == std::string_view::npos;
    }
    return c == "«" || c == "»" || c == "—" || c == "–" || c == "…" || c == "№";
}

// Words in text mode: what the fonts have as it is, every other run (a
// symbol, a script, a sign) in math mode between $ and $.
std::string TextModeLatex(std::string_view s) {
    // Characters that need math mode gather in math, and each other character flushes them first,
    // which keeps the order. M₁ gives M$_{1}$: the M is plain text and only the index goes between
    // dollars.
    std::string out;
    std::string math;
    const auto flush = [&] {
        if (!math.empty()) {
            out += '$';
            out += MathText(math);
            out += '$';
            math.clear();
        }
    };
    for (std::string_view c : Characters(s)) {
        // Tested before TextSafe, which also accepts this character and would copy it as it is.
        if (c == "…") {
            flush();
            out += "\\ldots{}";
        } else if (c == "\u00A0") {
            flush();
            out += "~";
        } else if (c == "\\") {
            flush();
            out += "\\textbackslash{}";
        } else if (TextSafe(c)) {
            flush();
            out += c;
        } else if (c.size() == 1 &&
                   std::string_view("#$%&_{}").find(c[0]) != std::string_view::npos) {
            flush();
            out += '\\';
            out += c;
        } else {
            math += c;
        }
    }
    flush();
    return out;
}

// Text in a formula: the symbols in math mode, the words (from the first
// word with a Cyrillic letter on) as \text{…}.
std::string FormulaText(std::string_view s) {
    std::size_t at = 0;
    bool words = false;
    for (std::string_view c : Characters(s)) {
        if (IsCyrillic(c)) {
            words = true;
            break;
        }
        at += c.size();
    }
    if (!words) {
        return MathText(s);
    }
    // The cut goes back to the blank before the first Cyrillic letter, so Latin letters or digits
    // joined to that word stay with it, and the blank lands inside \text, where it shows; math
    // mode would drop it. Thus x = 2 при y splits into x = 2 and \text{ при y}. With no blank
    // before the word, all of s is text.
    std::size_t start = s.rfind(' ', at);
    start = start == std::string_view::npos ? 0 : start;
    return MathText(s.substr(0, start)) + "\\text{" + TextModeLatex(s.substr(start)) + "}";
}

std::string LatexFrac(const Fraction& f) {
    if (f.den == "1") {
        return f.num;
    }
    const bool negative = Negative(f.num);
    return std::string(negative ? "-" : "") + "\\frac{" + (negative ? f.num.substr(1) : f.num) +
           "}{" + f.den + "}";
}

std::string LatexMatrix(const MathMatrix& m) {
    const auto views = FractionViews(m.cells);
    return FractionArrayLatex(m.rows, m.cols, views, m.bar, m.fence == MathMatrix::Fence::Bars);
}

// A formula in math mode; inText: it stands in a paragraph, where its words
// are text already.
std::string LatexFormula(const Formula& f, bool inText) {
    // In a paragraph each script, fraction and matrix opens and closes math mode itself; in a
    // display formula the surrounding \[ and \] have done it already.
    std::string out;
    for (const MathPiece& p : f.pieces) {
        switch (p.kind) {
        case MathPiece::Kind::Text:
            out += inText ? TextModeLatex(p.text) : FormulaText(p.text);
            break;
        case MathPiece::Kind::Sup:
            out += std::string(inText ? "$" : "") + "^{" + MathText(p.text) + "}" +
                   (inText ? "$" : "");
            break;
        case MathPiece::Kind::Sub:
            out += std::string(inText ? "$" : "") + "_{" + MathText(p.text) + "}" +
                   (inText ? "$" : "");
            break;
        case MathPiece::Kind::Frac:
            out += std::string(inText ? "$" : "") + LatexFrac(p.frac) + (inText ? "$" : "");
            break;
        case MathPiece::Kind::Matrix:
            out += std::string(inText ? "$" : "") + LatexMatrix(p.matrix) + (inText ? "$" : "");
            break;
        }
    }
    return out;
}

} // namespace

std::string SignedText(const std::string& integer) {
    return Negative(integer) ? std::string(Minus) + integer.substr(1) : integer;
}

Formula& Formula::t(std::string text) {
    // Text joins a text piece before it, so symbols and words built up over several calls are
    // looked up in one string: blanks added by two calls can still match the three-blank entry.
    if (!pieces.empty() && pieces.back().kind == MathPiece::Kind::Text) {
        pieces.back().text += text;
    } else {
        pieces.push_back(MathPiece{MathPiece::Kind::Text, std::move(text), {}, {}});
    }
    return *this;
}

Formula& Formula::sup(std::string text) {
    pieces.push_back(MathPiece{MathPiece::Kind::Sup, std::move(text), {}, {}});
    return *this;
}

Formula& Formula::sub(std::string text) {
    pieces.push_back(MathPiece{MathPiece::Kind::Sub, std::move(text), {}, {}});
    return *this;
}

Formula& Formula::num(const std::string& integer) {
    return t(SignedText(integer));
}

Formula& Formula::frac(const Fraction& f) {
    // A whole number becomes text and merges with its neighbours; a Frac piece therefore comes
    // from here only with a denominator other than 1.
    if (f.den == "1") {
        return num(f.num);
    }
    pieces.push_back(MathPiece{MathPiece::Kind::Frac, {}, f, {}});
    return *this;
}

Formula& Formula::factor(const std::string& integer) {
    return Negative(integer) ? t("(").num(integer).t(")") : num(integer);
}

Formula& Formula::matrix(MathMatrix m) {
    pieces.push_back(MathPiece{MathPiece::Kind::Matrix, {}, {}, std::move(m)});
    return *this;
}

Formula& Formula::indexed(const std::string& name, const std::string& index) {
    return t(name).sub(index);
}

Formula& Formula::append(const Formula& other) {
    // Text goes through t so that it merges at the seam; the other kinds are copied. other must
    // not be this formula, as pieces grows while it is read.
    for (const MathPiece& p : other.pieces) {
        if (p.kind == MathPiece::Kind::Text) {
            t(p.text);
        } else {
            pieces.push_back(p);
        }
    }
    return *this;
}

void MathDoc::heading(std::string text) {
    lines.push_back({MathLine::Kind::Heading, Formula(std::move(text))});
}

void MathDoc::text(std::string text) {
    lines.push_back({MathLine::Kind::Text, Formula(std::move(text))});
}

void MathDoc::text(Formula f) {
    lines.push_back({MathLine::Kind::Text, std::move(f)});
}

void MathDoc::formula(Formula f) {
    lines.push_back({MathLine::Kind::Formula, std::move(f)});
}

void MathDoc::append(const MathDoc& other) {
    // other must be another document: insert does not allow a range from the vector itself.
    lines.insert(lines.end(), other.lines.begin(), other.lines.end());
}

namespace {

// The matrix of a formula that is a matrix alone, else nothing.
const MathMatrix* Alone(const MathLine& line) {
    // The pointer leads into the document and holds only while its lines stay unchanged. A matrix
    // after A = is one of two pieces and so keeps its own widths.
    const auto& p = line.content.pieces;
    return line.kind == MathLine::Kind::Formula && p.size() == 1 &&
                   p[0].kind == MathPiece::Kind::Matrix
               ? &p[0].matrix
               : nullptr;
}

bool SameShape(const MathMatrix& x, const MathMatrix& y) {
    return x.rows == y.rows && x.cols == y.cols && x.bar == y.bar && x.fence == y.fence;
}

// For each line, the least widths of its matrix: the matrices standing alone
// in one part (between headings) with one shape, the steps of a trace, share
// their columns' widths, so that their columns and their bar stay put.
std::vector<Widths> SharedWidths(const MathDoc& doc) {
    std::vector<Widths> out(doc.lines.size());
    std::size_t from = 0;
    while (from < doc.lines.size()) {
        // Starting at from + 1 lets a part begin with its own heading and makes the outer loop
        // advance.
        std::size_t to = from + 1;
        while (to < doc.lines.size() && doc.lines[to].kind != MathLine::Kind::Heading) {
            ++to;
        }
        std::vector<std::pair<const MathMatrix*, Widths>> shapes;
        for (std::size_t i = from; i < to; ++i) {
            const MathMatrix* m = Alone(doc.lines[i]);
            if (m == nullptr) {
                continue;
            }
            auto it = std::find_if(shapes.begin(), shapes.end(),
                                   [&](const auto& s) { return SameShape(*s.first, *m); });
            if (it == shapes.end()) {
                shapes.emplace_back(m, Widths(static_cast<std::size_t>(m->cols), 0));
                // emplace_back may move the vector's storage, so the iterator is taken anew.
                it = shapes.end() - 1;
            }
            for (std::size_t c = 0; c < m->cells.size(); ++c) {
                std::size_t& w = it->second[c % it->second.size()];
                w = std::max(w, Width(FracText(m->cells[c])));
            }
        }
        // A second pass, because a later matrix can still widen a column: 1 in one step and −12 in
        // the next give both a width of 3.
        for (std::size_t i = from; i < to; ++i) {
            if (const MathMatrix* m = Alone(doc.lines[i])) {
                out[i] = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) {
                             return SameShape(*s.first, *m);
                         })->second;
            }
        }
        from = to;
    }
    return out;
}

} // namespace

std::string PlainText(const MathDoc& doc) {
    const std::vector<Widths> widths = SharedWidths(doc);
    std::string out;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const MathLine& line = doc.lines[i];
        if (line.kind == MathLine::Kind::Heading && i > 0) {
            out += "\n";
        }
        for (const std::string& row : Lay(line.content, widths[i])) {
            out += row + "\n";
        }
    }
    return out;
}

std::string LatexText(const MathDoc& doc) {
    std::string out;
    for (const MathLine& line : doc.lines) {
        switch (line.kind) {
        case MathLine::Kind::Formula:
            out += "\\[\n" + LatexFormula(line.content, false) + "\n\\]\n";
            break;
        case MathLine::Kind::Heading:
            // Bold at the text's size: the Cyrillic fonts every TeX has in
            // Type 1 (cm-super-minimal) come in 10 pt only.
            // A heading is not justified: a long one ends ragged, not too wide.
            out += "\n\\par\\medskip{\\raggedright\\noindent\\textbf{" +
                   LatexFormula(line.content, true) + "}\\par}\\nopagebreak\n";
            break;
        case MathLine::Kind::Text: {
            const std::string words = LatexFormula(line.content, true);
            // The blank line ends the paragraph, so each Text line stands on its own; an empty one
            // adds a single newline and no paragraph.
            out += words.empty() ? "\n" : words + "\n\n";
            break;
        }
        }
    }
    return out;
}

// fragment goes in as it is, so it must be LaTeX already, ending in a newline, as LatexText leaves
// it. T2A carries the Cyrillic set in text mode, and amsmath supplies \text and \operatorname.
std::string LatexDocument(const std::string& fragment) {
    return "\\documentclass[a4paper]{article}\n"
           "\\usepackage[T2A]{fontenc}\n"
           "\\usepackage[utf8]{inputenc}\n"
           "\\usepackage[russian]{babel}\n"
           "\\usepackage{amsmath}\n"
           // Lines of words, not paragraphs of prose: none is indented.
           "\\setlength{\\parindent}{0pt}\n"
           "\\begin{document}\n" +
           fragment + "\\end{document}\n";
}

} // namespace kv
