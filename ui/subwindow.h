#pragma once

#include <Qt>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kv::ui {

// Adds widget to area as a child window that cannot be resized or maximised:
// its frame keeps the widget at the widget's fixed size. flags are the title
// bar hints (Qt::SubWindow is added).
QMdiSubWindow* addFixedSubWindow(QMdiArea* area, QWidget* widget, Qt::WindowFlags flags);

// Gives an existing child window the same fixed frame.
void fixSubWindow(QMdiSubWindow* sub, Qt::WindowFlags flags);

} // namespace kv::ui
