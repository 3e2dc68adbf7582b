#include "solution/mathdoc.h"

#include "solution/tracelatex.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

namespace kv {

namespace {

constexpr std::string_view Minus = "\u2212";

bool Negative(const std::string& integer) {
    return !integer.empty() && integer.front() == '-';
}

// Code points of UTF-8 text: what a fixed-pitch font gives a cell each.
std::size_t Width(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The UTF-8 characters of s, one string each.
std::vector<std::string_view> Characters(std::string_view s) {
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

Box MatrixBox(const MathMatrix& m) {
    const auto cols = static_cast<std::size_t>(m.cols);
    std::vector<std::string> texts;
    std::vector<std::size_t> widths(cols, 0);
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

// The pieces side by side, each centred on the common base line.
std::vector<std::string> Lay(const Formula& f) {
    std::vector<Box> boxes;
    int above = 0;
    int below = 0;
    for (const MathPiece& p : f.pieces) {
        boxes.push_back(PieceBox(p));
        above = std::max(above, boxes.back().base);
        below = std::max(below, static_cast<int>(boxes.back().rows.size()) - 1 - boxes.back().base);
    }
    std::vector<std::string> rows(static_cast<std::size_t>(above + below + 1));
    std::vector<std::size_t> widths(rows.size(), 0);
    std::size_t at = 0;
    for (const Box& b : boxes) {
        for (std::size_t i = 0; i < b.rows.size(); ++i) {
            const auto r = static_cast<std::size_t>(above - b.base) + i;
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
                                   {"det", "\\det"},
                                   {"adj", "\\operatorname{adj}"},
                                   {"rank", "\\operatorname{rank}"},
                                   {"diag", "\\operatorname{diag}"},
                                   {"%", "\\%"},
                                   {"&", "\\&"},
                                   {"#", "\\#"},
                                   {"~", "\\sim "},
                                   {"   ", "\\quad "},
                                   {"\u00A0", "~"},
                                   {"ᵀ", "^{T}"},
                                   {"√", "\\surd "},
                                   {"±", "\\pm "},
                                   {"Ã", "\\tilde{A}"},
                                   {"Δ", "\\Delta "}};

std::string LatexMath(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto it =
            std::find_if(std::begin(LatexSymbols), std::end(LatexSymbols),
                         [&](const Symbol& e) { return s.substr(i).starts_with(e.from); });
        if (it != std::end(LatexSymbols)) {
            out += it->to;
            i += it->from.size();
        } else {
            out += s[i];
            ++i;
        }
    }
    return out;
}

std::string LatexFrac(const Fraction& f, bool display) {
    if (f.den == "1") {
        return f.num;
    }
    const bool negative = Negative(f.num);
    return std::string(negative ? "-" : "") + (display ? "\\dfrac{" : "\\frac{") +
           (negative ? f.num.substr(1) : f.num) + "}{" + f.den + "}";
}

std::string LatexMatrix(const MathMatrix& m) {
    const bool stacked =
        std::any_of(m.cells.begin(), m.cells.end(), [](const Fraction& f) { return f.den != "1"; });
    std::string out;
    std::string close;
    if (m.bar > 0) {
        out = "\\left(\\begin{array}{" + std::string(static_cast<std::size_t>(m.bar), 'c') + "|" +
              std::string(static_cast<std::size_t>(m.cols - m.bar), 'c') + "}\n";
        close = "\\end{array}\\right)";
    } else if (m.fence == MathMatrix::Fence::Bars) {
        out = "\\begin{vmatrix}\n";
        close = "\\end{vmatrix}";
    } else {
        out = "\\begin{pmatrix}\n";
        close = "\\end{pmatrix}";
    }
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            out += c > 0 ? " & " : "";
            out += LatexFrac(m.cells[static_cast<std::size_t>(r * m.cols + c)], true);
        }
        if (r + 1 < m.rows) {
            out += stacked ? " \\\\[6pt]" : " \\\\";
        }
        out += "\n";
    }
    return out + close;
}

std::string LatexFormula(const Formula& f) {
    std::string out;
    for (const MathPiece& p : f.pieces) {
        switch (p.kind) {
        case MathPiece::Kind::Text:
            out += LatexMath(p.text);
            break;
        case MathPiece::Kind::Sup:
            out += "^{" + LatexMath(p.text) + "}";
            break;
        case MathPiece::Kind::Sub:
            out += "_{" + LatexMath(p.text) + "}";
            break;
        case MathPiece::Kind::Frac:
            out += LatexFrac(p.frac, false);
            break;
        case MathPiece::Kind::Matrix:
            out += LatexMatrix(p.matrix);
            break;
        }
    }
    return out;
}

// A line of words as a comment holds it: powers and indices written out
// ("x_{1}", "(-1)^{i+j}"), also where a text has them as Unicode scripts
// ("С₁", "2³²"), a fraction as "a/b", a matrix by its rows.
std::string AsciiScripts(std::string_view text) {
    std::string out;
    std::string run;
    char mark = 0;
    const auto flush = [&] {
        if (!run.empty()) {
            out += std::string(1, mark) + "{" + run + "}";
            run.clear();
        }
    };
    for (std::string_view c : Characters(text)) {
        const auto find = [&](std::span<const Script> table) -> const Script* {
            const auto it = std::find_if(table.begin(), table.end(),
                                         [&](const Script& e) { return e.to == c; });
            return it == table.end() ? nullptr : &*it;
        };
        const Script* up = find(Superscripts);
        const Script* down = up == nullptr ? find(Subscripts) : nullptr;
        const char now = up != nullptr ? '^' : (down != nullptr ? '_' : 0);
        if (now != mark) {
            flush();
            mark = now;
        }
        if (now == 0) {
            out += c;
        } else {
            const std::string_view from = (up != nullptr ? up : down)->from;
            run += from == "−" ? std::string_view("-") : from;
        }
    }
    flush();
    return out;
}

std::string CommentText(const Formula& f) {
    std::string out;
    for (const MathPiece& p : f.pieces) {
        switch (p.kind) {
        case MathPiece::Kind::Text:
            out += AsciiScripts(p.text);
            break;
        case MathPiece::Kind::Sup:
            out += "^{" + p.text + "}";
            break;
        case MathPiece::Kind::Sub:
            out += "_{" + p.text + "}";
            break;
        case MathPiece::Kind::Frac:
            out += FracText(p.frac);
            break;
        case MathPiece::Kind::Matrix:
            for (const std::string& row : Lay(Formula().matrix(p.matrix))) {
                out += " " + row;
            }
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
    lines.insert(lines.end(), other.lines.begin(), other.lines.end());
}

std::string PlainText(const MathDoc& doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const MathLine& line = doc.lines[i];
        if (line.kind == MathLine::Kind::Heading && i > 0) {
            out += "\n";
        }
        for (const std::string& row : Lay(line.content)) {
            out += row + "\n";
        }
    }
    return out;
}

std::string LatexText(const MathDoc& doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const MathLine& line = doc.lines[i];
        if (line.kind == MathLine::Kind::Formula) {
            out += "\\[\n" + LatexFormula(line.content) + "\n\\]\n";
            continue;
        }
        if (line.kind == MathLine::Kind::Heading && i > 0) {
            out += "\n";
        }
        out += LatexComment(CommentText(line.content));
    }
    return out;
}

} // namespace kv
