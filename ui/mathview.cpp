#include "ui/mathview.h"

#include "ui/pagelayout.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <utility>

namespace kv::ui {

namespace {

// The page laid out at a width.
struct PageLayout {
    struct Placed {
        QPointF at; // the base line's start
        Laid box;
    };
    std::vector<QRectF> lines;
    std::vector<Placed> placed;
    QSizeF size;
};

PageLayout Build(const kv::MathDoc& doc, const QFont& font, qreal width) {
    PageLayout out;
    PageOptions options;
    options.font = font;
    options.width = width;
    const qreal margin = 0.6 * QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    options.margin = margin;
    const std::vector<PageRow> rows = LayRows(doc, options);
    std::vector<QPointF> at;
    const qreal height = StackRows(rows, at);
    out.lines.assign(doc.lines.size(), QRectF());
    qreal widest = 0;
    qreal top = margin;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PageRow& r = rows[i];
        const QPointF base = at[i] + QPointF(0, margin);
        const qreal bottom = base.y() + r.box.desc + r.below;
        QRectF& line = out.lines[r.line];
        if (line.isNull()) {
            line = QRectF(margin, top, 0, 0);
        }
        line.setRight(std::max(line.right(), base.x() + r.box.w));
        line.setBottom(bottom);
        top = bottom;
        widest = std::max(widest, base.x() + r.box.w);
        if (r.box.w > 0) {
            out.placed.push_back({base, r.box});
        }
    }
    out.size = QSizeF(widest + margin, height + 2 * margin);
    return out;
}

} // namespace

struct MathView::Layout : PageLayout {
    explicit Layout(PageLayout page) : PageLayout(std::move(page)) {}
};

MathView::MathView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    relayout();
}

MathView::~MathView() = default;

void MathView::setDocument(kv::MathDoc doc) {
    doc_ = std::move(doc);
    relayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

std::vector<QRectF> MathView::lineRects() const {
    return layout_->lines;
}

QSizeF MathView::pageSize() const {
    return layout_->size;
}

QSize MathView::sizeHint() const {
    return QSize(420, 260);
}

void MathView::renderPage(QPainter& painter, qreal width) const {
    const PageLayout layout = Build(doc_, font(), width);
    painter.save();
    painter.setPen(palette().color(QPalette::Text));
    for (const PageLayout::Placed& p : layout.placed) {
        p.box.paint(painter, p.at);
    }
    painter.restore();
}

void MathView::relayout() {
    layout_ = std::make_unique<Layout>(Build(doc_, font(), viewport()->width()));
    updateBars();
    viewport()->update();
}

void MathView::updateBars() {
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(static_cast<int>(QFontMetricsF(font()).height()));
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(layout_->size.height())) - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(static_cast<int>(QFontMetricsF(font()).height()));
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(layout_->size.width())) - view.width()));
}

void MathView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(palette().color(QPalette::Text));
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    p.translate(-offset);
    const QRectF visible = QRectF(event->rect()).translated(offset);
    for (const Layout::Placed& placed : layout_->placed) {
        const QRectF r(placed.at.x(), placed.at.y() - placed.box.asc, placed.box.w,
                       placed.box.asc + placed.box.desc);
        if (r.intersects(visible)) {
            placed.box.paint(p, placed.at);
        }
    }
}

void MathView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void MathView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayout();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

} // namespace kv::ui
