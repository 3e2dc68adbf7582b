#include "ui/textarea.h"

#include "ui/colours.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace kv::ui {

FixedPitchText::FixedPitchText(QWidget* parent) : QPlainTextEdit(parent) {
    layoutFont();
    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (!bands_.empty()) {
            bands_.clear();
            viewport()->update();
        }
    });
}

void FixedPitchText::setColumnBands(std::vector<std::vector<kv::CellSpan>> bands) {
    bands_ = std::move(bands);
    viewport()->update();
}

void FixedPitchText::changeEvent(QEvent* event) {
    // QPlainTextEdit hands a new font to its document here; the document's
    // copy then gets the layout flag again.
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layoutFont();
    }
}

void FixedPitchText::layoutFont() {
    QFont f = font();
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    document()->setDefaultFont(f);
}

bool FixedPitchText::paintsItself() const {
    return isReadOnly() && !(textInteractionFlags() & Qt::TextSelectableByKeyboard) &&
           QFontInfo(document()->defaultFont()).fixedPitch();
}

namespace {

// Printable ASCII only: the characters that the primary font draws, each in
// one cell, with the metrics of every other such row.
bool plainRow(const QTextBlock& block) {
    const QString text = block.text();
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

} // namespace

void FixedPitchText::paintEvent(QPaintEvent* event) {
    if (!paintsItself()) {
        paintLaidOutBands(event->rect());
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QFont f = document()->defaultFont();
    painter.setFont(f);
    Metrics m;
    // Every character of the font is one cell wide, so a column's place is
    // its number times the cell: that is how the layout placed it too.
    m.cell = QFontMetricsF(f, viewport()).horizontalAdvance(QLatin1Char('0'));
    m.margin = document()->documentMargin();
    QPointF offset = contentOffset();
    QRect clip = event->rect();
    // The margin right of the text stays clear, as QPlainTextEdit keeps it.
    const qreal widest = document()->documentLayout()->documentSize().width();
    const qreal width = std::max(qreal(viewport()->width()), widest);
    clip.setRight(std::min(clip.right(), int(offset.x() + width - m.margin) + cursorWidth()));
    painter.setClipRect(clip);
    const auto context = getPaintContext();
    const bool noWrap = lineWrapMode() == NoWrap;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (!block.isVisible()) {
            continue;
        }
        const bool last = !block.next().isValid();
        qreal height = 0;
        // Without wrapping a plain row is one line of known metrics; it needs
        // no layout unless it might be wider than every row laid out so far,
        // which the horizontal scroll bar must learn. The first plain row in
        // sight is laid out and lends its metrics to the others.
        if (noWrap && m.known && block.layout()->lineCount() == 0 &&
            2 * m.margin + (block.length() - 1) * m.cell <= widest && plainRow(block)) {
            height = m.height + (last ? m.margin : 0);
            if (offset.y() + height >= clip.top() && offset.y() <= clip.bottom()) {
                const QString text = block.text();
                const auto blanks = std::find_if(text.rbegin(), text.rend(),
                                                 [](QChar c) { return c != QLatin1Char(' '); }) -
                                    text.rbegin();
                const Row row{text,
                              block.blockNumber(),
                              block.position(),
                              0,
                              int(text.size()),
                              true,
                              offset.x() + m.x,
                              offset.y(),
                              m.height,
                              m.ascent,
                              qreal(text.size() - blanks) * m.cell};
                paintRow(painter, row, clip, m.cell, context);
            }
        } else {
            const QRectF r = blockBoundingRect(block).translated(offset);
            height = r.height();
            const QTextLayout* layout = block.layout();
            if (noWrap && !m.known && layout->lineCount() == 1 && plainRow(block)) {
                const QTextLine line = layout->lineAt(0);
                m.known = true;
                m.x = layout->position().x() + line.x();
                m.height = height - (last ? m.margin : 0);
                m.ascent = line.ascent();
            }
            if (r.bottom() >= clip.top() && r.top() <= clip.bottom()) {
                paintBlock(painter, block, offset, clip, m.cell, context);
            }
        }
        offset.ry() += height;
        if (offset.y() > viewport()->height()) {
            break;
        }
    }
}

void FixedPitchText::paintBlock(QPainter& painter, const QTextBlock& block, QPointF offset,
                                const QRect& clip, qreal cell,
                                const QAbstractTextDocumentLayout::PaintContext& context) const {
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    const QPointF origin = offset + layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF box = line.rect().translated(origin);
        if (box.bottom() >= clip.top() && box.top() <= clip.bottom()) {
            const Row row{text,
                          block.blockNumber(),
                          block.position(),
                          line.textStart(),
                          line.textLength(),
                          i == layout->lineCount() - 1,
                          box.left(),
                          box.top(),
                          box.height(),
                          line.ascent(),
                          line.naturalTextWidth()};
            paintRow(painter, row, clip, cell, context);
        }
    }
}

