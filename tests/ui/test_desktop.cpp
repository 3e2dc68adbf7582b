// The program on a desktop: the window list and the arrangements of "Окна",
// the main window's remembered place, the maximised view, the help window's
// place, size and colours, F1 from every window, and message boxes wide
// enough for their captions.

#include "shelltest.h"

#include "ui/application.h"
#include "ui/checkwindow.h"
#include "ui/exactwindow.h"
#include "ui/help.h"
#include "ui/messages.h"
#include "ui/subwindow.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>

#include <memory>

using kvtest::newEditor;

namespace {

QMenu* windowsMenu() {
    return Form1->findChild<QMenu*>(QStringLiteral("N19"));
}

// The menu "Окна" as the user sees it when it opens: the texts of its items,
// "-" for a separator, a "*" after a checked item.
QStringList openWindowsMenu() {
    QMenu* menu = windowsMenu();
    emit menu->aboutToShow();
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible()) {
            continue;
        }
        out.append(a->isSeparator() ? QStringLiteral("-")
                                    : a->text() + (a->isChecked() ? QStringLiteral("*") : ""));
    }
    return out;
}

QAction* listItem(const QString& text) {
    for (QAction* a : windowsMenu()->actions()) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

QMdiSubWindow* frameOf(QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

const QStringList FixedItems{"Матрица A", "Матрица B", "Окно ответа", "-", "Каскадом",
                             "Мозаикой",  "-"};

QStringList withList(const QStringList& list) {
    return FixedItems + list;
}

// The help file in a scratch folder made the current one, where the help
// command finds it; the former current folder comes back at the end.
class HelpFileHere {
public:
    HelpFileHere() : old_(QDir::currentPath()) {
        const QString source = QFINDTESTDATA("../../resources/KVILON2_0.HLP");
        QVERIFY(!source.isEmpty());
        QVERIFY(QFile::copy(source, dir_.filePath(QStringLiteral("KVILON2_0.HLP"))));
        QDir::setCurrent(dir_.path());
    }
    ~HelpFileHere() { QDir::setCurrent(old_); }
    HelpFileHere(const HelpFileHere&) = delete;
    HelpFileHere& operator=(const HelpFileHere&) = delete;

private:
    QTemporaryDir dir_;
    QString old_;
};

// What the program writes for its main window at `place`, maximised or not,
// in the form of QWidget::saveGeometry (version 3), with the frame that the
// shown main window has: made by hand, as showing a window that large would
// cost the very memory that is at stake.
QByteArray savedGeometry(const QRect& place, bool maximised) {
    const QMargins frame(Form1->geometry().left() - Form1->frameGeometry().left(),
                         Form1->geometry().top() - Form1->frameGeometry().top(),
                         Form1->frameGeometry().right() - Form1->geometry().right(),
                         Form1->frameGeometry().bottom() - Form1->geometry().bottom());
    const QScreen* screen = Form1->screen();
    const QRect shown = maximised ? screen->availableGeometry() - frame : place;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << shown + frame << place
        << qint32(QGuiApplication::screens().indexOf(screen)) << quint8(maximised) << quint8(0)
        << qint32(screen->geometry().width()) << shown;
    return bytes;
}

// The window's outer rectangle lies on the screen's available area.
bool onTheScreen(const QWidget* w) {
    const QScreen* screen = w->screen();
    return screen != nullptr && screen->availableGeometry().contains(w->frameGeometry());
}

// The window's outer rectangle and its screen's area, for a failure message.
QString outerText(const QWidget* w) {
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return text(w->frameGeometry()) + QStringLiteral(" on ") +
           text(w->screen()->availableGeometry());
}

bool activate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Whether the help window is up and at topic IDH_1 (scrolled down from the
// contents at the top).
bool helpShownAtFirstTopic() {
    const kv::ui::HelpWindow* help = kv::ui::helpWindow();
    return help != nullptr && help->isVisible() && help->verticalScrollBar()->value() > 0;
}

QColor headingColour(const QTextDocument* doc, int level) {
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == level) {
            return b.charFormat().foreground().color();
        }
    }
    return {};
}

QColor tableHeaderBackground(const QTextDocument* doc) {
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
        if (b.text() == QStringLiteral("Команда меню")) {
            // The header cell's background is its cell format's.
            const QTextCursor c(b);
            if (const QTextTable* t = c.currentTable()) {
                return t->cellAt(c).format().background().color();
            }
        }
    }
    return {};
}

} // namespace

