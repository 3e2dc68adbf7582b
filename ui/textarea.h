#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QString>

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
class FixedPitchText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FixedPitchText(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One line of text on screen: characters [start, start + length) of its
    // block's text, their first cell at (left, top).
    struct Row {
        QString text;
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
};

} // namespace kv::ui
