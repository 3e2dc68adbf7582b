// The window "Проверка решения": row operations typed and picked, Undo and
// Redo by button, by key and by a click on the page, the status and the hint,
// the copy forms; a chain's verdicts; a typed answer's verdict, the right one
// only on request, and the mark when A or B changes. With KV_SCREENSHOT_DIR
// set (scripts/screenshot_check.sh) the three tabs are photographed.

#include "shelltest.h"
#include "ui/checkwindow.h"
#include "ui/mathview.h"

#include "support/core_matrices.h"
#include "support/exactref.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>

using kvtest::MatrixOf;

namespace {

template <class P>
P control(const char* name) {
    return kvtest::child<P>(kv::ui::checkWindow, name);
}

QString status() {
    return control<QLabel*>("handStatus")->text();
}
QString message() {
    return control<QLabel*>("handMessage")->text();
}

void type(const QString& op) {
    auto* edit = control<QLineEdit*>("opEdit");
    edit->setText(op);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Presses a button of the answer tab and waits for the worker's verdict.
bool pressAndWait(const char* button) {
    QSignalSpy done(kv::ui::checkWindow, &kv::ui::CheckWindow::answered);
    control<QPushButton*>(button)->click();
    return done.wait(60'000);
}

void darkWhenAsked() {
    if (!qEnvironmentVariableIsEmpty("KV_SCREENSHOT_DARK")) {
        QApplication::setPalette(kvtest::darkPalette());
    }
}

void photograph(const QString& name) {
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    Form1->raise();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCoreApplication::processEvents();
    QTest::qWait(500); // the window manager's frame settles; only for the picture
    QApplication::sync();
    const qreal dpr = Form1->devicePixelRatioF();
    const QRect logical = Form1->frameGeometry();
    const QRect r((QPointF(logical.topLeft()) * dpr).toPoint(),
                  (QSizeF(logical.size()) * dpr).toSize());
    const QString crop =
        QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    QCOMPARE(QProcess::execute(QStringLiteral("import"),
                               {QStringLiteral("-window"), QStringLiteral("root"),
                                QStringLiteral("-crop"), crop, QStringLiteral("+repage"),
                                QDir(dir).filePath(name)}),
             0);
}

// No label of the tab in front is cut at its right.
void labelsFit(QWidget* tab) {
    for (QLabel* l : tab->findChildren<QLabel*>()) {
        if (l->isVisible() && !l->wordWrap()) {
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                     qPrintable(l->objectName()));
        }
    }
    for (QPushButton* b : tab->findChildren<QPushButton*>()) {
        if (b->isVisible()) {
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
        }
    }
}

} // namespace

class TestCheck : public kvtest::ProgramTest {
    Q_OBJECT

    void tearDown() override {
        // No check may outlive the windows into the next test's slots.
        QThreadPool::globalInstance()->waitForDone();
    }

    void setUp() override {
        kv::MatA = MatrixOf({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}});
        kv::MatB = kvtest::Column({4, 5, 6});
    }

