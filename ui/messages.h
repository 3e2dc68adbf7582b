#pragma once

#include "core/matrix.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

// Every message window and file dialog of the program goes through here, so
// that tests can put a recorder in place of the real dialogs and nothing ever
// blocks on a modal window.
namespace kv::ui {

enum class Buttons { Ok, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

class Messages {
public:
    virtual ~Messages() = default;

    // Message dialog of the warning kind: warning icon, OK; the caption is
    // "Warning", or "Предупреждение" for the commands the program added.
    virtual void warning(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Message dialog of the error kind: error icon, OK; the caption is
    // "Error", or "Ошибка" for the commands the program added.
    virtual void error(QWidget* parent, const QString& caption, const QString& text) = 0;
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
    // The save-file dialog: it asks before an existing file is replaced and
    // adds ".kv" to a name without an extension; nullopt when the user
    // cancels. A dialog of the desktop's own may return a name as typed.
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                            const QString& filter) = 0;
    // The save-file dialog of a report: PDF files, ".pdf" added to a name
    // without an extension, replacing asked about; nullopt when cancelled.
    virtual std::optional<QString> savePdf(QWidget* parent, const QString& title) = 0;
    // The print dialog for `printer`, which it sets as the user chooses;
    // whether to print.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;
    // A question with answers of its own: a button for each of `choices`
    // (the first the default) and "Отмена"; the index of the choice, or -1
    // for Cancel (also what a recorder that expects no such question gives).
    virtual int choose(QWidget* parent, const QString& caption, const QString& text,
                       const QStringList& choices) {
        (void)parent, (void)caption, (void)text, (void)choices;
        return -1;
    }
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

// The folder the file dialogs start in: the one of the file last chosen in
// any of them, in this run or an earlier one (QSettings); empty, which is the
// current folder, before the first choice or when that folder is gone.
QString lastFolder();
// Remembers the folder of `chosenFile` for the next file dialog.
void rememberFolder(const QString& chosenFile);

// The captions of the warning and error dialogs: the original commands keep
// "Warning" and "Error"; what the program added beside them (the editor
// limit, pasting a matrix, ...) speaks Russian.
enum class Captions { Original, Russian };
QString warningCaption(Captions captions);
QString errorCaption(Captions captions);

// Shows a core refusal in the dialog of its kind.
void showRefusal(QWidget* parent, const kv::Refusal& r, Captions captions = Captions::Original);

// The text of a failure for the application's error box: a full stop is added
// when it lacks one.
QString errorBoxText(const QString& what);

} // namespace kv::ui
