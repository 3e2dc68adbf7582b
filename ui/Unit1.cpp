#include "Unit1.h"

#include "K_Dialog.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "application.h"
#include "core/arithmetic.h"
#include "core/workspace.h"
#include "files/filename.h"
#include "forms.h"
#include "help.h"
#include "messages.h"
#include "sound.h"
#include "subwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

TForm1* Form1 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;
Tk_DialogForm* k_DialogForm = nullptr;

namespace {

const QString TooManyEditors =
    QStringLiteral("Создано уже 300 окон редактора матриц — больше в этом сеансе создать нельзя. "
                   "Чтобы открыть новую матрицу, перезапустите программу.");

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    ui.setupUi(this);
    move(31, 30);
    ui.ClientArea->setBackground(palette().brush(QPalette::Dark));
    // Buttons 27 x 25 around 16 x 16 pictures, gaps of 8 between the groups.
    // A raised edge on all four sides, light above and left, dark below and right.
    ui.ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { border: 1px solid; border-color: palette(light) palette(dark) "
                       "palette(dark) palette(light); padding: 1px; spacing: 0px; }"
                       "QToolBar::separator { width: 8px; }"));
    for (QAction* a : ui.ToolBar1->actions()) {
        if (QWidget* button = ui.ToolBar1->widgetForAction(a);
            button != nullptr && !a->isSeparator()) {
            button->setFixedSize(27, 25);
            button->setObjectName(a->objectName());
        }
    }

    connect(ui.N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(ui.N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(ui.N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ui.AB1, &QAction::triggered, this, &TForm1::AB1Click);
    connect(ui.AB2, &QAction::triggered, this, &TForm1::AB2Click);
    connect(ui.BA1, &QAction::triggered, this, &TForm1::BA1Click);
    connect(ui.kA1, &QAction::triggered, this, &TForm1::kA1Click);
    connect(ui.kB1, &QAction::triggered, this, &TForm1::kB1Click);
    connect(ui.AB3, &QAction::triggered, this, &TForm1::AB3Click);
    connect(ui.BA2, &QAction::triggered, this, &TForm1::BA2Click);
    connect(ui.N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(ui.A3, &QAction::triggered, this, &TForm1::A3Click);
    connect(ui.B3, &QAction::triggered, this, &TForm1::B3Click);
    connect(ui.A4, &QAction::triggered, this, &TForm1::A4Click);
    connect(ui.N16, &QAction::triggered, this, &TForm1::N16Click);
    connect(ui.A5, &QAction::triggered, this, &TForm1::A5Click);
    connect(ui.B4, &QAction::triggered, this, &TForm1::B4Click);
    connect(ui.A1, &QAction::triggered, this, &TForm1::A1Click);
    connect(ui.B1, &QAction::triggered, this, &TForm1::B1Click);
    connect(ui.N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(ui.N12, &QAction::triggered, this, &TForm1::N12Click);
    connect(ui.N13, &QAction::triggered, this, &TForm1::N13Click);
    connect(ui.ToolButton1, &QAction::triggered, this, &TForm1::ToolButton1Click);
    connect(ui.ToolButton2, &QAction::triggered, this, &TForm1::ToolButton2Click);
    connect(ui.ToolButton3, &QAction::triggered, this, &TForm1::ToolButton3Click);
    connect(ui.ToolButton4, &QAction::triggered, this, &TForm1::ToolButton4Click);
    connect(ui.ToolButton5, &QAction::triggered, this, &TForm1::ToolButton5Click);
    connect(ui.ToolButton7, &QAction::triggered, this, &TForm1::ToolButton7Click);
    connect(ui.ToolButton8, &QAction::triggered, this, &TForm1::ToolButton8Click);
    connect(ui.ToolButton9, &QAction::triggered, this, &TForm1::ToolButton9Click);
    connect(ui.ToolButton10, &QAction::triggered, this, &TForm1::ToolButton10Click);
    connect(ui.ToolButton11, &QAction::triggered, this, &TForm1::ToolButton11Click);

    FormCreate();
}

TForm1::~TForm1() {
    kv::ui::ReleaseStartupSound();
}

QMdiArea* TForm1::mdiArea() const {
    return ui.ClientArea;
}

void TForm1::FormCreate() {
    kv::EditFontSize = 10;
    kv::ui::LoadStartupSound();
    kv::ui::PlayStartupSound();
}

void TForm1::FormClose() {
    // The program ends with this window: the about window, the scalar dialog
    // and the help window do not keep it running (Qt::WA_QuitOnClose is off
    // for them).
    kv::ui::ReleaseStartupSound();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool TForm1::refuseAnotherEditor() {
    if (kv::EditorCount < kv::CellCount) {
        return false;
    }
    kv::ui::messages().warning(this, TooManyEditors);
    return true;
}

void TForm1::N2Click() {
    if (refuseAnotherEditor()) {
        return;
    }
    kv::OpenOnCreate = false;
    ++kv::EditorCount;
    TForm2::Create(mdiArea());
}

void TForm1::N4Click() {
    if (refuseAnotherEditor()) {
        return;
    }
    const auto name = kv::ui::messages().openFile(this, QStringLiteral("Открыть матрицу"),
                                                  QStringLiteral("Файлы \"Kvilon 2.0\" (*.kv)"));
    if (!name) {
        return;
    }
    kv::OpenFileName = kv::NativeName(*name);
    kv::OpenOnCreate = true;
    ++kv::EditorCount;
    TForm2::Create(mdiArea());
}

void TForm1::N5Click() {
    // At once: no question, and the close event does not run.
    QCoreApplication::exit(0);
}

void TForm1::runOperation(Operation op) {
    if (const auto refusal = op(kv::MatA, kv::MatB, kv::MatC)) {
        kv::ui::showRefusal(this, *refusal);
        return;
    }
    Form6->ShowInFront();
    Form6->ShowMat();
}

void TForm1::AB1Click() {
    runOperation(kv::AddAB);
}
void TForm1::AB2Click() {
    runOperation(kv::SubAB);
}
void TForm1::BA1Click() {
    runOperation(kv::SubBA);
}
void TForm1::AB3Click() {
    runOperation(kv::MulAB);
}
void TForm1::BA2Click() {
    runOperation(kv::MulBA);
}

void TForm1::kA1Click() {
    k_DialogForm->ui.RadioButton1->setChecked(true);
    k_DialogForm->exec();
}

void TForm1::kB1Click() {
    k_DialogForm->ui.RadioButton2->setChecked(true);
    k_DialogForm->exec();
}

void TForm1::N9Click() {
    // Its frame has a close box only, so once minimised by closing it offers
    // no way back of its own: the command restores it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Form8->parentWidget())) {
        if (sub->isMinimized()) {
            sub->showNormal();
        }
        sub->show();
        sub->raise();
        mdiArea()->setActiveSubWindow(sub);
    } else {
        Form8->show();
        Form8->raise();
    }
}

// The assignments copy whole records and lay nothing out: the target's view
// shows its former text until it is refreshed.
void TForm1::A3Click() {
    kv::MatA = kv::MatB;
}
void TForm1::B3Click() {
    kv::MatA = kv::MatC;
}
void TForm1::A4Click() {
    kv::MatB = kv::MatA;
}
void TForm1::N16Click() {
    kv::MatB = kv::MatC;
}
void TForm1::A5Click() {
    kv::MatC = kv::MatA;
}
void TForm1::B4Click() {
    kv::MatC = kv::MatB;
}

void TForm1::A1Click() {
    Form4->ShowInFront();
}
void TForm1::B1Click() {
    Form5->ShowInFront();
}
void TForm1::N10Click() {
    Form6->ShowInFront();
}

void TForm1::N12Click() {
    kv::ui::showHelp(this, kv::ui::Application::helpFile(), QStringLiteral("IDH_1"));
}

void TForm1::N13Click() {
    Form7->show();
    Form7->raise();
    Form7->activateWindow();
}

void TForm1::ToolButton1Click() {
    N2Click();
}
void TForm1::ToolButton2Click() {
    N4Click();
}
void TForm1::ToolButton3Click() {
    AB1Click();
}
void TForm1::ToolButton4Click() {
    AB2Click();
}
void TForm1::ToolButton5Click() {
    BA1Click();
}
void TForm1::ToolButton7Click() {
    kA1Click();
}
void TForm1::ToolButton8Click() {
    kB1Click();
}
void TForm1::ToolButton9Click() {
    AB3Click();
}
void TForm1::ToolButton10Click() {
    BA2Click();
}
void TForm1::ToolButton11Click() {
    N9Click();
}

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
    Form1->show();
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
