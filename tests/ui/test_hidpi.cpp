// The program on a screen of scale 2: the toolbar's pictures are the ones
// drawn at 32 pixels, not the 16-pixel ones blown up, and still differ from
// each other.

#include "shelltest.h"

#include <QAction>
#include <QImage>
#include <QToolBar>

class TestHiDpi : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void screenIsOfScaleTwo() { QCOMPARE(Form1->devicePixelRatio(), 2.0); }

    void toolbarPicturesAreTheLargeDrawings() {
        QList<QImage> pictures;
        QStringList names;
        for (QAction* a : kvtest::controls(Form1).ToolBar1->actions()) {
            if (a->isSeparator()) {
                continue;
            }
            const QPixmap p = a->icon().pixmap(QSize(16, 16), 2.0);
            QCOMPARE(p.size(), QSize(32, 32));
            pictures.append(p.toImage().convertToFormat(QImage::Format_ARGB32));
            names.append(a->objectName());
        }
        QCOMPARE(pictures.size(), 10);
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            for (qsizetype j = i + 1; j < pictures.size(); ++j) {
                QVERIFY2(pictures[i] != pictures[j],
                         qPrintable(names[i] + QStringLiteral(" = ") + names[j]));
            }
        }
        // "Вычесть B из A" shows the drawing itself.
        const QImage drawn(QStringLiteral(":/icons/03_minus@2x.png"));
        QCOMPARE(drawn.size(), QSize(32, 32));
        QCOMPARE(pictures[3], drawn.convertToFormat(QImage::Format_ARGB32));
    }
};

// The scale is the screen's, so it is set before the application exists.
int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    kv::ui::Application app(argc, argv);
    const kvtest::ScratchSettings scratchSettings;
    TestHiDpi tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_hidpi.moc"
