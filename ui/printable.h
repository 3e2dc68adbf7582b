#pragma once

#include "solution/mathdoc.h"

#include <QList>
#include <QString>

#include <complex>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMdiArea;

// What a window gives to "Экспорт в PDF…" and "Печать…": its name and what it
// shows, as text. ui/printing.h lays it out on pages.
namespace kv::ui {

struct PrintBlock {
    // Fixed: lines in the fixed-pitch font, each kept whole on one page (a
    // matrix row, a column of numbers). Otherwise a paragraph per line in the
    // text font, wrapped at words and free to run onto the next page.
    bool fixed = false;
    QString text; // lines parted by '\n'
};

struct PrintableDocument {
    PrintableDocument() = default;
    PrintableDocument(QString title_, QList<PrintBlock> blocks_)
        : title(std::move(title_)), blocks(std::move(blocks_)) {}

    QString title; // the window's name, at the head of every page
    QList<PrintBlock> blocks;
    // A typeset page, printed as the page shows it, in place of the blocks
    // (the fixed-pitch form of the other windows).
    std::shared_ptr<const kv::MathDoc> page;
    // Drawn in the complex plane after the page, as the window shows them.
    std::vector<std::pair<std::complex<double>, int>> eigenvalues;
    // What a report too long for paper offers to copy instead, made when
    // chosen: the plain text and the LaTeX (either may be unset).
    std::function<QString()> textCopy;
    std::function<QString()> latexCopy;
};

// A window that can be printed: the views, the editors, the linear-system
// window and "Точный расчёт".
class Printable {
public:
    virtual ~Printable() = default;
    // What the window shows now, the way it shows it; blocks with no text are
    // left out.
    virtual PrintableDocument printableDocument() const = 0;

protected:
    Printable() = default;
    Printable(const Printable&) = default;
    Printable& operator=(const Printable&) = default;
};

// The window in front of `area` (its current child window) when it can be
// printed, else nullptr.
const Printable* printableInFront(const QMdiArea* area);

} // namespace kv::ui
