#pragma once

#include <QWidget>

class QPainter;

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
};

// The picture of `points` in `area`, as the widget paints it, in the given
// colours and font: for the widget and for paper. Its sizes follow the
// font's, so it reads the same at a printer's resolution.
void paintEigenPlane(QPainter& p, const QRectF& area, const std::vector<EigenPlane::Point>& points,
                     const QColor& ink, const QColor& dot, const QFont& font);

} // namespace kv::ui
