// The three views of A, B and C: their layout, the two switches, the
// transpose, the sizing of the text area and the minimising close.

#include "shelltest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>

#include <climits>
#include <memory>

using kvtest::elements;
using kvtest::layout;
using kvtest::MatrixOf;
using kvtest::panel;
using kvtest::text;

namespace {

// Index 0, 1 and 2 are the views of A, B and C. The array is filled on each call, so it holds the
// windows as they are at that moment. The index is not checked: closingMinimises uses 3 for Form8
// and must not pass it here.
TMatView* view(int i) {
    TMatView* views[] = {Form4, Form5, Form6};
    return views[i];
}

// Panel 1 shows this for any slot whose numbers of rows and columns differ.
const QString NoDet = QStringLiteral("Нельзя подсчитать определитель!");

// Shared by the tests that run once per view. A test that has no use for the label simply does not
// fetch it.
void addViewColumns() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("A") << 0 << "Det(A)=";
    QTest::newRow("B") << 1 << "Det(B)=";
    QTest::newRow("C") << 2 << "Det(C)=";
}

} // namespace

// A view does not watch its slot: the tests change the matrix first and then call ShowMat or press
// a control, and until then the old text stays. Panel 0 holds the largest and smallest element,
// panel 1 the determinant. Several tests rely on this gap to tell a new layout from a kept one.
class TestViews : public kvtest::ProgramTest {
    Q_OBJECT

    void tearDown() override {
        // Runs after each test, so a refusal such as a missing determinant has to appear in the
        // window itself.
        QVERIFY(fx->msgs.shown.isEmpty()); // no view ever shows a message box
    }

private slots:
    void startBlank_data() { addViewColumns(); }
    void startBlank() {
        QFETCH(int, index);
        // Whatever the slot holds, nothing is laid out at creation.
        TMatView* v = view(index);
        QCOMPARE(text(v), QString());
        QCOMPARE(panel(v, 0), QString());
        QCOMPARE(panel(v, 1), QString());
        // Both switches start on, so the empty panels above mean that nothing has been laid out,
        // not that the figures are turned off.
        QVERIFY(kvtest::controls(v).CheckBox1->isChecked());
        QVERIFY(kvtest::controls(v).CheckBox2->isChecked());
        QVERIFY(kvtest::controls(v).RichEdit1->isReadOnly());
    }

    void layoutOfTheSlot_data() { addViewColumns(); }
    void layoutOfTheSlot() {
        QFETCH(int, index);
        QFETCH(QString, label);
        TMatView* v = view(index);
        // slot() gives a reference to the matrix the view shows, so this assignment replaces the
        // matrix itself.
        v->slot() = MatrixOf({{1, -20}, {300, 4}});
        QTest::mouseClick(kvtest::controls(v).Button1, Qt::LeftButton);
        QCOMPARE(text(v), QStringLiteral("    1  -20\n  300    4\n"));
        QCOMPARE(panel(v, 0), QStringLiteral("Max=300,Min=-20"));
        // 1 * 4 - (-20) * 300 = 4 + 6000 = 6004.
        QCOMPARE(panel(v, 1), label + QStringLiteral("6004"));
    }

    // Numbers that touch ("2-9-1 6 5" under a 9): every other column is
    // shaded, the text staying the layout's; a layout with blanks between
    // all its numbers, and "Матрица не существует", are not shaded.
    void touchingNumbersShadeEveryOtherColumn_data() { addViewColumns(); }
    void touchingNumbersShadeEveryOtherColumn() {
        QFETCH(int, index);
        TMatView* v = view(index);
        kv::ui::FixedPitchText* area = kvtest::controls(v).RichEdit1;
        const kv::TMatrix touching = MatrixOf({{2, -9, -1, 6, 5}, {9, 0, 0, 0, 0}});
        v->slot() = touching;
        v->ShowMat();
        // Each number has a cell two characters wide, so -9 and -1 fill theirs and touch the
        // number before them.
        QCOMPARE(text(v), QStringLiteral(" 2-9-1 6 5\n 9 0 0 0 0\n"));
        QCOMPARE(area->columnBands(), kv::ColumnBands(kv::LayoutWithSpans(touching)));
        QVERIFY(!area->columnBands().empty());
        v->slot() = MatrixOf({{1, -20}, {300, 4}});
        v->ShowMat();
        QVERIFY(area->columnBands().empty());
        // Laid out again so that there are bands for the next slot to clear; the matrix before
        // this one had already left none.
        v->slot() = touching;
        v->ShowMat();
        v->slot() = kvtest::Marked(2, 0);
        v->ShowMat();
        QVERIFY(area->columnBands().empty());
    }

