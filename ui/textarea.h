#pragma once

#include "core/layout.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QString>

#include <vector>

class QPainter;
class QTextBlock;

namespace kv::ui {

// The read-only text area of a matrix layout (the views, the editor): a
// QPlainTextEdit in every respect the program and the user see (text, font,
// wrapping, selection, copy, scroll bars, accessibility), only faster for
// text that is plain digits, signs and blanks in a fixed-pitch font.
//
// Two things make it fast. Its document lays the text out with
// QFont::PreferNoShaping, so a row of 1,200 characters is measured without a
// shaping pass; the widget's own font() stays the one it was given. And it
// paints only the characters that stand in the part of a row in sight, where
// QPlainTextEdit would shape and draw every row in sight whole.
//
// A row that cannot widen the document is not laid out at all before it is
// painted. While the area is editable or selectable by keyboard (both show a
// caret), or the font found is not fixed-pitch, it paints as a QPlainTextEdit
// does.
//
// Behind the text it may shade stretches of each line (every other column of
// a matrix whose numbers touch, kv::ColumnBands), in a colour made from its
// palette (columnBand); the text, its selection and its copy stay as they
// are.
class FixedPitchText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FixedPitchText(QWidget* parent = nullptr);

    // bands[r]: the stretches of block r to shade, in characters of its text.
    // They belong to the text now shown: a change of the text drops them.
    void setColumnBands(std::vector<std::vector<kv::CellSpan>> bands);
    const std::vector<std::vector<kv::CellSpan>>& columnBands() const { return bands_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One line of text on screen: characters [start, start + length) of its
    // block's text, their first cell at (left, top).
    struct Row {
        QString text;
        int blockNumber;
        int blockPosition;
        int start;
        int length;
        bool lastLine; // the line that ends with the block's line break
        qreal left;
        qreal top;
        qreal height;
        qreal ascent;
        qreal natural; // the width of the text without the blanks that end it
    };
    // The metrics of a plain row, as the layout gave them to the first one.
    struct Metrics {
        qreal cell = 0;
        qreal margin = 0;
        bool known = false;
        qreal x = 0;
        qreal height = 0;
        qreal ascent = 0;
    };

    void layoutFont();
    bool paintsItself() const;
    void paintBlock(QPainter& painter, const QTextBlock& block, QPointF offset, const QRect& clip,
                    qreal cell, const QAbstractTextDocumentLayout::PaintContext& context) const;
    void paintRow(QPainter& painter, const Row& row, const QRect& clip, qreal cell,
                  const QAbstractTextDocumentLayout::PaintContext& context) const;
    // The bands of a line of one cell per character, and of the lines in
    // sight as the document laid them out (when QPlainTextEdit paints).
    void paintBands(QPainter& painter, const Row& row, qreal cell) const;
    void paintLaidOutBands(const QRect& clip);

    std::vector<std::vector<kv::CellSpan>> bands_;
};

} // namespace kv::ui
