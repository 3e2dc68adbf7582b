// The linear-system window: its look, the solve and its refusals, and the
// Symbol look of the solution.

#include "shelltest.h"
#include "ui/Unit8.h"

#include <QPushButton>
#include <QTextEdit>

using kvtest::MatrixOf;
using kvtest::Shown;

namespace {

// The solver's text for the system 1, 2 / 3, 4 with the right side 5, 6. D = 1*4 - 2*3 = -2; Dc1 =
// 5*4 - 2*6 = 8, so c1 = 8 / -2 = -4; Dc2 = 1*6 - 5*3 = -9, so c2 = 4.5.
const QString Example = QStringLiteral("D=-2\nc1=-4.000(Dc1=8)\nc2=4.500(Dc2=-9)");

// Reads the box itself. Form8->text() is the Latin-letter text behind it, so the tests compare the
// two separately.
QString shown() {
    return kvtest::controls(Form8).RichEdit1->toPlainText();
}

// Puts the operands straight into the program's globals and clicks the real button, so the
// window's own handler does the work. The globals keep these values afterwards.
void solve(const kv::TMatrix& a, const kv::TMatrix& b) {
    kv::MatA = a;
    kv::MatB = b;
    kvtest::controls(Form8).Button1->click();
}

} // namespace

// Each solving test goes through solve(), then compares three things: the Latin text in
// Form8->text(), the Greek look in the box from shown(), and the messages that came up. A success
// must leave the message list empty, and a refusal must add exactly one entry and leave both texts
// alone.
class TestSolve : public kvtest::ProgramTest {
    Q_OBJECT