    void slotThatDoesNotExistKeepsThePanels_data() { addViewColumns(); }
    void slotThatDoesNotExistKeepsThePanels() {
        QFETCH(int, index);
        TMatView* v = view(index);
        // One row and two columns: panel 0 gets real figures and panel 1 the refusal, so both hold
        // a text that could be lost.
        v->slot() = MatrixOf({{5, -5}});
        v->ShowMat();
        const QString max = panel(v, 0);
        const QString det = panel(v, 1);
        // No columns but three rows: such a slot counts as not existing. The text is replaced,
        // while both panels go on showing the figures of the matrix before.
        v->slot().Cols = 0;
        v->slot().Rows = 3;
        v->Button1Click();
        QCOMPARE(text(v), QStringLiteral("Матрица не существует"));
        QCOMPARE(panel(v, 0), max);
        QCOMPARE(panel(v, 1), det);
        QCOMPARE(det, NoDet);
    }

    void nonSquareSlotHasNoDeterminant() {
        kv::MatB = MatrixOf({{1, 2, 3}, {4, 5, 6}});
        Form5->ShowMat();
        QCOMPARE(panel(Form5, 1), NoDet);
        // The largest and smallest element need no square matrix, so panel 0 is filled even where
        // panel 1 refuses.
        QCOMPARE(panel(Form5, 0), QStringLiteral("Max=6,Min=1"));
        QCOMPARE(text(Form5), layout(kv::MatB));
    }

    void maxMinSwitchLaysOutAnew() {
        kv::MatA = MatrixOf({{2, 0}, {0, 2}});
        Form4->ShowMat();
        // Changed without a new layout. The click on the switch has to read the slot again, which
        // the determinant shows: 2 * 2 = 4 before, 7 * 7 - 1 * 1 = 48 after.
        kv::MatA = MatrixOf({{7, 1}, {1, 7}});
        QTest::mouseClick(kvtest::controls(Form4).CheckBox1, Qt::LeftButton);
        QVERIFY(!kvtest::controls(Form4).CheckBox1->isChecked());
        QCOMPARE(panel(Form4, 0), QString());
        QCOMPARE(text(Form4), layout(kv::MatA));
        QCOMPARE(panel(Form4, 1), QStringLiteral("Det(A)=48"));
        QTest::mouseClick(kvtest::controls(Form4).CheckBox1, Qt::LeftButton);
        QCOMPARE(panel(Form4, 0), QStringLiteral("Max=7,Min=1"));
    }

    // The counterpart of the test above: this switch reads the slot for the determinant but leaves
    // the text and panel 0 alone, even when they no longer match the slot.
    void determinantSwitchRefreshesPanelOneAlone() {
        kv::MatC = MatrixOf({{1, 2}, {3, 4}});
        Form6->ShowMat();
        const QString laidOut = text(Form6);
        const QString max = panel(Form6, 0);
        // 1 * 4 - 2 * 3 = -2.
        QCOMPARE(panel(Form6, 1), QStringLiteral("Det(C)=-2"));

        kv::MatC = MatrixOf({{1, 2, 3}, {4, 5, 6}});
        QTest::mouseClick(kvtest::controls(Form6).CheckBox2, Qt::LeftButton);
        QCOMPARE(panel(Form6, 1), QString());
        QCOMPARE(text(Form6), laidOut);
        QCOMPARE(panel(Form6, 0), max);

        QTest::mouseClick(kvtest::controls(Form6).CheckBox2, Qt::LeftButton);
        // Switched on again, the panel judges the slot as it is now, two by three, although the
        // text still shows the old square matrix.
        QCOMPARE(panel(Form6, 1), NoDet);
        QCOMPARE(text(Form6), laidOut);
        QCOMPARE(panel(Form6, 0), max);
    }

