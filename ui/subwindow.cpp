#include "ui/subwindow.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace kv::ui {

namespace {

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

} // namespace kv::ui
