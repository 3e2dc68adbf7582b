#include "ui/subwindow.h"

#include "core/arrange.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionTitleBar>

namespace kv::ui {

namespace {

kv::Box boxOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect rectOf(const kv::Box& b) {
    return {b.x, b.y, b.width, b.height};
}

// The windows an arrangement moves: shown and not minimised, in creation
// order. A maximised one is restored first: it takes part at its own size.
QList<QMdiSubWindow*> arranged(QMdiArea* area) {
    QList<QMdiSubWindow*> out;
    const auto all = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* sub : all) {
        if (sub->isHidden() || sub->isMinimized()) {
            continue;
        }
        if (sub->isMaximized()) {
            sub->showNormal();
        }
        out.append(sub);
    }
    return out;
}

std::vector<kv::SizeRange> sizesOf(const QList<QMdiSubWindow*>& subs) {
    std::vector<kv::SizeRange> out;
    for (const QMdiSubWindow* sub : subs) {
        const QSize least = sub->minimumSize().expandedTo(sub->minimumSizeHint());
        const QSize most = sub->maximumSize();
        out.push_back({{least.width(), least.height()}, {most.width(), most.height()}});
    }
    return out;
}

// Sets the boxes and keeps the active window active; the others come to the
// front in the order given, so that a cascade shows every caption.
void apply(QMdiArea* area, const QList<QMdiSubWindow*>& subs, const std::vector<kv::Box>& boxes) {
    QMdiSubWindow* active = area->activeSubWindow();
    for (qsizetype i = 0; i < subs.size(); ++i) {
        subs[i]->setGeometry(rectOf(boxes[static_cast<std::size_t>(i)]));
        subs[i]->raise();
    }
    if (active != nullptr) {
        area->setActiveSubWindow(active);
    }
}

QMdiSubWindow* frameOf(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        return sub;
    }
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

class MinimiseOnClose final : public QObject {
public:
    explicit MinimiseOnClose(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                if (QMdiSubWindow* sub = frameOf(w)) {
                    sub->showMinimized();
                }
            }
            return true;
        }
        return false;
    }
};

// The frame of a tool window: a small caption bar. The one instance lives as
// long as the application, beyond every window that uses it.
class ToolFrameStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TitleBarHeight) {
            return 18;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The styles inset the cross of a close box by a fixed margin, which in
    // a bar this small leaves a dot of two pixels: the box is drawn here, a
    // button face with a cross across most of it.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
        if (control != CC_TitleBar || bar == nullptr ||
            !(bar->subControls & SC_TitleBarCloseButton)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionTitleBar rest(*bar);
        rest.subControls &= ~SC_TitleBarCloseButton;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        const QRect box = subControlRect(CC_TitleBar, bar, SC_TitleBarCloseButton, widget);
        if (box.isValid()) {
            drawCloseBox(*bar, box, painter);
        }
    }

private:
    static void drawCloseBox(const QStyleOptionTitleBar& bar, const QRect& box, QPainter* painter) {
        const bool down =
            (bar.activeSubControls & SC_TitleBarCloseButton) && (bar.state & State_Sunken);
        const QPalette& p = bar.palette;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(p.color(QPalette::Dark));
        painter->setBrush(down ? p.color(QPalette::Mid) : p.color(QPalette::Button));
        painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        const QRectF cross = QRectF(box).adjusted(3.5, 3.5, -3.5, -3.5);
        painter->setPen(QPen(p.color(QPalette::ButtonText), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.topRight(), cross.bottomLeft());
        painter->restore();
    }
};

} // namespace

void fixSubWindow(QMdiSubWindow* sub, Qt::WindowFlags flags) {
    // A child window's title bar draws its close box only beside a system menu.
    if (flags & Qt::WindowCloseButtonHint) {
        flags |= Qt::WindowSystemMenuHint;
    }
    // The fixed-size hint also takes "Size" out of the system menu.
    sub->setWindowFlags(Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint | flags);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    sub->adjustSize();
    sub->setFixedSize(sub->sizeHint());
}

QMdiSubWindow* addFixedSubWindow(QMdiArea* area, QWidget* widget, Qt::WindowFlags flags) {
    QMdiSubWindow* sub = area->addSubWindow(widget, Qt::SubWindow | flags);
    fixSubWindow(sub, flags);
    return sub;
}

void minimiseOnClose(QWidget* w) {
    w->installEventFilter(new MinimiseOnClose(w));
}

QPoint cascadePlace(QMdiArea* area, QMdiSubWindow* sub) {
    const auto before = static_cast<int>(area->subWindowList(QMdiArea::CreationOrder).indexOf(sub));
    return {before * CascadeStep, before * CascadeStep};
}

void keepInside(QMdiArea* area, QMdiSubWindow* sub) {
    const kv::Box placed = kv::PlaceInside(boxOf(area->viewport()->rect()),
                                           {sub->width(), sub->height()}, sub->x(), sub->y());
    sub->move(placed.x, placed.y);
}

bool tileWindows(QMdiArea* area) {
    const auto subs = arranged(area);
    if (const auto boxes = kv::TileBoxes(boxOf(area->viewport()->rect()), sizesOf(subs))) {
        apply(area, subs, *boxes);
        return true;
    }
    cascadeWindows(area);
    return false;
}

QString tileRefusedText() {
    return QStringLiteral("Окна не помещаются рядом даже в наименьшем размере: "
                          "они расставлены каскадом");
}

void cascadeWindows(QMdiArea* area) {
    const auto subs = arranged(area);
    apply(area, subs,
          kv::CascadeBoxes(boxOf(area->viewport()->rect()), sizesOf(subs), CascadeStep));
}

void bringToFront(QWidget* w) {
    QMdiSubWindow* sub = frameOf(w);
    if (sub == nullptr) {
        w->show();
        w->raise();
        return;
    }
    if (sub->isMinimized()) {
        sub->showNormal();
    } else {
        sub->show();
    }
    sub->raise();
    if (QMdiArea* area = sub->mdiArea()) {
        area->setActiveSubWindow(sub);
    }
}

QStyle* toolFrameStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new ToolFrameStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace kv::ui
