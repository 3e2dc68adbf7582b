#include "ui/Unit1.h"

#include "files/filename.h"
#include "ui/application.h"
#include "ui/colours.h"
#include "ui/convert.h"
#include "ui/forms.h"
#include "ui/help.h"
#include "ui/messages.h"
#include "ui/onscreen.h"
#include "ui/printing.h"
#include "ui/sound.h"
#include "ui/subwindow.h"

#include "core/arithmetic.h"
#include "core/workspace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

// The local files among what a drag carries.
QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            // The path's bytes as the file manager encoded them: a name that
            // is not UTF-8 comes as %XX escapes that toLocalFile() would lose.
            const QByteArray bytes =
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            files.append(kv::DisplayName(bytes.toStdString()));
        }
    }
    return files;
}

bool isDrag(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

const QString GeometryKey = QStringLiteral("MainWindow/geometry");
const QString TileTip = QStringLiteral("Окна рядом, без перекрытия");

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    ui.setupUi(this);
    move(31, 30);
    // The first run keeps the designed place and size; later runs come back
    // where the user left the window, maximised or not, fitted to the screen.
    restoreGeometry(
        kv::ui::fittedGeometry(kv::ui::settings()->value(GeometryKey).toByteArray(),
                               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)));
    ui.ClientArea->setBackground(palette().brush(QPalette::Dark));
    // Buttons 27 x 25 around 16 x 16 pictures, gaps of 8 between the groups.
    // A raised edge on all four sides, light above and left, dark below and right.
    ui.ToolBar1->setStyleSheet(
        QStringLiteral("QToolBar { border: 1px solid; border-color: palette(light) palette(dark) "
                       "palette(dark) palette(light); padding: 1px; spacing: 0px; }"
                       "QToolBar::separator { width: 8px; }"));
    // The arrangement commands and the window list follow the three fixed
    // items of "Окна"; the list is filled each time the menu opens.
    ui.N19->addSeparator();
    cascade_ = ui.N19->addAction(QStringLiteral("Каскадом"));
    cascade_->setObjectName(QStringLiteral("Cascade"));
    tile_ = ui.N19->addAction(QStringLiteral("Мозаикой"));
    tile_->setObjectName(QStringLiteral("Tile"));
    tile_->setStatusTip(TileTip);
    tile_->setToolTip(TileTip);
    ui.N19->setToolTipsVisible(true);
    listStart_ = ui.N19->addSeparator();
    for (QAction* a : ui.ToolBar1->actions()) {
        if (QWidget* button = ui.ToolBar1->widgetForAction(a);
            button != nullptr && !a->isSeparator()) {
            button->setFixedSize(27, 25);
            button->setObjectName(a->objectName());
            // No caption on the button: its hint is its name.
            button->setAccessibleName(a->toolTip());
            drawn_.append({a, a->icon()});
        }
    }
    inkPictures();

    connect(ui.N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(ui.N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(ui.N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ui.PdfItem, &QAction::triggered, this, &TForm1::ExportPdfClick);
    connect(ui.PrintItem, &QAction::triggered, this, &TForm1::PrintClick);
    connect(ui.ClientArea, &QMdiArea::subWindowActivated, this, &TForm1::updatePrintItems);
    connect(ui.AB1, &QAction::triggered, this, &TForm1::AB1Click);
    connect(ui.AB2, &QAction::triggered, this, &TForm1::AB2Click);
    connect(ui.BA1, &QAction::triggered, this, &TForm1::BA1Click);
    connect(ui.kA1, &QAction::triggered, this, &TForm1::kA1Click);
    connect(ui.kB1, &QAction::triggered, this, &TForm1::kB1Click);
    connect(ui.AB3, &QAction::triggered, this, &TForm1::AB3Click);
    connect(ui.BA2, &QAction::triggered, this, &TForm1::BA2Click);
    connect(ui.N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(ui.ExactItem, &QAction::triggered, this, &TForm1::ExactClick);
    connect(ui.CheckItem, &QAction::triggered, this, &TForm1::CheckClick);
    connect(ui.A3, &QAction::triggered, this, &TForm1::A3Click);
    connect(ui.B3, &QAction::triggered, this, &TForm1::B3Click);
    connect(ui.A4, &QAction::triggered, this, &TForm1::A4Click);
    connect(ui.N16, &QAction::triggered, this, &TForm1::N16Click);
    connect(ui.A5, &QAction::triggered, this, &TForm1::A5Click);
    connect(ui.B4, &QAction::triggered, this, &TForm1::B4Click);
    connect(ui.A1, &QAction::triggered, this, &TForm1::A1Click);
    connect(ui.B1, &QAction::triggered, this, &TForm1::B1Click);
    connect(ui.N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(cascade_, &QAction::triggered, this, &TForm1::CascadeClick);
    connect(tile_, &QAction::triggered, this, &TForm1::TileClick);
    connect(ui.N19, &QMenu::aboutToShow, this, &TForm1::WindowListRebuild);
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
    connect(ui.ExactButton, &QAction::triggered, this, &TForm1::ExactButtonClick);

    setAcceptDrops(true);
    // Fields and text areas take drops of their own: a file dropped on them
    // is still a file to open (see eventFilter).
    QCoreApplication::instance()->installEventFilter(this);

    FormCreate();
}

TForm1::~TForm1() {
    kv::ui::settings()->setValue(GeometryKey, saveGeometry());
    QCoreApplication::instance()->removeEventFilter(this);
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

void TForm1::inkPictures() {
    // The window's own: its change comes before the toolbar has taken it.
    const QPalette p = palette();
    for (const auto& [action, icon] : drawn_) {
        action->setIcon(
            kv::ui::inked(icon, p.color(QPalette::Window), p.color(QPalette::WindowText)));
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        inkPictures();
    }
    QMainWindow::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

bool TForm1::takeFiles(QEvent* event) {
    if (!isDrag(event->type())) {
        return false;
    }
    // QDragEnterEvent and QDragMoveEvent are drop events too.
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList files = localFiles(drop->mimeData());
    // Always a copy: a file manager told "move" would take the file away.
    if (files.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        // After the drop: a message box of a bad file inside the drop would
        // hold the file manager the files came from until it is closed.
        QMetaObject::invokeMethod(
            this, [this, files] { OpenFiles(files); }, Qt::QueuedConnection);
    }
    return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!takeFiles(event)) {
        QMainWindow::dragEnterEvent(event);
    }
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (!takeFiles(event)) {
        QMainWindow::dragMoveEvent(event);
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    if (!takeFiles(event)) {
        QMainWindow::dropEvent(event);
    }
}

bool TForm1::isMenuShortcut(const QKeyEvent* key) const {
    const QKeySequence pressed(key->keyCombination());
    // The window's own actions, not the editors' (their paste and copy keys
    // belong to the field or the editor they are typed in).
    const auto actions = findChildren<QAction*>(Qt::FindDirectChildrenOnly);
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* a) {
        return a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed;
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here: the type is checked first.
    // A field claims the keys of its own editing before any shortcut runs,
    // and on X11 a line edit claims Ctrl+E ("end of line"): the menu's keys
    // are kept from it, so that every shortcut works from every field.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this &&
        isMenuShortcut(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    if (isDrag(event->type()) && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && takeFiles(event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::OpenFiles(const QStringList& names) {
    for (const QString& name : names) {
        if (const auto refusal = kv::ReserveEditor(kv::NativeName(name))) {
            kv::ui::showRefusal(this, *refusal, kv::ui::Captions::Russian);
            return;
        }
        kv::ui::createEditor();
    }
}

void TForm1::N2Click() {
    if (const auto refusal = kv::ReserveEditor(std::nullopt)) {
        kv::ui::showRefusal(this, *refusal, kv::ui::Captions::Russian);
        return;
    }
    kv::ui::createEditor();
}

void TForm1::N4Click() {
    // Refused before the dialog is shown: no file is asked for in vain.
    if (const auto refusal = kv::EditorLimitRefusal()) {
        kv::ui::showRefusal(this, *refusal, kv::ui::Captions::Russian);
        return;
    }
    const auto name = kv::ui::messages().openFile(this, kv::OpenMatrixTitle, kv::MatrixFileFilter);
    if (!name) {
        return;
    }
    OpenFiles({*name});
}

void TForm1::N5Click() {
    // At once: no question, and the close event does not run.
    QCoreApplication::exit(0);
}

void TForm1::ExportPdfClick() {
    if (const kv::ui::Printable* front = kv::ui::printableInFront(ui.ClientArea)) {
        kv::ui::exportPdf(this, *front);
    }
}

void TForm1::PrintClick() {
    if (const kv::ui::Printable* front = kv::ui::printableInFront(ui.ClientArea)) {
        kv::ui::printReport(this, *front);
    }
}

void TForm1::updatePrintItems() {
    const bool printable = kv::ui::printableInFront(ui.ClientArea) != nullptr;
    ui.PdfItem->setEnabled(printable);
    ui.PrintItem->setEnabled(printable);
}

void TForm1::runOperation(Operation op, Wraps wraps) {
    if (const auto refusal = op(kv::MatA, kv::MatB, kv::MatC)) {
        kv::ui::showRefusal(this, *refusal);
        return;
    }
    // C is neither operand, so A and B are still what the operation read.
    kv::ui::showWritten(kv::MatC, wraps(kv::MatA, kv::MatB));
}

void TForm1::AB1Click() {
    runOperation(kv::AddAB, kv::WrapsAddAB);
}
void TForm1::AB2Click() {
    runOperation(kv::SubAB, kv::WrapsSubAB);
}
void TForm1::BA1Click() {
    runOperation(kv::SubBA, kv::WrapsSubBA);
}
void TForm1::AB3Click() {
    runOperation(kv::MulAB, kv::WrapsMulAB);
}
void TForm1::BA2Click() {
    runOperation(kv::MulBA, kv::WrapsMulBA);
}

void TForm1::kA1Click() {
    kv::ui::runScalarDialog(kv::ui::ScalarSource::A);
}

void TForm1::kB1Click() {
    kv::ui::runScalarDialog(kv::ui::ScalarSource::B);
}

void TForm1::N9Click() {
    kv::ui::showLinearSystem();
}

void TForm1::ExactClick() {
    kv::ui::showExact();
}

void TForm1::CheckClick() {
    kv::ui::showCheck();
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
    kv::ui::showView(kv::MatA);
}
void TForm1::B1Click() {
    kv::ui::showView(kv::MatB);
}
void TForm1::N10Click() {
    kv::ui::showView(kv::MatC);
}

void TForm1::CascadeClick() {
    kv::ui::cascadeWindows(ui.ClientArea);
}

void TForm1::TileClick() {
    // The menu item itself says when the windows did not fit: the main window
    // has no status bar to say it in.
    const bool tiled = kv::ui::tileWindows(ui.ClientArea);
    const QString tip = tiled ? TileTip : kv::ui::tileRefusedText();
    tile_->setStatusTip(tip);
    tile_->setToolTip(tip);
}

void TForm1::WindowListRebuild() {
    const QList<QAction*> items = ui.N19->actions();
    for (qsizetype i = items.indexOf(listStart_) + 1; i < items.size(); ++i) {
        ui.N19->removeAction(items[i]);
        delete items[i];
    }
    const QMdiSubWindow* current = ui.ClientArea->currentSubWindow();
    const auto windows = ui.ClientArea->subWindowList(QMdiArea::CreationOrder);
    int shown = 0;
    for (QMdiSubWindow* sub : windows) {
        // A closed editor is hidden until its deletion comes round. A, B and
        // C are the first three items of the menu already.
        if (sub->isHidden() || kv::ui::isFixedView(sub)) {
            continue;
        }
        QAction* item = ui.N19->addAction(kv::ui::windowListCaption(sub));
        item->setObjectName(QStringLiteral("Window%1").arg(++shown));
        item->setCheckable(true);
        item->setChecked(sub == current);
        connect(item, &QAction::triggered, sub, [sub] { kv::ui::bringToFront(sub); });
    }
    listStart_->setVisible(shown > 0);
}

void TForm1::N12Click() {
    kv::ui::showHelp(this, kv::ui::Application::helpFile(), QStringLiteral("IDH_1"));
}

void TForm1::N13Click() {
    kv::ui::showAbout();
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
void TForm1::ExactButtonClick() {
    ExactClick();
}