class TestDesktop : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void settingsAreScratch() {
        // The tests never touch the user's own settings.
        const QString file = kv::ui::settings()->fileName();
        QVERIFY2(!file.startsWith(QDir::homePath()), qPrintable(file));
        QVERIFY2(file.endsWith(QStringLiteral("/kvilon/kvilon.conf")), qPrintable(file));
    }

    void windowListFollowsTheWindows() {
        // At start-up: the fixed items (A, B and C among them, listed once),
        // the arrangements, the other windows in the order they were made,
        // the one in front checked.
        QCOMPARE(openWindowsMenu(), withList({"Решение СЛАУ*"}));
        TForm2* first = newEditor();
        TForm2* second = newEditor();
        QVERIFY(first != nullptr && second != nullptr);
        QCOMPARE(openWindowsMenu(),
                 withList({"Решение СЛАУ", "Редактор матриц 1", "Редактор матриц 2*"}));
        // A closed editor leaves the list, at once and after its deletion.
        first->subWindow()->close();
        QCOMPARE(openWindowsMenu().filter(QStringLiteral("Редактор")),
                 QStringList{"Редактор матриц 2*"});
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(openWindowsMenu().filter(QStringLiteral("Редактор")),
                 QStringList{"Редактор матриц 2*"});
        // The numbers are the cells, not places in the list.
        newEditor();
        QCOMPARE(openWindowsMenu().filter(QStringLiteral("Редактор")),
                 (QStringList{"Редактор матриц 2", "Редактор матриц 3*"}));
    }

    void choosingAnItemBringsItsWindowBack_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("view of A") << "Матрица A";
        QTest::newRow("answer window") << "Окно ответа";
        QTest::newRow("linear system") << "Решение СЛАУ";
        QTest::newRow("editor") << "Редактор матриц 1";
    }
    void choosingAnItemBringsItsWindowBack() {
        QFETCH(QString, item);
        TForm2* editor = newEditor();
        QVERIFY(editor != nullptr);
        openWindowsMenu();
        QAction* a = listItem(item);
        QVERIFY(a != nullptr);
        QMdiSubWindow* sub = nullptr;
        for (QMdiSubWindow* s : Form1->mdiArea()->subWindowList()) {
            if (kv::ui::windowListCaption(s) == item) {
                sub = s;
            }
        }
        QVERIFY(sub != nullptr);
        // Minimised (the views and the system window minimise when closed),
        // behind another window: the item restores it and puts it in front.
        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        kv::ui::bringToFront(item == QStringLiteral("Матрица A") ? frameOf(Form5) : frameOf(Form4));
        a->trigger();
        QVERIFY(!sub->isMinimized());
        QCOMPARE(Form1->mdiArea()->currentSubWindow(), sub);
        QCOMPARE(kvtest::frontWindow(), sub);
        // The views are the fixed items, which carry no mark; every other
        // window is marked in the list.
        const bool listed = !kv::ui::isFixedView(sub);
        QCOMPARE(openWindowsMenu().contains(item + QStringLiteral("*")), listed);
        QCOMPARE(openWindowsMenu().filter(QStringLiteral("*")).size(), listed ? 1 : 0);
    }

    // An editor names the file it last opened or saved; its title bar keeps
    // the caption of every editor.
    void windowListNamesTheEditorsFile() {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("a.kv"));
        TForm2* editor = newEditor();
        QVERIFY(editor != nullptr);
        kvtest::retype(kvtest::controls(editor).Edit1, QStringLiteral("2"));
        kvtest::retype(kvtest::controls(editor).Edit2, QStringLiteral("2"));
        fx->msgs.saves.enqueue(saved);
        kvtest::controls(editor).BitBtn2->click();
        QVERIFY(QFile::exists(saved));
        QCOMPARE(openWindowsMenu().filter(QStringLiteral("Редактор")),
                 QStringList{"Редактор матриц 1 — a.kv*"});
        QCOMPARE(editor->subWindow()->windowTitle(), QStringLiteral("Редактор матриц"));

        QVERIFY(QFile::copy(saved, dir.filePath(QStringLiteral("b.kv"))));
        fx->msgs.files.enqueue(dir.filePath(QStringLiteral("b.kv")));
        Form1->N4Click();
        QCOMPARE(openWindowsMenu().filter(QStringLiteral("Редактор")),
                 (QStringList{"Редактор матриц 1 — a.kv", "Редактор матриц 2 — b.kv*"}));
    }

    // Where the windows do not all fit side by side at their least sizes,
    // "Мозаикой" cascades them and its item says so; each window stands a
    // title bar lower and further right than the one before it, the area
    // scrolling to those that pass it, and every title bar can be clicked.
    void tileThatCannotFitCascadesAndSaysSo_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("editors");
        // The views are higher than the area at the main window's first size.
        QTest::newRow("first size") << QSize(739, 520) << 0;
        QTest::newRow("1280x1000") << QSize(1280, 1000) << 0;
        QTest::newRow("1280x1000, six editors") << QSize(1280, 1000) << 6;
    }
    void tileThatCannotFitCascadesAndSaysSo() {
        QFETCH(QSize, size);
        QFETCH(int, editors);
        Form1->resize(size);
        for (int i = 0; i < editors; ++i) {
            QVERIFY(newEditor() != nullptr);
        }
        QAction* tile = listItem(QStringLiteral("Мозаикой"));
        tile->trigger();
        QCOMPARE(tile->statusTip(), kv::ui::tileRefusedText());
        QCOMPARE(tile->toolTip(), kv::ui::tileRefusedText());
        QMdiArea* area = Form1->mdiArea();
        const auto windows = area->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(windows.size(), 4 + editors);
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QMdiSubWindow* w = windows[i];
            if (i > 0) {
                QCOMPARE(w->pos() - windows[i - 1]->pos(),
                         QPoint(kv::ui::CascadeStep, kv::ui::CascadeStep));
            }
            // The middle of the title bar is the window's own: what stands
            // there is its frame, not a window in front of it.
            const QPoint bar = w->geometry().topLeft() + QPoint(w->width() / 2, 6);
            QWidget* hit = area->viewport()->childAt(bar);
            while (hit != nullptr && qobject_cast<QMdiSubWindow*>(hit) == nullptr) {
                hit = hit->parentWidget();
            }
            QVERIFY2(hit == w, qPrintable(w->windowTitle()));
        }
        // Room enough again: the item tells nothing more.
        if (editors == 0) {
            Form1->resize(1900, 1150);
            tile->trigger();
            QVERIFY(tile->statusTip() != kv::ui::tileRefusedText());
        }
    }

    // A new editor and "Точный расчёт" open wholly inside the area, however
    // many windows came before.
    void newWindowsOpenInsideTheArea() {
        Form1->resize(1280, 1000);
        const QRect area = Form1->mdiArea()->viewport()->rect();
        for (int i = 0; i < 6; ++i) {
            TForm2* e = newEditor();
            QVERIFY(e != nullptr);
            QVERIFY2(area.contains(e->subWindow()->geometry()), qPrintable(QString::number(i)));
        }
        kv::ui::showExact();
        QMdiSubWindow* exact = kvtest::frontWindow();
        QVERIFY(area.contains(exact->geometry()));
    }

    // Every shortcut of the main window works from a field: a line edit
    // takes Ctrl+E as "end of line" on X11, and a new editor starts with the
    // cursor in its first field.
    void menuShortcutsWorkFromEveryField() {
        TForm2* editor = newEditor();
        QVERIFY(editor != nullptr);
        QLineEdit* field = kvtest::controls(editor).Edit1;
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(kv::ui::exactWindow != nullptr);
        QCOMPARE(kvtest::frontWindow()->widget(), kv::ui::exactWindow);
        // Ctrl+N from another editor's field opens one more.
        QLineEdit* other = kvtest::controls(editor).Edit7;
        kv::ui::bringToFront(editor);
        other->setFocus();
        const auto before = Form1->mdiArea()->subWindowList().size();
        QTest::keyClick(other, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Form1->mdiArea()->subWindowList().size(), before + 1);
        // The field's own editing keys stay the field's.
        TForm2* third = qobject_cast<TForm2*>(kvtest::frontWindow()->widget());
        QVERIFY(third != nullptr);
        QLineEdit* rows = kvtest::controls(third).Edit1;
        QTRY_COMPARE(QApplication::focusWidget(), rows);
        QTest::keyClicks(rows, QStringLiteral("12"));
        QTest::keyClick(rows, Qt::Key_Home);
        QTest::keyClick(rows, Qt::Key_Delete);
        QCOMPARE(rows->text(), QStringLiteral("2"));
    }

    void tileLaysTheWindowsSideBySide() {
        Form1->resize(1800, 1150);
        QCOMPARE(openWindowsMenu()[5], QStringLiteral("Мозаикой"));
        listItem(QStringLiteral("Мозаикой"))->trigger();
        const QRect area = Form1->mdiArea()->viewport()->rect();
        const QList<QMdiSubWindow*> windows = Form1->mdiArea()->subWindowList();
        QCOMPARE(windows.size(), 4);
        for (QMdiSubWindow* a : windows) {
            QVERIFY2(area.contains(a->geometry()), qPrintable(a->windowTitle()));
            for (QMdiSubWindow* b : windows) {
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(a->windowTitle() + QStringLiteral(" / ") + b->windowTitle()));
            }
        }
        // The views grow into their tiles; the fixed system window keeps its size.
        QVERIFY(frameOf(Form4)->width() > 696);
        QCOMPARE(frameOf(Form8)->size(), frameOf(Form8)->minimumSize());
    }

    void cascadeKeepsEveryCaptionInSight() {
        Form1->resize(1800, 1150);
        newEditor();
        // Scattered first, so that the arrangement has something to do.
        frameOf(Form4)->move(500, 300);
        frameOf(Form6)->move(0, 0);
        listItem(QStringLiteral("Каскадом"))->trigger();
        const QList<QMdiSubWindow*> windows =
            Form1->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(windows.size(), 5);
        // Each one a step lower and further right than the one behind it, so
        // that every title bar shows.
        for (qsizetype i = 1; i < windows.size(); ++i) {
            const QPoint step = windows[i]->pos() - windows[i - 1]->pos();
            QVERIFY2(step.x() > 0 && step.y() >= 16, qPrintable(windows[i]->windowTitle()));
        }
    }

    void theMainWindowComesBackWhereItWas() {
        // The first run: the designed place and size.
        QCOMPARE(Form1->pos(), QPoint(31, 30));
        QCOMPARE(Form1->size(), QSize(731, 493));
        Form1->setGeometry(60, 90, 700, 450);
        QTest::qWait(0);
        const QRect moved = Form1->geometry();
        DestroyWindows();
        CreateWindows();
        QCOMPARE(Form1->geometry(), moved);
        QVERIFY(!Form1->isMaximized());
        // Maximised, it comes back maximised, and restores to the place it had.
        Form1->showMaximized();
        QTRY_VERIFY(Form1->isMaximized());
        DestroyWindows();
        CreateWindows();
        QTRY_VERIFY(Form1->isMaximized());
        Form1->showNormal();
        QTRY_COMPARE(Form1->geometry(), moved);
        // With the settings gone it is the first run again.
        DestroyWindows();
        kv::ui::settings()->clear();
        CreateWindows();
        QCOMPARE(Form1->pos(), QPoint(31, 30));
        QCOMPARE(Form1->size(), QSize(731, 493));
    }

    // A remembered geometry comes from a file that may have been copied from
    // a larger screen or spoilt by another program: a 60000 x 60000 window
    // would take gigabytes of window memory. It is fitted to the screen it
    // opens on and moved onto it; bytes that are no geometry are ignored.
    void rememberedGeometryIsFittedToTheScreen_data() {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<int>("cut");           // bytes kept of the saved geometry, -1 all
        QTest::addColumn<QByteArray>("spoilt"); // stored instead, when not empty
        QTest::addColumn<bool>("designed");     // the first run's place and size
        const QRect huge(0, 0, 60000, 60000);
        QTest::newRow("60000 x 60000") << huge << false << -1 << QByteArray() << false;
        QTest::newRow("20000 x 20000 off the screen")
            << QRect(40000, -30000, 20000, 20000) << false << -1 << QByteArray() << false;
        QTest::newRow("wider than the screen")
            << QRect(10, 10, 5000, 200) << false << -1 << QByteArray() << false;
        QTest::newRow("maximised over 60000 x 60000")
            << huge << true << -1 << QByteArray() << false;
        // Alone, the screen is the one it was saved on; beside a second
        // screen, that second one.
        QTest::newRow("60000 x 60000 from the right of the first screen")
            << QRect(1400, 100, 60000, 60000) << false << -1 << QByteArray() << false;
        QTest::newRow("cut short") << huge << false << 20 << QByteArray() << true;
        // Qt's marker, then nothing: restoreGeometry would take it.
        QTest::newRow("marker alone")
            << huge << false << -1 << QByteArray("\x01\xd9\xd0\xcb") << true;
        QTest::newRow("not a geometry") << huge << false << -1 << QByteArray("garbage") << true;
    }
    void rememberedGeometryIsFittedToTheScreen() {
        QFETCH(QRect, place);
        QFETCH(bool, maximised);
        QFETCH(int, cut);
        QFETCH(QByteArray, spoilt);
        QFETCH(bool, designed);
        const QByteArray saved = savedGeometry(place, maximised);
        const QByteArray stored = !spoilt.isEmpty() ? spoilt : cut < 0 ? saved : saved.left(cut);
        const QSize frame = Form1->frameGeometry().size() - Form1->size();
        DestroyWindows();
        kv::ui::settings()->setValue(QStringLiteral("MainWindow/geometry"), stored);
        CreateWindows();
        QTest::qWait(0);
        QVERIFY2(onTheScreen(Form1), qPrintable(outerText(Form1)));
        // The screen it opens on is the one its top left was on, if any.
        if (const QScreen* there = QGuiApplication::screenAt(place.topLeft());
            there != nullptr && !designed) {
            QCOMPARE(Form1->screen()->name(), there->name());
        }
        QTRY_COMPARE(Form1->isMaximized(), maximised);
        if (designed) {
            QCOMPARE(Form1->pos(), QPoint(31, 30));
            QCOMPARE(Form1->size(), QSize(731, 493));
        }
        // Restored from maximised, it still fits; as large as the screen
        // allows, where it was larger.
        Form1->showNormal();
        QTRY_VERIFY(!Form1->isMaximized());
        QVERIFY2(onTheScreen(Form1), qPrintable(outerText(Form1)));
        if (!designed) {
            const QSize area = Form1->screen()->availableGeometry().size();
            // Less the room Qt keeps above a window for a title bar.
            const int titleBar = Form1->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            const QSize outer = Form1->frameGeometry().size();
            const QSize most = (place.size() + frame).boundedTo(area);
            QCOMPARE(outer.width(), most.width());
            QVERIFY2(outer.height() <= most.height() && outer.height() >= most.height() - titleBar,
                     qPrintable(outerText(Form1)));
        }
        // What goes back into the settings is the fitted window.
        DestroyWindows();
        CreateWindows();
        QVERIFY2(onTheScreen(Form1), qPrintable(outerText(Form1)));
    }

    // The help window's remembered size, as large or unreadable, is fitted to
    // the screen it opens on as well.
    void helpSizeIsFittedToTheScreen_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QSize>("expected"); // invalid: only that it fits
        QTest::newRow("30000 x 30000") << QVariant(QSize(30000, 30000)) << QSize();
        QTest::newRow("taller than the screen") << QVariant(QSize(400, 5000)) << QSize();
        QTest::newRow("not a size") << QVariant(QStringLiteral("garbage")) << QSize(720, 560);
        QTest::newRow("negative") << QVariant(QSize(-5, 300)) << QSize(720, 560);
    }
    void helpSizeIsFittedToTheScreen() {
        QFETCH(QVariant, stored);
        QFETCH(QSize, expected);
        const HelpFileHere file;
        kv::ui::destroyHelpWindow();
        kv::ui::settings()->setValue(QStringLiteral("HelpWindow/size"), stored);
        Form1->N12Click();
        const kv::ui::HelpWindow* help = kv::ui::helpWindow();
        QVERIFY(help != nullptr);
        QTest::qWait(0);
        QVERIFY2(onTheScreen(help), qPrintable(outerText(help)));
        if (expected.isValid()) {
            QCOMPARE(help->size(), expected);
        }
    }

    void maximisedViewFillsDownToItsStatusBar_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("A") << 0;
        QTest::newRow("B") << 1;
        QTest::newRow("C") << 2;
    }
    void maximisedViewFillsDownToItsStatusBar() {
        QFETCH(int, index);
        TMatView* views[] = {Form4, Form5, Form6};
        TMatView* v = views[index];
        Form1->resize(1000, 800);
        const QSize framed = v->subWindow()->size();
        v->subWindow()->showMaximized();
        QTest::qWait(0);
        QVERIFY(v->subWindow()->isMaximized());
        const QRect text = kvtest::controls(v).RichEdit1->geometry();
        const QRect bar = kvtest::controls(v).StatusBar1->geometry();
        QCOMPARE(text.topLeft(), QPoint(8, 40));
        QCOMPARE(text.bottom() + 1, bar.top());
        QCOMPARE(bar.bottom(), v->height() - 1);
        QCOMPARE(text.right(), v->width() - 9);
        // Restored, the framed rule holds again.
        v->subWindow()->showNormal();
        QTest::qWait(0);
        QCOMPARE(v->subWindow()->size(), framed);
        QCOMPARE(kvtest::controls(v).RichEdit1->geometry(),
                 QRect(8, 40, framed.width() - 25, framed.height() - 95));
    }

    // F1 opens the help at the section of the window it is pressed in.
    void f1ShowsTheHelpFromEveryWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("topic");
        QTest::newRow("main window") << "main"
                                     << "IDH_1";
        QTest::newRow("editor") << "editor"
                                << "editor";
        QTest::newRow("view of B") << "view"
                                   << "views";
        QTest::newRow("linear system") << "slau"
                                       << "slau";
        QTest::newRow("exact window") << "exact"
                                      << "exact";
        QTest::newRow("check window") << "check"
                                      << "check";
        QTest::newRow("about window") << "about"
                                      << "about";
        QTest::newRow("help window") << "help"
                                     << "IDH_1";
    }
    void f1ShowsTheHelpFromEveryWindow() {
        QFETCH(QString, window);
        QFETCH(QString, topic);
        const HelpFileHere file;
        QWidget* target = Form1;
        if (window == QStringLiteral("editor")) {
            target = kvtest::controls(newEditor()).Edit1;
        } else if (window == QStringLiteral("view")) {
            target = kvtest::controls(Form5).RichEdit1;
            Form5->ShowInFront();
        } else if (window == QStringLiteral("slau")) {
            target = kvtest::controls(Form8).Button1;
            Form1->N9Click();
        } else if (window == QStringLiteral("exact")) {
            kv::ui::showExact();
            target = kv::ui::exactWindow->findChild<QPushButton*>(QStringLiteral("computeButton"));
            QVERIFY(target != nullptr);
        } else if (window == QStringLiteral("check")) {
            kv::ui::showCheck();
            target = kv::ui::checkWindow->findChild<QPushButton*>(QStringLiteral("hintButton"));
            QVERIFY(target != nullptr);
        } else if (window == QStringLiteral("about")) {
            Form1->N13Click();
            target = Form7;
        } else if (window == QStringLiteral("help")) {
            Form1->N12Click();
            target = kv::ui::helpWindow();
            QVERIFY(target != nullptr);
            kv::ui::helpWindow()->verticalScrollBar()->setValue(0);
        }
        QVERIFY(activate(target->window()));
        // The main window's own topic when no child window is active.
        if (window == QStringLiteral("main")) {
            Form1->mdiArea()->setActiveSubWindow(nullptr);
        }
        target->setFocus();
        QVERIFY(kv::ui::helpWindow() == nullptr || !helpShownAtFirstTopic());
        QTest::keyClick(target, Qt::Key_F1);
        kv::ui::HelpWindow* help = kv::ui::helpWindow();
        QVERIFY(help != nullptr && help->isVisible());
        QVERIFY(help->verticalScrollBar()->value() > 0);
        // At the topic: going there again does not move it.
        const int at = help->verticalScrollBar()->value();
        help->scrollToAnchor(topic);
        QCOMPARE(help->verticalScrollBar()->value(), at);
        if (topic != QStringLiteral("IDH_1")) {
            help->scrollToAnchor(QStringLiteral("IDH_1"));
            QVERIFY(help->verticalScrollBar()->value() != at);
        }
        QVERIFY(fx->msgs.shown.isEmpty());
    }

    void escClosesTheHelp() {
        const HelpFileHere file;
        Form1->N12Click();
        kv::ui::HelpWindow* help = kv::ui::helpWindow();
        QVERIFY(help != nullptr);
        QVERIFY(activate(help));
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    void f1ShowsTheHelpOverTheModalDialog() {
        const HelpFileHere file;
        QPointer<kv::ui::HelpWindow> during;
        const bool ran = kvtest::whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [&] {
                QTest::keyClick(kvtest::controls(k_DialogForm).Edit1, Qt::Key_F1);
                during = kv::ui::helpWindow();
                // Lent to the dialog, so that the modal run does not block it.
                if (during != nullptr && during->parentWidget() == k_DialogForm &&
                    helpShownAtFirstTopic()) {
                    k_DialogForm->close();
                }
            });
        QVERIFY(ran);
        QVERIFY(during != nullptr);
        QVERIFY(!k_DialogForm->isVisible());
        // Handed back when the dialog goes: still open, a window of its own.
        QCOMPARE(kv::ui::helpWindow(), during.data());
        QVERIFY(during->parentWidget() == nullptr);
        QVERIFY(during->isWindow());
        QVERIFY(during->isVisible());
    }

    void helpOpensCentredOnTheMainWindowAndKeepsItsSize() {
        const HelpFileHere file;
        Form1->move(60, 120);
        QTest::qWait(0);
        Form1->N12Click();
        kv::ui::HelpWindow* help = kv::ui::helpWindow();
        QVERIFY(help != nullptr);
        QCOMPARE(help->size(), QSize(720, 560));
        QVERIFY(help->pos() != QPoint(0, 0));
        QVERIFY(
            (help->frameGeometry().center() - Form1->frameGeometry().center()).manhattanLength() <=
            4);
        // Moved by the user while open, it stays where it is on the next F1.
        help->move(5, 5);
        Form1->N12Click();
        QCOMPARE(help->pos(), QPoint(5, 5));
        // Its size comes back in the next run; the place is again the centre.
        help->resize(500, 380);
        help->close();
        kv::ui::destroyHelpWindow();
        DestroyWindows();
        CreateWindows();
        Form1->N12Click();
        help = kv::ui::helpWindow();
        QVERIFY(help != nullptr);
        QCOMPARE(help->size(), QSize(500, 380));
        QVERIFY(
            (help->frameGeometry().center() - Form1->frameGeometry().center()).manhattanLength() <=
            4);
    }

    void helpWindowStaysOnTheScreen() {
        // A main window near the screen's corner: the centred help would
        // stick out, and is moved in.
        const HelpFileHere file;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Form1->move(screen.right() - 300, screen.bottom() - 200);
        QTest::qWait(0);
        Form1->N12Click();
        QVERIFY(screen.contains(kv::ui::helpWindow()->frameGeometry()));
    }

    void helpColoursComeFromThePalette_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("link");
        QTest::addColumn<QColor>("heading");
        // On a dark page a dark-blue link colour would not read: text colour.
        QTest::newRow("dark, dark link")
            << QColor("#1e1e1e") << QColor("#e0e0e0") << QColor("#1f4fa8") << QColor("#e0e0e0");
        QTest::newRow("dark, light link")
            << QColor("#1e1e1e") << QColor("#e0e0e0") << QColor("#8ab4f8") << QColor("#8ab4f8");
        QTest::newRow("light") << QColor("#ffffff") << QColor("#000000") << QColor("#0000ff")
                               << QColor("#0000ff");
    }
    void helpColoursComeFromThePalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(QColor, link);
        QFETCH(QColor, heading);
        const HelpFileHere file;
        Form1->N12Click();
        kv::ui::HelpWindow* help = kv::ui::helpWindow();
        QVERIFY(help != nullptr);
        QPalette p = help->palette();
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Link, link);
        p.setColor(QPalette::Button, base.lighter(180));
        p.setColor(QPalette::ButtonText, text);
        help->setPalette(p);
        // What the document shows, not only the style it was given: a colour
        // of the file's own would win over the palette's.
        QCOMPARE(headingColour(help->document(), 1), heading);
        QCOMPARE(headingColour(help->document(), 2), heading);
        QCOMPARE(tableHeaderBackground(help->document()), base.lighter(180));
    }

    void messageBoxIsWideEnoughForItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::newRow("divisor") << "Делитель, Коэффициент"
                                 << "12" << int(QMessageBox::Ok);
        QTest::newRow("inverse refusal") << "Ошибка расчета обратной матрицы"
                                         << "Определитель равен нулю" << int(QMessageBox::Ok);
        QTest::newRow("question") << "Предупреждение"
                                  << "?"
                                  << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QTest::newRow("short caption") << "Error"
                                       << "Файла нет!" << int(QMessageBox::Ok);
    }
    void messageBoxIsWideEnoughForItsCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        const auto box = kv::ui::messageBox(Form1, QMessageBox::NoIcon, caption, text,
                                            QMessageBox::StandardButtons(buttons));
        QCOMPARE(box->windowTitle(), caption);
        QCOMPARE(box->text(), text);
        // Shown, not run: the box sizes itself when it is shown.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QFont title = QApplication::font("QMdiSubWindowTitleBar");
        title.setBold(true);
        // The caption, the icon and three buttons of a title bar beside it.
        const int needed = QFontMetrics(title).horizontalAdvance(caption) + 4 * 20;
        QVERIFY2(box->width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(box->width()).arg(needed)));
        QVERIFY(box->width() >= kv::ui::captionWidth(caption));
        // Not wider than that or than its text and buttons need.
        QMessageBox plain(QMessageBox::NoIcon, caption, text, QMessageBox::StandardButtons(buttons),
                          Form1);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(box->width() <= std::max(plain.width(), kv::ui::captionWidth(caption) + 40));
        box->close();
        plain.close();
    }
};

#include "test_desktop.moc"

KV_TEST_MAIN(TestDesktop)
