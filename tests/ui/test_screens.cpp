// The windows as the user sees them: every text of the editor, the views
// with their wrap warnings, the linear-system window with its mark, "Точный
// расчёт", the about window and the scalar dialog fits its control at the
// designed sizes; the warnings and the toolbar's pictures read on a light and
// a dark palette; the inverse question is the real message box with its three
// buttons. With KV_SCREENSHOT_DIR set (see scripts/screenshot_editor.sh) the
// pictures are saved there as well.

#include "shelltest.h"
#include "ui/Unit7.h"
#include "ui/colours.h"
#include "ui/exactwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

using kvtest::MatrixOf;
using kvtest::newEditor;

namespace {

void save(const QPixmap& picture, const QString& name) {
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(QDir(dir).filePath(name)));
}

// The room a control's text needs beside what the control draws around it.
int extraWidth(const QWidget* w) {
    if (qobject_cast<const QRadioButton*>(w) != nullptr) {
        return w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    }
    return 0;
}

// Every label, button and group title under root is wide and high enough for
// its text in its own font.
void textsFit(const QWidget* root) {
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        QString text;
        int width = w->width();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            text = b->text();
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            text = l->text();
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            text = g->title();
            width -= 16; // the frame's corners
        }
        if (text.isEmpty() || !w->isVisibleTo(root)) {
            continue;
        }
        const QFontMetrics fm(w->font());
        if (text.contains(QLatin1Char('\n'))) {
            // The two-line wrap warnings: each line across, all lines down.
            const QRect needs = fm.boundingRect(QRect(0, 0, width, 1000), Qt::AlignLeft, text);
            const QString what = QStringLiteral("%1: %2 (%3 x %4 px in %5 x %6)")
                                     .arg(w->objectName(), text)
                                     .arg(needs.width())
                                     .arg(needs.height())
                                     .arg(width)
                                     .arg(w->height());
            QVERIFY2(needs.width() <= width && needs.height() <= w->height(), qPrintable(what));
            continue;
        }
        if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            // The style's own label area of the button, and the picture in it.
            QStyleOptionButton opt;
            opt.initFrom(b);
            width = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            if (!b->icon().isNull()) {
                width -= b->iconSize().width() + 4;
            }
        }
        const QString what = QStringLiteral("%1: %2 (%3 px of %4 in %5)")
                                 .arg(w->objectName(), text)
                                 .arg(fm.horizontalAdvance(text) + extraWidth(w))
                                 .arg(width)
                                 .arg(QFontInfo(w->font()).family());
        QVERIFY2(fm.horizontalAdvance(text) + extraWidth(w) <= width, qPrintable(what));
        // A control that a layout sizes gets the font's whole line; on a
        // scaled screen the ink may then come nearer its edges than 1 pixel.
        const QLayout* layout =
            w->parentWidget() != nullptr ? w->parentWidget()->layout() : nullptr;
        if (layout != nullptr && layout->indexOf(w) >= 0) {
            QVERIFY2(fm.height() <= w->height(), qPrintable(what));
        } else {
            QVERIFY2(fm.tightBoundingRect(text).height() <= w->height() - 2, qPrintable(what));
        }
        for (const QChar ch : text) {
            QVERIFY2(fm.inFont(ch), qPrintable(what));
        }
    }
}

// Qt's Fusion colours for a light desktop.
QPalette lightPalette() {
    QPalette p(QColor(0xef, 0xef, 0xef));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::WindowText, Qt::black);
    return p;
}

} // namespace

