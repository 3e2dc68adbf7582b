#include "help.h"

#include "messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kv::ui {

namespace {

HelpWindow* theHelpWindow = nullptr;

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
    resize(720, 560);
}

HelpWindow* helpWindow() {
    return theHelpWindow;
}

void destroyHelpWindow() {
    delete theHelpWindow;
    theHelpWindow = nullptr;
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
