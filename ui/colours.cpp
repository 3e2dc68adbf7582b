#include "colours.h"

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

} // namespace kv::ui
