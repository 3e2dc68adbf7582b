#include "core/copyforms.h"

#include "core/numtext.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace kv {

namespace {

enum class Form { Plain, Html, Latex };

// What only the LaTeX array has: the bar of an augmented matrix after column
// `bar` (0: none) and room between rows of stacked fractions.
struct ArrayShape {
    int bar = 0;
    bool spaced = false;
    bool bars = false; // between | and |: a determinant
};

// The three forms share one shape; only the cell text differs between
// matrices and fractions. The LaTeX form is the bare array.
template <class CellText>
std::string Write(int rows, int cols, Form form, CellText cell, ArrayShape shape = {}) {
    std::string out;
    if (rows <= 0 || cols <= 0) {
        return out;
    }
    if (form == Form::Html) {
        out += "<table>\n";
    } else if (form == Form::Latex) {
        out += shape.bars ? "\\left|\\begin{array}{" : "\\left(\\begin{array}{";
        for (int c = 0; c < cols; ++c) {
            out += c == shape.bar && c > 0 ? "|c" : "c";
        }
        out += "}\n";
    }
    for (int r = 0; r < rows; ++r) {
        if (form == Form::Html) {
            out += "<tr>";
        }
        for (int c = 0; c < cols; ++c) {
            if (form == Form::Html) {
                out += "<td>";
            } else if (c > 0) {
                out += form == Form::Plain ? "\t" : " & ";
            }
            out += cell(r, c, form);
            if (form == Form::Html) {
                out += "</td>";
            }
        }
        if (form == Form::Html) {
            out += "</tr>";
        } else if (form == Form::Latex && r + 1 < rows) {
            out += shape.spaced ? " \\\\[6pt]" : " \\\\";
        }
        out += '\n';
    }
    if (form == Form::Html) {
        out += "</table>\n";
    } else if (form == Form::Latex) {
        out += shape.bars ? "\\end{array}\\right|" : "\\end{array}\\right)";
    }
    return out;
}

std::string WriteMatrix(const TMatrix& m, Form form) {
    return Write(m.Rows, m.Cols, form, [&m](int r, int c, Form) {
        return NumberText(m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    });
}

// The display of a LaTeX array; nothing for an empty grid.
std::string Displayed(const std::string& array) {
    return array.empty() ? array : LatexDisplay(array);
}

// The fraction texts come from another layer; in HTML they are escaped all
// the same, so that no text can break the table.
std::string HtmlEscaped(std::string_view s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

std::string FractionCell(const FractionView& f, Form form) {
    const auto [num, den] = f;
    if (den == "1") {
        return form == Form::Html ? HtmlEscaped(num) : std::string(num);
    }
    if (form == Form::Latex) {
        const bool negative = !num.empty() && num.front() == '-';
        const std::string_view magnitude = negative ? num.substr(1) : num;
        return std::string(negative ? "-" : "") + "\\dfrac{" + std::string(magnitude) + "}{" +
               std::string(den) + "}";
    }
    const std::string text = std::string(num) + "/" + std::string(den);
    return form == Form::Html ? HtmlEscaped(text) : text;
}

std::string WriteFractions(int rows, int cols, std::span<const FractionView> cells, Form form,
                           int bar = 0, bool bars = false) {
    const bool stacked = std::any_of(cells.begin(), cells.end(),
                                     [](const FractionView& f) { return f.second != "1"; });
    return Write(
        rows, cols, form,
        [&](int r, int c, Form f) {
            return FractionCell(cells[static_cast<std::size_t>(r * cols + c)], f);
        },
        ArrayShape{bar, stacked, bars});
}

} // namespace

std::string MatrixPlainText(const TMatrix& m) {
    return WriteMatrix(m, Form::Plain);
}

std::string MatrixHtml(const TMatrix& m) {
    return WriteMatrix(m, Form::Html);
}

std::string MatrixLatex(const TMatrix& m) {
    return Displayed(WriteMatrix(m, Form::Latex));
}

std::string FractionPlainText(int rows, int cols, std::span<const FractionView> cells) {
    return WriteFractions(rows, cols, cells, Form::Plain);
}

std::string FractionHtml(int rows, int cols, std::span<const FractionView> cells) {
    return WriteFractions(rows, cols, cells, Form::Html);
}

std::string FractionLatex(int rows, int cols, std::span<const FractionView> cells) {
    return Displayed(WriteFractions(rows, cols, cells, Form::Latex));
}

std::string FractionArrayLatex(int rows, int cols, std::span<const FractionView> cells, int bar,
                               bool bars) {
    return WriteFractions(rows, cols, cells, Form::Latex, bar, bars);
}

std::string LatexDisplay(const std::string& formula) {
    return "\\[\n" + formula + "\n\\]\n";
}

} // namespace kv
