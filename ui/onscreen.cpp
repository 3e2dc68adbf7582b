#include "ui/onscreen.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QList>
#include <QMargins>
#include <QScreen>

#include <algorithm>

namespace kv::ui {

namespace {

// QWidget::saveGeometry's own marker and newest version.
constexpr quint32 GeometryMagic = 0x1D9D0CB;
constexpr quint16 NewestGeometryVersion = 3;

// The frame a window had when it was saved, told by its outer and inner
// rectangles; anything wider than a frame can be is taken for no frame.
QMargins frameOf(const QRect& outer, const QRect& inner) {
    const QMargins m(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
    constexpr int Widest = 64;
    const bool plausible = std::min({m.left(), m.top(), m.right(), m.bottom()}) >= 0 &&
                           std::max({m.left(), m.top(), m.right(), m.bottom()}) <= Widest;
    return plausible ? m : QMargins();
}

const QScreen* screenFor(const QRect& place, qint32 savedOn) {
    if (const QScreen* s = QGuiApplication::screenAt(place.center())) {
        return s;
    }
    if (const QScreen* s = QGuiApplication::screenAt(place.topLeft())) {
        return s;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (savedOn >= 0 && savedOn < screens.size()) {
        return screens[savedOn];
    }
    return QGuiApplication::primaryScreen();
}

QRect fitted(const QRect& inner, const QMargins& frame, const QRect& area) {
    return keptInside(inner + frame, area) - frame;
}

} // namespace

QRect keptInside(QRect outer, const QRect& area) {
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    return outer;
}

QByteArray fittedGeometry(const QByteArray& saved, int titleBar) {
    QDataStream in(saved);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frameRect;
    QRect normal;
    qint32 screenNumber = 0;
    quint8 maximised = 0;
    quint8 fullScreen = 0;
    qint32 screenWidth = 0;
    QRect geometry;
    in >> magic >> major >> minor;
    if (in.status() != QDataStream::Ok || magic != GeometryMagic || major < 1 ||
        major > NewestGeometryVersion) {
        return {};
    }
    in >> frameRect >> normal >> screenNumber >> maximised >> fullScreen;
    if (major > 1) {
        in >> screenWidth;
    }
    if (major > 2) {
        in >> geometry;
    } else {
        geometry = normal;
    }
    if (in.status() != QDataStream::Ok || !normal.isValid() || !geometry.isValid()) {
        return {};
    }
    const QScreen* screen = screenFor(normal, screenNumber);
    if (screen == nullptr) {
        return {};
    }
    const QRect area = screen->availableGeometry();
    QMargins frame = frameOf(frameRect, geometry);
    frame.setTop(std::max(frame.top(), titleBar));
    normal = fitted(normal, frame, area);
    geometry = fitted(geometry, frame, area);
    frameRect = geometry + frame;
    // Saved from a screen of another width, restoreGeometry would refuse it
    // (it takes such a width for another scaling); the fitted window is for
    // this screen.
    screenWidth = screen->geometry().width();
    screenNumber = static_cast<qint32>(QGuiApplication::screens().indexOf(screen));

    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << magic << NewestGeometryVersion << quint16(0) << frameRect << normal << screenNumber
           << maximised << fullScreen << screenWidth << geometry;
    return out;
}

} // namespace kv::ui
