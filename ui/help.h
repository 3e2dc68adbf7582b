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

// The help window: a browser over the HTML help file. It comes back at the
// size the user last gave it (720 x 560 the first time), and its headings and
// table headers take their colours from the palette, so that they read on a
// dark theme as on a light one.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    // The style the help file is shown with: the colours of the headings and
    // of the table headers, taken from `palette`.
    static QString paletteStyle(const QPalette& palette);

    // Centres the window on owner's window (on the screen without an owner),
    // kept inside the screen's available area and made no larger than it.
    void centreOn(const QWidget* owner);

protected:
    void changeEvent(QEvent* event) override;
    // Esc closes the window, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rememberSize() const;
};

// The one help window of the run, created on first use (null before).
HelpWindow* helpWindow();
// Deletes the help window; the program's end and the tests call it.
void destroyHelpWindow();

// The help jump: finds the file, shows its contents and, when that worked,
// moves to `topic` (an anchor). When the file is nowhere, tells the user so,
// naming the file, and returns false. A help window that was not open opens
// centred on parent's window. While a modal window is up, the help window
// becomes its child for the time, so that the modal run does not block it.
bool showHelp(QWidget* parent, const QString& name, const QString& topic);

} // namespace kv::ui
