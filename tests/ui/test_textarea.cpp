// The fast text area of the views and the editor against the QPlainTextEdit it
// stands for (the same picture, scroll ranges and copy), no caret in the
// read-only views, and the steps of the window benchmark painting what they
// claim to paint.

#include "shelltest.h"
#include "ui/textarea.h"

#include "support/core_matrices.h"
#include "support/windowsteps.h"
#include "ui/colours.h"

#include <QClipboard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>

namespace {

QString layoutOf(int order, unsigned seed) {
    return QString::fromStdString(kv::LayoutText(kvbench::FullRange(order, seed)));
}

// Rows of every length from short to long and back, so that rows below the
// first screen are wider than any on it.
QString unevenRows() {
    QString text;
    for (int r = 0; r < 80; ++r) {
        text += QString(QLatin1Char(' ')).repeated(r % 37) + QString::number(-1234567 * r) +
                QLatin1Char('\n');
    }
    return text;
}

struct Look {
    QString text;
    bool wrap;
    int right;   // the horizontal scroll bar's value
    int down;    // the vertical one's
    int selFrom; // the selection, none when equal
    int selTo;
};

// Shows the look in `area`, a top-level window of the editor's text size.
void show(QPlainTextEdit& area, const Look& look) {
    area.setReadOnly(true);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    f.setStyleHint(QFont::TypeWriter);
    area.setFont(f);
    area.setLineWrapMode(look.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    area.resize(553, 272);
    area.show();
    area.setPlainText(look.text);
    QApplication::processEvents();
    area.horizontalScrollBar()->setValue(look.right);
    area.verticalScrollBar()->setValue(look.down);
    QTextCursor c = area.textCursor();
    c.setPosition(look.selFrom);
    c.setPosition(look.selTo, QTextCursor::KeepAnchor);
    area.setTextCursor(c);
    QApplication::processEvents();
}

QImage picture(QPlainTextEdit& area) {
    return area.viewport()->grab().toImage();
}

// The number of timer events that reach the area's text control in `ms`.
int ticksOf(QPlainTextEdit* area, int ms) {
    struct Counter : QObject {
        int ticks = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            ticks += e->type() == QEvent::Timer ? 1 : 0;
            return false;
        }
    } counter;
    const auto controls = area->findChildren<QObject*>();
    for (QObject* o : controls) {
        o->installEventFilter(&counter);
    }
    QTest::qWait(ms);
    return counter.ticks;
}

} // namespace

Q_DECLARE_METATYPE(Look)