    void determinantOfASlotNeverFilled() {
        // Only A is filled. A 4 in C's panel would mean that the view had read the wrong slot.
        kv::MatA = MatrixOf({{4}});
        kvtest::controls(Form6).CheckBox2->click(); // off
        kvtest::controls(Form6).CheckBox2->click(); // on again: C has no rows and no columns
        // With no rows and no columns the two counts are equal, so the slot passes as square and
        // its determinant is given as 0. The text stays empty because this switch makes no layout.
        QCOMPARE(panel(Form6, 1), QStringLiteral("Det(C)=0"));
        QCOMPARE(text(Form6), QString());
        // Three rows and no columns are no longer equal counts, so the same two clicks now end in
        // the refusal.
        kv::MatC.Rows = 3;
        kvtest::controls(Form6).CheckBox2->click();
        kvtest::controls(Form6).CheckBox2->click();
        QCOMPARE(panel(Form6, 1), NoDet);
    }

    void determinantMethodsAreTheCoreOne() {
        const kv::TMatrix m = MatrixOf({{2, -1, 0}, {1, 3, 5}, {7, 0, -2}});
        // Along the first row: 2 * (3 * -2 - 5 * 0) + 1 * (1 * -2 - 5 * 7) = -12 - 37 = -49.
        QCOMPARE(Form4->Get_Det(m), -49);
        // The method of Form5 is spelled with a small d, unlike those of the other two views.
        QCOMPARE(Form5->Get_det(m), -49);
        QCOMPARE(Form6->Get_Det(m), -49);
        // Past 32 bits, wrapped as the core wraps: det diag(65536, 65536) = 2^32.
        const kv::TMatrix big = MatrixOf({{65536, 0}, {0, 65536}});
        // 2^32 leaves nothing in its lower 32 bits, hence 0.
        QCOMPARE(Form4->Get_Det(big), 0);
    }

    void transposeTwice() {
        kv::MatB = MatrixOf({{1, 2, 3}, {4, 5, 6}});
        // The button writes the transposed matrix back into the slot and lays it out at once, so
        // the text is right without pressing Button1.
        QTest::mouseClick(kvtest::controls(Form5).Button2, Qt::LeftButton);
        QCOMPARE(elements(kv::MatB), elements(MatrixOf({{1, 4}, {2, 5}, {3, 6}})));
        QCOMPARE(text(Form5), QStringLiteral(" 1 4\n 2 5\n 3 6\n"));
        QCOMPARE(panel(Form5, 1), NoDet);
        // The second press starts from the three by two result of the first and must bring back
        // both the elements and the shape.
        QTest::mouseClick(kvtest::controls(Form5).Button2, Qt::LeftButton);
        QCOMPARE(elements(kv::MatB), elements(MatrixOf({{1, 2, 3}, {4, 5, 6}})));
        QCOMPARE(text(Form5), QStringLiteral(" 1 2 3\n 4 5 6\n"));
    }

    void transposeOfASlotThatDoesNotExist() {
        kv::MatA.Rows = 3;
        kv::MatA.Cols = 0;
        Form4->Button2Click();
        // The two counts change places even though there are no elements to move: 3 by 0 becomes 0
        // by 3, which still does not exist.
        QCOMPARE(int{kv::MatA.Rows}, 0);
        QCOMPARE(int{kv::MatA.Cols}, 3);
        QCOMPARE(text(Form4), QStringLiteral("Матрица не существует"));
    }

