#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>

namespace kv::ui {

// The folders searched for the help file, in order: beside the program, the
// installed data folder (<prefix>/share/kvilon next to <prefix>/bin), the
// current folder.
QStringList helpFolders();

// The full path of the first `name` found in helpFolders(); empty when none.
QString findHelpFile(const QString& name);

// The help window: a browser over the HTML help file.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
};

// The one help window of the run, created on first use (null before).
HelpWindow* helpWindow();
// Deletes the help window; the program's end and the tests call it.
void destroyHelpWindow();

// The help jump: finds the file, shows its contents and, when that worked,
// moves to `topic` (an anchor). When the file is nowhere, tells the user so,
// naming the file, and returns false.
bool showHelp(QWidget* parent, const QString& name, const QString& topic);

} // namespace kv::ui
