#include "subwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace kv::ui {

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

} // namespace kv::ui