namespace {

// The colour painted in the middle of character `column` of line `line`.
QColor colourAt(kv::ui::FixedPitchText& area, int line, int column) {
    QTextCursor c(area.document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    const QRect left = area.cursorRect(c);
    c.movePosition(QTextCursor::Right);
    const QRect right = area.cursorRect(c);
    const QImage image = picture(area);
    return image.pixelColor((left.left() + right.left()) / 2 * image.width() /
                                area.viewport()->width(),
                            left.center().y() * image.height() / area.viewport()->height());
}

} // namespace

class TestTextArea : public QObject {
    Q_OBJECT

private slots:
    // Whatever it shows, scrolled anywhere and with any selection, the fast
    // area paints pixel for pixel what QPlainTextEdit paints, and its scroll
    // bars reach as far.
    void paintsWhatQPlainTextEditPaints_data() {
        QTest::addColumn<Look>("look");
        const QString full = layoutOf(100, 7);
        const QString row = full.left(full.indexOf(QLatin1Char('\n')) + 1);
        const int w = int(row.size()); // one row with its line break
        QTest::newRow("100 x 100, top left") << Look{full, false, 0, 0, 0, 0};
        QTest::newRow("100 x 100, scrolled into the middle, selected across rows")
            << Look{full, false, 1003, 41, 45 * w + 17, 48 * w + 333};
        QTest::newRow("whole rows selected with their line breaks")
            << Look{full, false, 0, 0, 2 * w, 5 * w};
        QTest::newRow("selection ending at the right edge of the sight")
            << Look{full, false, 37, 3, w + 9, 3 * w + 97};
        QTest::newRow("scrolled to the far right and the bottom")
            << Look{full, false, 100000, 1000, 0, 0};
        QTest::newRow("rows of uneven length, the widest below the first screen")
            << Look{unevenRows(), false, 0, 0, 0, 0};
        QTest::newRow("rows of uneven length, scrolled down and right")
            << Look{unevenRows(), false, 150, 30, 600, 900};
        QTest::newRow("answer window wrapping, selected across wrapped lines")
            << Look{layoutOf(30, 8), true, 0, 20, 4000, 5000};
        QTest::newRow("no matrix")
            << Look{QStringLiteral("Матрица не существует"), false, 0, 0, 2, 9};
        QTest::newRow("empty") << Look{QString(), false, 0, 0, 0, 0};
    }
    void paintsWhatQPlainTextEditPaints() {
        QFETCH(Look, look);
        QPlainTextEdit reference;
        kv::ui::FixedPitchText fast;
        show(reference, look);
        show(fast, look);
        QCOMPARE(fast.toPlainText(), look.text);
        // The first paint lays out what the scroll ranges depend on.
        QCOMPARE(picture(fast), picture(reference));
        QCOMPARE(fast.horizontalScrollBar()->maximum(), reference.horizontalScrollBar()->maximum());
        QCOMPARE(fast.verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
        QCOMPARE(fast.horizontalScrollBar()->value(), reference.horizontalScrollBar()->value());
        // So does a second paint at the scroll bars' new reach.
        fast.horizontalScrollBar()->setValue(fast.horizontalScrollBar()->maximum());
        reference.horizontalScrollBar()->setValue(reference.horizontalScrollBar()->maximum());
        QCOMPARE(picture(fast), picture(reference));
    }

    // Every other column of numbers that touch is shaded behind the text,
    // as the fast area paints and as QPlainTextEdit paints (an area with a
    // caret), on a light and on a dark palette; the text and its copy stay
    // the layout's, and a new text drops the shade.
    void shadesEveryOtherColumnBehindTheText_data() {
        QTest::addColumn<bool>("caret");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("wrap");
        QTest::newRow("fast, light") << false << false << false;
        QTest::newRow("fast, dark") << false << true << false;
        QTest::newRow("fast, wrapping") << false << false << true;
        QTest::newRow("with a caret, light") << true << false << false;
        QTest::newRow("with a caret, dark") << true << true << false;
    }
    void shadesEveryOtherColumnBehindTheText() {
        QFETCH(bool, caret);
        QFETCH(bool, dark);
        QFETCH(bool, wrap);
        // " 2-9-1 6 5" over " 9 0 0 0 0": columns 2 and 4 shaded.
        const kv::CellLayout layout =
            kv::LayoutWithSpans(kvtest::MatrixOf({{2, -9, -1, 6, 5}, {9, 0, 0, 0, 0}}));
        kv::ui::FixedPitchText area;
        if (dark) {
            area.setPalette(kvtest::darkPalette());
        }
        show(area, Look{QString::fromStdString(layout.text), wrap, 0, 0, 0, 0});
        if (caret) {
            area.setTextInteractionFlags(area.textInteractionFlags() |
                                         Qt::TextSelectableByKeyboard);
        }
        area.setColumnBands(kv::ColumnBands(layout));
        QApplication::processEvents();
        const QColor base = area.palette().color(QPalette::Base);
        const QColor shade = kv::ui::columnBand(base, area.palette().color(QPalette::Text));
        QVERIFY(shade != base);
        // The blanks of the second line: before columns 1, 2, 3 and 4.
        QCOMPARE(colourAt(area, 1, 0), base);
        QCOMPARE(colourAt(area, 1, 2), shade);
        QCOMPARE(colourAt(area, 1, 4), base);
        QCOMPARE(colourAt(area, 1, 6), shade);
        QCOMPARE(colourAt(area, 1, 8), base);
        // The shade shows against the base, and the text on it still reads
        // at the strictest contrast for body text (7).
        const QColor ink = area.palette().color(QPalette::Text);
        QVERIFY(kv::ui::contrast(shade, base) >= 1.15);
        QVERIFY(kv::ui::contrast(shade, ink) >= 7);
        QCOMPARE(area.toPlainText(), QString::fromStdString(layout.text));
        area.selectAll();
        area.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(layout.text));

        area.setPlainText(QStringLiteral(" 1 2\n 3 4\n"));
        QVERIFY(area.columnBands().empty());
        QApplication::processEvents();
        QCOMPARE(colourAt(area, 1, 2), base);
    }

