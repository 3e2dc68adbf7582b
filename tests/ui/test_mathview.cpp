// The typeset page of the window "Точный расчёт" and its picture of the
// complex plane: what they lay out and that they paint in the palette's
// colours at any scale. With KV_SCREENSHOT_DIR set, the pages are also saved
// there as pictures.

#include "ui/eigenplane.h"
#include "ui/mathview.h"

#include "solution/methods.h"
#include "solution/tasks.h"
#include "support/core_matrices.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

using kvtest::MatrixOf;

kv::MathDoc Page(kv::ExactTask task, const kv::TMatrix& a, const kv::TMatrix& b = {}) {
    return kv::BuildTask(task, a, b, 2, true).doc;
}

QPalette Dark() {
    QPalette p;
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(80, 140, 220));
    return p;
}

// The page drawn at a width on its base colour, at a device scale.
QImage Render(const kv::ui::MathView& view, qreal width, qreal dpr) {
    const QSizeF size = view.pageSize();
    QImage img((QSizeF(width, size.height()) * dpr).toSize(), QImage::Format_ARGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(view.palette().color(QPalette::Base));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    view.renderPage(p, width);
    return img;
}

// How many pixels are close to colour c.
int Near(const QImage& img, const QColor& c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                             std::abs(p.blue() - c.blue()) <
                         40
                     ? 1
                     : 0;
        }
    }
    return n;
}

void Save(const QImage& img, const char* name) {
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        img.save(dir + QLatin1Char('/') + QLatin1String(name));
    }
}

} // namespace

class TestMathView : public QObject {
    Q_OBJECT
private slots:
    // A stacked fraction stands taller than its line of words, a matrix of
    // three rows taller still, and a long sentence wraps at the width.
    void heightsOfTheLines() {
        kv::MathDoc d;
        d.text("Слова");
        d.formula(kv::Formula("x = ").frac({"1", "3"}));
        kv::MathMatrix m;
        m.rows = 3;
        m.cols = 1;
        m.cells = {{"1", "1"}, {"2", "1"}, {"3", "1"}};
        d.formula(kv::Formula("v = ").matrix(m));
        std::string longText;
        for (int i = 0; i < 40; ++i) {
            longText += "слово ";
        }
        d.text(longText);
        kv::ui::MathView view;
        view.resize(400, 300);
        view.show();
        view.setDocument(d);
        const auto r = view.lineRects();
        QCOMPARE(r.size(), std::size_t{4});
        QVERIFY(r[1].height() > 1.5 * r[0].height());
        QVERIFY(r[2].height() > 1.3 * r[1].height());
        QVERIFY(r[3].height() > 3 * r[0].height());
        QVERIFY(r[3].width() <= view.viewport()->width());
        // Laid out again at a width twice as large, the sentence takes fewer rows.
        view.resize(800, 300);
        QVERIFY(view.lineRects()[3].height() < r[3].height());
    }

