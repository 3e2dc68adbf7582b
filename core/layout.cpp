#include "core/layout.h"

#include "core/numtext.h"
#include "core/wrap.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace kv {

namespace {

// The absolute value as the 32-bit arithmetic gives it: -2147483648 stays
// itself and is thus the smallest magnitude of all.
constexpr std::int32_t Magnitude(std::int32_t v) {
    return v < 0 ? WrapNeg(v) : v;
}

constexpr int DecimalLength(std::int32_t v) {
    std::uint32_t u = v < 0 ? 0u - U(v) : U(v);
    int len = v < 0 ? 2 : 1;
    while (u >= 10) {
        u /= 10;
        ++len;
    }
    return len;
}

struct Extremes {
    std::int32_t mx;
    std::int32_t mn;
};

Extremes FindExtremes(const TMatrix& m) {
    if (!m.exists()) {
        return {0, 0};
    }
    Extremes e{m.Grid[0][0], m.Grid[0][0]};
    for (std::size_t r = 0; r < m.Rows; ++r) {
        const auto& row = m.Grid[r];
        for (std::size_t c = 0; c < m.Cols; ++c) {
            e.mx = std::max(e.mx, row[c]);
            e.mn = std::min(e.mn, row[c]);
        }
    }
    return e;
}

// The text of LayoutText, and the spans of its numbers when `spans` is
// given: one writer, so that the spans cannot drift from the text.
std::string WriteLayout(const TMatrix& m, std::vector<CellSpan>* spans) {
    if (!m.exists()) {
        return NoMatrixText;
    }
    const Extremes e = FindExtremes(m);
    const auto cell = static_cast<std::size_t>(ColumnWidth(e.mx, e.mn) + 1);
    const std::size_t rows = m.Rows;
    const std::size_t cols = m.Cols;
    if (spans != nullptr) {
        spans->reserve(rows * cols);
    }

    // The text is written once into a buffer of blanks that is large enough
    // for the widest case: a number text has at most 11 characters, so a cell
    // takes max(cell, 11). The padding in front of each number is then just
    // skipped over.
    std::string out(rows * (cols * std::max<std::size_t>(cell, 11) + 1), ' ');
    char* p = out.data();
    for (std::size_t r = 0; r < rows; ++r) {
        const char* line = p;
        const auto& row = m.Grid[r];
        for (std::size_t c = 0; c < cols; ++c) {
            char digits[12];
            const char* end = std::to_chars(digits, digits + sizeof digits, row[c]).ptr;
            const auto len = static_cast<std::size_t>(end - digits);
            if (len < cell) {
                p += cell - len;
            }
            std::memcpy(p, digits, len);
            if (spans != nullptr) {
                const auto first = static_cast<int>(p - line);
                spans->push_back(CellSpan{first, first + static_cast<int>(len)});
            }
            p += len;
        }
        *p++ = '\n';
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

} // namespace

std::int32_t MaxElement(const TMatrix& m) {
    return FindExtremes(m).mx;
}

std::int32_t MinElement(const TMatrix& m) {
    return FindExtremes(m).mn;
}

int ColumnWidth(std::int32_t mx, std::int32_t mn) {
    const std::int32_t magMax = Magnitude(mx);
    const std::int32_t magMin = Magnitude(mn);
    if (magMax < magMin) {
        return DecimalLength(mn);
    }
    if (magMin < magMax && mn < 0) {
        return DecimalLength(WrapNeg(mx));
    }
    return DecimalLength(mx);
}

std::string LayoutText(const TMatrix& m) {
    return WriteLayout(m, nullptr);
}

CellLayout LayoutWithSpans(const TMatrix& m) {
    CellLayout layout;
    layout.text = WriteLayout(m, &layout.spans);
    if (m.exists()) {
        layout.rows = m.Rows;
        layout.cols = m.Cols;
    }
    return layout;
}

std::vector<std::vector<CellSpan>> ColumnBands(const CellLayout& layout) {
    bool touch = false;
    for (int r = 1; r <= layout.rows && !touch; ++r) {
        for (int c = 2; c <= layout.cols && !touch; ++c) {
            touch = layout.span(r, c).first == layout.span(r, c - 1).last;
        }
    }
    std::vector<std::vector<CellSpan>> bands;
    if (!touch) {
        return bands;
    }
    bands.resize(static_cast<std::size_t>(layout.rows));
    for (int r = 1; r <= layout.rows; ++r) {
        auto& row = bands[static_cast<std::size_t>(r - 1)];
        for (int c = 2; c <= layout.cols; c += 2) {
            row.push_back({layout.span(r, c - 1).last, layout.span(r, c).last});
        }
    }
    return bands;
}

std::string MaxMinText(const TMatrix& m) {
    const Extremes e = FindExtremes(m);
    return "Max=" + NumberText(e.mx) + ",Min=" + NumberText(e.mn);
}

} // namespace kv