void FixedPitchText::paintRow(QPainter& painter, const Row& row, const QRect& clip, qreal cell,
                              const QAbstractTextDocumentLayout::PaintContext& context) const {
    const qreal baseline = row.top + row.ascent;
    // The columns of this line that reach into the clip, one more each side
    // for a glyph that overhangs its cell.
    const int length = row.length;
    const int first = std::clamp(int(std::floor((clip.left() - row.left) / cell)) - 1, 0, length);
    const int last =
        std::clamp(int(std::ceil((clip.right() + 1 - row.left) / cell)) + 1, 0, length);
    const auto draw = [&](int from, int to) {
        if (from < to) {
            painter.drawText(QPointF(row.left + from * cell, baseline),
                             row.text.mid(row.start + from, to - from));
        }
    };
    paintBands(painter, row, cell);
    painter.setPen(context.palette.text().color());
    draw(first, last);

    // A selection as QTextLayout draws it: the selected part of the text
    // (without the blanks that end a line) filled, its text in the
    // selection's colours, and a quarter of the line's height beyond the text
    // of a line whose line break is selected.
    const int from = row.blockPosition + row.start;
    const int span = length + (row.lastLine ? 1 : 0);
    const qreal top = row.top;
    const qreal bottom = std::ceil(row.top + row.height);
    const qreal right = row.left + row.natural;
    for (const auto& selection : context.selections) {
        const int start = selection.cursor.selectionStart() - from;
        const int end = selection.cursor.selectionEnd() - from;
        if (end < 0 || start >= span) {
            continue;
        }
        const bool startsHere = start >= 0;
        const bool endsHere = end < span;
        // Overlapping parts (a widened part and the line break) fill once.
        QPainterPath region;
        region.setFillRule(Qt::WindingFill);
        if (length > 0 && (startsHere || endsHere)) {
            // Within the text of the line and the clip, then widened to
            // whole pixels, as QTextLayout widens it.
            const qreal x1 = row.left + std::max(start, 0) * cell;
            const qreal x2 = row.left + std::min(end, length) * cell;
            const QRectF line(row.left, top, row.natural, bottom - top);
            const QRectF part = QRectF(x1, top, x2 - x1, row.height) & line & QRectF(clip);
            if (part.width() > 0) {
                region.addRect(part.toAlignedRect());
            }
        } else {
            region.addRect(QRectF(row.left, top, row.natural, bottom - top));
        }
        if (selection.format.boolProperty(QTextFormat::FullWidthSelection)) {
            if (!endsHere) {
                region.addRect(QRectF(QPointF(right, top), QPointF(clip.right() + 1, bottom)));
            }
        } else if (!endsHere && row.lastLine) {
            region.addRect(QRectF(right, top, (bottom - top) / 4, bottom - top));
        }
        if (region.isEmpty()) {
            continue;
        }
        painter.save();
        painter.fillPath(region, selection.format.background());
        painter.setClipPath(region, Qt::IntersectClip);
        painter.setPen(selection.format.foreground().color());
        draw(first, last);
        painter.restore();
    }
}

void FixedPitchText::paintBands(QPainter& painter, const Row& row, qreal cell) const {
    if (row.blockNumber < 0 || std::size_t(row.blockNumber) >= bands_.size()) {
        return;
    }
    const QColor shade =
        columnBand(palette().color(QPalette::Base), palette().color(QPalette::Text));
    for (const kv::CellSpan& band : bands_[std::size_t(row.blockNumber)]) {
        const int from = std::max(band.first, row.start) - row.start;
        const int to = std::min(band.last, row.start + row.length) - row.start;
        if (from < to) {
            painter.fillRect(
                QRectF(row.left + from * cell, row.top, (to - from) * cell, row.height), shade);
        }
    }
}

void FixedPitchText::paintLaidOutBands(const QRect& clip) {
    if (bands_.empty()) {
        return;
    }
    QPainter painter(viewport());
    painter.setClipRect(clip);
    const QColor shade =
        columnBand(palette().color(QPalette::Base), palette().color(QPalette::Text));
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock();
         block.isValid() && std::size_t(block.blockNumber()) < bands_.size();
         block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(offset);
        if (box.top() > clip.bottom()) {
            break;
        }
        const QTextLayout* layout = block.layout();
        const QPointF origin = box.topLeft() + layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int start = line.textStart();
            const int end = start + line.textLength();
            for (const kv::CellSpan& band : bands_[std::size_t(block.blockNumber())]) {
                const int from = std::max(band.first, start);
                const int to = std::min(band.last, end);
                if (from < to) {
                    const qreal x1 = line.cursorToX(from);
                    const qreal x2 = line.cursorToX(to);
                    painter.fillRect(
                        QRectF(origin.x() + x1, origin.y() + line.y(), x2 - x1, line.height()),
                        shade);
                }
            }
        }
    }
}

} // namespace kv::ui