    // A polynomial of degree 30, thirty eigenvalues and a determinant of 155
    // digits (in a formula and in a line of words) wrap at the view's width: no horizontal scroll
    // bar, every line inside the view, the sum broken before its signs and the number with its
    // continuation mark; the copy form keeps each formula on one line.
    void longFormulasWrap_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 320;
        QTest::newRow("half a screen") << 640;
        QTest::newRow("wide") << 1200;
    }
    void longFormulasWrap() {
        QFETCH(int, width);
        std::vector<std::string> coeffs;
        for (int k = 0; k <= 30; ++k) {
            coeffs.push_back(std::to_string((k % 3 ? -1 : 1) * (k * 104729 + 11)));
        }
        kv::MathDoc d;
        d.formula(kv::Formula("p(λ) = ").append(kv::PolynomialFormula(coeffs)));
        kv::Formula values;
        for (int i = 1; i <= 30; ++i) {
            if (i > 1) {
                values.t(",   ");
            }
            values.indexed("λ", std::to_string(i))
                .t(" ≈ " + std::to_string(i * 37 % 101) + ",25 − " + std::to_string(i) + ",5i");
        }
        d.formula(values);
        std::string digits;
        for (int i = 0; i < 155; ++i) {
            digits += static_cast<char>('1' + i % 9);
        }
        d.formula(kv::Formula("det A = ").num("-" + digits));
        d.text("Определитель: -" + digits + " (по модулю 2³² — 7).");
        kv::ui::MathView view;
        view.resize(width, 400);
        view.show();
        view.setDocument(d);
        QVERIFY(view.pageSize().width() <= view.viewport()->width());
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
        QVERIFY(!view.horizontalScrollBar()->isVisible());
        const auto r = view.lineRects();
        const qreal line = QFontMetricsF(view.font()).height();
        for (const QRectF& rect : r) {
            QVERIFY(rect.right() <= view.viewport()->width());
        }
        if (width < 1200) {
            for (const QRectF& rect : r) {
                QVERIFY2(rect.height() > 1.9 * line, qPrintable(QString::number(rect.height())));
            }
        }
        const std::string plain = kv::PlainText(d);
        QCOMPARE(std::count(plain.begin(), plain.end(), '\n'), 4L);
        if (width == 640) {
            Save(Render(view, width, 1), "page_wrapped.png");
        }
    }

    // The same through the tasks themselves (their answers, no method): the
    // characteristic polynomial of a 30 x 30, its thirty eigenvalues, and the
    // determinant of a 16 x 16 of 32-bit entries, on a window 500 wide.
    void longAnswersOfTheTasksWrap() {
        kv::TMatrix a;
        a.Rows = a.Cols = 30;
        for (int r = 1; r <= 30; ++r) {
            for (int c = 1; c <= 30; ++c) {
                a.at(r, c) = (r * 13 + c * 7) % 7 - 3 + (r == c ? 2 * r : 0);
            }
        }
        kv::TMatrix d;
        d.Rows = d.Cols = 16;
        for (int r = 1; r <= 16; ++r) {
            for (int c = 1; c <= 16; ++c) {
                d.at(r, c) = static_cast<std::int32_t>(2'000'000'000u - 123'456'789u * r * c);
            }
        }
        kv::ui::MathView view;
        view.resize(500, 400);
        view.show();
        for (const kv::ExactTask task : {kv::ExactTask::Polynomials, kv::ExactTask::Eigen}) {
            view.setDocument(kv::BuildTask(task, a, {}, 2, false).doc);
            QVERIFY2(view.horizontalScrollBar()->maximum() == 0,
                     qPrintable(QString::number(view.pageSize().width())));
        }
        // The determinant's report may show more (a matrix scrolls): its
        // line of the determinant fits.
        view.setDocument(kv::BuildTask(kv::ExactTask::DetGauss, d, {}, 2, false).doc);
        const auto& lines = view.document().lines;
        const auto rects = view.lineRects();
        int found = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& pieces = lines[i].content.pieces;
            std::string text;
            for (const auto& p : pieces) {
                text += p.text;
            }
            if ((text.starts_with("Определитель") || text.starts_with("det A")) &&
                text.size() > 150) {
                ++found;
                QVERIFY(rects[i].right() <= view.viewport()->width());
                QVERIFY(rects[i].height() > 2 * QFontMetricsF(view.font()).height());
            }
        }
        QVERIFY(found > 0);
        Save(Render(view, 500, 1), "page_determinant.png");
    }

    // A matrix wider than the view scrolls instead of being cut.
    void wideFormulaScrolls() {
        kv::ui::MathView view;
        view.resize(300, 200);
        view.show();
        view.setDocument(Page(
            kv::ExactTask::Rref,
            MatrixOf({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}})));
        QVERIFY(view.pageSize().width() > 300);
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);
    }

    // On a dark palette the ink is the palette's light text on its dark
    // base, at scale 1 and 2; nothing is drawn in black.
    void darkPaletteAndScale() {
        kv::ui::MathView view;
        view.setPalette(Dark());
        QFont f = view.font();
        f.setPointSize(11);
        view.setFont(f);
        view.resize(700, 400);
        const kv::TMatrix a = MatrixOf({{2, -1, 0}, {1, 3, 4}, {0, 5, -2}});
        view.setDocument(Page(kv::ExactTask::InverseAdjugate, a));
        for (qreal dpr : {1.0, 2.0}) {
            const QImage img = Render(view, 700, dpr);
            QVERIFY(Near(img, QColor(230, 230, 230)) > 500);
            QCOMPARE(Near(img, Qt::black), 0);
            if (dpr == 2.0) {
                Save(img, "page_dark_2x.png");
            }
        }
        view.setPalette(QPalette());
        Save(Render(view, 700, 1), "page_adjugate.png");
        view.setDocument(Page(kv::ExactTask::SystemGeneral,
                              MatrixOf({{1, 2, 1, 1}, {2, 4, 0, 2}, {3, 6, 1, 3}}),
                              MatrixOf({{2}, {2}, {4}})));
        Save(Render(view, 700, 1), "page_general.png");
        view.setDocument(
            Page(kv::ExactTask::DetLaplace,
                 MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}})));
        Save(Render(view, 700, 1), "page_laplace.png");
    }

    // Each eigenvalue lands where the plane puts it, the axes keep one scale,
    // and the points are drawn in the palette's highlight.
    void planePlacesThePoints() {
        kv::ui::EigenPlane plane;
        plane.resize(200, 200);
        plane.setPoints({{{2, 0}, 1}, {{0, 1}, 1}, {{0, -1}, 1}});
        const QPointF two = plane.place({2, 0});
        const QPointF i = plane.place({0, 1});
        const QPointF minusI = plane.place({0, -1});
        const QPointF origin = plane.place({0, 0});
        QCOMPARE(i.x(), origin.x());
        QCOMPARE(two.y(), origin.y());
        QVERIFY(i.y() < origin.y());
        QCOMPARE(std::abs((two.x() - origin.x()) / 2), std::abs(origin.y() - i.y()));
        QCOMPARE(i.y() - origin.y(), origin.y() - minusI.y());
        for (const QPointF& p : {two, i, minusI}) {
            QVERIFY(QRectF(plane.rect()).adjusted(5, 5, -5, -5).contains(p));
        }
        plane.setPalette(Dark());
        QImage img(plane.size(), QImage::Format_ARGB32);
        plane.render(&img);
        QCOMPARE(img.pixelColor(two.toPoint()), QColor(80, 140, 220));
        Save(img, "plane.png");
        // One point, or all on the origin: still a square around them.
        plane.setPoints({{{0, 0}, 3}});
        QVERIFY(QRectF(plane.rect()).contains(plane.place({0, 0})));
        plane.setPoints({});
        QVERIFY(QRectF(plane.rect()).contains(plane.place({0, 0})));
    }
};

QTEST_MAIN(TestMathView)
#include "test_mathview.moc"