class TestScreens : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void editorWithAFiveByFiveMatrix() {
        TForm2* e = newEditor();
        kv::MatWork = MatrixOf({{12, -7, 0, 3, 45},
                                {-128, 9, 14, -2, 6},
                                {5, 0, 77, 8, -31},
                                {1, 2, 3, 4, 5},
                                {-9, 16, -25, 36, 1000}});
        kvtest::controls(e).Edit1->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit2->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit3->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit4->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit6->setText(QStringLiteral("4"));
        kvtest::controls(e).Edit7->setText(QStringLiteral("1.2.3.4.5."));
        kvtest::controls(e).Edit8->setText(QStringLiteral("matrix5.kv"));
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("1000"));
        QCOMPARE(e->panel()->text(), QStringLiteral("Max=1000,Min=-128"));
        textsFit(e);
        // The whole layout of five rows fits the text area without scrolling.
        const QFontMetrics fm(kvtest::controls(e).RichEdit1->font());
        const QStringList lines =
            kvtest::controls(e).RichEdit1->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(fm.horizontalAdvance(lines.first()) <
                kvtest::controls(e).RichEdit1->viewport()->width());
        QVERIFY(fm.lineSpacing() * 5 < kvtest::controls(e).RichEdit1->viewport()->height());
        QApplication::processEvents();
        save(e->subWindow()->grab(), QStringLiteral("editor.png"));
    }

    // The real question box of the inverse: its caption, text, three buttons
    // and Yes as the default; answered with No here.
    void inverseQuestionIsTheRealBox() {
        kv::ui::setMessages(nullptr);
        TForm2* e = newEditor();
        kv::MatWork = MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}});
        kvtest::controls(e).Edit1->setText(QStringLiteral("3"));
        kvtest::controls(e).Edit2->setText(QStringLiteral("3"));
        QCOMPARE(kvtest::controls(e).RichEdit1->toPlainText(),
                 QStringLiteral(" 2 0 1\n 1 3 2\n 1 1 2\n"));
        // Room for the whole editor in the picture.
        Form1->resize(1000, 720);
        e->subWindow()->move(200, 0);
        QApplication::processEvents();
        bool seen = false;
        QTimer::singleShot(100, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return; // the watchdog ends the run and the test fails
            }
            seen = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("Предупреждение"));
            QVERIFY(box->text().startsWith(QStringLiteral("Эта операция может вызвать")));
            QCOMPARE(box->standardButtons(),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            if (QScreen* screen = QGuiApplication::primaryScreen();
                screen != nullptr && !qEnvironmentVariableIsEmpty("KV_SCREENSHOT_DIR")) {
                const QRect area = Form1->frameGeometry().united(box->frameGeometry());
                save(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                     QStringLiteral("inverse-question.png"));
            }
            box->button(QMessageBox::No)->click();
        });
        fx->watchdog.expectModal();
        kvtest::controls(e).Button8->click();
        kv::ui::setMessages(&fx->msgs);
        QVERIFY(seen);
        QCOMPARE(kvtest::elements(kv::MatWork),
                 (QList<QList<int>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}));
    }

    void linearSystemWindowWithASolution() {
        kv::MatA = MatrixOf({{1, 2, 0}, {3, 4, 1}, {0, -1, 5}});
        kv::MatB = MatrixOf({{5}, {6}, {-2}});
        Form1->N9Click();
        kvtest::controls(Form8).Button1->click();
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(Form8->text().count(QLatin1Char('\n')), 3);
        QVERIFY(kvtest::controls(Form8).RichEdit1->toPlainText().startsWith(QStringLiteral("Δ=")));
        QVERIFY(kvtest::controls(Form8).RichEdit1->toPlainText().contains(QStringLiteral("Δχ3=")));
        textsFit(Form8);
        const QFontMetrics fm(kvtest::controls(Form8).RichEdit1->font());
        for (const QChar ch : kvtest::controls(Form8).RichEdit1->toPlainText()) {
            if (ch != QLatin1Char('\n')) {
                QVERIFY2(fm.inFont(ch), qPrintable(QString(ch)));
            }
        }
        QApplication::processEvents();
        save(Form8->parentWidget()->grab(), QStringLiteral("solve.png"));
    }

    // The about window and the scalar dialog keep their whole texts.
    void aboutAndScalarFit() {
        kv::ui::showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(Form7));
        textsFit(Form7);
        QApplication::processEvents();
        save(Form7->grab(), QStringLiteral("about.png"));
        Form7->close();
        const bool ran = kvtest::whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [] {
                QVERIFY(QApplication::activeModalWidget() == k_DialogForm);
                textsFit(k_DialogForm);
                save(k_DialogForm->grab(), QStringLiteral("scalar.png"));
                kvtest::controls(k_DialogForm).Button2->click();
            });
        QVERIFY(ran);
    }

    // The three views, their buttons and switches as designed.
    void viewsFit() {
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        kv::MatB = MatrixOf({{5, 6}, {7, 8}});
        Form1->AB1Click();
        for (const TMatView* v : std::initializer_list<const TMatView*>{Form4, Form5, Form6}) {
            textsFit(v);
        }
    }

    // The wrap warnings of a view, two lines, and the linear-system window's
    // mark fit their room.
    void wrapMarksFit() {
        kvtest::showWrapMarks();
        textsFit(Form6);
        textsFit(Form8);
    }

    // "Точный расчёт" with its answers and with the trace switched on: the
    // buttons, the switch and the hint keep their whole captions.
    void exactWindowFits() {
        kv::MatA = MatrixOf({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}});
        kv::MatB = MatrixOf({{4}, {5}, {6}});
        Form1->ExactClick();
        QWidget* exact = kv::ui::exactWindow;
        kvtest::child<QCheckBox*>(exact, "showStepsCheck")->setChecked(true);
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        kvtest::child<QPushButton*>(exact, "computeButton")->click();
        QVERIFY(done.wait(60'000));
        textsFit(exact);
        for (const QWidget* w :
             {static_cast<QWidget*>(kvtest::child<QComboBox*>(exact, "taskCombo")),
              static_cast<QWidget*>(kvtest::child<QToolButton*>(exact, "copyTraceButton"))}) {
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
        }
        // The report lines up in columns only in a fixed-pitch font.
        const QFontMetrics mono(kvtest::child<QPlainTextEdit*>(exact, "reportText")->font());
        QCOMPARE(mono.horizontalAdvance(QStringLiteral("il1/")),
                 mono.horizontalAdvance(QStringLiteral("WM0-")));
    }

    // The red of the warnings reads on the light and on a dark palette: a
    // contrast of 4.5 with the window, and still red.
    void wrapMarksRead_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void wrapMarksRead() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        // Set either way: the desktop's own palette may be a dark one.
        QApplication::setPalette(dark ? kvtest::darkPalette() : lightPalette());
        // The windows take the new palette when its change event comes.
        QCoreApplication::processEvents();
        kvtest::showWrapMarks();
        const auto reads = [](const QLabel* l, const QColor& on) {
            const QColor c = l->palette().color(QPalette::WindowText);
            const QString what =
                QStringLiteral("%1: %2 on %3").arg(l->objectName(), c.name(), on.name());
            QVERIFY2(kv::ui::contrast(c, on) >= 4.5, qPrintable(what));
            QVERIFY2(c.red() > 2 * std::max(c.green(), c.blue()), qPrintable(what));
        };
        reads(Form6->wrapLabel(), Form6->palette().color(QPalette::Window));
        reads(Form8->wrapMark(), Form8->palette().color(QPalette::Window));
        // The wrapped element itself, on the text area's page.
        const auto cells = kvtest::controls(Form6).RichEdit1->extraSelections();
        QVERIFY(!cells.isEmpty());
        const QColor page = kvtest::controls(Form6).RichEdit1->palette().color(QPalette::Base);
        QVERIFY2(kv::ui::contrast(cells.first().format.foreground().color(), page) >= 4.5,
                 qPrintable(cells.first().format.foreground().color().name()));
        // The designed dark red stays where it reads.
        if (!dark) {
            QCOMPARE(Form6->wrapLabel()->palette().color(QPalette::WindowText),
                     QColor(0xc0, 0x00, 0x00));
        }
        QApplication::setPalette(before);
    }

    // A generated matrix of -9..9 in the view of A and in an editor, on the
    // light and on a dark palette: every other column shaded (pictures
    // columns-light.png, columns-dark.png and editor-columns-*.png).
    void touchingColumnsRead_data() { wrapMarksRead_data(); }
    void touchingColumnsRead() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark ? kvtest::darkPalette() : lightPalette());
        QCoreApplication::processEvents();
        kv::TMatrix m = kvtest::Marked(12, 16);
        for (int r = 1; r <= m.Rows; ++r) {
            for (int c = 1; c <= m.Cols; ++c) {
                m.at(r, c) = static_cast<std::int32_t>((r * 7 + c * 13) % 19) - 9;
            }
        }
        m.at(1, 1) = 9;
        m.at(1, 2) = -9;
        kv::MatA = m;
        Form4->ShowMat();
        Form4->ShowInFront();
        TForm2* e = newEditor();
        QVERIFY(e != nullptr);
        kvtest::controls(e).Button3->click(); // "A->"
        const QString name = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (kv::ui::FixedPitchText* area :
             {kvtest::controls(Form4).RichEdit1, kvtest::controls(e).RichEdit1}) {
            QCOMPARE(area->columnBands().size(), std::size_t{12});
            const QColor shade = kv::ui::columnBand(area->palette().color(QPalette::Base),
                                                    area->palette().color(QPalette::Text));
            const QImage picture = area->viewport()->grab().toImage();
            int shaded = 0;
            for (int y = 0; y < picture.height(); y += 2) {
                for (int x = 0; x < picture.width(); x += 2) {
                    shaded += picture.pixelColor(x, y) == shade ? 1 : 0;
                }
            }
            QVERIFY2(shaded > 100, qPrintable(QString::number(shaded)));
        }
        save(Form4->subWindow()->grab(), QStringLiteral("columns-%1.png").arg(name));
        save(e->subWindow()->grab(), QStringLiteral("editor-columns-%1.png").arg(name));
        QApplication::setPalette(before);
    }

    // The letters and outlines of the toolbar's pictures read on a dark
    // toolbar (turned to its text colour) and stay as drawn on a light one;
    // test_hidpi checks the same of the 32-pixel drawings.
    void toolbarPicturesRead_data() { wrapMarksRead_data(); }
    void toolbarPicturesRead() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark ? kvtest::darkPalette() : lightPalette());
        QCoreApplication::processEvents();
        QToolBar* bar = kvtest::controls(Form1).ToolBar1;
        const QColor background = bar->palette().color(QPalette::Window);
        int inkLeft = 0;
        int letters = 0;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) {
                continue;
            }
            for (const qreal scale : {1.0, Form1->devicePixelRatioF()}) {
                const QImage image = a->icon()
                                         .pixmap(QSize(16, 16), scale)
                                         .toImage()
                                         .convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(image.width(), qRound(16 * scale));
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb px = image.pixel(x, y);
                        if (qAlpha(px) == 0) {
                            continue;
                        }
                        inkLeft += QColor(px).rgb() == kv::ui::pictureInk().rgb() ? 1 : 0;
                        letters += kv::ui::contrast(QColor(px), background) >= 4.5 ? 1 : 0;
                    }
                }
            }
        }
        QApplication::setPalette(before);
        QCOMPARE(inkLeft == 0, dark);
        QVERIFY(letters > 0);
    }
};

KV_TEST_MAIN(TestScreens)
#include "test_screens.moc"
