#pragma once

#include <QWidget>

#include <complex>
#include <utility>
#include <vector>

namespace kv::ui {

// The eigenvalues in the complex plane: the real and the imaginary axis with
// a few marked values, a point per distinct eigenvalue and its multiplicity
// beside it ("×2"). Both axes keep one scale, so a circle of eigenvalues
// looks round; the picture takes its colours from the palette.
class EigenPlane : public QWidget {
    Q_OBJECT
public:
    explicit EigenPlane(QWidget* parent = nullptr);

    using Point = std::pair<std::complex<double>, int>; // a value and its multiplicity
    void setPoints(std::vector<Point> points);
    const std::vector<Point>& points() const { return points_; }

    // Where a value lands in the widget at its current size.
    QPointF place(std::complex<double> z) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Point> points_;
    // The shown square of the plane: its centre and half its side.
    std::complex<double> centre_;
    double half_ = 1;

    double scale() const;
};

} // namespace kv::ui
