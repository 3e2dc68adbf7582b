// The scalar dialog: k read by the integer text rule, the source chosen by
// the main window's command, refusals that keep it open, and its keys.

#include "shelltest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using kvtest::elements;
using kvtest::layout;
using kvtest::MatrixOf;
using kvtest::Shown;
using kvtest::text;
using kvtest::whileModal;

namespace {

// Fetches the control pointers on each call, so the capture-free lambdas below can use the
// dialog's controls without being handed them.
Ui::Tk_DialogForm dialog() {
    return kvtest::controls(k_DialogForm);
}

} // namespace

// Most tests hand whileModal two steps: the first runs a main-window command that opens the modal
// dialog, the second fills it in and presses its buttons. What the dialog left in MatC, Form6 and
// the recorded messages is checked once it has closed. Several tests need a fresh start: no radio
// button checked, or no matrix C yet, although other tests here check the buttons and fill C.
class TestScalar : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void dialogAsDesigned() {
        QVERIFY(!k_DialogForm->isVisible());
        QVERIFY(k_DialogForm->windowFlags().testFlag(Qt::Tool));
        QVERIFY(k_DialogForm->parentWidget() == nullptr);
        QCOMPARE(k_DialogForm->pos(), QPoint(270, 195));
        QCOMPARE(dialog().Label1->text(), QStringLiteral("k="));
        QCOMPARE(dialog().Edit1->geometry(), QRect(32, 24, 121, 21));
        QCOMPARE(dialog().Edit1->text(), QString());
        QCOMPARE(dialog().RadioButton1->text(), QStringLiteral("Матрица A"));
        QCOMPARE(dialog().RadioButton2->text(), QStringLiteral("Матрица B"));
        QVERIFY(!dialog().RadioButton1->isChecked());
        QVERIFY(!dialog().RadioButton2->isChecked());
        QCOMPARE(dialog().Button1->text(), QStringLiteral("OK"));
        QCOMPARE(dialog().Button1->geometry(), QRect(176, 16, 75, 25));
        QCOMPARE(dialog().Button2->text(), QStringLiteral("Отмена"));
        QCOMPARE(dialog().Button2->geometry(), QRect(176, 48, 75, 25));
        // Return pressed on Button1 must do nothing (see escapeDoesNothingCloseBoxCancels); in a
        // dialog an auto-default button would be clicked by it.
        for (QPushButton* b : {dialog().Button1, dialog().Button2}) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
        // Starts at RadioButton1 and follows five stops, so the source comes before k and OK
        // before cancel.
        QCOMPARE(kvtest::tabOrder(dialog().RadioButton1, 5),
                 (QStringList{"RadioButton1", "RadioButton2", "Edit1", "Button1", "Button2"}));
    }

    // A $ marks hexadecimal and the 32 bits are taken as a signed int, so $FFFFFFFF is -1 and each
    // element of A changes sign: {1, -2} becomes {-1, 2}.
    void hexMinusOneNegatesA() {
        kv::MatA = MatrixOf({{1, -2}, {3, 4}});
        // Brings another view to the front first, so the frontWindow check below shows that the
        // command itself raised Form6.
        Form4->ShowInFront();
        const bool ran = whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [] {
                QVERIFY(k_DialogForm->isVisible());
                QVERIFY(QApplication::activeModalWidget() == k_DialogForm);
                QVERIFY(dialog().RadioButton1->isChecked());
                dialog().Edit1->setText(QStringLiteral("$FFFFFFFF"));
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
            });
        QVERIFY(ran);
        QVERIFY(!k_DialogForm->isVisible());
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(elements(kv::MatC), elements(MatrixOf({{-1, 2}, {-3, -4}})));
        QCOMPARE(text(Form6), layout(kv::MatC));
        // Negating a 2 by 2 matrix keeps its determinant: (-1)(-4) - (2)(-3) = 4 + 6 = 10, the
        // same as for A.
        QCOMPARE(kvtest::panel(Form6, 1), QStringLiteral("Det(C)=10"));
        QCOMPARE(kvtest::frontWindow(), Form6->subWindow());
        // The source must come through unchanged; only C receives the product.
        QCOMPARE(elements(kv::MatA), elements(MatrixOf({{1, -2}, {3, 4}})));
    }

    // k pasted as 100,000 characters is read whole, not cut at QLineEdit's
    // default 32767 (which would leave only zeros).
    void longPastedKIsReadWhole() {
        // With k read as 3 the row {1, -2} gives {3, -6}; a k cut down to zeros would give {0, 0}.
        kv::MatA = MatrixOf({{1, -2}});
        const bool ran = whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [] {
                kvtest::paste(dialog().Edit1, QString(99999, u'0') + u'3');
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
            });
        QVERIFY(ran);
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(elements(kv::MatC), elements(MatrixOf({{3, -6}})));
    }

    // Goes through the keyboard from end to end: F6 on the main window opens the dialog with B
    // chosen, and Return in the field does the work of OK.
    void enterInTheFieldRunsOk() {
        kv::MatB = MatrixOf({{1, 2}, {3, 4}});
        const bool ran = whileModal(
            fx->watchdog, [] { QTest::keyClick(Form1, Qt::Key_F6); },
            [] {
                QVERIFY(dialog().RadioButton2->isChecked());
                dialog().Edit1->setFocus();
                QTest::keyClicks(dialog().Edit1, QStringLiteral("2"));
                QTest::keyClick(dialog().Edit1, Qt::Key_Return);
            });
        QVERIFY(ran);
        QVERIFY(!k_DialogForm->isVisible());
        QCOMPARE(elements(kv::MatC), elements(MatrixOf({{2, 4}, {6, 8}})));
        QCOMPARE(text(Form6), layout(kv::MatC));
    }

    // Each row is refused for its own reason: blanks are not trimmed, 2147483648 is one above the
    // largest 32-bit int, and a sign may not stand before the $ even though $FFFFFFFF itself is
    // accepted.
    void malformedKKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("k");
        QTest::newRow("empty") << "";
        QTest::newRow("decimal point") << "1.5";
        QTest::newRow("trailing blank") << "12 ";
        QTest::newRow("too big") << "2147483648";
        QTest::newRow("sign before hex") << "-$5";
    }
    void malformedKKeepsTheDialogOpen() {
        QFETCH(QString, k);
        kv::MatA = MatrixOf({{1, 2}});
        kv::MatC = MatrixOf({{5}});
        const kv::TMatrix c = kv::MatC;
        // The state is recorded inside the lambda and checked after it, because a failing QVERIFY
        // returns at once and would skip the click on Button2 that closes the dialog.
        bool stayedOpen = false;
        QString kept;
        const bool ran = whileModal(
            fx->watchdog, [] { Form1->ToolButton7Click(); },
            [&] {
                dialog().Edit1->setText(k);
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
                // Enter gives the same refusal.
                QTest::keyClick(dialog().Edit1, Qt::Key_Enter);
                stayedOpen = k_DialogForm->isVisible();
                kept = dialog().Edit1->text();
                QTest::mouseClick(dialog().Button2, Qt::LeftButton);
            });
        QVERIFY(ran);
        QVERIFY(stayedOpen);
        QCOMPARE(kept, k);
        QVERIFY(!k_DialogForm->isVisible());
        // One message for the click on OK and one for Enter in the field.
        QCOMPARE(fx->msgs.shown.size(), 2);
        for (const Shown& s : fx->msgs.shown) {
            QCOMPARE(s.kind, Shown::Error);
            QCOMPARE(s.caption, QStringLiteral("Error"));
            QCOMPARE(s.text, QStringLiteral("Число k записано с ошибкой"));
            QCOMPARE(s.owner, static_cast<QWidget*>(k_DialogForm));
        }
        QVERIFY(kv::MatC == c);
        // C was assigned directly and never shown, so Form6 is still empty; any text here would
        // mean a refusal had redrawn the view.
        QCOMPARE(text(Form6), QString());
    }

    // B is left unset, so the command for B has no source. The refusal is a warning rather than an
    // error, and the dialog stays open until Button2 is clicked.
    void missingSourceLeavesACopyInC() {
        kv::MatA = MatrixOf({{1, 2}});
        kv::MatC = MatrixOf({{7, 8}, {9, 10}});
        Form6->ShowMat();
        const QString before = text(Form6);
        bool stayedOpen = false;
        const bool ran = whileModal(
            fx->watchdog, [] { Form1->kB1Click(); },
            [&] {
                dialog().Edit1->setText(QStringLiteral("3"));
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
                stayedOpen = k_DialogForm->isVisible();
                QTest::mouseClick(dialog().Button2, Qt::LeftButton);
            });
        QVERIFY(ran);
        QVERIFY(stayedOpen);
        QCOMPARE(fx->msgs.shown.size(), 1);
        QCOMPARE(fx->msgs.shown[0].kind, Shown::Warning);
        QCOMPARE(fx->msgs.shown[0].text, QStringLiteral("Матрица не существует"));
        QVERIFY(!kv::MatC.exists());
        // The earlier C is already gone by the time of the warning: it has become a copy of the
        // nonexistent B.
        QVERIFY(kv::MatC == kv::MatB);
        // The view is not redrawn after the refusal, so it goes on showing 7, 8, 9, 10 although C
        // no longer exists.
        QCOMPARE(text(Form6), before);
    }

    // The text of k survives to the next use, while the radio button follows the command that
    // opens the dialog: A the first time, B the second.
    void textAndChoiceStayBetweenUses() {
        kv::MatA = MatrixOf({{1}});
        kv::MatB = MatrixOf({{2}});
        whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [] {
                dialog().Edit1->setText(QStringLiteral("0"));
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
            });
        QCOMPARE(elements(kv::MatC), elements(MatrixOf({{0}})));
        // A product of all zeros is still an existing matrix, different from having no C.
        QVERIFY(kv::MatC.exists());
        QString k;
        bool bChosen = false;
        bool aCleared = false;
        whileModal(
            fx->watchdog, [] { Form1->ToolButton8Click(); },
            [&] {
                k = dialog().Edit1->text();
                bChosen = dialog().RadioButton2->isChecked();
                aCleared = !dialog().RadioButton1->isChecked();
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
            });
        QCOMPARE(k, QStringLiteral("0"));
        QVERIFY(bChosen);
        QVERIFY(aCleared);
        QCOMPARE(elements(kv::MatC), elements(MatrixOf({{0}})));
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    // The key presses go to the dialog and to a button, since the focused widget sees a key first.
    // close() then stands for the close box: no product is made and no message shown.
    void escapeDoesNothingCloseBoxCancels() {
        kv::MatA = MatrixOf({{1}});
        bool openAfterEscape = false;
        whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [&] {
                dialog().Edit1->setText(QStringLiteral("5"));
                QTest::keyClick(k_DialogForm, Qt::Key_Escape);
                QTest::keyClick(dialog().Button1, Qt::Key_Escape);
                // Enter outside the field does nothing either.
                QTest::keyClick(dialog().Button1, Qt::Key_Return);
                openAfterEscape = k_DialogForm->isVisible();
                k_DialogForm->close();
            });
        QVERIFY(openAfterEscape);
        QVERIFY(!k_DialogForm->isVisible());
        QVERIFY(!kv::MatC.exists());
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    // show() bypasses the main window's commands, so nothing has checked a radio button. OK then
    // leaves the dialog open without a message, even though k and A are both valid.
    void okWithoutAChoiceDoesNothing() {
        kv::MatA = MatrixOf({{1}});
        k_DialogForm->show();
        dialog().Edit1->setText(QStringLiteral("4"));
        k_DialogForm->Button1Click();
        QVERIFY(k_DialogForm->isVisible());
        QVERIFY(!kv::MatC.exists());
        QVERIFY(fx->msgs.shown.isEmpty());
        k_DialogForm->Button2Click();
        QVERIFY(!k_DialogForm->isVisible());
    }

    // The product keeps only its low 32 bits: 65536 * 65536 is 2^32, which wraps to 0.
    void wrappingProduct() {
        kv::TMatrix big;
        big.Rows = big.Cols = 100;
        for (auto& row : big.Grid) {
            row.fill(65536);
        }
        kv::MatA = big;
        whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [] {
                dialog().Edit1->setText(QStringLiteral("65536"));
                QTest::mouseClick(dialog().Button1, Qt::LeftButton);
            });
        QCOMPARE(int{kv::MatC.Rows}, 100);
        // Maximum and minimum both 0 prove that every element wrapped, without comparing all
        // 10,000 one by one.
        QCOMPARE(kv::MaxElement(kv::MatC), 0);
        QCOMPARE(kv::MinElement(kv::MatC), 0);
        QCOMPARE(kvtest::panel(Form6, 0), QStringLiteral("Max=0,Min=0"));
    }
};

KV_TEST_MAIN(TestScalar)

#include "test_scalar.moc"
