// The main window: start-up, the command table, the five operations and the
// assignments, the "Окна" and help commands, the editors' commands and their
// bound, and the application's error box for a failure that escaped.

#include "shelltest.h"

#include "ui/application.h"
#include "ui/help.h"
#include "ui/sound.h"
#include "ui/subwindow.h"

#include "core/determinant.h"
#include "files/matrixfile.h"
#include "files/wave.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <stdexcept>

using kvtest::elements;
using kvtest::frontWindow;
using kvtest::layout;
using kvtest::MatrixOf;
using kvtest::panel;
using kvtest::Shown;
using kvtest::text;

// Drives the program's main window through its actions, keys and slots, then reads what came of
// it: the global matrices kv::MatA, kv::MatB and kv::MatC, the windows in the MDI area, and the
// messages, files and sounds recorded in the fixture fx. A typical test puts matrices into the
// globals, brings a known window to the front, fires one command, and compares both what should
// change and what should stay. The tables pass whole matrices as columns, which is why kv::TMatrix
// is declared to Qt's meta-type system here. The tests share process-wide state, so the current
// folder, the sound player and the help window are put back by the tests that change them.
Q_DECLARE_METATYPE(kv::TMatrix)

namespace {

// The warnings are compared word for word. With both matrices missing the table of refusals
// expects NoA, so A has to be looked at before B.
const QString NoA = QStringLiteral("Матрица A не существует");
const QString NoB = QStringLiteral("Матрица B не существует");
const QString SizesDiffer = QStringLiteral("Размеры матриц A и B не совпадают");
const QString CannotMultiply = QStringLiteral("Матрицы A и B нельзя перемножить");

// Finds an action by its object name, not its caption, since several menu items share a caption.
// An unknown name gives null, and the tests that trigger the result at once rely on the name being
// there; menuCommands and toolbar check the names themselves.
QAction* action(const char* name) {
    return Form1->findChild<QAction*>(QString::fromLatin1(name));
}

// The MDI area also holds the three matrix views and the system window. The cast gives null for
// their widgets, so the count covers editors alone and starts from zero however many fixed windows
// there are.
QList<QMdiSubWindow*> editorWindows() {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* sub : Form1->mdiArea()->subWindowList()) {
        if (qobject_cast<TForm2*>(sub->widget()) != nullptr) {
            out.append(sub);
        }
    }
    return out;
}

