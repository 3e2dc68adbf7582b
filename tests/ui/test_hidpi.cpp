// The program on a screen of scale 2: the toolbar's pictures are the ones
// drawn at 32 pixels, not the 16-pixel ones blown up, and still differ from
// each other.

#include "shelltest.h"
#include "ui/colours.h"

#include <QAction>
#include <QApplication>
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
        QCOMPARE(pictures.size(), 11); // the ten commands and "Точный расчёт"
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

    // On a dark palette the pictures are inked anew from the large drawings,
    // not from the small ones blown up.
    void darkPicturesAreTheLargeDrawings() {
        const QPalette before = QApplication::palette();
        QPalette dark(QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        const QImage drawn = QImage(QStringLiteral(":/icons/03_minus@2x.png"))
                                 .convertToFormat(QImage::Format_ARGB32);
        QList<QAction*> commands = kvtest::controls(Form1).ToolBar1->actions();
        commands.removeIf([](const QAction* a) { return a->isSeparator(); });
        // "Вычесть B из A", as above.
        const QImage shown = commands[3]
                                 ->icon()
                                 .pixmap(QSize(16, 16), 2.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        QApplication::setPalette(before);
        QCOMPARE(shown.size(), QSize(32, 32));
        int inked = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (drawn.pixel(x, y) == kv::ui::pictureInk().rgba()) {
                    QCOMPARE(QColor(shown.pixel(x, y)), QColor(Qt::white));
                    ++inked;
                } else {
                    QCOMPARE(shown.pixel(x, y), drawn.pixel(x, y));
                }
            }
        }
        QVERIFY(inked > 0); // the letters "AB"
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
