#pragma once

#include "core/matrix.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <optional>

// Every message window and file dialog of the program goes through here, so
// that tests can put a recorder in place of the real dialogs and nothing ever
// blocks on a modal window.
namespace kv::ui {

enum class Buttons { Ok, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

class Messages {
public:
    virtual ~Messages() = default;

    // Message dialog of the warning kind: caption "Warning", warning icon, OK.
    virtual void warning(QWidget* parent, const QString& text) = 0;
    // Message dialog of the error kind: caption "Error", error icon, OK.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Simple message: caption is the application title ("Kvilon"), no icon.
    virtual void plain(QWidget* parent, const QString& text) = 0;
    // The system message box: owner, caption of the command's own, no icon;
    // OK, or Yes/No/Cancel with Yes the default.
    virtual Answer box(QWidget* owner, const QString& text, const QString& caption,
                       Buttons buttons) = 0;
    // The application's error box for a failure that escaped a command: the
    // text (a full stop is added by the caller), caption "Kvilon", error icon.
    virtual void appError(const QString& text) = 0;
    // The open-file dialog; nullopt when the user cancels.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title,
                                            const QString& filter) = 0;
};

// The messages in force: the real dialogs unless a test installed its own.
Messages& messages();
// Installs m (not owned); nullptr puts the real dialogs back.
void setMessages(Messages* m);

// The message box the real dialogs run, built but not run. It is at least as
// wide as its caption needs in a window manager's title bar: the caption's
// width in the title font (bold, as most window managers draw it) and room
// for the window icon and three buttons beside it. Qt itself leaves too
// little room, and a caption such as "Делитель, Коэффициент" came out cut.
std::unique_ptr<QMessageBox> messageBox(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons);
// The width messageBox() keeps free for a caption: its text and the frame's
// icon and buttons.
int captionWidth(const QString& caption);

// Shows a core refusal in the dialog of its kind.
void showRefusal(QWidget* parent, const kv::Refusal& r);

// The text of a failure for the application's error box: a full stop is added
// when it lacks one.
QString errorBoxText(const QString& what);

} // namespace kv::ui