// A receiver whose handler of a user event fails the way a command can: the
// failure escapes the handler into the event loop.
class FailingReceiver : public QObject {
public:
    // The number picks the failure: 0 for an index out of range, 1 for a message that ends in a
    // full stop, and another value for one that does not. The rows of
    // escapedFailureReachesTheErrorBox_data use 0, 1 and 2.
    explicit FailingReceiver(int which) : which_(which) {}

protected:
    bool event(QEvent* e) override {
        // Qt sends objects events of its own as well; those go to the base class, so that the
        // failure comes from the posted event alone.
        if (e->type() != QEvent::User) {
            return QObject::event(e);
        }
        // The write to row 101 is itself expected to throw. If it did not, control would fall
        // through to the last throw, and the test would see "No space left on device." in place of
        // "Range check error."
        if (which_ == 0) {
            kv::TMatrix m;
            m.at(101, 1) = 1;
        } else if (which_ == 1) {
            throw std::runtime_error("Disk full.");
        }
        // This text has no full stop while the expected one has, so the row shows that the error
        // box adds it. "Disk full." shows that a full stop already there is not doubled.
        throw std::runtime_error("No space left on device");
    }

private:
    int which_;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, which the last test depends
// on. A slot whose name ends in _data fills the table for the slot of the same name, which then
// runs once for each row.
class TestMainWindow : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void startupCreatesTheSevenWindows() {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("KVILON"));
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->pos(), QPoint(31, 30));
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Kvilon"));
        QCOMPARE(kv::ui::Application::helpFile(), QStringLiteral("KVILON2_0.HLP"));

        QStringList children;
        // Creation order is asked for by name because both checks below depend on it: the list of
        // titles, and the place of each window in the cascade.
        for (QMdiSubWindow* sub : Form1->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            QVERIFY2(sub->isVisible() && !sub->isMinimized(), qPrintable(sub->windowTitle()));
            // The title is appended before the step is worked out, so size() - 1 is the window's
            // index from zero. The first window stands at (0, 0) and the fourth at three times
            // CascadeStep both ways.
            children.append(sub->widget()->windowTitle());
            // They cascade from the top left, every caption in sight.
            const int step = static_cast<int>(children.size() - 1) * kv::ui::CascadeStep;
            QCOMPARE(sub->pos(), QPoint(step, step));
        }
        // Four of the seven windows live in the MDI area. The main window and the two hidden ones
        // checked below, Form7 and k_DialogForm, make up the rest.
        QCOMPARE(children, (QStringList{"Матрица A", "Матрица B", "Окно ответа", "Решение СЛАУ"}));
        // A widget placed in an MDI area has its QMdiSubWindow as parent, so this says that the
        // window created last is the one in front.
        QCOMPARE(Form8->parentWidget(), static_cast<QWidget*>(frontWindow()));

        QCOMPARE(Form7->windowTitle(), QStringLiteral("Коротко о..."));
        QVERIFY(!Form7->isVisible());
        QCOMPARE(k_DialogForm->windowTitle(), QStringLiteral("Умножение матрицы на число"));
        QVERIFY(!k_DialogForm->isVisible());
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    void creationSetsFontSizeAndPlaysTheChime() {
        QCOMPARE(int{kv::EditFontSize}, 10);
        // The windows were made before the test body began, so the chime has already been
        // recorded. One entry means that making them played it once.
        QCOMPARE(fx->sound.played.size(), 1);
        QVERIFY(kv::ui::SndLoaded);
        const auto pcm = kv::parseWave(fx->sound.played.constFirst());
        // A failed QVERIFY returns from the slot, so the optional is not dereferenced below when
        // the bytes do not parse as a wave.
        QVERIFY(pcm.has_value());
        QCOMPARE(pcm->channels, std::uint16_t{1});
        QCOMPARE(pcm->bitsPerSample, std::uint16_t{16});
        QCOMPARE(pcm->sampleRate, std::uint32_t{11025});
        // One channel of 16 bits is 2 bytes a sample, hence the division by 2.0 before the rate.
        // For example, 79380 bytes are 39690 samples, and at 11025 a second they last 3.6 seconds,
        // inside the range accepted.
        const double seconds = pcm->sampleBytes / 2.0 / pcm->sampleRate;
        QVERIFY2(seconds > 3.4 && seconds < 3.8, qPrintable(QString::number(seconds)));
    }

    void soundPlaysWhileOnlyTheMainWindowIsBeingMade() {
        // The windows made for this test have played their chime already, so they are taken down
        // and made again with the witness listening.
        DestroyWindows();
        // Records which windows existed while the chime played.
        struct Witness final : kv::ui::SoundPlayer {
            // One entry is added for each call to playSync. Comparing the list with a single false
            // therefore checks two things at once: the chime played once, and none of the four
            // views existed at that moment.
            QList<bool> viewsExisted;
            // Starts as true so that a chime which did not play at all fails the check, rather
            // than passing for a hidden frame.
            bool frameShown = true;
            void playSync(const QByteArray&) override {
                // The form pointers are read while playSync runs, inside CreateWindows. After it
                // returns they are all set, and the order of creation could no longer be seen.
                viewsExisted.append(Form4 != nullptr || Form5 != nullptr || Form6 != nullptr ||
                                    Form8 != nullptr);
                const QWidgetList windows =
                    QApplication::topLevelWidgets(); // one list for both ends
                frameShown = std::any_of(windows.cbegin(), windows.cend(),
                                         [](QWidget* w) { return w->isVisible(); });
            }
        } witness;
        // The witness is a local object, so the fixture's player is put back before the first
        // check. A check that fails returns at once and would otherwise leave the program with the
        // address of an object that is gone.
        kv::ui::setSoundPlayer(&witness);
        CreateWindows();
        kv::ui::setSoundPlayer(&fx->sound);
        QCOMPARE(witness.viewsExisted, QList<bool>{false});
        QVERIFY(!witness.frameShown);
        QVERIFY(Form4 != nullptr && Form8 != nullptr && k_DialogForm != nullptr);
    }

    void closingTheMainWindowLetsTheSoundGo() {
        // With this attribute off, Qt leaves these two top-level windows out when it decides
        // whether the last window has closed, so one of them left open does not keep the program
        // running after the main window.
        QVERIFY(!Form7->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(!k_DialogForm->testAttribute(Qt::WA_QuitOnClose));
        // The close event is what releases the sound. The exit command ends the event loop without
        // it, and exitEndsTheEventLoopWithoutClosing checks that the sound is still held there.
        Form1->close();
        QVERIFY(!kv::ui::SndLoaded);
        QVERIFY(kv::ui::SndHandle == nullptr);
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    // Rows are keyed by object name because captions repeat: "Матрица A" belongs to A4, A5 and A1,
    // in three different menus. An empty shortcut means that the item must have none, and the last
    // column says whether it carries a picture.
    void menuCommands_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("picture");
        QTest::newRow("N2") << "N2"
                            << "Новая матрица"
                            << "Ctrl+N" << true;
        QTest::newRow("N4") << "N4"
                            << "Открыть..."
                            << "Ctrl+O" << true;
        QTest::newRow("N5") << "N5"
                            << "Выход"
                            << "" << false;
        QTest::newRow("AB1") << "AB1"
                             << "A+B"
                             << "F2" << true;
        QTest::newRow("AB2") << "AB2"
                             << "A-B"
                             << "F3" << true;
        QTest::newRow("BA1") << "BA1"
                             << "B-A"
                             << "F4" << true;
        QTest::newRow("kA1") << "kA1"
                             << "k*A"
                             << "F5" << true;
        QTest::newRow("kB1") << "kB1"
                             << "k*B"
                             << "F6" << true;
        QTest::newRow("AB3") << "AB3"
                             << "A*B"
                             << "F7" << true;
        QTest::newRow("BA2") << "BA2"
                             << "B*A"
                             << "F8" << true;
        QTest::newRow("N9") << "N9"
                            << "Решить СЛАУ"
                            << "F9" << true;
        QTest::newRow("ExactItem") << "ExactItem"
                                   << "Точный расчёт"
                                   << "Ctrl+E" << true;
        QTest::newRow("CheckItem") << "CheckItem"
                                   << "Проверка решения"
                                   << "Ctrl+K" << false;
        QTest::newRow("A3") << "A3"
                            << "Матрица B"
                            << "" << false;
        QTest::newRow("B3") << "B3"
                            << "Окно ответа"
                            << "" << false;
        QTest::newRow("A4") << "A4"
                            << "Матрица A"
                            << "" << false;
        QTest::newRow("N16") << "N16"
                             << "Окно ответа"
                             << "" << false;
        QTest::newRow("A5") << "A5"
                            << "Матрица A"
                            << "" << false;
        QTest::newRow("B4") << "B4"
                            << "Матрица B"
                            << "" << false;
        QTest::newRow("A1") << "A1"
                            << "Матрица A"
                            << "" << false;
        QTest::newRow("B1") << "B1"
                            << "Матрица B"
                            << "" << false;
        QTest::newRow("N10") << "N10"
                             << "Окно ответа"
                             << "" << false;
        QTest::newRow("N12") << "N12"
                             << "Содержание"
                             << "F1" << false;
        QTest::newRow("N13") << "N13"
                             << "О программе..."
                             << "" << false;
    }
    void menuCommands() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, picture);
        QAction* a = action(qPrintable(name));
        QVERIFY(a != nullptr);
        QCOMPARE(a->text(), caption);
        // The portable form spells keys the same way on all platforms and in all languages, so
        // "Ctrl+N" matches even though the interface is in Russian.
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
        QCOMPARE(!a->icon().isNull(), picture);
        // An action can be a child of the main window, and so be found by name, without having
        // been added to any widget. This catches an item that was created but not placed.
        QVERIFY2(!a->associatedObjects().isEmpty(), "the item is in no menu");
    }

    void menuTree() {
        // Separators become "-", so that the lists below fix the grouping of the items as well as
        // their order.
        const auto titles = [](const QList<QAction*>& actions) {
            QStringList out;
            for (QAction* a : actions) {
                out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
            }
            return out;
        };
        const QList<QAction*> top = Form1->menuBar()->actions();
        QCOMPARE(titles(top), (QStringList{"Файл", "Операции", "Прировнять", "Окна", "Справка"}));
        QCOMPARE(titles(top[0]->menu()->actions()),
                 (QStringList{"Новая матрица", "Открыть...", "Выход", "-", "Экспорт в PDF…",
                              "Печать…"}));
        // The submenus are reached by position in this list: ops[1] is the subtraction menu and
        // ops[2] the multiplication menu. An item inserted before them shifts both indices.
        const QList<QAction*> ops = top[1]->menu()->actions();
        QCOMPARE(titles(ops), (QStringList{"A+B", "Вычитание", "Умножение", "Решить СЛАУ",
                                           "Точный расчёт", "Проверка решения"}));
        QCOMPARE(titles(ops[1]->menu()->actions()), (QStringList{"A-B", "B-A"}));
        QCOMPARE(titles(ops[2]->menu()->actions()), (QStringList{"k*A", "k*B", "-", "A*B", "B*A"}));
        const QList<QAction*> assign = top[2]->menu()->actions();
        QCOMPARE(titles(assign), (QStringList{"Матрица A=", "Матрица B=", "Окно ответа="}));
        QCOMPARE(titles(assign[0]->menu()->actions()), (QStringList{"Матрица B", "Окно ответа"}));
        QCOMPARE(titles(assign[1]->menu()->actions()), (QStringList{"Матрица A", "Окно ответа"}));
        QCOMPARE(titles(assign[2]->menu()->actions()), (QStringList{"Матрица A", "Матрица B"}));
        // The three fixed items first, then the arrangements and the list of
        // the other open windows, filled when the menu opens.
        emit top[3]->menu()->aboutToShow();
        QCOMPARE(titles(top[3]->menu()->actions()).mid(0, 3),
                 (QStringList{"Матрица A", "Матрица B", "Окно ответа"}));
        // No editor is open in this test, so the list after the second separator holds the system
        // window alone. The three matrix views are left out of it, having their fixed items above.
        QCOMPARE(titles(top[3]->menu()->actions()).mid(3),
                 (QStringList{"-", "Каскадом", "Мозаикой", "-", "Решение СЛАУ"}));
        QCOMPARE(titles(top[4]->menu()->actions()), (QStringList{"Содержание", "О программе..."}));
    }

    void toolbar() {
        QToolBar* bar = kvtest::controls(Form1).ToolBar1;
        QStringList order;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) {
                order.append(QStringLiteral("|"));
                continue;
            }
            order.append(a->objectName());
            // The toolbar makes the button for an action itself, so the button's size can be read
            // only through widgetForAction.
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            QVERIFY(button != nullptr);
            QCOMPARE(button->size(), QSize(27, 25));
            QCOMPARE(bar->iconSize(), QSize(16, 16));
            QVERIFY(!a->icon().isNull());
            // The toolbar has actions of its own beside those of the menu. If a key were set on
            // both, Qt would treat it as ambiguous and trigger neither, so the keys belong to the
            // menu items.
            QVERIFY(a->shortcut().isEmpty());
        }
        QCOMPARE(order,
                 (QStringList{"ToolButton1", "ToolButton2", "|", "ToolButton3", "|", "ToolButton4",
                              "ToolButton5", "|", "ToolButton7", "ToolButton8", "|", "ToolButton9",
                              "ToolButton10", "|", "ToolButton11", "|", "ExactButton"}));
        // The hints are matched to the buttons by position, separators skipped. The object names
        // jump from ToolButton5 to ToolButton7, so the number in a name is not an index into this
        // list.
        const QStringList hints{"Новая матрица",   "Открыть матрицу", "Сложить A и B",
                                "Вычесть B из A",  "Вычесть A из B",  "Умножить k на A",
                                "Умножить k на B", "Умножить A на B", "Умножить B на A",
                                "Решить СЛАУ",     "Точный расчёт"};
        QStringList shown;
        for (QAction* a : bar->actions()) {
            if (!a->isSeparator()) {
                shown.append(a->toolTip());
            }
        }
        QCOMPARE(shown, hints);
    }

    // Every toolbar picture can be told from every other, the minus signs and
    // the crosses included (test_hidpi checks the same on a screen of scale 2).
    void toolbarPicturesDiffer() {
        QList<QAction*> buttons;
        for (QAction* a : kvtest::controls(Form1).ToolBar1->actions()) {
            if (!a->isSeparator()) {
                buttons.append(a);
            }
        }
        QCOMPARE(buttons.size(), 11); // the ten commands and "Точный расчёт"
        QList<QImage> pictures;
        for (QAction* a : buttons) {
            const QPixmap p = a->icon().pixmap(QSize(16, 16));
            QCOMPARE(p.size(), QSize(16, 16));
            // QImage counts images of different formats as unequal. Bringing them all to one
            // format makes a difference mean different pixels; without it two identical pictures
            // could pass.
            pictures.append(p.toImage().convertToFormat(QImage::Format_ARGB32));
        }
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            // Starting at i + 1 compares each pair once and no picture with itself: 55 pairs for
            // the eleven buttons.
            for (qsizetype j = i + 1; j < pictures.size(); ++j) {
                QVERIFY2(pictures[i] != pictures[j],
                         qPrintable(buttons[i]->objectName() + QStringLiteral(" = ") +
                                    buttons[j]->objectName()));
            }
        }
    }

    void operationRefusals_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<kv::TMatrix>("a");
        QTest::addColumn<kv::TMatrix>("b");
        QTest::addColumn<QString>("message");
        const kv::TMatrix none;
        const kv::TMatrix m23 = MatrixOf({{1, 2, 3}, {4, 5, 6}});
        const kv::TMatrix m32 = MatrixOf({{1, 2}, {3, 4}, {5, 6}});
        const kv::TMatrix m34 = MatrixOf({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
        const kv::TMatrix m42 = MatrixOf({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
        // Both matrices are missing in these rows, so the menu items and their toolbar buttons
        // must all name A, even those that compute B-A or B*A.
        for (const char* c : {"AB1", "AB2", "BA1", "AB3", "BA2", "ToolButton3", "ToolButton4",
                              "ToolButton5", "ToolButton9", "ToolButton10"}) {
            QTest::addRow("fresh %s", c) << c << none << none << NoA;
        }
        for (const char* c : {"AB1", "AB2", "BA1", "AB3", "BA2"}) {
            QTest::addRow("only A %s", c) << c << m23 << none << NoB;
        }
        // The shapes 2x3 and 3x2 hold six elements each, so a check that compared the number of
        // elements would let them through.
        for (const char* c : {"AB1", "AB2", "BA1"}) {
            QTest::addRow("sizes %s", c) << c << m23 << m32 << SizesDiffer;
        }
        // Each of these two pairs can be multiplied in the opposite order: 4x2 by 2x3 here, and
        // 2x3 by 3x4 in the next row. A command that took its operands the wrong way round would
        // give a product and no warning.
        QTest::newRow("2x3 * 4x2") << "AB3" << m23 << m42 << CannotMultiply;
        QTest::newRow("3x4 * 2x3") << "BA2" << m23 << m34 << CannotMultiply;
    }
    void operationRefusals() {
        QFETCH(QString, command);
        QFETCH(kv::TMatrix, a);
        QFETCH(kv::TMatrix, b);
        QFETCH(QString, message);
        kv::MatA = a;
        kv::MatB = b;
        // C gets a value beforehand so that a refused command which cleared or overwrote it would
        // be noticed. It is set without laying out its view, which is why the text of Form6 must
        // still be empty at the end.
        kv::MatC = MatrixOf({{9}});
        const kv::TMatrix c = kv::MatC;
        // A successful operation brings the answer window forward. With A's view put in front
        // first, the last check shows that a refusal leaves the windows as they were.
        Form4->ShowInFront();
        action(qPrintable(command))->trigger();
        QCOMPARE(fx->msgs.shown.size(), 1);
        QCOMPARE(fx->msgs.shown[0].kind, Shown::Warning);
        QCOMPARE(fx->msgs.shown[0].caption, QStringLiteral("Warning"));
        QCOMPARE(fx->msgs.shown[0].text, message);
        QVERIFY(kv::MatA == a);
        QVERIFY(kv::MatB == b);
        QVERIFY(kv::MatC == c);
        QCOMPARE(text(Form6), QString());
        QCOMPARE(panel(Form6, 0), QString());
        QCOMPARE(frontWindow(), Form4->subWindow());
    }

    // B swaps the two columns of A when it stands on the right and the two rows when it stands on
    // the left, so A*B is {{2, 1}, {4, 3}} and B*A is {{3, 4}, {1, 2}}. Mixed-up operands cannot
    // give the expected matrix.
    void operationsLayOutC_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<kv::TMatrix>("expected");
        QTest::newRow("A+B F2") << "F2" << MatrixOf({{1, 3}, {4, 4}});
        QTest::newRow("A-B F3") << "F3" << MatrixOf({{1, 1}, {2, 4}});
        QTest::newRow("B-A F4") << "F4" << MatrixOf({{-1, -1}, {-2, -4}});
        QTest::newRow("A*B F7") << "F7" << MatrixOf({{2, 1}, {4, 3}});
        QTest::newRow("B*A F8") << "F8" << MatrixOf({{3, 4}, {1, 2}});
        QTest::newRow("A*B button") << "ToolButton9" << MatrixOf({{2, 1}, {4, 3}});
        QTest::newRow("B*A button") << "ToolButton10" << MatrixOf({{3, 4}, {1, 2}});
    }
    void operationsLayOutC() {
        QFETCH(QString, command);
        QFETCH(kv::TMatrix, expected);
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        kv::MatB = MatrixOf({{0, 1}, {1, 0}});
        Form4->ShowInFront();
        // A command that begins with F is pressed as a key on the main window, and any other is
        // taken as the name of an action. A new row whose action name begins with F would be
        // misread as a key.
        if (command.startsWith(QLatin1Char('F'))) {
            QTest::keySequence(Form1, QKeySequence(command));
        } else {
            action(qPrintable(command))->trigger();
        }
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(elements(kv::MatC), elements(expected));
        QCOMPARE(text(Form6), layout(expected));
        QCOMPARE(panel(Form6, 0), kvtest::maxMin(expected));
        // The expected text is built with Get_Det, so this checks that the panel shows the
        // program's determinant in that format, not that the number is right.
        // productsOfUnequalShapes compares with a value written out by hand.
        QCOMPARE(panel(Form6, 1),
                 QStringLiteral("Det(C)=") + QString::number(kv::Get_Det(expected)));
        QCOMPARE(frontWindow(), Form6->subWindow());
        QCOMPARE(Form1->mdiArea()->activeSubWindow(), Form6->subWindow());
        // The operands stay as they were.
        QCOMPARE(elements(kv::MatA), elements(MatrixOf({{1, 2}, {3, 4}})));
        QCOMPARE(elements(kv::MatB), elements(MatrixOf({{0, 1}, {1, 0}})));
    }

    void productsOfUnequalShapes() {
        kv::MatA = MatrixOf({{1, 2, 3}, {4, 5, 6}});
        kv::MatB = MatrixOf({{1, 0}, {0, 1}, {1, 1}});
        Form1->AB3Click();
        // The first row of A*B is 1+3 and 2+3, the second 4+6 and 5+6. The determinant is then
        // 4*11 - 5*10 = -6, as the panel must show.
        QCOMPARE(elements(kv::MatC), elements(MatrixOf({{4, 5}, {10, 11}})));
        QCOMPARE(panel(Form6, 1), QStringLiteral("Det(C)=-6"));
        // The same operands the other way round give a 3x3 result, so C has to take a new size and
        // its view must lose the 2x2 text.
        Form1->BA2Click();
        QCOMPARE(int{kv::MatC.Rows}, 3);
        QCOMPARE(int{kv::MatC.Cols}, 3);
        QCOMPARE(text(Form6), layout(kv::MatC));
        QCOMPARE(text(Form6).count(QLatin1Char('\n')), 3);
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    void assignmentsLeaveTheViewStale_data() {
        QTest::addColumn<QString>("command");
        // Source and target are indices into the arrays of matrices and views in the test below.
        // They are needed because the action names do not tell the direction: "A4" copies A into
        // B.
        QTest::addColumn<int>("source"); // 0 A, 1 B, 2 C
        QTest::addColumn<int>("target");
        QTest::newRow("A := B") << "A3" << 1 << 0;
        QTest::newRow("A := C") << "B3" << 2 << 0;
        QTest::newRow("B := A") << "A4" << 0 << 1;
        QTest::newRow("B := C") << "N16" << 2 << 1;
        QTest::newRow("C := A") << "A5" << 0 << 2;
        QTest::newRow("C := B") << "B4" << 1 << 2;
    }
    void assignmentsLeaveTheViewStale() {
        QFETCH(QString, command);
        QFETCH(int, source);
        QFETCH(int, target);
        kv::TMatrix* mats[] = {&kv::MatA, &kv::MatB, &kv::MatC};
        TMatView* views[] = {Form4, Form5, Form6};
        *mats[0] = MatrixOf({{1, 2}, {3, 4}});
        *mats[1] = MatrixOf({{5, 6, 7}});
        *mats[2] = MatrixOf({{-8}, {9}});
        // A position outside the size travels with the record.
        mats[source]->at(50, 50) = 77;
        // All three views are laid out first, so the target's view holds the text of its old
        // matrix. The three matrices differ in shape, and a copy from the wrong source would show.
        for (TMatView* v : views) {
            v->ShowMat();
        }
        const QString before = text(views[target]);
        const QString det = panel(views[target], 1);
        // Taken before the command runs, so the target is compared with what the source held then,
        // even if the command were to alter the source.
        const kv::TMatrix copy = *mats[source];

        action(qPrintable(command))->trigger();
        QVERIFY(*mats[target] == copy);
        // An assignment copies the matrix and leaves the view alone. The old text and determinant
        // stay until the view's own button lays the matrix out again, as the click below does.
        QCOMPARE(text(views[target]), before);
        QCOMPARE(panel(views[target], 1), det);

        QTest::mouseClick(kvtest::controls(views[target]).Button1, Qt::LeftButton);
        QCOMPARE(text(views[target]), layout(copy));
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    void assignmentFromAnEmptySlot() {
        kv::MatA = MatrixOf({{1}});
        Form4->ShowMat();
        // C does not exist here, and the assignment is carried out all the same: A becomes missing
        // too, with no refusal. The view goes on showing the old 1 until its button is pressed.
        Form1->B3Click();
        QVERIFY(!kv::MatA.exists());
        QCOMPARE(text(Form4), layout(MatrixOf({{1}})));
        Form4->Button1Click();
        QCOMPARE(text(Form4), QStringLiteral("Матрица не существует"));
    }

    void windowsMenuShowsWithoutLayingOut_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("view");
        QTest::newRow("A1") << "A1" << 0;
        QTest::newRow("B1") << "B1" << 1;
        QTest::newRow("N10") << "N10" << 2;
    }
    void windowsMenuShowsWithoutLayingOut() {
        QFETCH(QString, command);
        QFETCH(int, view);
        TMatView* views[] = {Form4, Form5, Form6};
        // All three matrices exist, so a command that laid out its view would leave text there.
        // The empty text and panel below show that the window was merely brought back.
        kv::MatA = kv::MatB = kv::MatC = MatrixOf({{3, 1}, {1, 3}});
        // Closing a view minimises it rather than destroying it, so the pointers in views stay
        // good and the command has a window to restore.
        views[view]->subWindow()->close();
        QVERIFY(views[view]->subWindow()->isMinimized());
        action(qPrintable(command))->trigger();
        QVERIFY(!views[view]->subWindow()->isMinimized());
        QCOMPARE(frontWindow(), views[view]->subWindow());
        QCOMPARE(text(views[view]), QString());
        QCOMPARE(panel(views[view], 1), QString());
    }

    void closedAnswerWindowStillTakesTheSum() {
        kv::MatA = MatrixOf({{1, 2}});
        kv::MatB = MatrixOf({{10, 20}});
        QMdiSubWindow* sub = Form6->subWindow();
        sub->close();
        QVERIFY(sub->isMinimized());
        // A closed answer window stays in the MDI area. The sum can therefore be laid out in it
        // and the same window restored, with no new one made.
        QVERIFY(Form1->mdiArea()->subWindowList().contains(sub));
        Form1->AB1Click();
        QCOMPARE(text(Form6), layout(MatrixOf({{11, 22}})));
        QVERIFY(!sub->isMinimized());
        QCOMPARE(frontWindow(), sub);
    }

    void solveCommandBringsTheSystemWindowForward() {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(Form8->parentWidget());
        QVERIFY(sub != nullptr);
        // The system window is in front after start-up, so another is raised first. Otherwise the
        // check would pass even if F9 did nothing.
        Form4->ShowInFront();
        QTest::keySequence(Form1, QKeySequence(Qt::Key_F9));
        QCOMPARE(frontWindow(), sub);
        // Closed, it is minimised; with no box to restore it, the command
        // brings it back whole and in front.
        sub->close();
        QVERIFY(sub->isMinimized());
        Form4->ShowInFront();
        Form1->ToolButton11Click();
        QVERIFY(!sub->isMinimized());
        QVERIFY(sub->isVisible());
        QCOMPARE(frontWindow(), sub);
        QCOMPARE(sub->size(), sub->minimumSize());
    }

    void aboutWindow() {
        Form1->N13Click();
        QVERIFY(Form7->isVisible());
        QVERIFY(Form7->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(Form7->size(), QSize(517, 192));
        // The available area leaves out panels and docks, so the middle can differ from that of
        // the whole screen.
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Within the few pixels a window frame may add.
        QVERIFY((Form7->geometry().center() - middle).manhattanLength() <= 8);
        QCOMPARE(kvtest::controls(Form7).Image1->geometry(), QRect(8, 8, 105, 105));
        QVERIFY(kvtest::controls(Form7).Image1->hasScaledContents());
        // The picture is 300 pixels square and the label 105, so it is the label's scaling,
        // checked above, that makes the whole picture fit.
        QCOMPARE(kvtest::controls(Form7).Image1->pixmap().size(), QSize(300, 300));
        QCOMPARE(kvtest::controls(Form7).RichEdit1->geometry(), QRect(120, 8, 393, 177));
        QVERIFY(kvtest::controls(Form7).RichEdit1->isReadOnly());
        const QStringList lines =
            kvtest::controls(Form7).RichEdit1->toPlainText().split(QLatin1Char('\n'));
        // This check must come before the lines are read by index: it returns from the test when
        // there are fewer than five.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Kvilon 2.0"));
        QCOMPARE(lines[1],
                 QStringLiteral("Программа для выполнения разных действий над матрицами."));
        QVERIFY(lines[2].contains(QStringLiteral("Команда Kvilon")));
        QVERIFY(lines[3].contains(QStringLiteral("2026")));
        QCOMPARE(lines[4], QStringLiteral("Распространяется по лицензии MIT"));
        // Modeless: the main window's commands go on working.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // Closing has to hide this window and not delete it, because Form7 is read straight
        // afterwards and the same window is shown again by the command.
        Form7->close();
        QVERIFY(!Form7->isVisible());
        Form1->N13Click();
        QVERIFY(Form7->isVisible());
    }

    void helpOpensContentsThenTheFirstTopic() {
        const QString source = QFINDTESTDATA("../../resources/KVILON2_0.HLP");
        QVERIFY(!source.isEmpty());
        QTemporaryDir dir;
        QVERIFY(QFile::copy(source, dir.filePath(QStringLiteral("KVILON2_0.HLP"))));
        const QString old = QDir::currentPath();
        // The current folder is the last of the places searched for the help file, so the copy is
        // found there when the program's own folder and the shared one have none. The source check
        // below confirms which copy was opened.
        QDir::setCurrent(dir.path());
        QTest::keySequence(Form1, QKeySequence(Qt::Key_F1));
        // The folder is put back before the first check, because a check that fails returns at
        // once, and the temporary folder is deleted when the test ends.
        QDir::setCurrent(old);
        QVERIFY(fx->msgs.shown.isEmpty());
        kv::ui::HelpWindow* help = kv::ui::helpWindow();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        QCOMPARE(help->source().toLocalFile(), dir.filePath(QStringLiteral("KVILON2_0.HLP")));
        const QString shown = help->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Содержание")));
        QVERIFY(shown.contains(QStringLiteral("Окно ответа")));
        // The contents come first, so the jump to IDH_1 scrolls down to it.
        QVERIFY(help->verticalScrollBar()->value() > 0);
        // The help window is held outside the test, so it is taken down here; the next test
        // expects helpWindow() to be null.
        kv::ui::destroyHelpWindow();
    }

    void helpWithoutTheFileSaysSo() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        // An empty folder is made current, so that a help file in the folder the tests were
        // started from cannot be picked up.
        QDir::setCurrent(dir.path());
        Form1->N12Click();
        QDir::setCurrent(old);
        QCOMPARE(fx->msgs.shown.size(), 1);
        QCOMPARE(fx->msgs.shown[0].kind, Shown::Plain);
        QCOMPARE(fx->msgs.shown[0].caption, QStringLiteral("Kvilon"));
        QVERIFY(fx->msgs.shown[0].text.contains(QStringLiteral("KVILON2_0.HLP")));
        QVERIFY(kv::ui::helpWindow() == nullptr);
    }

    void helpLooksBesideTheProgramFirst() {
        const QStringList folders = kv::ui::helpFolders();
        QCOMPARE(folders.size(), 3);
        QCOMPARE(folders[0], QCoreApplication::applicationDirPath());
        QVERIFY(folders[1].endsWith(QStringLiteral("/share/kvilon")));
        QCOMPARE(folders[2], QDir::currentPath());
    }

    void newEditorsTakeTheNextCells() {
        // The same command is reached three ways: by its handler, its key and its toolbar button.
        // Each must add one editor and one to the count.
        Form1->N2Click();
        QTest::keySequence(Form1, QKeySequence(QStringLiteral("Ctrl+N")));
        Form1->ToolButton1Click();
        QCOMPARE(kv::EditorCount, 3);
        QCOMPARE(editorWindows().size(), 3);
        QVERIFY(!kv::OpenOnCreate);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("m.kv"));
        // WriteMatrixFile returns a value when it fails, hence the negation.
        QVERIFY(!kv::WriteMatrixFile(file.toStdString(), MatrixOf({{1, 2}, {3, 4}})).has_value());
        // The recorded messages also answer the file dialog: the path queued here is what the user
        // "chose", and the nullopt queued further down is a cancelled dialog, which must open no
        // editor and leave the count at four.
        fx->msgs.files.append(file);
        Form1->N4Click();
        QCOMPARE(fx->msgs.dialogTitles, QStringList{"Открыть матрицу"});
        QCOMPARE(fx->msgs.dialogFilters, QStringList{"Файлы \"Kvilon 2.0\" (*.kv)"});
        QCOMPARE(kv::EditorCount, 4);
        QVERIFY(!kv::OpenOnCreate); // the new editor's open took the request and cleared it
        QCOMPARE(QString::fromStdString(kv::OpenFileName), file);
        QCOMPARE(editorWindows().size(), 4);
        // The fourth editor works in cell 4, and MatWork holds the matrix read from the file, so
        // the new editor is the current one.
        QCOMPARE(kv::CellIndex, 4);
        QCOMPARE(elements(kv::MatWork), elements(MatrixOf({{1, 2}, {3, 4}})));

        fx->msgs.files.append(std::nullopt);
        Form1->ToolButton2Click();
        QCOMPARE(kv::EditorCount, 4);
        QCOMPARE(editorWindows().size(), 4);
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    void the300thEditorIsTheLast() {
        // The count is set to one below the bound instead of opening 299 editors. That is why a
        // single editor window goes with a count of 300 below.
        kv::EditorCount = kv::CellCount - 1;
        Form1->N2Click();
        QCOMPARE(kv::EditorCount, kv::CellCount);
        QCOMPARE(editorWindows().size(), 1);
        QVERIFY(fx->msgs.shown.isEmpty());

        Form1->N2Click();
        Form1->N4Click(); // refused before its dialog: FakeMessages would fail on it
        Form1->ToolButton1Click();
        QCOMPARE(kv::EditorCount, kv::CellCount);
        QCOMPARE(editorWindows().size(), 1);
        // One warning for each of the three refused commands, the toolbar button included. The
        // count and the windows stay as they were.
        QCOMPARE(fx->msgs.shown.size(), 3);
        for (const Shown& s : fx->msgs.shown) {
            QCOMPARE(s.kind, Shown::Warning);
            QVERIFY(s.text.contains(QStringLiteral("300")));
        }
        QVERIFY(fx->msgs.dialogTitles.isEmpty());
    }

    void escapedFailureReachesTheErrorBox_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("expected");
        QTest::newRow("range error") << 0 << "Range check error.";
        QTest::newRow("full stop kept") << 1 << "Disk full.";
        QTest::newRow("system text") << 2 << "No space left on device.";
    }
    void escapedFailureReachesTheErrorBox() {
        QFETCH(int, which);
        QFETCH(QString, expected);
        // Posted and delivered by the event loop, like every command's event.
        FailingReceiver receiver(which);
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // Delivers the event at once, without running an event loop. It still passes through the
        // application's notify, where the exception is caught and turned into the error box.
        QCoreApplication::sendPostedEvents(&receiver, QEvent::User);
        QCOMPARE(fx->msgs.shown.size(), 1);
        QCOMPARE(fx->msgs.shown[0].kind, Shown::AppError);
        QCOMPARE(fx->msgs.shown[0].caption, QStringLiteral("Kvilon"));
        QCOMPARE(fx->msgs.shown[0].text, expected);
        // The program goes on with the next event.
        QTest::keySequence(Form1, QKeySequence(Qt::Key_F2));
        // No matrices exist, so F2 answers with the warning about A. That second message shows
        // that events are still handled after the failure.
        QCOMPARE(fx->msgs.shown.size(), 2);
        QCOMPARE(fx->msgs.shown[1].text, NoA);
    }

    void russianStandardButtons() {
        auto* app = qobject_cast<kv::ui::Application*>(QCoreApplication::instance());
        QVERIFY(app != nullptr);
        QVERIFY(app->qtTranslationLoaded());
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("x"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Qt may put an ampersand into a button's text to mark its access key, so it is removed
        // before the words are compared.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Да"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Нет"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Отмена"));
        QMessageBox ok(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("x"),
                       QMessageBox::Ok);
        // The text of this button is written to the test log, not compared with a fixed word; the
        // check asks only that there is some.
        qInfo("the OK button reads \"%s\"", qPrintable(ok.button(QMessageBox::Ok)->text()));
        QVERIFY(!ok.button(QMessageBox::Ok)->text().isEmpty());
    }

    void fontSubstitutes_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                       << "Liberation Sans" << false;
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans" << false;
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono" << true;
        QTest::newRow("Courier") << "Courier"
                                 << "Liberation Mono" << true;
        QTest::newRow("Comic Sans MS") << "Comic Sans MS"
                                       << "Comic Neue" << false;
    }
    void fontSubstitutes() {
        QFETCH(QString, family);
        QFETCH(QString, installed);
        QFETCH(bool, fixed);
        // QFont repeats the family that was asked for, while QFontInfo reports the font really
        // used, which is what a substitution changes. The test therefore needs the Liberation and
        // Comic Neue fonts installed.
        const QFontInfo info(QFont(family, 10));
        QCOMPARE(info.family(), installed);
        QCOMPARE(info.fixedPitch(), fixed);
    }

    // Last on purpose: the exit stops every event loop of the process from
    // here on, as it stops the program's own.
    void exitEndsTheEventLoopWithoutClosing() {
        QEventLoop loop;
        // A timer of zero fires once the loop below is running. Called directly before exec(), the
        // exit command would find no running loop to end.
        QTimer::singleShot(0, Form1, [] { Form1->N5Click(); });
        QTimer guard;
        guard.setSingleShot(true);
        // If the command fails to end the loop, the guard does so after five seconds with code 7,
        // so the comparison with 0 fails instead of the test hanging.
        connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(7); });
        guard.start(5000);
        QCOMPARE(loop.exec(), 0);
        // The close event did not run: the sound is still held.
        QVERIFY(kv::ui::SndLoaded);
        QVERIFY(fx->msgs.shown.isEmpty());
    }
};

KV_TEST_MAIN(TestMainWindow)

#include "test_mainwindow.moc"
