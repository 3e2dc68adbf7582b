#include "ui/help.h"

#include "ui/application.h"
#include "ui/colours.h"
#include "ui/messages.h"
#include "ui/onscreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace kv::ui {

namespace {

// A pointer that clears itself: for the time of a modal run the window is a
// child of the modal window, and goes if that window is deleted.
QPointer<HelpWindow> theHelpWindow;

const QString SizeKey = QStringLiteral("HelpWindow/size");
const QSize DesignedSize(720, 560);

// Hands the help window back to the desktop when the modal window it was lent
// to goes away, where it stood and as visible as it was.
class ModalLoan final : public QObject {
public:
    explicit ModalLoan(QWidget* modal) : QObject(modal) { modal->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == parent()) {
            if (HelpWindow* w = theHelpWindow; w != nullptr && w->parent() == parent()) {
                const bool shown = w->isVisible();
                const QRect place = w->geometry();
                w->setParent(nullptr, Qt::Window);
                w->setGeometry(place);
                w->setVisible(shown);
            }
            deleteLater();
        }
        return false;
    }
};

} // namespace

QStringList helpFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin, QDir::cleanPath(bin + QStringLiteral("/../share/kvilon")), QDir::currentPath()};
}

QString findHelpFile(const QString& name) {
    for (const QString& folder : helpFolders()) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile() && file.isReadable()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
    setWindowTitle(QStringLiteral("Kvilon — справка"));
    setObjectName(QStringLiteral("HelpWindow"));
    setOpenExternalLinks(true);
    // Left open, it does not keep the program running after the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
    document()->setDefaultStyleSheet(paletteStyle(palette()));
    const QSize size = settings()->value(SizeKey, DesignedSize).toSize();
    resize(size.isValid() ? size : DesignedSize);
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::paletteStyle(const QPalette& palette) {
    // The headings take the link colour where it stands out from the page
    // (a contrast of 3 is enough for large text), the text colour otherwise;
    // table headers are drawn like buttons.
    const QColor page = palette.color(QPalette::Base);
    const QColor link = palette.color(QPalette::Link);
    const QColor heading = contrast(link, page) >= 3.0 ? link : palette.color(QPalette::Text);
    return QStringLiteral("h1, h2 { color: %1; } th { background-color: %2; color: %3; }")
        .arg(heading.name(), palette.color(QPalette::Button).name(),
             palette.color(QPalette::ButtonText).name());
}

void HelpWindow::centreOn(const QWidget* owner) {
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QPoint centre =
        owner != nullptr ? owner->window()->frameGeometry().center() : area.center();
    // Before its first showing the window has no frame yet: the owner's
    // frame, drawn by the same window manager, tells how large it will be.
    QSize outer = frameGeometry().size();
    if (!isVisible() && owner != nullptr) {
        const QWidget* top = owner->window();
        outer += top->frameGeometry().size() - top->size();
    }
    // The remembered size may be any size at all: no larger than the screen.
    const QSize frame = outer - size();
    outer = outer.boundedTo(area.size());
    resize(outer - frame);
    // Inside the screen, its top left first where the window is larger.
    move(keptInside(QRect(centre - QPoint(outer.width() / 2, outer.height() / 2), outer), area)
             .topLeft());
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void HelpWindow::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        document()->setDefaultStyleSheet(paletteStyle(palette()));
        if (!source().isEmpty()) {
            reload();
        }
    }
}

void HelpWindow::hideEvent(QHideEvent* event) {
    QTextBrowser::hideEvent(event);
    rememberSize();
}

void HelpWindow::rememberSize() const {
    settings()->setValue(SizeKey, size());
}

HelpWindow* helpWindow() {
    return theHelpWindow;
}

void destroyHelpWindow() {
    if (theHelpWindow != nullptr && theHelpWindow->isVisible()) {
        theHelpWindow->close();
    }
    delete theHelpWindow;
}

bool showHelp(QWidget* parent, const QString& name, const QString& topic) {
    const QString path = findHelpFile(name);
    if (path.isEmpty()) {
        messages().plain(parent, QStringLiteral("Не найден файл справки %1. Он должен лежать "
                                                "рядом с программой.")
                                     .arg(name));
        return false;
    }
    if (theHelpWindow == nullptr) {
        theHelpWindow = new HelpWindow();
    }
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && theHelpWindow->parent() != modal) {
        const QRect place = theHelpWindow->geometry();
        const bool shown = theHelpWindow->isVisible();
        theHelpWindow->setParent(modal, Qt::Window);
        if (shown) {
            theHelpWindow->setGeometry(place);
        }
        new ModalLoan(modal);
    }
    if (!theHelpWindow->isVisible()) {
        theHelpWindow->centreOn(parent);
    }
    // The file is HTML whatever its name says.
    theHelpWindow->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    theHelpWindow->show();
    theHelpWindow->raise();
    theHelpWindow->activateWindow();
    if (theHelpWindow->document()->isEmpty()) {
        return false;
    }
    theHelpWindow->scrollToAnchor(topic);
    return true;
}

} // namespace kv::ui