    void onlyTheAnswerWindowWraps() {
        QCOMPARE(kvtest::controls(Form4).RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(kvtest::controls(Form5).RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(kvtest::controls(Form6).RichEdit1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // A wide row stays one line in A and B and runs on sideways.
        kv::TMatrix wide;
        wide.Rows = 1;
        wide.Cols = 100;
        // The smallest 32-bit integer, eleven characters long. It is written as a difference
        // because 2147483648 does not fit an int, so its negation would not be an int constant.
        wide.at(1, 1) = -2147483647 - 1;
        kv::MatA = kv::MatC = wide;
        Form4->ShowMat();
        Form6->ShowMat();
        // The scroll ranges depend on the text having been laid out in the shown windows, so
        // pending events are handled before they are read.
        QApplication::processEvents();
        QVERIFY(kvtest::controls(Form4).RichEdit1->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(kvtest::controls(Form6).RichEdit1->horizontalScrollBar()->maximum(), 0);
        // Wrapping is for the eye only: the text read back holds the layout's own line breaks and
        // no others.
        QCOMPARE(text(Form6), layout(wide));
    }

    void textAreaIsFixedPitch_data() { addViewColumns(); }
    void textAreaIsFixedPitch() {
        QFETCH(int, index);
        // QFontInfo tells which font was really found, whereas QFont would only repeat the
        // request. The test therefore needs Liberation Mono on the machine.
        const QFontInfo info(kvtest::controls(view(index)).RichEdit1->font());
        QVERIFY(info.fixedPitch());
        QCOMPARE(info.family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(info.pointSize(), 10);
    }

    void resizeFollowsTheWindow() {
        QMdiSubWindow* sub = Form4->subWindow();
        sub->resize(800, 600);
        QCOMPARE(Form4->outerSize(), QSize(800, 600));
        // The text area is 25 pixels narrower and 95 lower than the outer window: 800 - 25 = 775
        // and 600 - 95 = 505.
        QCOMPARE(kvtest::controls(Form4).RichEdit1->geometry(), QRect(8, 40, 775, 505));
        // The status bar follows the bottom edge over the full width.
        QCOMPARE(kvtest::controls(Form4).StatusBar1->geometry().bottom(), Form4->height() - 1);
        QCOMPARE(kvtest::controls(Form4).StatusBar1->width(), Form4->width());
        QVERIFY(kvtest::controls(Form4).StatusBar1->geometry().top() >=
                kvtest::controls(Form4).RichEdit1->geometry().bottom());
        sub->resize(100, 100);
        // The request for 100 by 100 stops at the minimum size, and the area follows by the same
        // rule: 670 - 25 = 645 and 470 - 95 = 375.
        QCOMPARE(sub->size(), QSize(670, 470));
        QCOMPARE(kvtest::controls(Form4).RichEdit1->size(), QSize(645, 375));
    }

    // The three windows differ in small ways that must stay: the outer sizes by a pixel, the
    // missing blank in B's caption, and the order of the switches, where A has CheckBox1 on the
    // left and B and C have CheckBox2 there.
    void designedSizes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QString>("maxMin");
        QTest::addColumn<QRect>("check1");
        QTest::addColumn<QRect>("check2");
        QTest::newRow("A") << 0 << "Матрица A" << QSize(696, 504) << "Показывать Min, Max"
                           << QRect(200, 8, 129, 25) << QRect(336, 8, 137, 25);
        QTest::newRow("B") << 1 << "Матрица B" << QSize(696, 503) << "Показывать Min,Max"
                           << QRect(344, 8, 129, 17) << QRect(200, 8, 145, 17);
        QTest::newRow("C") << 2 << "Окно ответа" << QSize(695, 503) << "Показывать Min, Max"
                           << QRect(344, 8, 129, 17) << QRect(200, 8, 137, 17);
    }
    void designedSizes() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QSize, outer);
        QFETCH(QString, maxMin);
        QFETCH(QRect, check1);
        QFETCH(QRect, check2);
        TMatView* v = view(index);
        QCOMPARE(v->subWindow()->windowTitle(), caption);
        QCOMPARE(v->subWindow()->size(), outer);
        QCOMPARE(v->subWindow()->minimumSize(), QSize(670, 470));
        QVERIFY(!v->subWindow()->windowIcon().isNull());
        QCOMPARE(kvtest::controls(v).RichEdit1->size(),
                 QSize(outer.width() - 25, outer.height() - 95));
        QCOMPARE(kvtest::controls(v).CheckBox1->text(), maxMin);
        QCOMPARE(kvtest::controls(v).CheckBox2->text(), QStringLiteral("Считать определитель"));
        // Designed places and heights; a width grows only as far as the
        // caption needs, and the two switches never overlap.
        const auto placed = [](const QRect& is, const QRect& designed) {
            return is.topLeft() == designed.topLeft() && is.height() == designed.height() &&
                   is.width() >= designed.width();
        };
        QVERIFY(placed(kvtest::controls(v).CheckBox1->geometry(), check1));
        QVERIFY(placed(kvtest::controls(v).CheckBox2->geometry(), check2));
        // Which switch is on the left is taken from the designed places, so the same check serves
        // A as well as B and C.
        const QRect left = check1.left() < check2.left()
                               ? kvtest::controls(v).CheckBox1->geometry()
                               : kvtest::controls(v).CheckBox2->geometry();
        const QRect right = check1.left() < check2.left()
                                ? kvtest::controls(v).CheckBox2->geometry()
                                : kvtest::controls(v).CheckBox1->geometry();
        // In B the left switch covers pixels 200 to 200 + 145 - 1 = 344, and the right one begins
        // at 344.
        QVERIFY(left.right() <= right.left() + 1); // B's design itself overlaps by one pixel
        QCOMPARE(kvtest::controls(v).Button1->geometry(), QRect(8, 8, 81, 25));
        QCOMPARE(kvtest::controls(v).Button1->text(), QStringLiteral("Обновить"));
        QCOMPARE(kvtest::controls(v).Button2->geometry(), QRect(96, 8, 97, 25));
        QCOMPARE(kvtest::controls(v).Button2->text(), QStringLiteral("Транспонировать"));
        // Every caption fits its control: nothing is clipped.
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 kvtest::controls(v).Button1, kvtest::controls(v).Button2,
                 kvtest::controls(v).CheckBox1, kvtest::controls(v).CheckBox2}) {
            // Two pixels of tolerance between the width the style asks for and the width the
            // control has.
            QVERIFY2(b->sizeHint().width() <= b->width() + 2,
                     qPrintable(b->text() + QStringLiteral(" needs ") +
                                QString::number(b->sizeHint().width())));
        }
    }

