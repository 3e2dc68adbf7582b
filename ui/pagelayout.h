#pragma once

#include "solution/mathdoc.h"

#include <QFont>
#include <QPainter>
#include <QPointF>

#include <functional>
#include <vector>

class QPaintDevice;

// The typeset page laid out in rows, for the view (ui/mathview.h) and for
// paper (ui/printing.h): one layout, so that the screen and the printout
// break their lines the same way (kv::BreakLines).
namespace kv::ui {

// A laid-out piece: its advance, its height above and below the base line,
// and how it paints itself with its base line starting at a point.
struct Laid {
    qreal w = 0;
    qreal asc = 0;
    qreal desc = 0;
    std::function<void(QPainter&, QPointF)> paint = [](QPainter&, QPointF) {};
};

// A row of the page: a line of words or its part, a formula or its part,
// a matrix block, or the room of an empty line.
struct PageRow {
    enum class Kind { Heading, Text, Formula, Label, Space } kind = Kind::Text;
    std::size_t line = 0; // the document's line it comes from
    qreal x = 0;          // from the left of the page
    qreal above = 0;      // the room before it, dropped at the top of a sheet
    qreal below = 0;      // the room after it
    Laid box;
    // A page break never falls after this row: a heading, the words that
    // introduce a formula, the label of a matrix block.
    bool keepWithNext = false;

    qreal height() const { return above + box.asc + box.desc + below; }
};

struct PageOptions {
    QFont font;                           // the size of everything
    const QPaintDevice* device = nullptr; // measured for it; nullptr: the screen
    qreal width = 0;                      // of the page, margins included
    qreal margin = -1;                    // at the left and right; < 0: 0.6 em
    // On paper: no row wider than the width or taller than sheetHeight. A
    // matrix too wide goes in blocks of columns, one too tall in blocks of
    // rows, each block labelled; a fraction or a matrix entry too wide for
    // any block is written on its line as a/b, its digits broken.
    bool paper = false;
    qreal sheetHeight = 0;
};

std::vector<PageRow> LayRows(const kv::MathDoc& doc, const PageOptions& options);

// The rows stacked from the top of the page: each row's base line start
// goes into `at`; the height of the whole.
qreal StackRows(const std::vector<PageRow>& rows, std::vector<QPointF>& at);

} // namespace kv::ui