    // The font the windows gave the area is the one it reports: only its
    // document's copy carries the layout flag.
    void fontStaysAsGiven() {
        kv::ui::FixedPitchText area;
        QFont f(QStringLiteral("Courier New"));
        f.setPixelSize(13);
        area.setFont(f);
        QCOMPARE(area.font().styleStrategy(), f.styleStrategy());
        QVERIFY(area.document()->defaultFont().styleStrategy() & QFont::PreferNoShaping);
        QCOMPARE(area.document()->defaultFont().pixelSize(), 13);
    }

    // The read-only areas of the views and the editor show no caret, steady
    // or blinking, and no timer wakes the program for one; the whole text is
    // still selected and copied from the keyboard.
    void readOnlyAreasHaveNoCaret() {
        kvtest::ProgramFixture p;
        TForm2* editor = kvtest::newEditor();
        kv::MatA = kv::MatB = kv::MatC = kv::MatWork = kvbench::FullRange(5);
        for (TMatView* v : std::initializer_list<TMatView*>{Form4, Form5, Form6}) {
            v->ShowMat();
        }
        editor->ShowMat();
        const QList<QPlainTextEdit*> areas{
            kvtest::controls(Form4).RichEdit1, kvtest::controls(Form5).RichEdit1,
            kvtest::controls(Form6).RichEdit1, kvtest::controls(editor).RichEdit1};
        for (QPlainTextEdit* area : areas) {
            area->clearFocus();
            QApplication::processEvents();
            const QImage before = picture(*area);
            area->setFocus();
            QVERIFY(area->hasFocus());
            QCOMPARE(ticksOf(area, 1100), 0);
            QCOMPARE(picture(*area), before);
        }
        kvtest::controls(Form4).RichEdit1->setFocus();
        QTest::keyClick(kvtest::controls(Form4).RichEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(kvtest::controls(Form4).RichEdit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kvtest::layout(kv::MatA));
    }

    // Each timed step of the benchmark ends with the window painted as it
    // stands: its text area shows the matrix (not blank, not the one before),
    // and nothing left for the event loop changes the picture.
    void benchmarkStepsPaintTheirResult_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("order");
        for (int order : {10, 30, 100}) {
            const QByteArray n = QByteArray::number(order);
            QTest::newRow(("view A " + n).constData()) << 0 << order;
            QTest::newRow(("editor " + n).constData()) << 1 << order;
            QTest::newRow(("A<- " + n).constData()) << 2 << order;
        }
    }
    void benchmarkStepsPaintTheirResult() {
        QFETCH(int, step);
        QFETCH(int, order);
        kvtest::FakeMessages msgs;
        kvtest::MessagesGuard guard(&msgs);
        kvtest::ModalWatchdog watchdog;
        kvbench::Windows windows;
        TForm2* editor = windows.editor;
        QWidget* form = step == 1 ? static_cast<QWidget*>(editor) : Form4;
        QWidget* text = step == 1 ? kvtest::controls(editor).RichEdit1->viewport()
                                  : kvtest::controls(Form4).RichEdit1->viewport();
        const auto run = [&](const kv::TMatrix& m, QPixmap& into) {
            if (step == 0) {
                kvbench::ShowViewA(m, into);
            } else if (step == 1) {
                kvbench::ShowEditor(editor, m, into);
            } else {
                kvbench::ActivateEditor(editor);
                kv::MatWork = m;
                kvbench::ClickToA(editor, into);
            }
        };
        QPixmap first;
        QPixmap second;
        run(kvbench::FullRange(order, 1), first);
        kvbench::Windows::settle();
        run(kvbench::FullRange(order, 2), second);
        const QImage shown = kvbench::TextPart(second, form, text);
        QVERIFY(!kvbench::Blank(shown));
        QVERIFY(shown != kvbench::TextPart(first, form, text));
        kvbench::Windows::settle();
        QPixmap after;
        kvbench::PaintInto(form, after);
        QCOMPARE(kvbench::TextPart(after, form, text), shown);
        if (step == 2) {
            QCOMPARE(kvtest::elements(kv::MatA), kvtest::elements(kvbench::FullRange(order, 2)));
        }
        QVERIFY(msgs.shown.isEmpty());
    }
};

KV_TEST_MAIN(TestTextArea)

#include "test_textarea.moc"
