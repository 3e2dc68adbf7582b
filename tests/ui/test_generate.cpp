// "Сгенерировать…" of the editor: the dialog's fields, the exercises it makes
// (checked against the exact answers), what lands in the editor and in B,
// and the requests it cannot meet, said in the dialog.

#include "shelltest.h"

#include "ui/Unit2.h"
#include "ui/Unit5.h"
#include "ui/clipboard.h"
#include "ui/generatedialog.h"

#include "exact/algebra.h"
#include "exact/exact.h"
#include "exact/generate.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <cstdlib>
#include <variant>

using kvtest::newEditor;

namespace {

// The dialog of the editor's command, open.
kv::ui::GenerateDialog* openDialog(TForm2* e) {
    e->findChild<QAction*>(QStringLiteral("GenerateMatrix"))->trigger();
    auto* d = e->findChild<kv::ui::GenerateDialog*>();
    // A loaded machine can take longer than the default five seconds to show it.
    if (d != nullptr && !QTest::qWaitForWindowExposed(d, 60000)) {
        return nullptr;
    }
    return d;
}

// The index kind selects 0 for a determinant, 1 for a rank, 2 for a system, and value is read
// accordingly: the determinant, the rank, or the largest absolute value of an unknown.
void fill(kv::ui::GenerateDialog* d, int kind, int rows, int cols, const QString& value, int maxAbs,
          const QString& seed) {
    d->kindBox()->setCurrentIndex(kind);
    d->rowsBox()->setValue(rows);
    d->colsBox()->setValue(cols);
    d->valueField()->setText(value);
    d->maxAbsBox()->setValue(maxAbs);
    d->seedField()->setText(seed);
}

void press(kv::ui::GenerateDialog* d) {
    d->findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
}

// The bound is inclusive and indices start at 1. A matrix with no rows or columns passes, so
// callers check the size as well.
bool within(const kv::TMatrix& m, int maxAbs) {
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            if (std::abs(m.at(r, c)) > maxAbs) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestGenerate : public kvtest::ProgramTest {
    Q_OBJECT

protected:
    // Every test here works in the generator's window-modal dialog on
    // purpose; on a loaded machine that can take longer than the watchdog's
    // default grace, so it waits up to 30 s of modal time before it steps in.
    void setUp() override { fx->watchdog.expectModal(150); }

private slots:
    // Beside the editor's designed controls: in its text area's menu and on
    // Ctrl+G, so the layout keeps every control in place.
    void commandInTheMenuAndOnAShortcut() {
        TForm2* e = newEditor();
        auto* action = e->findChild<QAction*>(QStringLiteral("GenerateMatrix"));
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), QStringLiteral("Сгенерировать…"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        // The menu is owned here and deleted at the end of the test; the action is a child of the
        // editor and outlives it.
        const std::unique_ptr<QMenu> menu(
            kv::ui::contextMenu(kvtest::controls(e).RichEdit1, QPoint(4, 4)));
        QVERIFY(menu->actions().contains(action));
        // Real key events are sent, which also proves that the shortcut is active in the editor's
        // window; trigger() would bypass that.
        QTest::keySequence(e, QKeySequence(Qt::CTRL | Qt::Key_G));
        auto* d = e->findChild<kv::ui::GenerateDialog*>();
        QVERIFY(d != nullptr);
        QVERIFY(d->isVisible());
        // The seed is shown, a whole number, and "Новое" draws another.
        bool ok = false;
        const QString seed = d->seedField()->text();
        seed.toULongLong(&ok);
        QVERIFY(ok);
        d->findChild<QPushButton*>(QStringLiteral("reseedButton"))->click();
        QVERIFY(d->seedField()->text() != seed);
        d->reject();
    }

    void determinantExercise() {
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        QVERIFY(d != nullptr);
        // The 1 for columns has no effect: a determinant needs a square matrix, so the hidden
        // field is ignored and 4 rows give 4 by 4.
        fill(d, 0, 4, 1, QStringLiteral("-7"), 9, QStringLiteral("42"));
        QVERIFY(!d->colsBox()->isVisible());
        press(d);
        QVERIFY(!d->isVisible());
        const kv::TMatrix m = e->matrix();
        QCOMPARE(int{m.Rows}, 4);
        QCOMPARE(int{m.Cols}, 4);
        QCOMPARE(kv::ExactDet(m), std::string("-7"));
        QVERIFY(within(m, 9));
        QCOMPARE(kvtest::controls(e).Edit1->text(), QStringLiteral("4"));
        QCOMPARE(kvtest::controls(e).Edit2->text(), QStringLiteral("4"));
        QCOMPARE(kvtest::shownText(e), QString::fromStdString(kv::LayoutText(m)));
        // The same seed and conditions: the same matrix.
        QCOMPARE(m, kv::GenerateWithDet(4, -7, 9, 42));
        // A closed dialog can remain a child of the editor until the event loop deletes it.
        // Without this wait openDialog could find the old one instead of the new.
        QTRY_VERIFY(e->findChild<kv::ui::GenerateDialog*>() == nullptr);
        auto* again = openDialog(e);
        // The last conditions are kept; the seed is new.
        QCOMPARE(again->rowsBox()->value(), 4);
        QCOMPARE(again->valueField()->text(), QStringLiteral("-7"));
        QVERIFY(again->seedField()->text() != QStringLiteral("42"));
        again->reject();
    }

    void rankExercise() {
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        QVERIFY(d != nullptr);
        fill(d, 1, 3, 5, QStringLiteral("2"), 5, QStringLiteral("7"));
        QVERIFY(d->colsBox()->isVisible());
        press(d);
        const kv::TMatrix m = e->matrix();
        QCOMPARE(int{m.Rows}, 3);
        QCOMPARE(int{m.Cols}, 5);
        QCOMPARE(kv::ExactRank(m), 2);
        QVERIFY(within(m, 5));
    }

    // Determinants once refused: made, past the digit block's reach.
    void determinantsPastTheDigitBlock() {
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        fill(d, 0, 3, 1, QStringLiteral("4"), 1, QStringLiteral("3"));
        press(d);
        QVERIFY(!d->isVisible());
        QCOMPARE(kv::ExactDet(e->matrix()), std::string("4"));
        QVERIFY(within(e->matrix(), 1));
    }

    // A system fills the editor with A and puts b into an empty B, shown in
    // its view; the dialog stays open and shows the solution.
    void systemExercise() {
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        QVERIFY(d != nullptr);
        QVERIFY(!d->rightSideBox()->isVisible());
        fill(d, 2, 3, 1, QStringLiteral("5"), 9, QStringLiteral("2026"));
        QVERIFY(d->rightSideBox()->isVisible());
        press(d);
        QVERIFY(d->isVisible());
        QVERIFY(fx->msgs.shown.isEmpty());
        const kv::TMatrix a = e->matrix();
        QCOMPARE(int{a.Rows}, 3);
        QCOMPARE(int{kv::MatB.Rows}, 3);
        QCOMPARE(int{kv::MatB.Cols}, 1);
        QVERIFY(Form5->isVisible());
        QCOMPARE(kvtest::text(Form5), QString::fromStdString(kv::LayoutText(kv::MatB)));
        const kv::ExactSolution s = kv::ExactSolve(a, kv::MatB);
        QCOMPARE(s.kind, kv::ExactSolution::Kind::Unique);
        QStringList parts;
        for (const kv::Fraction& x : s.x) {
            QCOMPARE(x.den, std::string("1"));
            QVERIFY(std::abs(std::stoll(x.num)) <= 5);
            parts.append(QString::fromStdString(x.num).replace(QLatin1Char('-'), QChar(0x2212)));
        }
        QVERIFY(d->solutionLabel()->isVisible());
        QCOMPARE(d->solutionLabel()->text(),
                 QStringLiteral("Решение: x = (%1)").arg(parts.join(QStringLiteral(", "))));
        QVERIFY(within(a, 9));
        d->reject();
    }

    // Before b replaces a matrix in B the user is asked: "Да" replaces it,
    // "Нет" puts b into a new editor, "Отмена" changes nothing.
    void systemAsksBeforeReplacingB_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(kv::ui::Answer::Yes);
        QTest::newRow("new editor") << int(kv::ui::Answer::No);
        QTest::newRow("cancel") << int(kv::ui::Answer::Cancel);
    }
    void systemAsksBeforeReplacingB() {
        QFETCH(int, answer);
        const kv::TMatrix kept = kvtest::MatrixOf({{1, 2}, {3, 4}});
        kv::MatB = kept;
        TForm2* e = newEditor();
        const kv::TMatrix before = e->matrix();
        auto* d = openDialog(e);
        fill(d, 2, 4, 1, QStringLiteral("3"), 9, QStringLiteral("11"));
        fx->msgs.answers.enqueue(static_cast<kv::ui::Answer>(answer));
        press(d);
        QCOMPARE(fx->msgs.shown.size(), 1);
        QCOMPARE(fx->msgs.shown[0].kind, kvtest::Shown::Box);
        QVERIFY(fx->msgs.shown[0].text.contains(QStringLiteral("Заменить")));
        const auto made = std::get<kv::GeneratedSystem>(kv::TryGenerateSystem(4, 9, 3, 11));
        if (answer == int(kv::ui::Answer::Cancel)) {
            QCOMPARE(kv::MatB, kept);
            QCOMPARE(e->matrix(), before);
            QVERIFY(!d->solutionLabel()->isVisible());
        } else if (answer == int(kv::ui::Answer::Yes)) {
            QCOMPARE(kv::MatB, made.b);
            QCOMPARE(e->matrix(), made.a);
        } else {
            QCOMPARE(kv::MatB, kept);
            QCOMPARE(e->matrix(), made.a);
            auto* other = TForm2::owner();
            QVERIFY(other != nullptr && other != e);
            QCOMPARE(other->matrix(), made.b);
        }
        d->reject();
    }

    // "в новый редактор" asks nothing, and is kept for the next run.
    void rightSideIntoANewEditorIsRemembered() {
        kv::MatB = kvtest::MatrixOf({{7}});
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        fill(d, 2, 2, 1, QStringLiteral("4"), 5, QStringLiteral("8"));
        d->rightSideBox()->setCurrentIndex(1);
        press(d);
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(kv::MatB, kvtest::MatrixOf({{7}}));
        const auto made = std::get<kv::GeneratedSystem>(kv::TryGenerateSystem(2, 5, 4, 8));
        QCOMPARE(TForm2::owner()->matrix(), made.b);
        d->reject();
        QTRY_VERIFY(e->findChild<kv::ui::GenerateDialog*>() == nullptr);
        auto* again = openDialog(e);
        QCOMPARE(again->rightSideBox()->currentIndex(), 1);
        QCOMPARE(kv::ui::settings()->value(QStringLiteral("generate/rightSide")).toInt(), 1);
        again->reject();
    }

    // Every field says what it is to a screen reader.
    void fieldsHaveAccessibleNames() {
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        d->kindBox()->setCurrentIndex(1);
        const QList<QWidget*> fields = {
            d->kindBox(),      d->rowsBox(),
            d->colsBox(),      d->valueField(),
            d->maxAbsBox(),    d->seedField(),
            d->rightSideBox(), d->findChild<QPushButton*>(QStringLiteral("reseedButton"))};
        for (QWidget* w : fields) {
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(d->rowsBox()->accessibleName(), QStringLiteral("Строк"));
        QCOMPARE(d->valueField()->accessibleName(), QStringLiteral("Ранг"));
        d->kindBox()->setCurrentIndex(0);
        QCOMPARE(d->rowsBox()->accessibleName(), QStringLiteral("Порядок"));
        QCOMPARE(d->valueField()->accessibleName(), QStringLiteral("Определитель"));
        d->reject();
    }

    // A bound on x that would carry b past 32 bits is narrowed, not refused.
    void largeSystemMadeWithinThirtyTwoBits() {
        TForm2* e = newEditor();
        auto* d = openDialog(e);
        fill(d, 2, 100, 1, QStringLiteral("2147483647"), 32767, QStringLiteral("1"));
        press(d);
        QVERIFY(!d->problemLabel()->isVisible());
        QCOMPARE(int{kv::MatB.Rows}, 100);
        for (std::int64_t x : d->solution()) {
            QVERIFY(std::abs(x) <= 655);
        }
        d->reject();
    }

    // What cannot be made is said in the dialog, which stays open; the
    // editor keeps its matrix.
    void requestsThatCannotBeMet_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("maxAbs");
        QTest::addColumn<QString>("problem");
        QTest::newRow("rank above the sizes")
            << 1 << 3 << 3 << "4" << 9 << "Ранг должен быть от 0 до 3 — меньшего из размеров.";
        QTest::newRow("determinant too large")
            << 0 << 2 << 2 << "100000000000000" << 1
            << "Такого определителя нет: при этом порядке и таких элементах он по модулю не "
               "больше 2.";
        QTest::newRow("determinant not found")
            << 0 << 4 << 4 << "15" << 1
            << "Такой определитель найти не удалось: любой до 4 при таких элементах получается "
               "всегда, больший — только поиском.";
        QTest::newRow("no value") << 0 << 2 << 2 << "" << 9 << "Определитель — нужно целое число.";
    }
    void requestsThatCannotBeMet() {
        QFETCH(int, kind);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QString, value);
        QFETCH(int, maxAbs);
        QFETCH(QString, problem);
        TForm2* e = newEditor();
        const kv::TMatrix before = e->matrix();
        auto* d = openDialog(e);
        QVERIFY(d != nullptr);
        fill(d, kind, rows, cols, value, maxAbs, QStringLiteral("1"));
        press(d);
        QVERIFY(d->isVisible());
        QVERIFY(d->problemLabel()->isVisible());
        QCOMPARE(d->problemLabel()->text(), problem);
        QCOMPARE(e->matrix(), before);
        d->reject();
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without it the meta-object would be missing at link time.
KV_TEST_MAIN(TestGenerate)
#include "test_generate.moc"
