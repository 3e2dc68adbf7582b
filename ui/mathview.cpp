#include "ui/mathview.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace kv::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A laid-out piece: its advance, its height above and below the base line,
// and how it paints itself with its base line starting at a point.
struct Laid {
    qreal w = 0;
    qreal asc = 0;
    qreal desc = 0;
    std::function<void(QPainter&, QPointF)> paint = [](QPainter&, QPointF) {};
};

// A font with its metrics, measured once for the whole page: asking the
// font machinery anew for every piece costs more than the layout itself.
// The widths are kept too: a page repeats its numbers ("0", "1") thousands
// of times, and shaping each anew is most of the layout's time.
struct Face {
    QFont font;
    QFontMetricsF fm;
    mutable QHash<QString, qreal> widths;
    explicit Face(const QFont& f) : font(f), fm(f) {}
    qreal width(const QString& s) const {
        const auto it = widths.constFind(s);
        if (it != widths.constEnd()) {
            return *it;
        }
        return *widths.insert(s, fm.horizontalAdvance(s));
    }
};

QFont Sized(QFont f, qreal factor, bool bold = false) {
    const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    f.setPointSizeF(size * factor);
    f.setBold(bold);
    return f;
}

// The sizes of the page, all from its base font.
struct Metrics {
    Face base;
    Face small;   // powers and indices
    Face heading; // headings
    qreal em = 0;
    qreal axis = 0; // the height of the fraction rule and of a matrix's middle
    qreal rule = 1; // the thickness of rules and brackets
    qreal line = 0; // the height of a line of text

    explicit Metrics(const QFont& f) : base(f), small(Sized(f, 0.7)), heading(Sized(f, 1.1, true)) {
        em = base.fm.horizontalAdvance(QLatin1Char('M'));
        axis = base.fm.strikeOutPos();
        rule = std::max<qreal>(1.0, base.fm.lineWidth());
        line = base.fm.height();
    }
};

Laid TextBox(const QString& s, const Face& face) {
    Laid b;
    b.w = face.width(s);
    b.asc = face.fm.ascent();
    b.desc = face.fm.descent();
    b.paint = [s, font = face.font](QPainter& p, QPointF at) {
        p.setFont(font);
        p.drawText(at, s);
    };
    return b;
}

Laid Row(std::vector<Laid> boxes) {
    Laid b;
    for (const Laid& x : boxes) {
        b.w += x.w;
        b.asc = std::max(b.asc, x.asc);
        b.desc = std::max(b.desc, x.desc);
    }
    b.paint = [boxes = std::move(boxes)](QPainter& p, QPointF at) {
        for (const Laid& x : boxes) {
            x.paint(p, at);
            at.rx() += x.w;
        }
    };
    return b;
}

Laid Script(const std::string& s, const Metrics& m, bool raised) {
    Laid inner = TextBox(qs(s), m.small);
    const qreal ascent = m.base.fm.ascent();
    const qreal shift = raised ? -0.45 * ascent : 0.22 * ascent;
    Laid b;
    b.w = inner.w;
    b.asc = std::max<qreal>(0, inner.asc - shift);
    b.desc = std::max<qreal>(0, inner.desc + shift);
    b.paint = [inner, shift](QPainter& p, QPointF at) { inner.paint(p, at + QPointF(0, shift)); };
    return b;
}

QString Signed(const std::string& integer) {
    return qs(kv::SignedText(integer));
}

