#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QMdiArea;
class QMdiSubWindow;
class QStyle;
class QWidget;

// The frames of the child windows of the main window, shared by every window
// that lives in it.
namespace kv::ui {

// Adds widget to area as a child window that cannot be resized or maximised:
// its frame keeps the widget at the widget's fixed size. flags are the title
// bar hints (Qt::SubWindow is added).
QMdiSubWindow* addFixedSubWindow(QMdiArea* area, QWidget* widget, Qt::WindowFlags flags);

// Gives an existing child window the same fixed frame.
void fixSubWindow(QMdiSubWindow* sub, Qt::WindowFlags flags);

// The style of a tool window's frame: a small caption bar, and a close box
// drawn as a button face with a cross across most of it. One instance, owned
// by the application and outliving every frame that uses it.
QStyle* toolFrameStyle();

// A closed child window of the frame is minimised, not destroyed: the fixed
// windows live for the whole run and keep what they show. w is the child
// window's frame or the widget inside it; a widget outside any frame simply
// stays open.
void minimiseOnClose(QWidget* w);

// Where a new child window first stands: the fixed windows cascade from the
// frame's top left, each a title bar lower and further right than the one
// created before it, so that every caption stays in sight.
inline constexpr int CascadeStep = 24;
QPoint cascadePlace(QMdiArea* area, QMdiSubWindow* sub);

// Moves sub, a child window of area, just far enough left and up to lie
// wholly inside the visible part of area (to its top left when larger).
void keepInside(QMdiArea* area, QMdiSubWindow* sub);

// "Мозаикой": the visible child windows of area side by side, none over
// another, each at least its least size (core/arrange.h). When they cannot
// all fit they are cascaded instead and the answer is false.
bool tileWindows(QMdiArea* area);
// What "Мозаикой" says of itself after it cascaded instead.
QString tileRefusedText();

// "Каскадом": the visible child windows of area in creation order, each a
// title bar lower and further right, together filling the area.
void cascadeWindows(QMdiArea* area);

// The child window of w visible (restored when minimised), in front and
// active; a w outside any frame is shown and raised.
void bringToFront(QWidget* w);

} // namespace kv::ui
