#include "ui/forms.h"

#include "ui/K_Dialog.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"
#include "ui/Unit7.h"
#include "ui/Unit8.h"
#include "ui/application.h"
#include "ui/checkwindow.h"
#include "ui/exactwindow.h"
#include "ui/help.h"
#include "ui/latestrun.h"
#include "ui/matview.h"
#include "ui/subwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

TForm1* Form1 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;
Tk_DialogForm* k_DialogForm = nullptr;

namespace kv::ui {

ExactWindow* exactWindow = nullptr;
CheckWindow* checkWindow = nullptr;

namespace {

TMatView* viewOf(const TMatrix& slot) {
    for (TMatView* v : std::initializer_list<TMatView*>{Form4, Form5, Form6}) {
        if (v != nullptr && &v->slot() == &slot) {
            return v;
        }
    }
    return nullptr;
}

// The section of the help about the window w belongs to; the contents'
// topic for the main window itself and for the help window.
QString helpTopicOf(const QWidget* w) {
    // Inside the main window the key belongs to the child window in front.
    if (Form1 != nullptr && w == Form1 && Form1->mdiArea()->activeSubWindow() != nullptr) {
        w = Form1->mdiArea()->activeSubWindow()->widget();
    }
    for (; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<const TForm2*>(w) != nullptr) {
            return QStringLiteral("editor");
        }
        if (qobject_cast<const TMatView*>(w) != nullptr) {
            return QStringLiteral("views");
        }
        if (w == Form8) {
            return QStringLiteral("slau");
        }
        if (w == exactWindow) {
            return QStringLiteral("exact");
        }
        if (w == checkWindow) {
            return QStringLiteral("check");
        }
        if (w == k_DialogForm) {
            return QStringLiteral("scalar");
        }
        if (w == Form7) {
            return QStringLiteral("about");
        }
    }
    return QStringLiteral("IDH_1");
}

// F1 opens the help at the section of the window it is pressed in. The main
// window's shortcut would open the contents and works only while that window
// is active: this filter takes the key first, in every window of the
// program, the separate and the modal ones too.
class HelpKey final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || Form1 == nullptr) {
            return false;
        }
        // Claimed as the field's own key, so that the menu's shortcut does
        // not run; the key press then comes here.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // The first to see a key press is the window it was typed in, before
        // its focus widget: taking it there keeps it from arriving twice.
        if (!key->isAutoRepeat()) {
            QWidget* from = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                   : QApplication::activeWindow();
            showHelp(from != nullptr ? from : Form1, Application::helpFile(), helpTopicOf(from));
        }
        return true;
    }
};

} // namespace

void showWritten(const TMatrix& slot, WrapReport wraps) {
    if (TMatView* v = viewOf(slot)) {
        v->SetWraps(std::move(wraps));
        v->ShowInFront();
        v->ShowMat();
    }
}

void showView(const TMatrix& slot) {
    if (TMatView* v = viewOf(slot)) {
        v->ShowInFront();
    }
}

void createEditor() {
    TForm2::Create(Form1->mdiArea());
}

void openFiles(const QStringList& names) {
    Form1->OpenFiles(names);
}

void runScalarDialog(ScalarSource source) {
    k_DialogForm->Execute(source);
}

void showLinearSystem() {
    // Its frame has a close box only, so once minimised by closing it offers
    // no way back of its own: the command restores it.
    bringToFront(Form8);
}

void showExact() {
    if (exactWindow == nullptr) {
        exactWindow = new ExactWindow();
        exactWindow->attach(Form1->mdiArea());
    }
    bringToFront(exactWindow);
}

void showCheck() {
    if (checkWindow == nullptr) {
        checkWindow = new CheckWindow();
        checkWindow->attach(Form1->mdiArea());
    }
    bringToFront(checkWindow);
}

void showAbout() {
    Form7->show();
    Form7->raise();
    Form7->activateWindow();
}

QString windowListCaption(const QMdiSubWindow* sub) {
    if (const auto* editor = qobject_cast<const TForm2*>(sub->widget())) {
        const QString numbered =
            QStringLiteral("%1 %2").arg(editor->windowTitle()).arg(editor->cell());
        return editor->fileName().isEmpty()
                   ? numbered
                   : QStringLiteral("%1 — %2").arg(numbered, editor->fileName());
    }
    return sub->windowTitle();
}

bool isFixedView(const QMdiSubWindow* sub) {
    const QWidget* inside = sub->widget();
    return inside != nullptr && (inside == Form4 || inside == Form5 || inside == Form6);
}

} // namespace kv::ui

void CreateWindows() {
    Form1 = new TForm1();
    Form4 = new TForm4();
    Form4->Attach(Form1->mdiArea());
    Form5 = new TForm5();
    Form5->Attach(Form1->mdiArea());
    Form6 = new TForm6();
    Form6->Attach(Form1->mdiArea());
    Form7 = new TForm7();
    Form7->setAttribute(Qt::WA_QuitOnClose, false);
    Form8 = new TForm8();
    QMdiSubWindow* system = kv::ui::addFixedSubWindow(
        Form1->mdiArea(), Form8,
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    system->move(kv::ui::cascadePlace(Form1->mdiArea(), system));
    system->show();
    k_DialogForm = new Tk_DialogForm();
    k_DialogForm->setAttribute(Qt::WA_QuitOnClose, false);
    // Owned by the main window, so it goes with it.
    QApplication::instance()->installEventFilter(new kv::ui::HelpKey(Form1));
    Form1->show();
}

int CloseProgram(int code) {
    kv::ui::LatestRunBase::cancelAll();
    DestroyWindows();
    // The application's destructor would wait for the thread pool without
    // bound: a run still inside a long library call that cannot be stopped
    // would keep the process alive, frozen, for as long as the call takes.
    // What the user keeps is saved by now; the process ends without it.
    using namespace std::chrono_literals;
    if (!kv::ui::LatestRunBase::waitForRuns(100ms)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

void DestroyWindows() {
    kv::ui::destroyHelpWindow();
    delete k_DialogForm;
    k_DialogForm = nullptr;
    delete Form7;
    Form7 = nullptr;
    if (Form1 != nullptr) {
        // The child windows go one by one, each pointer cleared as its window
        // goes, so that nothing reaches a window half destroyed.
        const auto take = [](auto*& form) {
            if (form != nullptr) {
                QWidget* frame = form->parentWidget() != nullptr ? form->parentWidget() : form;
                form = nullptr;
                delete frame;
            }
        };
        take(kv::ui::exactWindow);
        take(kv::ui::checkWindow);
        take(Form8);
        take(Form6);
        take(Form5);
        take(Form4);
        const auto editors = Form1->mdiArea()->subWindowList();
        for (QMdiSubWindow* sub : editors) {
            delete sub;
        }
    }
    delete Form1;
    Form1 = nullptr;
}