    void statusPanels() {
        for (int i = 0; i < 3; ++i) {
            TMatView* v = view(i);
            QCOMPARE(v->panel(0)->width(), 100);
            QVERIFY(kvtest::controls(v).StatusBar1->isSizeGripEnabled());
            // Panel 1, the last, takes the rest of the bar.
            QVERIFY(v->panel(1)->geometry().right() > kvtest::controls(v).StatusBar1->width() - 40);
            QVERIFY(v->panel(1)->geometry().left() >= v->panel(0)->geometry().right());
        }
    }

    void widestMaxMinTextIsNotClipped() {
        // The two extremes of a 32-bit element give the longest text panel 0 can hold, ten digits
        // each and a minus sign.
        kv::MatA = MatrixOf({{INT32_MAX, INT32_MIN}});
        Form4->ShowMat();
        QLabel* p = Form4->panel(0);
        QCOMPARE(p->text(), QStringLiteral("Max=2147483647,Min=-2147483648"));
        // The panel gets its new width when the bar's layout is next handled, so the check waits
        // for it.
        QTRY_VERIFY(p->width() >= p->sizeHint().width());
        QVERIFY(p->width() > 100);
        QVERIFY(Form4->panel(1)->geometry().left() >= p->geometry().right());

        // A short text gives the bar back its 100-pixel panel.
        kv::MatA = MatrixOf({{1}});
        Form4->ShowMat();
        QTRY_COMPARE(p->width(), 100);
    }

    void tabOrder() {
        for (int i = 0; i < 3; ++i) {
            // Focus goes through the controls in this order in all three views, although CheckBox2
            // stands to the left of CheckBox1 in B and C.
            QCOMPARE(kvtest::tabOrder(kvtest::controls(view(i)).RichEdit1, 5),
                     (QStringList{"RichEdit1", "Button1", "CheckBox1", "CheckBox2", "Button2"}));
        }
    }

    // Has its own table because of the fourth row: the window of linear systems closes the same
    // way but is not a TMatView and has no slot or text to compare.
    void closingMinimises_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("A") << 0;
        QTest::newRow("B") << 1;
        QTest::newRow("C") << 2;
        QTest::newRow("linear system") << 3;
    }
    void closingMinimises() {
        QFETCH(int, index);
        // The cast gives both branches of the conditional one common type, QWidget*.
        QWidget* w = index < 3 ? static_cast<QWidget*>(view(index)) : Form8;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub != nullptr);
        if (index < 3) {
            view(index)->slot() = MatrixOf({{1}});
            view(index)->ShowMat();
        }
        const QString before = index < 3 ? text(view(index)) : QString();
        // Closing has to end as minimising: the subwindow is still there, still counts as visible
        // and stays in the area's list, so the pointer remains good for the checks below.
        sub->close();
        QVERIFY(sub->isMinimized());
        QVERIFY(sub->isVisible());
        QVERIFY(Form1->mdiArea()->subWindowList().contains(sub));
        if (index < 3) {
            QCOMPARE(text(view(index)), before);
            // Bringing the view to the front must also undo the minimising, or a closed view could
            // not be reached again this way.
            view(index)->ShowInFront();
            QVERIFY(!sub->isMinimized());
        }
    }
};

KV_TEST_MAIN(TestViews)

#include "test_views.moc"
