// The window "Точный расчёт" and the marks of 32-bit wrapping: the window's
// text, its worker thread (busy state, a newer press winning, the large text
// kept for copying), its copy forms; the warning labels and red cells of the
// views and the mark of the linear-system window.

#include "shelltest.h"
#include "ui/eigenplane.h"
#include "ui/exactwindow.h"
#include "ui/mathview.h"

#include "solution/tasks.h"

#include "support/core_matrices.h"

#include "core/cramer.h"
#include "core/exchange.h"
#include "core/numtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QThreadPool>
#include <QToolButton>

#include <cstdint>
#include <limits>
#include <variant>

using kvtest::layout;
using kvtest::MatrixOf;
using kvtest::text;

namespace {

constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

template <class P>
P control(const char* name) {
    return kvtest::child<P>(kv::ui::exactWindow, name);
}

QString windowText() {
    return control<QPlainTextEdit*>("reportText")->toPlainText();
}

// A report's text as the window shows it: a number's sign is the minus sign.
QString onScreen(const std::string& text) {
    return QString::fromStdString(kv::TypographicMinus(text));
}

// Presses "Рассчитать" and waits for the worker's report.
bool calculate() {
    QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
    control<QPushButton*>("computeButton")->click();
    return done.wait(120'000);
}

// An order-n matrix of large entries whose determinant is far beyond 32 bits.
kv::TMatrix bigEntries(int n) {
    return kvtest::BigEntries(n, 12345);
}

// Every line of the typeset page fits its width: nothing is cut at the right.
bool pageFits() {
    auto* page = control<kv::ui::MathView*>("reportPage");
    for (const QRectF& r : page->lineRects()) {
        if (r.right() > page->viewport()->width()) {
            qWarning() << "a line of the page runs past its width:" << r;
            return false;
        }
    }
    return !page->lineRects().empty();
}

// Scrolls the page so that the first line starting with `start` stands a
// `part`th of the page's height from its top; false when there is none.
bool scrollPageTo(const char* start, int part) {
    auto* page = control<kv::ui::MathView*>("reportPage");
    const auto& lines = page->document().lines;
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const kv::MathLine& l) {
        return !l.content.pieces.empty() && l.content.pieces.front().text.starts_with(start);
    });
    if (at == lines.end()) {
        return false;
    }
    const QRectF r = page->lineRects()[static_cast<std::size_t>(at - lines.begin())];
    page->verticalScrollBar()->setValue(static_cast<int>(r.top() - page->height() / part));
    return true;
}

// The README's pictures of the new tasks may be taken on a dark palette
// (KV_SCREENSHOT_DARK set), as a desktop with a dark theme gives it.
void darkWhenAsked() {
    if (qEnvironmentVariableIsEmpty("KV_SCREENSHOT_DARK")) {
        return;
    }
    QPalette p = kvtest::darkPalette();
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    QApplication::setPalette(p);
}

QString label(const TMatView* v) {
    return v->wrapLabel()->text();
}

QList<QTextEdit::ExtraSelection> redCells(const TMatView* v) {
    return kvtest::controls(v).RichEdit1->extraSelections();
}

} // namespace

// With KV_SCREENSHOT_DIR set, the part r of the screen as X shows it,
// window manager's frames and all, saved there as name (ImageMagick's import).
void photograph(const QRect& logical, const QString& name) {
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
    // X counts device pixels; at QT_SCALE_FACTOR=2 that is twice the logical.
    const qreal dpr = Form1->devicePixelRatioF();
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

class TestExact : public kvtest::ProgramTest {
    Q_OBJECT

    void tearDown() override {
        // No worker may outlive the windows into the next test's slots.
        QThreadPool::globalInstance()->waitForDone();
    }

    // A task of the README on screen: the window at a size that shows its
    // page, the task computed with its method; photographed as `name`.
    void taskOnScreen(kv::ExactTask task, const char* scrollTo, const QString& name) {
        darkWhenAsked();
        Form1->resize(1100, 940);
        Form1->ExactClick();
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(kv::ui::exactWindow->parentWidget());
        sub->setGeometry(10, 10, 820, 820);
        kv::ui::exactWindow->selectTask(task);
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        QVERIFY(calculate());
        QVERIFY(pageFits());
        if (scrollTo != nullptr) {
            QVERIFY(scrollPageTo(scrollTo, 12));
        }
        photograph(QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size()), name);
    }

    // The window with A and B and the task of the trace tables: 0 the
    // determinant, 1 the inverse, 2 the system, 3 the rank.
    static void openTraced(const kv::TMatrix& a, const kv::TMatrix& b, int task) {
        constexpr kv::ExactTask tasks[] = {kv::ExactTask::DetGauss,
                                           kv::ExactTask::InverseGaussJordan,
                                           kv::ExactTask::SystemGeneral, kv::ExactTask::Rank};
        Form1->ExactClick();
        kv::MatA = a;
        kv::MatB = b;
        kv::ui::exactWindow->selectTask(tasks[task]);
    }

    // A written-out method at the size of a 1920 × 1080 screen: the frame
    // filling it, the window at most of it; photographed as `name`.
    void methodOnScreen(kv::ExactTask task, const char* scrollTo, const QString& name,
                        int choice = 0) {
        darkWhenAsked();
        Form1->resize(1880, 1000);
        Form1->ExactClick();
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(kv::ui::exactWindow->parentWidget());
        sub->setGeometry(10, 10, 1280, 900);
        kv::ui::exactWindow->selectTask(task);
        control<QComboBox*>("choiceCombo")->setCurrentIndex(choice);
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        QVERIFY(calculate());
        QVERIFY(pageFits());
        if (scrollTo != nullptr) {
            QVERIFY2(scrollPageTo(scrollTo, 12), qPrintable(windowText()));
        }
        photograph(QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size()), name);
    }

    // The window open on a task that runs long: the eigenvalues of order 60.
    static void chooseLongEigenvalues() {
        Form1->ExactClick();
        kv::MatA = bigEntries(60);
        kv::ui::exactWindow->selectTask(kv::ExactTask::Eigen);
    }

