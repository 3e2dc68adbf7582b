#pragma once

#include <QByteArray>
#include <QRect>

// Windows kept on the screen. What the settings remember of a window's place
// and size comes from a file that the user may have copied from a larger
// screen, or that another program spoilt; every pixel of a window costs
// memory (a 60000 x 60000 window asks for 14 GB), so nothing remembered is
// used before it has been fitted to the screen the window opens on.
namespace kv::ui {

// `outer`, a window's outer rectangle, made no larger than `area` and moved
// onto it.
QRect keptInside(QRect outer, const QRect& area);

// The geometry that QWidget::saveGeometry wrote (format versions 1 to 3),
// with the window's normal place and size fitted, frame included, to the
// available area of the screen it opens on: the screen under the window's
// centre, else under its top left, else the one it was saved on, else the
// primary screen. A maximised or full-screen window stays so, and comes back
// from it inside that area. Empty for bytes that are not a whole geometry:
// restoreGeometry takes a cut or spoilt one without complaint and restores
// whatever its zeros mean. `titleBar` is the least room kept above the
// window: restoreGeometry moves a window down until that much of the screen
// lies above it, whatever frame the window had.
QByteArray fittedGeometry(const QByteArray& saved, int titleBar);

} // namespace kv::ui
