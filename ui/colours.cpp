#include "ui/colours.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace kv::ui {

namespace {

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor columnBand(const QColor& base, const QColor& text) {
    // A tenth of the way: on white under black text #e6e6e6, on qt6ct's
    // dark base under light text a grey just lighter than the base.
    const auto mix = [](int a, int b) { return a + (b - a + (b > a ? 5 : -5)) / 10; };
    return QColor(mix(base.red(), text.red()), mix(base.green(), text.green()),
                  mix(base.blue(), text.blue()));
}

QColor warningRed(const QColor& background) {
    const QColor designed(0xc0, 0x00, 0x00);
    if (contrast(designed, background) >= 4.5) {
        return designed;
    }
    // Paler steps of the same red until it stands out; white-ish at worst.
    QColor red = designed;
    for (int light = 0; light <= 0xd0 && contrast(red, background) < 4.5; light += 0x10) {
        red = QColor(0xff, light, light);
    }
    return red;
}

QColor pictureInk() {
    return {0x30, 0x30, 0x30};
}

QIcon inked(const QIcon& drawn, const QColor& background, const QColor& text) {
    if (contrast(pictureInk(), background) >= 3.0) {
        return drawn;
    }
    QIcon out;
    // Each drawing the icon holds: the 16-pixel one, and on a scaled screen
    // the 32-pixel one.
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap picture = drawn.pixmap(QSize(16, 16), scale);
        if (picture.width() != qRound(16 * scale)) {
            continue; // no 32-pixel drawing loaded: a screen of scale 1
        }
        QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) != 0 &&
                    qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == pictureInk().rgb()) {
                    line[x] = qRgba(text.red(), text.green(), text.blue(), qAlpha(line[x]));
                }
            }
        }
        out.addPixmap(QPixmap::fromImage(image));
    }
    return out;
}

} // namespace kv::ui
