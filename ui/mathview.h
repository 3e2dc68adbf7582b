#pragma once

#include "solution/mathdoc.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QRectF>

#include <memory>
#include <vector>

namespace kv::ui {

// A page of written-out work (kv::MathDoc) typeset as a textbook prints it:
// fractions stacked on a rule, powers and indices raised and lowered in a
// smaller size, matrices between brackets (a determinant between bars) with
// their columns centred and the rows of fractions kept apart, the augmented
// bar drawn. Lines of words wrap at the view's width; a formula wider than
// the view scrolls. Everything takes its colours from the palette (the text
// colour on the base colour) and its size from the view's font, so it reads
// on a dark palette and at any scale.
class MathView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit MathView(QWidget* parent = nullptr);
    ~MathView() override;

    void setDocument(kv::MathDoc doc);
    const kv::MathDoc& document() const { return doc_; }

    // The laid-out place of each line of the document, in page coordinates
    // (the top left of the page is 0, 0), at the current width.
    std::vector<QRectF> lineRects() const;
    // The height of the whole page and the width of its widest line.
    QSizeF pageSize() const;

    // Paints the whole page into painter at the given width, as the view
    // shows it (for pictures and tests).
    void renderPage(QPainter& painter, qreal width) const;

    QSize sizeHint() const override;

    struct Layout; // the page laid out at a width

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    kv::MathDoc doc_;
    std::unique_ptr<Layout> layout_;

    void relayout();
    void updateBars();
};

} // namespace kv::ui
