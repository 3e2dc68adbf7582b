/*
 * Appends the lines for a determinant and an inverse to a page, words the refusal of a system, and
 * shortens a page for the screen. For the shortening, ShownOnScreen asks PlainSizeEstimate about
 * each formula, and SizeText words the size of one that is over the limit. The line writers append
 * to the caller's page, while ShownOnScreen builds a new one and leaves the whole page as it was.
 * No state is kept between calls.
 */
#include "solution/answers.h"

#include "core/numtext.h"

#include <cstdio>
#include <utility>

namespace kv {

// The two values are compared as decimal text, since det may be too long for any integer type. A
// determinant of 4294967297 comes with wrapped 1, the texts differ and the second line is written;
// for 5 and 5 it is not.
void DeterminantLines(MathDoc& doc, const std::string& det, std::int32_t wrapped) {
    doc.formula(Formula("det A = ").num(det));
    const std::string w = NumberText(wrapped);
    if (w != det) {
        doc.text(Formula("По модулю 2").sup("32").t(" (так его показывают окна): ").num(w));
    }
}

MathMatrix FractionGrid(int rows, int cols, std::vector<Fraction> cells) {
    MathMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.cells = std::move(cells);
    return m;
}

MathMatrix FractionColumn(std::vector<Fraction> x) {
    const int n = static_cast<int>(x.size());
    return FractionGrid(n, 1, std::move(x));
}

void InverseLines(MathDoc& doc, int n, const std::optional<std::vector<Fraction>>& inverse) {
    if (inverse) {
        doc.formula(Formula("A").sup("−1").t(" = ").matrix(FractionGrid(n, n, *inverse)));
    } else {
        doc.text("Обратной матрицы нет: матрица A вырождена.");
    }
}

std::optional<std::string> SystemShapeRefusal(const TMatrix& a, const TMatrix& b) {
    if (!b.exists()) {
        return std::string("Матрица B не существует: систему A·x = B не решить.");
    }
    // The sizes of B are read only after exists() has been checked.
    if (b.Cols != 1 || b.Rows != a.Rows) {
        return "Матрица B — " + std::to_string(b.Rows) + " × " + std::to_string(b.Cols) +
               ", а нужен столбец из " + std::to_string(a.Rows) +
               " строк: систему A·x = B не решить.";
    }
    return std::nullopt;
}

std::string SizeText(std::size_t bytes) {
    char buf[32];
    if (bytes < 1'000'000) {
        // Adding 512 rounds to the nearest 1024 bytes: 1536 gives 2 КБ, 1535 gives 1 КБ. The
        // switch to megabytes comes at a decimal million, where 1000000 / 1048576 prints as "1,0
        // МБ".
        std::snprintf(buf, sizeof buf, "%zu КБ", (bytes + 512) / 1024);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f МБ", static_cast<double>(bytes) / (1024.0 * 1024.0));
        // The Russian decimal comma.
        for (char* p = buf; *p != '\0'; ++p) {
            if (*p == '.') {
                *p = ',';
            }
        }
    }
    return buf;
}

// Sizes are bytes of UTF-8, not characters, so a Cyrillic letter counts as two. A matrix costs 6
// bytes a row, and a cell its digits plus 2, or plus 3 and the denominator when that is not 1. A
// lone 2 × 2 matrix of one-digit integers gives 1 + 12 + 4·3 = 25.
std::size_t PlainSizeEstimate(const Formula& f) {
    std::size_t bytes = 1;
    for (const MathPiece& p : f.pieces) {
        switch (p.kind) {
        case MathPiece::Kind::Text:
        case MathPiece::Kind::Sup:
        case MathPiece::Kind::Sub:
            bytes += p.text.size();
            break;
        case MathPiece::Kind::Frac:
            bytes += p.frac.num.size() + p.frac.den.size() + 3;
            break;
        case MathPiece::Kind::Matrix:
            // Cells of unequal widths are padded to their column's widest:
            // the sum of the cells is the least, and near for digits of
            // one size.
            bytes += 6 * static_cast<std::size_t>(p.matrix.rows);
            for (const Fraction& c : p.matrix.cells) {
                bytes += c.num.size() + (c.den == "1" ? 2 : c.den.size() + 3);
            }
            break;
        }
    }
    return bytes;
}

std::size_t PlainSizeEstimate(const MathDoc& doc) {
    std::size_t bytes = 0;
    for (const MathLine& l : doc.lines) {
        bytes += PlainSizeEstimate(l.content);
    }
    return bytes;
}

MathDoc ShownOnScreen(const MathDoc& whole, std::size_t limit) {
    MathDoc shown;
    for (const MathLine& l : whole.lines) {
        // A line of text counts as 0 bytes and so passes under every limit; only formulas can be
        // replaced. A formula of exactly limit bytes is still shown.
        const std::size_t bytes =
            l.kind == MathLine::Kind::Formula ? PlainSizeEstimate(l.content) : 0;
        if (bytes <= limit) {
            shown.lines.push_back(l);
            continue;
        }
        Formula name;
        for (const MathPiece& p : l.content.pieces) {
            if (p.kind == MathPiece::Kind::Matrix) {
                break;
            }
            name.pieces.push_back(p);
        }
        // "A⁻¹ = " names the matrix as "A⁻¹".
        while (!name.pieces.empty() && name.pieces.back().kind == MathPiece::Kind::Text) {
            std::string& t = name.pieces.back().text;
            // A piece trimmed to nothing is dropped and the piece before it is trimmed in turn.
            // The loop stops at a text that keeps some characters or at a piece of another kind,
            // such as the superscript −1.
            while (!t.empty() && (t.back() == ' ' || t.back() == '=')) {
                t.pop_back();
            }
            if (!t.empty()) {
                break;
            }
            name.pieces.pop_back();
        }
        // A formula that starts with its matrix leaves no name, so a general word stands in.
        Formula line = name.empty() ? Formula("Формула") : name;
        line.t(": " + SizeText(bytes) +
               " текста — слишком много для экрана. Весь текст копирует кнопка «Копировать».");
        shown.text(std::move(line));
    }
    return shown;
}

} // namespace kv