    // The tabs shown in the frame, at a size that shows them, the screen's
    // size as the script sets it.
    void onScreen(int tab) {
        darkWhenAsked();
        Form1->resize(1280, 900);
        Form1->CheckClick();
        auto* sub = qobject_cast<QMdiSubWindow*>(kv::ui::checkWindow->parentWidget());
        sub->setGeometry(10, 10, 1000, 760);
        control<QTabWidget*>("checkTabs")->setCurrentIndex(tab);
    }

private slots:
    void menuOpensTheWindowOnce() {
        QTest::keyClick(Form1, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(kv::ui::checkWindow != nullptr);
        auto* first = kv::ui::checkWindow;
        QCOMPARE(first->windowTitle(), QStringLiteral("Проверка решения"));
        QCOMPARE(control<QTabWidget*>("checkTabs")->count(), 3);
        Form1->CheckClick();
        QCOMPARE(kv::ui::checkWindow, first);
        QCOMPARE(Form1->mdiArea()->activeSubWindow()->widget(), first);
    }

    // Typed in each notation and picked with the controls, undone by button,
    // key and click; a bad text changes nothing and says how to write it.
    void rowOperationsByHand() {
        Form1->CheckClick();
        auto* w = kv::ui::checkWindow;
        QCOMPARE(w->session().startMatrix().cols, 3);
        type(QStringLiteral("R1 <-> R3"));
        type(QStringLiteral("С2 ← С2 − С1"));
        type(QStringLiteral("r3 -= 2 r1"));
        QCOMPARE(w->session().position(), 3);
        QCOMPARE(w->session().current(), (kv::RationalMatrix{3,
                                                             3,
                                                             {{"1", "1"},
                                                              {"0", "1"},
                                                              {"0", "1"},
                                                              {"0", "1"},
                                                              {"3", "1"},
                                                              {"2", "1"},
                                                              {"0", "1"},
                                                              {"1", "1"},
                                                              {"1", "1"}}}));
        QVERIFY(control<QLineEdit*>("opEdit")->text().isEmpty());
        type(QStringLiteral("С4 ← С4 + С1"));
        QCOMPARE(w->session().position(), 3);
        QVERIFY(message().startsWith(QStringLiteral("Не прочитано: «С4 ← С4 + С1»")));
        QCOMPARE(control<QLineEdit*>("opEdit")->text(), QStringLiteral("С4 ← С4 + С1"));

        // Picked: row 2 times 1/3.
        control<QComboBox*>("kindCombo")->setCurrentIndex(1);
        QVERIFY(control<QSpinBox*>("sourceSpin")->isHidden());
        control<QSpinBox*>("targetSpin")->setValue(2);
        control<QLineEdit*>("factorEdit")->setText(QStringLiteral("1/3"));
        control<QPushButton*>("pickedButton")->click();
        QCOMPARE(w->session().position(), 4);
        QCOMPARE(w->session().steps().back().op,
                 (kv::RowOp{kv::RowOp::Kind::Scale, 1, -1, {"1", "3"}}));
        control<QLineEdit*>("factorEdit")->setText(QStringLiteral("0"));
        control<QPushButton*>("pickedButton")->click();
        QCOMPARE(w->session().position(), 4);
        QVERIFY(message().contains(QStringLiteral("на 0")));

        // Ctrl+Z in the field undoes the operation, Ctrl+Shift+Z brings it back.
        auto* edit = control<QLineEdit*>("opEdit");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->session().position(), 3);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->session().position(), 4);
        control<QPushButton*>("undoButton")->click();
        control<QPushButton*>("undoButton")->click();
        QCOMPARE(w->session().position(), 2);
        QVERIFY(control<QPushButton*>("redoButton")->isEnabled());

