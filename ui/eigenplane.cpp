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

// The shown square of the plane: its centre and half its side, and where a
// value lands in an area.
struct Frame {
    std::complex<double> centre;
    double half = 1;

    // The square that holds every point and the origin, with room at its
    // edges for the points and their labels.
    explicit Frame(const std::vector<EigenPlane::Point>& points) {
        double lo_re = 0, hi_re = 0, lo_im = 0, hi_im = 0;
        for (const EigenPlane::Point& p : points) {
            lo_re = std::min(lo_re, p.first.real());
            hi_re = std::max(hi_re, p.first.real());
            lo_im = std::min(lo_im, p.first.imag());
            hi_im = std::max(hi_im, p.first.imag());
        }
        centre = {(lo_re + hi_re) / 2, (lo_im + hi_im) / 2};
        half = std::max({(hi_re - lo_re) / 2, (hi_im - lo_im) / 2, 1e-300}) * 1.15;
        if (half < 1e-300 || !std::isfinite(half)) {
            half = 1;
        }
        if (points.empty() || (hi_re - lo_re == 0 && hi_im - lo_im == 0)) {
            half = std::max(1.0, std::abs(centre) * 1.15);
        }
    }

    double scale(const QRectF& area, double margin) const {
        return std::max(1.0, std::min(area.width(), area.height()) - 2 * margin) / (2 * half);
    }
    QPointF place(std::complex<double> z, const QRectF& area, double margin) const {
        const double s = scale(area, margin);
        return QPointF(area.center().x() + (z.real() - centre.real()) * s,
                       area.center().y() - (z.imag() - centre.imag()) * s);
    }
};

// The picture's unit of length: a pixel on a screen with the usual font,
// as much more as the font's line is taller.
double Unit(const QFont& font, const QPaintDevice* device) {
    return QFontMetricsF(font, device).height() / 16;
}

} // namespace

EigenPlane::EigenPlane(QWidget* parent) : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("Собственные значения на комплексной плоскости"));
}

void EigenPlane::setPoints(std::vector<Point> points) {
    points_ = std::move(points);
    update();
}

QSize EigenPlane::sizeHint() const {
    return QSize(200, 200);
}

QSize EigenPlane::minimumSizeHint() const {
    return QSize(120, 120);
}

QPointF EigenPlane::place(std::complex<double> z) const {
    return Frame(points_).place(z, QRectF(rect()), Margin * Unit(font(), this));
}

void EigenPlane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintEigenPlane(p, QRectF(rect()), points_, palette().color(QPalette::Text),
                    palette().color(QPalette::Highlight), font());
}

void paintEigenPlane(QPainter& p, const QRectF& area, const std::vector<EigenPlane::Point>& points,
                     const QColor& ink, const QColor& dot, const QFont& font) {
    const Frame frame(points);
    // Room at the edges: a point's disc and its multiplicity, in the units
    // of the device (a printer's are much smaller than the screen's).
    const QFontMetricsF fm(font, p.device());
    const double unit = Unit(font, p.device());
    const double margin = Margin * unit;
    const auto place = [&](std::complex<double> z) { return frame.place(z, area, margin); };
    p.save();
    p.setFont(font);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor faint = ink;
    faint.setAlphaF(0.35);
    const QPointF origin = place({0, 0});
    const double left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    // The axes through the origin, or along the edge when it is out of view.
    const qreal ax = std::clamp<qreal>(origin.x(), left + unit, right - unit);
    const qreal ay = std::clamp<qreal>(origin.y(), top + unit, bottom - unit);
    p.setPen(QPen(ink, unit));
    p.drawLine(QPointF(left, ay), QPointF(right, ay));
    p.drawLine(QPointF(ax, top), QPointF(ax, bottom));
    p.drawText(QPointF(right - fm.horizontalAdvance(QStringLiteral("Re")) - 3 * unit,
                       ay + fm.ascent() + 2 * unit),
               QStringLiteral("Re"));
    p.drawText(QPointF(ax + 4 * unit, top + fm.ascent() + 2 * unit), QStringLiteral("Im"));
    // Marks at a round step along both axes.
    const double half = frame.half;
    const double step = NiceStep(2 * half);
    p.setPen(QPen(faint, unit));
    for (int axis = 0; axis < 2; ++axis) {
        const double c = axis == 0 ? frame.centre.real() : frame.centre.imag();
        for (double v = std::ceil((c - half) / step) * step; v <= c + half; v += step) {
            if (std::abs(v) < step / 2) {
                continue;
            }
            const QPointF at =
                axis == 0 ? QPointF(place({v, 0}).x(), ay) : QPointF(ax, place({0, v}).y());
            const double tick = 3 * unit;
            if (axis == 0) {
                p.drawLine(at - QPointF(0, tick), at + QPointF(0, tick));
                p.drawText(at + QPointF(2 * unit, fm.ascent() + 2 * unit), Number(v));
            } else {
                p.drawLine(at - QPointF(tick, 0), at + QPointF(tick, 0));
                const QString im = v == 1    ? QStringLiteral("i")
                                   : v == -1 ? QStringLiteral("\u2212i")
                                             : Number(v) + QLatin1Char('i');
                p.drawText(at + QPointF(5 * unit, fm.ascent() / 2 - unit), im);
            }
        }
    }
    // The points, each with its multiplicity.
    for (const EigenPlane::Point& pt : points) {
        const QPointF at = place(pt.first);
        p.setPen(QPen(ink, unit));
        p.setBrush(dot);
        p.drawEllipse(at, 4.5 * unit, 4.5 * unit);
        p.setPen(ink);
        p.drawText(at + QPointF(7 * unit, -6 * unit), QStringLiteral("×%1").arg(pt.second));
    }
    p.restore();
}

} // namespace kv::ui