    kvtest::FakeMessages& msgs() const { return fx->msgs; }

private slots:
    void windowLooksAsDesigned() {
        auto* sub = qobject_cast<QMdiSubWindow*>(Form8->parentWidget());
        QVERIFY(sub != nullptr);
        QVERIFY(sub->isVisible());
        QCOMPARE(Form8->windowTitle(), QStringLiteral("Решение СЛАУ"));
        QCOMPARE(Form8->size(), QSize(400, 273));
        // Equal limits mean that the child window cannot be resized.
        QCOMPARE(sub->minimumSize(), sub->maximumSize());
        QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(sub->windowFlags() & Qt::WindowSystemMenuHint); // or no close box is drawn
        // A tool window's small caption: a lower frame than an editor's.
        TForm2* editor = kvtest::newEditor();
        // Subtracting the widget's height from its child window's height leaves the frame and
        // caption alone, so two windows of different sizes can be compared.
        QVERIFY(sub->height() - Form8->height() < editor->subWindow()->height() - editor->height());
        QVERIFY(
            !(sub->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
        QCOMPARE(kvtest::controls(Form8).Label1->text(),
                 QStringLiteral("Решение СЛАУ методом Крамера"));
        QCOMPARE(kvtest::controls(Form8).Label3->text(),
                 QStringLiteral("матрица коэффициентов уравнения. В матрицу B должна"));
        QCOMPARE(kvtest::controls(Form8).Button1->text(), QStringLiteral("Решить"));
        QCOMPARE(kvtest::controls(Form8).Button1->geometry(), QRect(8, 40, 129, 49));
        QCOMPARE(kvtest::controls(Form8).RichEdit1->geometry(), QRect(8, 104, 385, 161));
        QVERIFY(kvtest::controls(Form8).RichEdit1->isReadOnly());
        QVERIFY(kvtest::controls(Form8).RichEdit1->font().bold());
        QCOMPARE(kvtest::controls(Form8).RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
        QVERIFY(shown().isEmpty());
        QVERIFY(Form8->text().isEmpty());
    }

    // The text stays the solver's, with Latin letters; the box shows the
    // letters as the Symbol font draws them.
    void solvesTheExample() {
        solve(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{5}, {6}}));
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(Form8->text(), Example);
        QCOMPARE(shown(), QStringLiteral("Δ=-2\nχ1=-4.000(Δχ1=8)\nχ2=4.500(Δχ2=-9)"));
        // One line for D and one for each of the two unknowns. A newline at the end would make
        // split() return a fourth, empty part.
        QCOMPARE(shown().split(QLatin1Char('\n')).size(), 3);
    }

    void aSecondSolveReplacesTheText() {
        solve(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{5}, {6}}));
        // The second system has one unknown instead of two, so a line left over from the first
        // solution would show. D = 4 and Dc1 = 2 give 0.500.
        solve(MatrixOf({{4}}), MatrixOf({{2}}));
        QCOMPARE(Form8->text(), QStringLiteral("D=4\nc1=0.500(Dc1=2)"));
        QCOMPARE(shown(), QStringLiteral("Δ=4\nχ1=0.500(Δχ1=2)"));
    }

    void aZeroDiWithANegativeDIsMinusZero() {
        // Dc1 = 1*4 - 2*2 = 0, and a floating-point 0 / -2 is minus zero, which prints its sign.
        // The determinant itself prints as a plain 0. Dc2 = 1*2 - 1*3 = -1 gives 0.500.
        solve(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{1}, {2}}));
        QCOMPARE(Form8->text(), QStringLiteral("D=-2\nc1=-0.000(Dc1=0)\nc2=0.500(Dc2=-1)"));
    }

    void refusalsKeepThePreviousSolution_data() {
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The first row passes this for both operands and expects the message about A, which fixes
        // the order: A is checked before B.
        const kv::TMatrix none;
        // Its determinant is 1*4 - 2*3 = -2, so the rows that pair it with a bad B can be refused
        // only because of B.
        const kv::TMatrix square = MatrixOf({{1, 2, 0}, {3, 4, 0}, {0, 0, 1}});
        QTest::newRow("no A") << none << none << int(Shown::Error)
                              << QStringLiteral("Матрица коэффициентов не существует!");
        // B has one column and as many rows as A, which leaves the shape of A as the one reason to
        // refuse.
        QTest::newRow("A 2 x 3")
            << MatrixOf({{1, 2, 3}, {4, 5, 6}}) << MatrixOf({{1}, {2}}) << int(Shown::Warning)
            << QStringLiteral("Метод Крамера не может быть применим,если матрица коэффициентов "
                              "не квадратная!");
        QTest::newRow("no B") << square << none << int(Shown::Error)
                              << QStringLiteral("Матрица с правой частью уравнения не существует!");
        QTest::newRow("B 3 x 2")
            << square << MatrixOf({{1, 1}, {2, 2}, {3, 3}}) << int(Shown::Warning)
            << QStringLiteral(
                   "Матрица с провой частью уравнения должна состоять из одного столбца");
        QTest::newRow("B 2 x 1")
            << square << MatrixOf({{1}, {2}}) << int(Shown::Error)
            << QStringLiteral("Число строк матрицы коэффициентов должно совпадать с числом строк в "
                              "матрице с правой частью уравнения");
        // 1*4 - 2*2 = 0, while the shapes of A and B fit, so the solve gets as far as the
        // determinant.
        QTest::newRow("singular") << MatrixOf({{1, 2}, {2, 4}}) << MatrixOf({{1}, {2}})
                                  << int(Shown::Warning)
                                  << QStringLiteral(
                                         "Это уравнение нельзя решить методом Крамера,т.к. главный "
                                         "определитель равен 0");
    }
    void refusalsKeepThePreviousSolution() {
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        QFETCH(int, kind);
        QFETCH(QString, text);
        // A refusal can only be seen to keep a solution if there is one. This solve must also be
        // silent, because the message list below has to hold the refusal's text alone.
        solve(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{5}, {6}}));
        const QString before = shown();
        solve(a, b);
        QCOMPARE(msgs().texts(), QStringList{text});
        QCOMPARE(int(msgs().shown.first().kind), kind);
        QCOMPARE(msgs().shown.first().owner, Form8);
        QCOMPARE(Form8->text(), Example);
        QCOMPARE(shown(), before);
    }

    void theUserCannotType() {
        solve(MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{5}, {6}}));
        // Keys go to the box as a user's would. Backspace is tried besides the digits because an
        // editable box could lose text as well as gain it.
        kvtest::controls(Form8).RichEdit1->setFocus();
        QTest::keyClicks(kvtest::controls(Form8).RichEdit1, QStringLiteral("123"));
        QTest::keyClick(kvtest::controls(Form8).RichEdit1, Qt::Key_Backspace);
        QCOMPARE(Form8->text(), Example);
        QCOMPARE(shown(), QStringLiteral("Δ=-2\nχ1=-4.000(Δχ1=8)\nχ2=4.500(Δχ2=-9)"));
    }

    // Closing only minimises; "Решить СЛАУ" brings it to the front.
    void closingMinimises() {
        auto* sub = qobject_cast<QMdiSubWindow*>(Form8->parentWidget());
        // The pointer turns null if closing destroys the form, which a plain copy of Form8 could
        // not show.
        QPointer<TForm8> form = Form8;
        sub->close();
        QApplication::processEvents();
        QVERIFY(!form.isNull());
        QVERIFY(sub->isMinimized());
        Form1->N9Click();
        QCOMPARE(Form1->mdiArea()->activeSubWindow(), sub);
        // The restored window must still solve, not just come to the front.
        solve(MatrixOf({{4}}), MatrixOf({{2}}));
        QCOMPARE(Form8->text(), QStringLiteral("D=4\nc1=0.500(Dc1=2)"));
    }

    void symbolLook_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("look");
        QTest::newRow("delta and chi") << QStringLiteral("Dc") << QStringLiteral("Δχ");
        QTest::newRow("digits and signs")
            << QStringLiteral("0123456789=-.()\n ") << QStringLiteral("0123456789=-.()\n ");
        // The expected letters are Greek code points, although several look just like Latin ones
        // (Α, Β, Ζ). Retyping them on a Latin keyboard would break the comparison without any
        // visible difference.
        QTest::newRow("capitals") << QStringLiteral("ABGLPSWZ") << QStringLiteral("ΑΒΓΛΠΣΩΖ");
        QTest::newRow("small") << QStringLiteral("abglpswz") << QStringLiteral("αβγλπσωζ");
    }
    // SymbolLook is called without a window, so these rows test the letter mapping apart from the
    // solver.
    void symbolLook() {
        QFETCH(QString, text);
        QFETCH(QString, look);
        QCOMPARE(TForm8::SymbolLook(text), look);
    }
};

KV_TEST_MAIN(TestSolve)
#include "test_solve.moc"
