#include "ui/eigenplane.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kv::ui {

namespace {

// Room at the edges for a point's disc and its multiplicity.
constexpr double Margin = 30;

// A step of 1, 2 or 5 times a power of ten, about a quarter of the span.
double NiceStep(double span) {
    const double raw = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0}) {
        if (f * power >= raw) {
            return f * power;
        }
    }
    return 10 * power;
}

QString Number(double v) {
    QString s = QString::number(v, 'g', 4);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    s.replace(QLatin1Char('-'), QChar(0x2212));
    return s;
}

} // namespace

EigenPlane::EigenPlane(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Собственные значения на комплексной плоскости"));
}

void EigenPlane::setPoints(std::vector<Point> points) {
    points_ = std::move(points);
    // The square that holds every point and the origin, with room at its
    // edges for the points and their labels.
    double lo_re = 0, hi_re = 0, lo_im = 0, hi_im = 0;
    for (const Point& p : points_) {
        lo_re = std::min(lo_re, p.first.real());
        hi_re = std::max(hi_re, p.first.real());
        lo_im = std::min(lo_im, p.first.imag());
        hi_im = std::max(hi_im, p.first.imag());
    }
    centre_ = {(lo_re + hi_re) / 2, (lo_im + hi_im) / 2};
    half_ = std::max({(hi_re - lo_re) / 2, (hi_im - lo_im) / 2, 1e-300}) * 1.15;
    if (half_ < 1e-300 || !std::isfinite(half_)) {
        half_ = 1;
    }
    if (points_.empty() || (hi_re - lo_re == 0 && hi_im - lo_im == 0)) {
        half_ = std::max(1.0, std::abs(centre_) * 1.15);
    }
    update();
}

QSize EigenPlane::sizeHint() const {
    return QSize(200, 200);
}

QSize EigenPlane::minimumSizeHint() const {
    return QSize(120, 120);
}

double EigenPlane::scale() const {
    return std::max(1.0, std::min(width(), height()) - 2 * Margin) / (2 * half_);
}

QPointF EigenPlane::place(std::complex<double> z) const {
    const double s = scale();
    return QPointF(width() / 2.0 + (z.real() - centre_.real()) * s,
                   height() / 2.0 - (z.imag() - centre_.imag()) * s);
}

void EigenPlane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = palette().color(QPalette::Text);
    QColor faint = ink;
    faint.setAlphaF(0.35);
    const QFontMetricsF fm(font());
    const QPointF origin = place({0, 0});
    // The axes through the origin, or along the edge when it is out of view.
    const qreal ax = std::clamp<qreal>(origin.x(), 1, width() - 1);
    const qreal ay = std::clamp<qreal>(origin.y(), 1, height() - 1);
    p.setPen(QPen(ink, 1));
    p.drawLine(QPointF(0, ay), QPointF(width(), ay));
    p.drawLine(QPointF(ax, 0), QPointF(ax, height()));
    p.drawText(
        QPointF(width() - fm.horizontalAdvance(QStringLiteral("Re")) - 3, ay + fm.ascent() + 2),
        QStringLiteral("Re"));
    p.drawText(QPointF(ax + 4, fm.ascent() + 2), QStringLiteral("Im"));
    // Marks at a round step along both axes.
    const double step = NiceStep(2 * half_);
    p.setPen(QPen(faint, 1));
    for (int axis = 0; axis < 2; ++axis) {
        const double c = axis == 0 ? centre_.real() : centre_.imag();
        for (double v = std::ceil((c - half_) / step) * step; v <= c + half_; v += step) {
            if (std::abs(v) < step / 2) {
                continue;
            }
            const QPointF at =
                axis == 0 ? QPointF(place({v, 0}).x(), ay) : QPointF(ax, place({0, v}).y());
            if (axis == 0) {
                p.drawLine(at - QPointF(0, 3), at + QPointF(0, 3));
                p.drawText(at + QPointF(2, fm.ascent() + 2), Number(v));
            } else {
                p.drawLine(at - QPointF(3, 0), at + QPointF(3, 0));
                const QString im = v == 1    ? QStringLiteral("i")
                                   : v == -1 ? QStringLiteral("\u2212i")
                                             : Number(v) + QLatin1Char('i');
                p.drawText(at + QPointF(5, fm.ascent() / 2 - 1), im);
            }
        }
    }
    // The points, each with its multiplicity.
    const QColor dot = palette().color(QPalette::Highlight);
    for (const Point& pt : points_) {
        const QPointF at = place(pt.first);
        p.setPen(QPen(ink, 1));
        p.setBrush(dot);
        p.drawEllipse(at, 4.5, 4.5);
        const QString label = QStringLiteral("×%1").arg(pt.second);
        p.setPen(ink);
        p.drawText(at + QPointF(7, -6), label);
    }
}

} // namespace kv::ui
