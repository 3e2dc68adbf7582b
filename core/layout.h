#pragma once

#include "core/matrix.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Largest / smallest element of Rows x Cols, or 0 when the matrix does not exist.
std::int32_t MaxElement(const TMatrix& m);
std::int32_t MinElement(const TMatrix& m);

// Length of the width text chosen from the largest and smallest element: the
// text of mn when its magnitude is the greater, the text of -mx when mx has the
// greater magnitude and mn is negative (room for the minus sign), else the text
// of mx. Magnitudes wrap, so that of -2147483648 is smaller than any other.
// Equal magnitudes with a negative mn leave no room for mn's minus sign.
int ColumnWidth(std::int32_t mx, std::int32_t mn);

// The whole text of a matrix text area: "Матрица не существует" for a matrix
// that does not exist, otherwise every row (cells right-aligned in W + 1
// characters, W = ColumnWidth(MaxElement(m), MinElement(m))) followed by one
// "\n". A number whose text is longer than W + 1 characters (-2147483648,
// whose magnitude wraps) is written whole and pushes the rest of its row to
// the right.
std::string LayoutText(const TMatrix& m);

// Where one number stands in its line of LayoutText: characters first to
// last - 1, counted from the start of the line (the text is ASCII).
struct CellSpan {
    int first = 0;
    int last = 0;

    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

struct CellLayout {
    std::string text; // LayoutText(m)
    int rows = 0;     // m's size; 0 x 0 for a matrix that does not exist
    int cols = 0;
    std::vector<CellSpan> spans; // rows * cols in row order

    // 1-based, inside rows x cols.
    const CellSpan& span(int r, int c) const {
        return spans[static_cast<std::size_t>((r - 1) * cols + (c - 1))];
    }
};

// LayoutText(m) and the span of every number it wrote, so that a view can
// find a cell without reading the text again.
CellLayout LayoutWithSpans(const TMatrix& m);

// Where two neighbouring numbers of a row touch (the second starts where the
// first ends: equal magnitudes of the largest and a negative smallest, or a
// number wider than its cell), the text alone cannot tell where one ends. A
// view then sets the columns apart by shading every other one: for each row
// of the layout, in row order, the cells of columns 2, 4, 6 ..., each from
// the end of the number before it to the end of its own (its blanks in
// front included). Nothing (no rows at all) when no two numbers touch, so
// that a layout that reads well stays unshaded.
std::vector<std::vector<CellSpan>> ColumnBands(const CellLayout& layout);

// "Max=<mx>,Min=<mn>".
std::string MaxMinText(const TMatrix& m);

inline constexpr const char* NoMatrixText = "Матрица не существует";

} // namespace kv