private slots:
    void commandMakesOneWindowThatFits() {
        QVERIFY(kv::ui::exactWindow == nullptr);
        QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(kv::ui::exactWindow != nullptr);
        kv::ui::ExactWindow* first = kv::ui::exactWindow;
        auto* sub = qobject_cast<QMdiSubWindow*>(kv::ui::exactWindow->parentWidget());
        QVERIFY(sub != nullptr);
        QCOMPARE(kvtest::frontWindow(), sub);
        QCOMPARE(sub->windowTitle(), QStringLiteral("Точный расчёт"));
        // Sizeable, and first inside the frame's area.
        QVERIFY(sub->minimumSize() != sub->maximumSize());
        QVERIFY(QRect(QPoint(0, 0), Form1->mdiArea()->size()).contains(sub->geometry()));
        // Nothing is laid out before the first press.
        QVERIFY(windowText().isEmpty());
        QVERIFY(!kv::ui::exactWindow->busy());
        QVERIFY(!control<QProgressBar*>("busyBar")->isVisible());
        sub->close();
        QVERIFY(sub->isMinimized());
        Form4->ShowInFront();
        Form1->ExactButtonClick();
        QCOMPARE(kv::ui::exactWindow, first);
        QVERIFY(!sub->isMinimized());
        QCOMPARE(kvtest::frontWindow(), sub);
        Form1->ExactClick();
        QCOMPARE(kv::ui::exactWindow, first);
    }

    // Wide enough for its buttons, high enough for 25 lines of its report,
    // where the area has the room.
    void firstSizeShowsTwentyFiveLines() {
        Form1->resize(1280, 1000);
        kv::ui::showExact();
        auto* sub = qobject_cast<QMdiSubWindow*>(kv::ui::exactWindow->parentWidget());
        QVERIFY(sub != nullptr);
        QVERIFY(Form1->mdiArea()->viewport()->rect().contains(sub->geometry()));
        QVERIFY(sub->width() >= sub->sizeHint().width());
        auto* tabs = control<QTabWidget*>("reportTabs");
        const int lines =
            QFontMetrics(control<QPlainTextEdit*>("reportText")->font()).lineSpacing();
        QVERIFY2(tabs->currentWidget()->height() >= 25 * lines,
                 qPrintable(QString::number(tabs->currentWidget()->height() / lines)));
    }

    // After A or B changes, the result on screen says it is out of date and
    // the copy buttons say what they would copy; a new press clears it.
    void changedSourceMarksTheResult() {
        kv::MatA = MatrixOf({{2, 1}, {1, 1}});
        kv::ui::showExact();
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        QVERIFY(calculate());
        auto* mark = control<QLabel*>("staleMark");
        QVERIFY(mark->isHidden());
        QVERIFY(kv::ui::exactWindow->staleText().isEmpty());
        kv::MatA = MatrixOf({{3, 1}, {1, 1}});
        kv::ui::exactWindow->checkStale();
        QCOMPARE(mark->text(), QStringLiteral("A изменилась — нажмите «Рассчитать»"));
        QVERIFY(!mark->isHidden());
        QVERIFY(control<QPushButton*>("copyMatrixButton")
                    ->toolTip()
                    .contains(QStringLiteral("по прежним A и B")));
        // The window sees it by itself too.
        kv::MatB = MatrixOf({{1}, {2}});
        QTRY_COMPARE(mark->text(), QStringLiteral("A и B изменились — нажмите «Рассчитать»"));
        QVERIFY(calculate());
        QVERIFY(mark->isHidden());
        QVERIFY(!control<QPushButton*>("copyMatrixButton")
                     ->toolTip()
                     .contains(QStringLiteral("по прежним")));
    }

    // With a result on screen the switch and the list compute what they ask
    // for at once; before the first press they wait for it.
    void switchAndTaskComputeUnderAResult() {
        kv::MatA = MatrixOf({{2, 1}, {1, 1}});
        kv::ui::showExact();
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        auto* steps = control<QCheckBox*>("showStepsCheck");
        steps->setChecked(false);
        QVERIFY(windowText().isEmpty());
        QVERIFY(calculate());
        const QString without = windowText();
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        steps->setChecked(true);
        QVERIFY(done.wait(60'000));
        QVERIFY(windowText().size() > without.size());
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetGauss);
        QVERIFY(done.wait(60'000));
        QVERIFY(windowText() != without);
        QCOMPARE(kv::ui::exactWindow->result().text.empty(), false);
    }

    // One list, grouped as a course is: the group titles as headings that
    // cannot be chosen, their methods below; a group of one task is the task.
    void listOffersEveryTask() {
        Form1->ExactClick();
        auto* combo = control<QComboBox*>("taskCombo");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        QCOMPARE(items,
                 (QStringList{"Определитель", "Определитель: методом Гаусса",
                              "Определитель: разложением по строке или столбцу",
                              "Определитель: по правилу Саррюса", "Ранг", "Обратная матрица",
                              "Обратная матрица: методом Гаусса–Жордана",
                              "Обратная матрица: через союзную матрицу", "Система A·x = B",
                              "Система A·x = B: общее решение и ФСР", "Система A·x = B: по Крамеру",
                              "Система A·x = B: матричным методом x = A⁻¹·B",
                              "Ступенчатый вид (RREF)", "Ядро (ФСР системы A·x = 0)",
                              "Характеристический многочлен и минимальный многочлен",
                              "Собственные значения и собственные векторы", "Степень Aᵏ",
                              "Нормальные формы Эрмита и Смита"}));
        // In the open list a method stands indented under its heading, which
        // cannot be chosen.
        const QModelIndex cramer = combo->model()->index(10, 0);
        QCOMPARE(cramer.data(Qt::UserRole + 1).toString(), QStringLiteral("по Крамеру"));
        QVERIFY(!(combo->model()->flags(combo->model()->index(8, 0)) & Qt::ItemIsSelectable));
        QVERIFY(combo->model()->flags(cramer) & Qt::ItemIsSelectable);
        QCOMPARE(kv::ui::exactWindow->task(), kv::ExactTask::InverseGaussJordan);
        // A heading chosen gives its first method.
        combo->setCurrentIndex(0);
        QCOMPARE(kv::ui::exactWindow->task(), kv::ExactTask::DetGauss);
        combo->setCurrentIndex(8);
        QCOMPARE(kv::ui::exactWindow->task(), kv::ExactTask::SystemGeneral);
        // The field for k only with the power.
        QVERIFY(!control<QSpinBox*>("powerSpin")->isVisible());
        kv::ui::exactWindow->selectTask(kv::ExactTask::Power);
        QVERIFY(control<QSpinBox*>("powerSpin")->isVisible());
        QVERIFY(control<QLabel*>("powerLabel")->isVisible());
    }

    // Every task answers on the page and in the text, as the exact layer
    // builds it, and copies as text and as LaTeX; the method with the switch.
    void everyTaskShownAndCopied_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        const kv::TMatrix a3 = MatrixOf({{2, -1, 0}, {1, 3, 4}, {0, 5, -2}});
        const kv::TMatrix b3 = MatrixOf({{1}, {2}, {3}});
        for (const kv::TaskGroup& g : kv::TaskGroups()) {
            for (const kv::TaskEntry& e : g.entries) {
                QTest::newRow(kv::TaskTitle(e.task).c_str())
                    << static_cast<int>(e.task) << a3 << b3;
            }
        }
        QTest::newRow("kernel of a wide matrix")
            << static_cast<int>(kv::ExactTask::Kernel) << MatrixOf({{1, 2, 1, 1}, {2, 4, 0, 2}})
            << kv::TMatrix{};
    }
    void everyTaskShownAndCopied() {
        QFETCH(int, task);
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        const auto t = static_cast<kv::ExactTask>(task);
        Form1->ExactClick();
        kv::MatA = a;
        kv::MatB = b;
        kv::ui::exactWindow->selectTask(t);
        control<QSpinBox*>("powerSpin")->setValue(3);
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        QVERIFY(calculate());
        const kv::TaskResult expected = kv::BuildTask(t, a, b, 3, true);
        auto* page = control<kv::ui::MathView*>("reportPage");
        QCOMPARE(kv::PlainText(page->document()), kv::PlainText(expected.doc));
        QCOMPARE(windowText(), onScreen(expected.shown));
        QVERIFY(pageFits() || page->horizontalScrollBar()->maximum() > 0);
        kv::ui::exactWindow->copyAll();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(expected.text));
        kv::ui::exactWindow->copyAllLatex();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(expected.latex));
        QCOMPARE(control<QToolButton*>("copyTraceButton")->isEnabled(),
                 !expected.methodText.empty());
        if (!expected.methodText.empty()) {
            control<QToolButton*>("copyTraceButton")->click();
            QCOMPARE(QApplication::clipboard()->text(),
                     QString::fromStdString(expected.methodText));
            kv::ui::exactWindow->copyTraceLatex();
            QCOMPARE(QApplication::clipboard()->text(),
                     QString::fromStdString(expected.methodLatex));
        }
        if (expected.answer) {
            QVERIFY(control<QPushButton*>("copyMatrixButton")->isEnabled());
            control<QPushButton*>("copyLatexButton")->click();
            const auto views = kv::FractionViews(expected.answer->cells);
            QCOMPARE(QApplication::clipboard()->text(),
                     QString::fromStdString(
                         kv::FractionLatex(expected.answer->rows, expected.answer->cols, views)));
            QVERIFY(control<QPushButton*>("copyMatrixButton")
                        ->toolTip()
                        .contains(QString::fromStdString(expected.answerName)));
        }
        // The plane beside the page with the eigenvalues only.
        auto* plane = control<kv::ui::EigenPlane*>("eigenPlane");
        QCOMPARE(plane->isVisible(), t == kv::ExactTask::Eigen);
        if (t == kv::ExactTask::Eigen) {
            QCOMPARE(plane->points(), expected.eigenvalues);
        }
    }

    // A shape that does not fit is said in the report area, before any
    // work; the page says it under the task's title.
    void refusalInTheReportArea() {
        Form1->ExactClick();
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetSarrus);
        QVERIFY(calculate());
        QVERIFY(!kv::ui::exactWindow->busy());
        const QString refusal = QStringLiteral(
            "Правило Саррюса — для матриц 3 × 3, а A — 2 × 2: выберите «Определитель: методом "
            "Гаусса».");
        QCOMPARE(windowText(), "Определитель: по правилу Саррюса\n" + refusal + "\n");
        QCOMPARE(QString::fromStdString(
                     kv::PlainText(control<kv::ui::MathView*>("reportPage")->document())),
                 "Определитель: по правилу Саррюса\n" + refusal + "\n");
        QVERIFY(!control<QPushButton*>("copyMatrixButton")->isEnabled());
        // A refusal is a result as any other: a newer press wins over it.
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        control<QPushButton*>("computeButton")->click();
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetLaplace);
        control<QPushButton*>("computeButton")->click();
        QVERIFY(done.wait(60'000));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        QVERIFY(windowText().startsWith("Определитель: разложением по строке или столбцу\n"));
        kv::MatA = MatrixOf({{1, 2, 3}});
        kv::MatB = {};
        kv::ui::exactWindow->selectTask(kv::ExactTask::SystemCramer);
        QVERIFY(calculate());
        QCOMPARE(windowText(), QStringLiteral("Система A·x = B: по Крамеру\n"
                                              "Этот метод — для квадратной системы, а A — 1 × 3: "
                                              "выберите «Система A·x = B: общее решение и "
                                              "ФСР».\n"));
    }

    // A task chosen while a run is busy starts its own run: the result and
    // its title are the task chosen, not the one the press began with.
    void taskChosenWhileBusyRunsItself() {
        chooseLongEigenvalues();
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        control<QPushButton*>("computeButton")->click();
        QVERIFY(kv::ui::exactWindow->busy());
        kv::MatA = MatrixOf({{2, 0}, {0, 3}});
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetLaplace);
        QVERIFY(kv::ui::exactWindow->busy());
        QVERIFY(done.wait(60'000));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        QVERIFY(windowText().startsWith("Определитель: разложением по строке или столбцу\n"
                                        "det A = 6\n"));
    }

    // A long run is superseded by the next press: only the newest shows.
    void newerTaskSupersedesALongOne() {
        chooseLongEigenvalues();
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        control<QPushButton*>("computeButton")->click();
        QVERIFY(kv::ui::exactWindow->busy());
        QVERIFY(control<QProgressBar*>("busyBar")->isVisible());
        kv::MatA = MatrixOf({{2, 0}, {0, 3}});
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetLaplace);
        control<QPushButton*>("computeButton")->click();
        QVERIFY(done.wait(60'000));
        QCOMPARE(done.count(), 1);
        QVERIFY(windowText().startsWith("Определитель: разложением по строке или столбцу\n"
                                        "det A = 6\n"));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        QVERIFY(!kv::ui::exactWindow->busy());
    }

    // Closing the window (it minimises) drops the run going: the busy mark
    // goes, the run is asked to stop and its result never shows.
    void closingDropsTheRunGoing() {
        chooseLongEigenvalues();
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        control<QPushButton*>("computeButton")->click();
        QVERIFY(kv::ui::exactWindow->busy());
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(kv::ui::exactWindow->parentWidget());
        sub->close();
        QVERIFY(sub->isMinimized());
        QVERIFY(!kv::ui::exactWindow->busy());
        QVERIFY(!control<QProgressBar*>("busyBar")->isVisible());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 0);
        QVERIFY(windowText().isEmpty());
    }

    // An answer of more than 50 MB of text is announced, with its estimate,
    // before any work: declined, nothing runs.
    void largeAnswerAskedFirst() {
        Form1->ExactClick();
        kv::TMatrix twos;
        twos.Rows = twos.Cols = 100;
        for (int r = 1; r <= 100; ++r) {
            for (int c = 1; c <= 100; ++c) {
                twos.at(r, c) = 2;
            }
        }
        kv::MatA = twos;
        kv::ui::exactWindow->selectTask(kv::ExactTask::Power);
        control<QSpinBox*>("powerSpin")->setValue(3000);
        fx->msgs.answers.enqueue(kv::ui::Answer::No);
        control<QPushButton*>("computeButton")->click();
        QVERIFY(!kv::ui::exactWindow->busy());
        QCOMPARE(fx->msgs.shown.size(), 1);
        QCOMPARE(fx->msgs.shown[0].caption, QStringLiteral("Точный расчёт"));
        QVERIFY(fx->msgs.shown[0].text.startsWith("Ответ займёт до "));
        QVERIFY(fx->msgs.shown[0].text.contains(" МБ текста"));
        QVERIFY(windowText().isEmpty());
        // A small power is not asked about.
        control<QSpinBox*>("powerSpin")->setValue(10);
        QVERIFY(calculate());
        QCOMPARE(fx->msgs.shown.size(), 1);
        QVERIFY(windowText().startsWith("Степень Aᵏ\n"));
    }

    // What a task shows: its title, what it was asked and nothing else; a
    // refusal under the title too.
    void texts_data() {
        QTest::addColumn<kv::ExactTask>("task");
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        QTest::addColumn<QString>("expected");
        const kv::TMatrix none;
        const auto inverse = kv::ExactTask::InverseGaussJordan;
        const auto system = kv::ExactTask::SystemGeneral;
        QTest::newRow("no A") << inverse << none << MatrixOf({{1}})
                              << "Обратная матрица: методом Гаусса–Жордана\n"
                                 "Матрица A не существует: считать нечего.";
        QTest::newRow("inverse") << inverse << MatrixOf({{1, 2}, {3, 4}}) << MatrixOf({{1}, {1}})
                                 << "Обратная матрица: методом Гаусса–Жордана\n"
                                    "A⁻¹ = [  −2     1 ]\n"
                                    "      [ 3/2  −1/2 ]";
        QTest::newRow("singular") << inverse << MatrixOf({{1, 2}, {2, 4}}) << none
                                  << "Обратная матрица: методом Гаусса–Жордана\n"
                                     "Обратной матрицы нет: матрица A вырождена.";
        QTest::newRow("not square") << inverse << MatrixOf({{1, 1, 1}, {0, 2, 4}}) << none
                                    << "Обратная матрица: методом Гаусса–Жордана\n"
                                       "Для этой задачи нужна квадратная матрица A, а она 2 × 3.";
        QTest::newRow("wrapping determinant")
            << kv::ExactTask::DetGauss << kvtest::Wrapping3 << none
            << "Определитель: методом Гаусса\ndet A = 1000000000000\n"
               "По модулю 2³² (так его показывают окна): −727379968";
        QTest::newRow("rank") << kv::ExactTask::Rank << MatrixOf({{1, 2, 3}, {2, 4, 6}}) << none
                              << "Ранг\nrank A = 1";
        QTest::newRow("system, unique")
            << system << MatrixOf({{1, 2}, {3, 4}}) << MatrixOf({{1}, {1}})
            << "Система A·x = B: общее решение и ФСР\nrank A = rank [A | B] = 2\n"
               "Ранг равен числу неизвестных: решение единственное.\n"
               "x = [ −1 ]\n    [  1 ]";
        QTest::newRow("system, inconsistent")
            << system << MatrixOf({{1, 2}, {2, 4}}) << MatrixOf({{1}, {3}})
            << "Система A·x = B: общее решение и ФСР\nrank A = 1 ≠ rank [A | B] = 2\n"
               "Ранг расширенной матрицы больше ранга A: система несовместна (теорема "
               "Кронекера–Капелли).";
        QTest::newRow("system, many")
            << system << MatrixOf({{1, 2}, {2, 4}}) << MatrixOf({{3}, {6}})
            << "Система A·x = B: общее решение и ФСР\nrank A = rank [A | B] = 1\n"
               "Ранг меньше числа неизвестных (1 < 2): решений бесконечно много.\n"
               "Базисные неизвестные: x₁; свободные: x₂.\n"
               "Базисные неизвестные через свободные:\nx₁ = 3 − 2·x₂\n"
               "Частное решение (свободные неизвестные равны 0):\n"
               "x₀ = [ 3 ]\n     [ 0 ]\n"
               "Фундаментальная система решений A·x = 0:\n"
               "v₁ = [ −2 ]\n     [  1 ]\n"
               "Общее решение (t — любые числа):\n"
               "x = x₀ + t₁·v₁ = [ 3 ] + t₁·[ −2 ]\n"
               "                 [ 0 ]      [  1 ]";
        QTest::newRow("system, tall")
            << system << MatrixOf({{1, 0}, {0, 1}, {1, 1}}) << MatrixOf({{2}, {3}, {5}})
            << "Система A·x = B: общее решение и ФСР\nrank A = rank [A | B] = 2\n"
               "Ранг равен числу неизвестных: решение единственное.\n"
               "x = [ 2 ]\n    [ 3 ]";
        QTest::newRow("no B") << system << MatrixOf({{2}}) << none
                              << "Система A·x = B: общее решение и ФСР\n"
                                 "Матрица B не существует: систему A·x = B не решить.";
        QTest::newRow("B not a column")
            << system << MatrixOf({{2}}) << MatrixOf({{1, 2}})
            << "Система A·x = B: общее решение и ФСР\n"
               "Матрица B — 1 × 2, а нужен столбец из 1 строк: систему A·x = B не решить.";
    }
    void texts() {
        QFETCH(kv::ExactTask, task);
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        QFETCH(QString, expected);
        Form1->ExactClick();
        kv::ui::exactWindow->selectTask(task);
        kv::MatA = a;
        kv::MatB = b;
        QVERIFY(calculate());
        QCOMPARE(windowText(), expected + "\n");
        // The same run copied whole gives the same text.
        QCOMPARE(QString::fromStdString(kv::CopyText(kv::ui::exactWindow->result())),
                 expected + "\n");
    }

    void busyWhileTheWorkerRuns() {
        Form1->ExactClick();
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        control<QPushButton*>("computeButton")->click();
        // The press returns at once; the report comes through the event loop.
        QVERIFY(kv::ui::exactWindow->busy());
        QVERIFY(control<QProgressBar*>("busyBar")->isVisible());
        QVERIFY(control<QLabel*>("busyLabel")->isVisible());
        QVERIFY(control<QPushButton*>("computeButton")->isEnabled());
        QVERIFY(windowText().isEmpty());
        QVERIFY(done.wait(60'000));
        QVERIFY(!kv::ui::exactWindow->busy());
        QVERIFY(!control<QProgressBar*>("busyBar")->isVisible());
        QVERIFY(!control<QLabel*>("busyLabel")->isVisible());
        QVERIFY(windowText().startsWith("Обратная матрица: методом Гаусса–Жордана\nA⁻¹ = "));
    }

    void newerPressSupersedesTheOlder() {
        Form1->ExactClick();
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        // The first run is long (the inverse of order 60), the second short.
        kv::MatA = bigEntries(60);
        control<QPushButton*>("computeButton")->click();
        kv::MatA = MatrixOf({{5}});
        kv::MatB = kv::TMatrix{};
        control<QPushButton*>("computeButton")->click();
        QVERIFY(done.wait(120'000));
        // Every worker ended, and its finish delivered: the first never shows.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        QVERIFY(!kv::ui::exactWindow->busy());
        QCOMPARE(windowText(),
                 QStringLiteral("Обратная матрица: методом Гаусса–Жордана\nA⁻¹ = [ 1/5 ]\n"));
    }

    void inverseOfOrderHundredIsCopiedNotShown() {
        Form1->ExactClick();
        kv::MatA = bigEntries(100);
        kv::MatB = kv::TMatrix{};
        QVERIFY(calculate());
        const QString shown = windowText();
        const QString whole = QString::fromStdString(kv::CopyText(kv::ui::exactWindow->result()));
        QVERIFY(shown.contains("\nA⁻¹: "));
        QVERIFY(shown.contains(" МБ текста — слишком много для экрана. Весь текст копирует кнопка "
                               "«Копировать»."));
        QVERIFY(shown.size() < 2000);
        QVERIFY(whole.size() > 1'000'000);
        // A copy that large is made when it is copied, not before.
        QVERIFY(kv::ui::exactWindow->result().text.empty());
        // The text of the inverse is all there: 100 rows of 100 fractions,
        // between the brackets.
        const QStringList rows = whole.split('\n');
        QVERIFY(rows.size() > 101);
        QVERIFY(rows[50].startsWith("A⁻¹ = ["));
        for (int r : {1, 50, 100}) {
            const QString row = rows[r].mid(rows[r].indexOf('[') + 1).chopped(1);
            QCOMPARE(row.split("  ", Qt::SkipEmptyParts).size(), 100);
        }
        QCOMPARE(rows[101], QString());
        control<QPushButton*>("copyAllButton")->click();
        QCOMPARE(QApplication::clipboard()->text(), whole);
    }

    void copyForms() {
        Form1->ExactClick();
        QVERIFY(!control<QPushButton*>("copyMatrixButton")->isEnabled());
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        kv::MatB = MatrixOf({{1}, {1}});
        QVERIFY(calculate());
        QClipboard* clip = QApplication::clipboard();
        // The buttons copy the task's answer: the inverse.
        control<QPushButton*>("copyMatrixButton")->click();
        QCOMPARE(clip->mimeData()->text(), QStringLiteral("-2\t1\n3/2\t-1/2\n"));
        QCOMPARE(clip->mimeData()->html(),
                 QStringLiteral("<table>\n<tr><td>-2</td><td>1</td></tr>\n"
                                "<tr><td>3/2</td><td>-1/2</td></tr>\n</table>\n"));
        control<QPushButton*>("copyLatexButton")->click();
        QCOMPARE(clip->text(), QStringLiteral("\\[\n\\left(\\begin{array}{cc}\n-2 & 1 \\\\[6pt]\n"
                                              "\\dfrac{3}{2} & -\\dfrac{1}{2}\n"
                                              "\\end{array}\\right)\n\\]\n"));
        QVERIFY(!clip->mimeData()->hasHtml());
        // The system's answer is its solution, x₀ where it has many.
        kv::ui::exactWindow->selectTask(kv::ExactTask::SystemGeneral);
        QVERIFY(calculate());
        control<QPushButton*>("copyMatrixButton")->click();
        QCOMPARE(clip->mimeData()->text(), QStringLiteral("-1\n1\n"));
        QCOMPARE(clip->mimeData()->html(),
                 QStringLiteral("<table>\n<tr><td>-1</td></tr>\n<tr><td>1</td></tr>\n</table>\n"));
        kv::MatA = MatrixOf({{2, 4}});
        kv::MatB = MatrixOf({{3}});
        QVERIFY(calculate());
        control<QPushButton*>("copyLatexButton")->click();
        QCOMPARE(clip->text(), QStringLiteral("\\[\n\\left(\\begin{array}{c}\n"
                                              "\\dfrac{3}{2} \\\\[6pt]\n0\n"
                                              "\\end{array}\\right)\n\\]\n"));
        // Without a solution, nothing is copied.
        kv::MatA = MatrixOf({{1, 2}, {2, 4}});
        kv::MatB = MatrixOf({{1}, {3}});
        QVERIFY(calculate());
        QVERIFY(!control<QPushButton*>("copyMatrixButton")->isEnabled());
        QVERIFY(!control<QPushButton*>("copyLatexButton")->isEnabled());
        clip->setText(QStringLiteral("before"));
        kv::ui::exactWindow->copyShownMatrix();
        QCOMPARE(clip->text(), QStringLiteral("before"));
        // The document form is the whole LaTeX with its preamble.
        kv::ui::exactWindow->copyLatexDocument();
        QVERIFY(clip->text().startsWith("\\documentclass[a4paper]{article}\n"
                                        "\\usepackage[T2A]{fontenc}\n"));
        QVERIFY(clip->text().contains("несовместна"));
        QVERIFY(clip->text().endsWith("\\end{document}\n"));
    }

    void overflowOfASum() {
        // One row: no determinant to speak of.
        kv::MatA = MatrixOf({{Max32, 1}});
        kv::MatB = MatrixOf({{1, 1}});
        Form1->AB1Click();
        // The text is the wrapped one, as before; the wrapped cell is red.
        QCOMPARE(text(Form6), layout(kv::MatC));
        QCOMPARE(label(Form6), QStringLiteral("⚠ Переполнение: 1 элемент"));
        const auto red = redCells(Form6);
        QCOMPARE(red.size(), 1);
        QCOMPARE(red[0].cursor.selectedText(), QStringLiteral("-2147483648"));
        QCOMPARE(red[0].cursor.blockNumber(), 0);
        QCOMPARE(red[0].format.foreground().color().red() > 150, true);
        // Other views say nothing.
        Form4->ShowMat();
        QVERIFY(label(Form4).isEmpty());
        QVERIFY(redCells(Form4).isEmpty());
    }

    void overflowCellsInRowsAndRuns() {
        // Row 1: cells 1 and 2 wrap (one run), 3 does not; row 2: cell 3.
        kv::MatA = MatrixOf({{Max32, Max32, 1}, {0, 0, -Max32}});
        kv::MatB = MatrixOf({{1, 2, 1}, {0, 0, -3}});
        Form1->AB1Click();
        QCOMPARE(label(Form6), QStringLiteral("⚠ Переполнение: 3 элемента"));
        const auto red = redCells(Form6);
        QCOMPARE(red.size(), 2);
        QCOMPARE(red[0].cursor.selectedText(), QStringLiteral("-2147483648 -2147483647"));
        QCOMPARE(red[1].cursor.blockNumber(), 1);
        QCOMPARE(red[1].cursor.selectedText(), QStringLiteral("2147483646"));
        // "Обновить" keeps the marks while C holds that result; a
        // transposition carries them with the cells.
        kvtest::controls(Form6).Button1->click();
        QCOMPARE(redCells(Form6).size(), 2);
        kvtest::controls(Form6).Button2->click();
        const auto moved = redCells(Form6);
        QCOMPARE(label(Form6), QStringLiteral("⚠ Переполнение: 3 элемента"));
        QCOMPARE(moved.size(), 3);
        QCOMPARE(moved[0].cursor.blockNumber(), 0);
        QCOMPARE(moved[1].cursor.blockNumber(), 1);
        QCOMPARE(moved[2].cursor.blockNumber(), 2);
        QCOMPARE(moved[2].cursor.selectedText(), QStringLiteral("2147483646"));
        // Once C holds anything else, nothing is known of its wrapping.
        Form1->A5Click(); // C := A
        kvtest::controls(Form6).Button1->click();
        QVERIFY(label(Form6).isEmpty());
        QVERIFY(redCells(Form6).isEmpty());
    }

    void overflowOfTheScalarDialog() {
        kv::MatA = MatrixOf({{65536, 1}});
        QVERIFY(kvtest::whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [] {
                kvtest::controls(k_DialogForm).Edit1->setText(QStringLiteral("65536"));
                kvtest::controls(k_DialogForm).Button1->click();
            }));
        QCOMPARE(label(Form6), QStringLiteral("⚠ Переполнение: 1 элемент"));
        QCOMPARE(redCells(Form6).size(), 1);
        QCOMPARE(redCells(Form6)[0].cursor.selectedText(), QStringLiteral("0"));
    }

    void determinantOutside32Bits() {
        kv::MatA = kvtest::Wrapping3;
        Form4->ShowMat();
        QCOMPARE(kvtest::panel(Form4, 1), QStringLiteral("Det(A)=-727379968"));
        QCOMPARE(label(Form4), QStringLiteral("⚠ Определитель вне 32 бит"));
        QVERIFY(Form4->wrapLabel()->toolTip().contains("1000000000000"));
        QVERIFY(Form4->wrapLabel()->toolTip().contains("«Точный расчёт»"));
        // The switch off, there is no determinant to speak of.
        kvtest::controls(Form4).CheckBox2->click();
        QVERIFY(label(Form4).isEmpty());
        kvtest::controls(Form4).CheckBox2->click();
        QCOMPARE(label(Form4), QStringLiteral("⚠ Определитель вне 32 бит"));
        // A determinant of large entries that still fits says nothing.
        kv::MatA = MatrixOf({{Max32, Max32}, {Max32, Max32}});
        kvtest::controls(Form4).Button1->click();
        QVERIFY(label(Form4).isEmpty());
        kv::MatA = kv::TMatrix{};
        kvtest::controls(Form4).Button1->click();
        QVERIFY(label(Form4).isEmpty());
    }

    void largeDeterminantIsCheckedOffTheUiThread() {
        kv::MatB = bigEntries(40);
        QSignalSpy marks(Form5, &TMatView::WrapMarksShown);
        Form5->ShowMat();
        QVERIFY(label(Form5).isEmpty());
        QVERIFY(Form5->detPending());
        marks.clear();
        QVERIFY(marks.wait(60'000));
        QCOMPARE(label(Form5), QStringLiteral("⚠ Определитель вне 32 бит"));
        // A check overtaken by a newer layout is dropped.
        Form5->ShowMat();
        kv::MatB = MatrixOf({{1}});
        Form5->ShowMat();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(label(Form5).isEmpty());
    }

    void bothWarningsAtOnce() {
        // C = diag(10^10 wrapped, 100000): one cell wrapped, and the stored
        // matrix's determinant is beyond 32 bits too.
        kv::MatA = MatrixOf({{100000, 0}, {0, 100000}});
        kv::MatB = MatrixOf({{100000, 0}, {0, 1}});
        Form1->AB3Click();
        QCOMPARE(label(Form6),
                 QStringLiteral("⚠ Переполнение: 1 элемент\n⚠ Определитель вне 32 бит"));
        // Both lines fit the label, neither is cut.
        const QLabel* l = Form6->wrapLabel();
        const QFontMetrics fm(l->font());
        for (const QString& line : l->text().split('\n')) {
            QVERIFY2(fm.horizontalAdvance(line) <= l->width(), qPrintable(line));
        }
        QVERIFY(fm.lineSpacing() * 2 <= l->height());
        QVERIFY(l->geometry().left() > kvtest::controls(Form6).CheckBox1->geometry().right());
        QVERIFY(l->geometry().left() > kvtest::controls(Form6).CheckBox2->geometry().right());
        QVERIFY(l->geometry().right() < Form6->width());
        QVERIFY(l->geometry().bottom() < kvtest::controls(Form6).RichEdit1->geometry().top());
        // A later operation that does not wrap clears both.
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        kv::MatB = MatrixOf({{1, 0}, {0, 1}});
        Form1->AB1Click();
        QVERIFY(label(Form6).isEmpty());
        QVERIFY(redCells(Form6).isEmpty());
        QCOMPARE(text(Form6), layout(MatrixOf({{2, 2}, {3, 5}})));
    }

    // The 3 x 3 example of the README: three-digit entries whose determinant,
    // -3940265694, wraps to 354701602. Every text fits; with KV_SCREENSHOT_DIR
    // set (scripts/screenshot_exact.sh, on a real X server with a window
    // manager) the main window is photographed there as exact.png.
    // The steps' arrow and minus come from the report's own fixed-pitch font,
    // not from a fallback of another size, and a matrix's signs are the same
    // minus as the steps'.
    void oneFontAndOneMinusForTheSteps() {
        kv::MatA = MatrixOf({{2, 1}, {1, 1}});
        kv::ui::showExact();
        const QFont font = control<QPlainTextEdit*>("reportText")->font();
        const QFontMetrics fm(font);
        for (const char32_t c : QStringLiteral("←↔−·₁₂₃⁻¹").toUcs4()) {
            QVERIFY2(fm.inFontUcs4(c), qPrintable(font.family()));
        }
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("il1/")),
                 fm.horizontalAdvance(QStringLiteral("WM0-")));
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        QVERIFY(calculate());
        const QString shown = windowText();
        QVERIFY(shown.contains(QStringLiteral("С₁ ← С₁ − ")));
        QVERIFY(shown.contains(QStringLiteral("  −1")));
        QVERIFY(!shown.contains(QRegularExpression(QStringLiteral("(^|[ (|=/])-[0-9]"))));
    }

    void wrappingExampleOnScreen() {
        Form1->resize(1000, 660);
        kv::MatA = MatrixOf({{999, -998, 997}, {-996, 995, 994}, {993, 992, -991}});
        kv::MatB = MatrixOf({{1}, {2}, {3}});
        kv::ui::showWritten(kv::MatA);
        Form4->subWindow()->move(0, 0);
        Form1->ExactClick();
        kv::ui::exactWindow->parentWidget()->setGeometry(340, 110, 640, 470);
        QVERIFY(calculate());
        QCOMPARE(label(Form4), QStringLiteral("⚠ Определитель вне 32 бит"));
        QVERIFY(windowText().startsWith("Обратная матрица: методом Гаусса–Жордана\n"));
        QVERIFY(windowText().contains("A⁻¹ = ["));
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetGauss);
        QVERIFY(calculate());
        QVERIFY(windowText().contains("det A = −3940265694\n"
                                      "По модулю 2³² (так его показывают окна): 354701602\n"));
        // No text of the window is cut: the buttons' captions, the busy
        // label, the hint, and the longest line of the report fits the area.
        for (const char* name :
             {"computeButton", "copyAllButton", "copyMatrixButton", "copyLatexButton"}) {
            auto* b = control<QPushButton*>(name);
            QVERIFY2(b->width() >= b->sizeHint().width(), name);
        }
        auto* hint = control<QLabel*>("sourceNote");
        QVERIFY(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->width());
        QVERIFY(pageFits());
        photograph(Form1->frameGeometry(), QStringLiteral("exact.png"));
    }

    // The README's 3 x 3 inverse step by step: the window tall enough for the
    // answers and the start of the trace; photographed as steps.png.
    void inverseStepsOnScreen() {
        Form1->resize(1000, 760);
        kv::MatA = MatrixOf({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}});
        kv::MatB = MatrixOf({{4}, {5}, {6}});
        Form1->ExactClick();
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(kv::ui::exactWindow->parentWidget());
        sub->setGeometry(10, 10, 620, 640);
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        QVERIFY(calculate());
        QVERIFY(windowText().contains("\nХод решения: Обратная матрица: методом Гаусса–Жордана\n"));
        QVERIFY(windowText().contains(
            "Слева получилась единичная матрица, справа — обратная матрица A⁻¹.\n"));
        QVERIFY(windowText().endsWith("Верно: A·A⁻¹ = E.\n"));
        // Every line of the trace fits the page's width.
        QVERIFY(pageFits());
        QCOMPARE(control<QCheckBox*>("showStepsCheck")->width() >=
                     control<QCheckBox*>("showStepsCheck")->sizeHint().width(),
                 true);
        QVERIFY(control<QToolButton*>("copyTraceButton")->width() >=
                control<QToolButton*>("copyTraceButton")->sizeHint().width());
        // The trace from its heading on, the answers above it in sight.
        QVERIFY(scrollPageTo("Ход решения", 3));
        photograph(QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size()), QStringLiteral("steps.png"));
    }

    // The eigenvalues of a defective block and a complex pair, drawn beside
    // their list: eigen.png.
    void eigenvaluesOnScreen() {
        kv::MatA = MatrixOf({{2, 1, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, -2}, {0, 0, 1, 3}});
        taskOnScreen(kv::ExactTask::Eigen, nullptr, QStringLiteral("eigen.png"));
        auto* plane = control<kv::ui::EigenPlane*>("eigenPlane");
        QVERIFY(plane->isVisible());
        using P = kv::ui::EigenPlane::Point;
        QCOMPARE(plane->points(), (std::vector<P>{{{2, -1}, 1}, {{2, 0}, 2}, {{2, 1}, 1}}));
    }

    // The general solution of a system with two free unknowns: general.png.
    void generalSolutionOnScreen() {
        kv::MatA = MatrixOf({{1, 2, 1, 1}, {2, 4, 0, 2}, {3, 6, 1, 3}});
        kv::MatB = MatrixOf({{2}, {2}, {4}});
        taskOnScreen(kv::ExactTask::SystemGeneral, "Фундаментальная система",
                     QStringLiteral("general.png"));
        QVERIFY(windowText().contains("x = x₀ + t₁·v₁ + t₂·v₂ = "));
    }

    // An order-4 determinant expanded along its column of zeros: laplace.png.
    void laplaceOnScreen() {
        kv::MatA = MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
        taskOnScreen(kv::ExactTask::DetLaplace, nullptr, QStringLiteral("laplace.png"));
        QVERIFY(windowText().contains("det A = (−1)·(−30) = 30"));
    }

    // The line of the expansion as a teacher asks for it, the best one first
    // and marked; the matrix method's two ways to A⁻¹; no list elsewhere.
    void choicesBesideTheTask() {
        kv::MatA = MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
        Form1->ExactClick();
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetLaplace);
        auto* choice = control<QComboBox*>("choiceCombo");
        QVERIFY(choice->isVisibleTo(kv::ui::exactWindow));
        QCOMPARE(control<QLabel*>("choiceLabel")->text(), QStringLiteral("Разложить:"));
        QCOMPARE(choice->count(), 9);
        QCOMPARE(choice->itemText(0),
                 QStringLiteral("по лучшей линии — столбцу 2 (больше всего нулей)"));
        QVERIFY(calculate());
        QVERIFY(windowText().contains("Разложим по столбцу 2 — лучшая линия"));
        choice->setCurrentIndex(1);
        QVERIFY(calculate());
        QVERIFY(windowText().contains(
            "Разложим по строке 1, как задано (больше всего нулей — в столбце 2)."));
        QVERIFY(windowText().contains("det A = 1·25 + 2·(−5) + 1·15 = 25 − 10 + 15 = 30"));
        kv::MatA = MatrixOf({{2, 1}, {7, 4}});
        kv::MatB = MatrixOf({{1}, {2}});
        kv::ui::exactWindow->selectTask(kv::ExactTask::SystemMatrix);
        QCOMPARE(control<QLabel*>("choiceLabel")->text(), QStringLiteral("A⁻¹:"));
        QCOMPARE(choice->count(), 2);
        choice->setCurrentIndex(1);
        QVERIFY(calculate());
        QVERIFY(windowText().contains("Найдём A⁻¹ через союзную матрицу."));
        QVERIFY(windowText().contains("Верно: A·x = B."));
        kv::ui::exactWindow->selectTask(kv::ExactTask::Rank);
        QVERIFY(!choice->isVisibleTo(kv::ui::exactWindow));
    }

    // The written-out methods at 1920 × 1080, for the help.
    void charPolyOnScreen() {
        kv::MatA = MatrixOf({{2, 0, 0}, {0, 3, 4}, {0, 4, 9}});
        methodOnScreen(kv::ExactTask::Polynomials, nullptr, QStringLiteral("method-charpoly.png"));
        QVERIFY(windowText().contains(
            "det(λE − A) = λ³ − 14λ² + 51λ − 54 − (16λ − 32) = λ³ − 14λ² + 35λ − 22"));
    }
    void minPolyOnScreen() {
        kv::MatA = MatrixOf({{1, 1, 0}, {0, 1, 0}, {0, 0, 2}});
        methodOnScreen(kv::ExactTask::Polynomials, "m(λ) — многочлен наименьшей",
                       QStringLiteral("method-minpoly.png"));
        QVERIFY(windowText().contains("m(λ) = (λ − 1)²(λ − 2) = λ³ − 4λ² + 5λ − 2"));
    }
    void radicalsOnScreen() {
        kv::MatA = MatrixOf({{2, 0, 0}, {0, 2, -3}, {0, 3, 2}});
        methodOnScreen(kv::ExactTask::Eigen, nullptr, QStringLiteral("method-radicals.png"));
        QVERIFY(windowText().contains("λ₂ = 2 + 3i: "));
        QVERIFY(windowText().contains("Верно: A·v = (2 + 3i)·v."));
    }
    void adjugateOnScreen() {
        kv::MatA = MatrixOf({{2, -1, 0}, {1, 3, 4}, {0, 5, -2}});
        methodOnScreen(kv::ExactTask::InverseAdjugate, "Ã = (A",
                       QStringLiteral("method-adjugate.png"));
        QVERIFY(windowText().contains("Верно: A·A⁻¹ = E."));
    }
    void cramerOnScreen() {
        kv::MatA = MatrixOf({{2, 1, -1}, {1, 3, 2}, {3, -1, 1}});
        kv::MatB = MatrixOf({{1}, {13}, {6}});
        methodOnScreen(kv::ExactTask::SystemCramer, nullptr, QStringLiteral("method-cramer.png"));
        QVERIFY(windowText().contains("x₁ = D₁/D = 35/25 = 7/5"));
    }
    void matrixMethodOnScreen() {
        kv::MatA = MatrixOf({{2, 1}, {7, 4}});
        kv::MatB = MatrixOf({{1}, {2}});
        methodOnScreen(kv::ExactTask::SystemMatrix, nullptr, QStringLiteral("method-matrix.png"),
                       1);
        QVERIFY(windowText().contains("x₂ = (−7)·1 + 2·2 = −3"));
    }
    void inconsistentOnScreen() {
        kv::MatA = MatrixOf({{1, 1, 1}, {2, 2, 2}, {1, -1, 0}});
        kv::MatB = MatrixOf({{1}, {5}, {0}});
        methodOnScreen(kv::ExactTask::SystemGeneral, nullptr,
                       QStringLiteral("method-inconsistent.png"));
        QVERIFY(windowText().contains("0 = 3: система несовместна."));
    }
    void laplaceRowOnScreen() {
        kv::MatA = MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
        methodOnScreen(kv::ExactTask::DetLaplace, nullptr, QStringLiteral("method-laplace-row.png"),
                       1);
        QVERIFY(windowText().contains("Разложим по строке 1, как задано"));
    }
    void smithOnScreen() {
        kv::MatA = MatrixOf({{2, 4, 4}, {-6, 6, 12}, {10, -4, -16}});
        methodOnScreen(kv::ExactTask::NormalForms, "Шаг 6.", QStringLiteral("method-smith.png"));
        QVERIFY(windowText().contains("Совпадает с диагональю S — верно."));
    }
    void powerCheckOnScreen() {
        kv::MatA = MatrixOf({{1, 1}, {0, 1}});
        Form1->ExactClick();
        control<QSpinBox*>("powerSpin")->setValue(3);
        methodOnScreen(kv::ExactTask::Power, nullptr, QStringLiteral("method-power.png"));
        QVERIFY(windowText().contains("Верно: A²·A = A³."));
    }

    void trace_data() {
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("expected"); // the window's text after the answers
        const kv::TMatrix none;
        QTest::newRow("inverse of 2 x 2")
            << MatrixOf({{2, 1}, {1, 1}}) << none << 1
            << "Ход решения: Обратная матрица: методом Гаусса–Жордана\n"
               "Приводим [A | E] к виду [E | A⁻¹].\n"
               "Исходная матрица:\n[ 2    1  |     1   0 ]\n[ 1    1  |     0   1 ]\n"
               "Шаг 1. Строку 1 умножим на 1/2    С₁ ← 1/2·С₁\n"
               "[ 1  1/2  |   1/2   0 ]\n[ 1    1  |     0   1 ]\n"
               "Шаг 2. К строке 2 прибавим строку 1, умноженную на −1    С₂ ← С₂ − С₁\n"
               "[ 1  1/2  |   1/2   0 ]\n[ 0  1/2  |  −1/2   1 ]\n"
               "Шаг 3. Строку 2 умножим на 2    С₂ ← 2·С₂\n"
               "[ 1  1/2  |   1/2   0 ]\n[ 0    1  |    −1   2 ]\n"
               "Шаг 4. К строке 1 прибавим строку 2, умноженную на −1/2    С₁ ← С₁ − 1/2·С₂\n"
               "[ 1    0  |     1  −1 ]\n[ 0    1  |    −1   2 ]\n"
               "Слева получилась единичная матрица, справа — обратная матрица A⁻¹.\n"
               "Проверка: произведение A на найденную обратную должно быть единичной "
               "матрицей.\n"
               "A·A⁻¹ = [ 2  1 ]·[  1  −1 ] = [ 1  0 ]\n"
               "        [ 1  1 ] [ −1   2 ]   [ 0  1 ]\n"
               "Верно: A·A⁻¹ = E.\n";
        QTest::newRow("determinant with a swap")
            << MatrixOf({{0, 1}, {2, 3}}) << none << 0
            << "Ход решения: Определитель: методом Гаусса\nПриводим A к треугольному виду.\n"
               "Исходная матрица:\n[ 0  1 ]\n[ 2  3 ]\n"
               "Шаг 1. Поменяем местами строки 1 и 2    С₁ ↔ С₂\n[ 2  3 ]\n[ 0  1 ]\n"
               "Перестановок строк: 1. Определитель равен произведению чисел на диагонали, "
               "взятому с обратным знаком:\ndet A = −2\n";
        QTest::newRow("singular inverse ends early")
            << MatrixOf({{1, 2}, {2, 4}}) << none << 1
            << "Ход решения: Обратная матрица: методом Гаусса–Жордана\n"
               "Приводим [A | E] к виду [E | A⁻¹].\n"
               "Исходная матрица:\n[ 1  2  |   1  0 ]\n[ 2  4  |   0  1 ]\n"
               "Шаг 1. К строке 2 прибавим строку 1, умноженную на −2    С₂ ← С₂ − 2·С₁\n"
               "[ 1  2  |   1  0 ]\n[ 0  0  |  −2  1 ]\n"
               "Ведущего элемента в столбце не нашлось: матрица A вырождена, обратной матрицы "
               "нет.\n";
        QTest::newRow("system")
            << MatrixOf({{1, 1}, {1, -1}}) << MatrixOf({{3}, {1}}) << 2
            << "Ход решения: Система A·x = B: общее решение и ФСР\n"
               "Приводим [A | B] к упрощённому ступенчатому виду.\n"
               "Исходная матрица:\n[ 1   1  |   3 ]\n[ 1  −1  |   1 ]\n"
               "Шаг 1. К строке 2 прибавим строку 1, умноженную на −1    С₂ ← С₂ − С₁\n"
               "[ 1   1  |   3 ]\n[ 0  −2  |  −2 ]\n"
               "Шаг 2. Строку 2 умножим на −1/2    С₂ ← −1/2·С₂\n[ 1   1  |   3 ]\n[ 0   1  |   1 "
               "]\n"
               "Шаг 3. К строке 1 прибавим строку 2, умноженную на −1    С₁ ← С₁ − С₂\n"
               "[ 1   0  |   2 ]\n[ 0   1  |   1 ]\n"
               "Матрица приведена к упрощённому ступенчатому виду.\n"
               "Проверка: частное решение удовлетворяет системе, векторы ФСР — однородной "
               "системе.\n"
               "A·x₀ = [ 1   1 ]·[ 2 ] = [ 3 ]\n"
               "       [ 1  −1 ] [ 1 ]   [ 1 ]\n"
               "Верно: A·x₀ = B.\n";
    }
    void trace() {
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        QFETCH(int, task);
        QFETCH(QString, expected);
        openTraced(a, b, task);
        QVERIFY(calculate());
        // Without the switch, the answers alone.
        QVERIFY(!windowText().contains("Ход решения"));
        const QString answers = windowText();
        QVERIFY(!control<QToolButton*>("copyTraceButton")->isEnabled());
        control<QCheckBox*>("showStepsCheck")->click();
        QVERIFY(calculate());
        QCOMPARE(windowText(), answers + "\n" + expected);
        QVERIFY(control<QToolButton*>("copyTraceButton")->isEnabled());
        // The copy is the trace without its heading line.
        control<QToolButton*>("copyTraceButton")->click();
        QCOMPARE(QApplication::clipboard()->text(), expected.mid(expected.indexOf('\n') + 1));
    }

    // A trace that cannot be made is refused before any work, in Russian,
    // from the table of tasks: the report area says why, under the task.
    void traceRefused_data() {
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("expected");
        const kv::TMatrix none;
        QTest::newRow("determinant of a non-square A")
            << MatrixOf({{1, 2, 3}}) << none << 0
            << "Определитель: методом Гаусса\n"
               "Для этой задачи нужна квадратная матрица A, а она 1 × 3.\n";
        QTest::newRow("system without B")
            << MatrixOf({{1, 2}, {3, 4}}) << none << 2
            << "Система A·x = B: общее решение и ФСР\n"
               "Матрица B не существует: систему A·x = B не решить.\n";
        QTest::newRow("order 21")
            << bigEntries(21) << none << 1
            << "Обратная матрица: методом Гаусса–Жордана\n"
               "Ход решения выписывается для матриц размером до 20 × 20; снимите флажок "
               "«Показать ход решения», чтобы получить ответ.\n";
        QTest::newRow("rank with steps and no A")
            << none << none << 3 << "Ранг\nМатрица A не существует: считать нечего.\n";
    }
    void traceRefused() {
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        QFETCH(int, task);
        QFETCH(QString, expected);
        openTraced(a, b, task);
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        QVERIFY(calculate());
        QCOMPARE(windowText(), expected);
        QVERIFY(!windowText().contains("Расчёт не удался"));
        QVERIFY(!control<QToolButton*>("copyTraceButton")->isEnabled());
    }

    void traceCopiesAsLatex() {
        Form1->ExactClick();
        kv::MatA = MatrixOf({{0, 1}, {2, 3}});
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        kv::ui::exactWindow->selectTask(kv::ExactTask::DetGauss);
        QVERIFY(calculate());
        kv::ui::exactWindow->copyTraceLatex();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Приводим A к треугольному виду.\n\nИсходная матрица:\n\n"
                                "\\[\n\\left(\\begin{array}{cc}\n0 & 1 \\\\\n2 & 3\n"
                                "\\end{array}\\right)\n\\]\n"
                                "Шаг 1. Поменяем местами строки 1 и 2    С$_{1}$ "
                                "$\\leftrightarrow $ С$_{2}$\n\n"
                                "\\[\n\\left(\\begin{array}{cc}\n2 & 3 \\\\\n0 & 1\n"
                                "\\end{array}\\right)\n\\]\n"
                                "Перестановок строк: 1. Определитель равен произведению чисел на "
                                "диагонали, взятому с обратным знаком:\n\n"
                                "\\[\n\\det A = -2\n\\]\n"));
        // Fractions as \dfrac with room between the rows, the augmented
        // matrix with its bar.
        kv::MatA = MatrixOf({{2, 1}, {1, 1}});
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        QVERIFY(calculate());
        kv::ui::exactWindow->copyTraceLatex();
        QVERIFY(QApplication::clipboard()->text().contains(
            "Шаг 1. Строку 1 умножим на 1/2    С$_{1}$ $\\leftarrow $ 1/2$\\cdot $С$_{1}$\n\n"
            "\\[\n\\left(\\begin{array}{cc|cc}\n"
            "1 & \\dfrac{1}{2} & \\dfrac{1}{2} & 0 \\\\[6pt]\n1 & 1 & 0 & 1\n"
            "\\end{array}\\right)\n\\]\n"));
    }

    void traceAboveOrderTenIsCopiedNotShown() {
        Form1->ExactClick();
        kv::TMatrix m;
        m.Rows = m.Cols = 11;
        for (int r = 1; r <= 11; ++r) {
            for (int c = 1; c <= 11; ++c) {
                m.at(r, c) = r == c ? 30 : (r + c) % 3; // diagonally dominant: not singular
            }
        }
        kv::MatA = m;
        control<QCheckBox*>("showStepsCheck")->setChecked(true);
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        QVERIFY(calculate());
        const QString shown = windowText();
        QVERIFY(shown.endsWith(
            "\nХод решения: Обратная матрица: методом Гаусса–Жордана\n113 шагов: слишком длинно "
            "для экрана (он выписывается до порядка 10). Ход решения копирует кнопка «Копировать "
            "ход решения».\n"));
        QVERIFY(!shown.contains("Шаг 1."));
        control<QToolButton*>("copyTraceButton")->click();
        const QString trace = QApplication::clipboard()->text();
        QCOMPARE(trace, QString::fromStdString(kv::CopyMethodText(kv::ui::exactWindow->result())));
        QVERIFY(trace.startsWith("Приводим [A | E] к виду [E | A⁻¹].\nИсходная матрица:\n"));
        QVERIFY(trace.contains("Слева получилась единичная матрица, справа — обратная матрица "
                               "A⁻¹.\n"));
        QVERIFY(trace.endsWith("Верно: A·A⁻¹ = E.\n"));
        // The whole text holds it too.
        QVERIFY(
            QString::fromStdString(kv::CopyText(kv::ui::exactWindow->result())).endsWith(trace));
    }

    // The marks as X draws them: the view of C with both warnings, the
    // linear-system window with its mark; saved as wrapmarks_c.png and
    // wrapmark_system.png with KV_SCREENSHOT_DIR set.
    void wrapMarksOnScreen() {
        kvtest::showWrapMarks();
        const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(Form6->subWindow()->grab().save(QDir(dir).filePath("wrapmarks_c.png")));
            QVERIFY(Form8->parentWidget()->grab().save(QDir(dir).filePath("wrapmark_system.png")));
        }
    }

    void linearSystemMark_data() {
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        QTest::addColumn<bool>("marked");
        QTest::newRow("small") << MatrixOf({{2, 1}, {1, 3}}) << MatrixOf({{1}, {2}}) << false;
        QTest::newRow("D wraps") << kvtest::Wrapping3 << MatrixOf({{1}, {2}, {3}}) << true;
        // D = 65536 fits; Dc1 = 2^32 does not.
        QTest::newRow("only Dc1 wraps")
            << MatrixOf({{1, 0}, {0, 65536}}) << MatrixOf({{65536}, {1}}) << true;
        // D = 2^32 is 0 modulo 2^32: refused, but not singular.
        QTest::newRow("D wraps to 0")
            << MatrixOf({{65536, 0}, {0, 65536}}) << MatrixOf({{1}, {1}}) << true;
        // D = 0 truly, Dc1 = 2^32 - 2.
        QTest::newRow("singular, Dc1 wraps")
            << MatrixOf({{1, 1}, {1, 1}}) << MatrixOf({{Max32}, {-Max32}}) << true;
        QTest::newRow("singular, nothing wraps")
            << MatrixOf({{1, 1}, {1, 1}}) << MatrixOf({{1}, {2}}) << false;
        QTest::newRow("order 30, large") << bigEntries(30) << bigEntries(30) << true;
    }
    void linearSystemMark() {
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        QFETCH(bool, marked);
        if (b.Cols > 1) {
            b.Cols = 1;
        }
        kv::MatA = a;
        kv::MatB = b;
        const QString before = kvtest::controls(Form8).RichEdit1->toPlainText();
        QSignalSpy shown(Form8, &TForm8::MarkShown);
        kvtest::controls(Form8).Button1->click();
        if (Form8->markPending()) {
            QVERIFY(shown.wait(60'000));
        }
        QCOMPARE(Form8->wrapMark()->isVisible(), marked);
        if (marked) {
            QVERIFY(Form8->wrapMark()->toolTip().contains("«Точный расчёт»"));
            const QFontMetrics fm(Form8->wrapMark()->font());
            QVERIFY(fm.horizontalAdvance(Form8->wrapMark()->text()) <= Form8->wrapMark()->width());
        }
        // The solution's text is what the solver gives, mark or not.
        const auto result = kv::CramerText(a, b);
        if (const auto* s = std::get_if<std::string>(&result)) {
            QCOMPARE(Form8->text(), QString::fromStdString(*s));
        } else {
            QCOMPARE(kvtest::controls(Form8).RichEdit1->toPlainText(), before);
        }
    }
};

KV_TEST_MAIN(TestExact)
#include "test_exact.moc"