// A whole number inline; any other fraction as |num| over a rule over den,
// its sign in front.
Laid FractionBox(const kv::Fraction& f, const Metrics& m) {
    if (f.den == "1") {
        return TextBox(Signed(f.num), m.base);
    }
    const bool negative = !f.num.empty() && f.num.front() == '-';
    const Laid num = TextBox(qs(negative ? f.num.substr(1) : f.num), m.base);
    const Laid den = TextBox(qs(f.den), m.base);
    const qreal pad = 0.12 * m.em;
    const qreal gap = 0.1 * m.line;
    Laid stacked;
    stacked.w = std::max(num.w, den.w) + 2 * pad;
    stacked.asc = m.axis + m.rule / 2 + gap + num.desc + num.asc;
    stacked.desc = std::max<qreal>(0, den.asc + den.desc + gap + m.rule / 2 - m.axis);
    stacked.paint = [num, den, axis = m.axis, rule = m.rule, pad, gap, w = stacked.w](QPainter& p,
                                                                                      QPointF at) {
        const qreal y = at.y() - axis;
        p.save();
        p.setPen(QPen(p.pen().color(), rule));
        p.drawLine(QPointF(at.x() + pad / 2, y), QPointF(at.x() + w - pad / 2, y));
        p.restore();
        num.paint(p, QPointF(at.x() + (w - num.w) / 2, y - rule / 2 - gap - num.desc));
        den.paint(p, QPointF(at.x() + (w - den.w) / 2, y + rule / 2 + gap + den.asc));
    };
    if (!negative) {
        return stacked;
    }
    return Row({TextBox(QStringLiteral("\u2212"), m.base), stacked});
}

Laid MatrixBox(const kv::MathMatrix& mx, const Metrics& m) {
    const auto rows = static_cast<std::size_t>(mx.rows);
    const auto cols = static_cast<std::size_t>(mx.cols);
    std::vector<Laid> cells;
    cells.reserve(mx.cells.size());
    bool stacked = false;
    for (const kv::Fraction& f : mx.cells) {
        cells.push_back(FractionBox(f, m));
        stacked = stacked || f.den != "1";
    }
    std::vector<qreal> asc(rows, 0), desc(rows, 0), width(cols, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const Laid& b = cells[r * cols + c];
            asc[r] = std::max(asc[r], b.asc);
            desc[r] = std::max(desc[r], b.desc);
            width[c] = std::max(width[c], b.w);
        }
    }
    // Stacked fractions of two rows must not touch.
    const qreal rowGap = (stacked ? 0.45 : 0.2) * m.line;
    const qreal colGap = 1.1 * m.em;
    const qreal vpad = 0.12 * m.line;
    const qreal fence = 0.45 * m.em;
    const qreal inner = 0.35 * m.em;
    qreal height = 2 * vpad + rowGap * static_cast<qreal>(rows > 0 ? rows - 1 : 0);
    for (std::size_t r = 0; r < rows; ++r) {
        height += asc[r] + desc[r];
    }
    qreal w = 2 * (fence + inner);
    for (std::size_t c = 0; c < cols; ++c) {
        w += width[c] + (c > 0 ? colGap : 0);
    }
    const bool barred = mx.bar > 0 && static_cast<std::size_t>(mx.bar) < cols;
    if (barred) {
        w += colGap;
    }
    Laid b;
    b.w = w;
    b.asc = height / 2 + m.axis;
    b.desc = height / 2 - m.axis;
    const bool bars = mx.fence == kv::MathMatrix::Fence::Bars;
    const qreal axis = m.axis;
    const qreal rule = m.rule;
    b.paint = [=, cells = std::move(cells)](QPainter& p, QPointF at) {
        const qreal top = at.y() - height / 2 - axis;
        const qreal bottom = top + height;
        p.save();
        QPen pen(p.pen().color(), rule * 1.2);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, true);
        const auto bracket = [&](qreal x, bool left) {
            if (bars) {
                p.drawLine(QPointF(x + fence / 2, top), QPointF(x + fence / 2, bottom));
                return;
            }
            const qreal outer = left ? x + fence * 0.15 : x + fence * 0.85;
            const qreal tip = left ? x + fence * 0.9 : x + fence * 0.1;
            QPainterPath path(QPointF(tip, top));
            path.cubicTo(QPointF(outer, top + height * 0.15),
                         QPointF(outer, bottom - height * 0.15), QPointF(tip, bottom));
            p.drawPath(path);
        };
        bracket(at.x(), true);
        bracket(at.x() + w - fence, false);
        p.restore();
        qreal y = top + vpad;
        for (std::size_t r = 0; r < rows; ++r) {
            qreal x = at.x() + fence + inner;
            const qreal base = y + asc[r];
            for (std::size_t c = 0; c < cols; ++c) {
                if (c > 0) {
                    x += colGap;
                }
                if (barred && c == static_cast<std::size_t>(mx.bar)) {
                    if (r == 0) {
                        p.save();
                        p.setPen(QPen(p.pen().color(), rule));
                        // x is the middle of the doubled gap.
                        p.drawLine(QPointF(x, top + vpad), QPointF(x, bottom - vpad));
                        p.restore();
                    }
                    x += colGap;
                }
                const Laid& cell = cells[r * cols + c];
                cell.paint(p, QPointF(x + (width[c] - cell.w) / 2, base));
                x += width[c];
            }
            y = base + desc[r] + rowGap;
        }
    };
    return b;
}