        // A click on the start's line of the page goes back there.
        auto* page = control<kv::ui::MathView*>("handPage");
        page->verticalScrollBar()->setValue(0);
        const QRectF first = page->lineRects().front();
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {},
                          QPointF(first.left() + 20, first.center().y()).toPoint());
        QCOMPARE(w->session().position(), 0);
        QVERIFY(!control<QPushButton*>("undoButton")->isEnabled());
        // Another start chosen in the list keeps the work done until the button.
        auto* start = control<QComboBox*>("startCombo");
        start->setCurrentIndex(1);
        emit start->activated(1);
        QCOMPARE(w->session().start(), kv::HandStart::A);
        QVERIFY(message().contains(QStringLiteral("«Начать заново»")));
        control<QPushButton*>("startButton")->click();
        QCOMPARE(w->session().start(), kv::HandStart::AugmentedB);
    }

    // [A | E] followed by the hint to the end: the status says E stands on
    // the left, the page shows the inverse, which is A's; the trace copies.
    void hintToTheInverse() {
        Form1->CheckClick();
        auto* w = kv::ui::checkWindow;
        auto* start = control<QComboBox*>("startCombo");
        start->setCurrentIndex(2);
        w->StartClick();
        QCOMPARE(w->session().startMatrix().cols, 6);
        for (int guard = 0; guard < 30 && w->session().hint(); ++guard) {
            w->HintClick();
            QVERIFY(message().startsWith(QStringLiteral("Следующий шаг по методу Гаусса")));
            const QString formula = message().section(QStringLiteral(": "), -1);
            type(formula);
            QVERIFY2(message().isEmpty(), qPrintable(message()));
        }
        QVERIFY(status().startsWith(QStringLiteral("Слева E: справа обратная матрица A⁻¹")));
        QVERIFY(status().contains(QStringLiteral("det A = −1")));
        const kv::MathDoc& doc = control<kv::ui::MathView*>("handPage")->document();
        QVERIFY(kvtest::IsInverse(kv::MatA, doc.lines.back().content.pieces.back().matrix.cells));
        w->copyHandText();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("C₁ ↔ ")) ||
                QApplication::clipboard()->text().contains(QStringLiteral("C₁ ← ")));
        w->copyHandLatex();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("\\[")));
        const auto printed = w->printableDocument();
        QCOMPARE(printed.title, QStringLiteral("Проверка решения"));
        // Paper has the typeset page: the status, then the trace to A⁻¹.
        QVERIFY(printed.page != nullptr);
        QCOMPARE(printed.page->lines.front().content.pieces.front().text, status().toStdString());
        QVERIFY(kvtest::IsInverse(kv::MatA,
                                  printed.page->lines.back().content.pieces.back().matrix.cells));
        // The hand history becomes a chain, and every step of it is right.
        w->ChainFromHandClick();
        QCOMPARE(control<QTabWidget*>("checkTabs")->currentWidget()->objectName(),
                 QStringLiteral("chainTab"));
        w->CheckChainClick();
        QVERIFY(
            control<QLabel*>("chainSummary")->text().startsWith(QStringLiteral("Все шаги верны")));
    }

    void refusedWithoutA() {
        kv::MatA = {};
        Form1->CheckClick();
        QCOMPARE(status(), QStringLiteral("Матрица A не существует"));
        QVERIFY(!control<QPushButton*>("applyButton")->isEnabled());
        kv::MatA = MatrixOf({{1, 2}});
        control<QComboBox*>("startCombo")->setCurrentIndex(2);
        kv::ui::checkWindow->StartClick();
        QCOMPARE(status(), QStringLiteral("Для (A | E) матрица A должна быть квадратной"));
    }

    void chainVerdictsInTheList() {
        Form1->CheckClick();
        control<QTabWidget*>("checkTabs")->setCurrentIndex(1);
        control<QPlainTextEdit*>("chainEdit")
            ->setPlainText(QStringLiteral(
                "1 2 3\n4 5 6\n~ С2 ← С2 − 4·С1\n1 2 3\n0 −3 −5\n→\n1 2 3\n0 1 5/3\n"));
        kv::ui::checkWindow->CheckChainClick();
        auto* list = control<QListWidget*>("chainList");
        QCOMPARE(list->count(), 2);
        QCOMPARE(
            list->item(0)->text(),
            QStringLiteral("Шаг 1: ✗ С₂ ← С₂ − 4·С₁ даёт другое; строка 2, столбец 3: у вас −5, "
                           "должно быть −6"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Шаг 2: ✓ С₂ ← −1/3·С₂"));
        QCOMPARE(list->item(0)->data(Qt::AccessibleTextRole).toString(), list->item(0)->text());
        QCOMPARE(control<QLabel*>("chainSummary")->text(), QStringLiteral("Ошибки в шагах: 1"));
        control<QPlainTextEdit*>("chainEdit")->setPlainText(QStringLiteral("1 2\n\n1 x"));
        kv::ui::checkWindow->CheckChainClick();
        QCOMPARE(list->count(), 0);
        QVERIFY(
            control<QLabel*>("chainSummary")->text().contains(QStringLiteral("«x» — не число")));
    }

    // The verdict for A as it stands; the right answer only on request; a
    // change of A after the verdict is marked, and a new check clears it.
    void answerCheckedAndShownOnRequest() {
        Form1->CheckClick();
        auto* w = kv::ui::checkWindow;
        control<QTabWidget*>("checkTabs")->setCurrentIndex(2);
        w->selectAnswerTask(kv::AnswerTask::Determinant);
        control<QPlainTextEdit*>("firstEdit")->setPlainText(QStringLiteral("1"));
        QVERIFY(pressAndWait("checkAnswerButton"));
        auto* verdict = control<QLabel*>("answerVerdict");
        QCOMPARE(verdict->text(), QStringLiteral("✗ Неверно: по модулю верно, но знак не тот"));
        QCOMPARE(verdict->accessibleDescription(), verdict->text());
        QVERIFY(control<kv::ui::MathView*>("answerPage")->isHidden());
        QVERIFY(pressAndWait("showAnswerButton"));
        QVERIFY(!control<kv::ui::MathView*>("answerPage")->isHidden());
        QVERIFY(kv::PlainText(control<kv::ui::MathView*>("answerPage")->document())
                    .find("det A = −1") != std::string::npos);
        control<QPlainTextEdit*>("firstEdit")->setPlainText(QStringLiteral("−1"));
        QVERIFY(verdict->text().isEmpty()); // a new answer is not yet judged
        QVERIFY(control<kv::ui::MathView*>("answerPage")->isHidden());
        QVERIFY(pressAndWait("checkAnswerButton"));
        QCOMPARE(verdict->text(), QStringLiteral("✓ Верно"));
        kv::MatA.at(3, 1) = 2; // det −2
        w->checkStale();
        QCOMPARE(w->staleText(),
                 QStringLiteral("A изменилась — вердикт был для прежних: нажмите «Проверить»"));
        QVERIFY(control<QLabel*>("staleMark")->isVisible());
        QVERIFY(pressAndWait("checkAnswerButton"));
        QVERIFY(w->staleText().isEmpty());
        QVERIFY(verdict->text().startsWith(QStringLiteral("✗")));
        // The hand tab started from the old A says so too.
        control<QTabWidget*>("checkTabs")->setCurrentIndex(0);
        QVERIFY(w->staleText().startsWith(QStringLiteral("A изменилась после начала")));
        w->StartClick();
        QVERIFY(w->staleText().isEmpty());
        // Two fields for an eigenpair.
        control<QTabWidget*>("checkTabs")->setCurrentIndex(2);
        w->selectAnswerTask(kv::AnswerTask::Eigenpair);
        QVERIFY(control<QPlainTextEdit*>("secondEdit")->isVisible());
    }

    // Every verdict reaches a screen reader: the labels carry it as their
    // accessible description, and the accessibility tree reads it.
    void verdictsReadByAScreenReader() {
        Form1->CheckClick();
        type(QStringLiteral("R1 <-> R3"));
        QAccessibleInterface* s =
            QAccessible::queryAccessibleInterface(control<QLabel*>("handStatus"));
        QVERIFY(s != nullptr);
        QCOMPARE(s->text(QAccessible::Description), status());
        QVERIFY(s->text(QAccessible::Name).contains(QStringLiteral("Ступенчатый вид")) ||
                s->text(QAccessible::Name) == QStringLiteral("Состояние"));
    }

    void tabsOnScreen_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("hand") << 0 << QStringLiteral("check-hand.png");
        QTest::newRow("chain") << 1 << QStringLiteral("check-chain.png");
        QTest::newRow("answer") << 2 << QStringLiteral("check-answer.png");
    }
    void tabsOnScreen() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        onScreen(0);
        auto* w = kv::ui::checkWindow;
        control<QComboBox*>("startCombo")->setCurrentIndex(2);
        w->StartClick();
        type(QStringLiteral("С1 ↔ С3"));
        type(QStringLiteral("С2 ← С2 − С1"));
        type(QStringLiteral("С3 ← С3 − 2·С1"));
        w->HintClick();
        w->ChainFromHandClick();
        control<QPlainTextEdit*>("chainEdit")
            ->appendPlainText(
                QStringLiteral("~ С2 ← 1/3·С2\n1 0 0 0 0 1\n0 1 2/3 0 1/3 −1/3\n0 1 1 1 0 −1"));
        w->CheckChainClick();
        w->selectAnswerTask(kv::AnswerTask::KernelBasis);
        if (tab == 2) {
            kv::MatA = MatrixOf({{1, 2, 3}, {2, 4, 6}});
        }
        control<QPlainTextEdit*>("firstEdit")->setPlainText(QStringLiteral("2 −1 0\n4 −2 0"));
        QVERIFY(pressAndWait("checkAnswerButton"));
        control<QTabWidget*>("checkTabs")->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        labelsFit(control<QTabWidget*>("checkTabs")->currentWidget());
        photograph(name);
    }
};

KV_TEST_MAIN(TestCheck)
#include "test_check.moc"