Laid PieceBox(const kv::MathPiece& piece, const Metrics& m, const Face& font) {
    switch (piece.kind) {
    case kv::MathPiece::Kind::Text:
        return TextBox(qs(piece.text), font);
    case kv::MathPiece::Kind::Sup:
        return Script(piece.text, m, true);
    case kv::MathPiece::Kind::Sub:
        return Script(piece.text, m, false);
    case kv::MathPiece::Kind::Frac:
        return FractionBox(piece.frac, m);
    case kv::MathPiece::Kind::Matrix:
        return MatrixBox(piece.matrix, m);
    }
    return {};
}

// The pieces of a line of words in the units between which it may break:
// after each blank.
std::vector<Laid> Units(const kv::Formula& f, const Metrics& m, const Face& font) {
    std::vector<Laid> units;
    std::vector<Laid> current;
    const auto flush = [&] {
        if (!current.empty()) {
            units.push_back(Row(std::move(current)));
            current.clear();
        }
    };
    for (const kv::MathPiece& piece : f.pieces) {
        if (piece.kind != kv::MathPiece::Kind::Text) {
            current.push_back(PieceBox(piece, m, font));
            continue;
        }
        std::size_t at = 0;
        const std::string& s = piece.text;
        while (at < s.size()) {
            const std::size_t blank = s.find(' ', at);
            const std::size_t end = blank == std::string::npos ? s.size() : blank + 1;
            current.push_back(TextBox(qs(s.substr(at, end - at)), font));
            if (blank != std::string::npos) {
                flush();
            }
            at = end;
        }
    }
    flush();
    return units;
}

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
    const Metrics m(font);
    const qreal margin = 0.6 * m.em;
    const qreal indent = 1.5 * m.em;
    const qreal avail = std::max<qreal>(width - 2 * margin, 10 * m.em);
    qreal y = margin;
    qreal widest = 0;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const kv::MathLine& line = doc.lines[i];
        const qreal top = y;
        qreal lineW = 0;
        if (line.kind == kv::MathLine::Kind::Formula) {
            Laid b = Row([&] {
                std::vector<Laid> boxes;
                for (const kv::MathPiece& piece : line.content.pieces) {
                    boxes.push_back(PieceBox(piece, m, m.base));
                }
                return boxes;
            }());
            y += 0.2 * m.line + b.asc;
            out.placed.push_back({QPointF(margin + indent, y), b});
            y += b.desc + 0.25 * m.line;
            lineW = indent + b.w;
        } else if (line.content.empty() ||
                   (line.content.pieces.size() == 1 && line.content.pieces[0].text.empty())) {
            y += 0.6 * m.line;
        } else {
            const bool heading = line.kind == kv::MathLine::Kind::Heading;
            const Face& f = heading ? m.heading : m.base;
            if (heading && i > 0) {
                y += 0.5 * m.line;
            }
            const QFontMetricsF& fm = f.fm;
            std::vector<Laid> row;
            qreal rowW = 0;
            const auto place = [&] {
                Laid b = Row(std::move(row));
                const qreal asc = std::max(b.asc, fm.ascent());
                y += asc;
                out.placed.push_back({QPointF(margin, y), b});
                y += std::max(b.desc, fm.descent()) + 0.15 * m.line;
                lineW = std::max(lineW, b.w);
                row.clear();
                rowW = 0;
            };
            for (Laid& u : Units(line.content, m, f)) {
                if (!row.empty() && rowW + u.w > avail) {
                    place();
                }
                rowW += u.w;
                row.push_back(std::move(u));
            }
            if (!row.empty()) {
                place();
            }
        }
        widest = std::max(widest, margin + lineW);
        out.lines.emplace_back(margin, top, lineW, y - top);
    }
    out.size = QSizeF(widest + margin, y + margin);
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
