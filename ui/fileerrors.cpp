/*
 * Chooses by the kind of a file failure how the user is told; the first three kinds return inside
 * the switch, and whatever leaves it ends in the application's error box.
 */
#include "ui/fileerrors.h"

#include "ui/convert.h"
#include "ui/messages.h"

#include <QString>

namespace kv::ui {

void showFileError(QWidget* owner, const FileError& error) {
    switch (error.kind) {
    case FileErrorKind::NoSuchFile:
        messages().plain(owner, qs(error.text));
        return;
    case FileErrorKind::NoMatrix:
    case FileErrorKind::CannotCreate:
        messages().box(owner, qs(error.text), QStringLiteral("Ошибка сохранения"), Buttons::Ok);
        return;
    case FileErrorKind::Other:
        break;
    }
    messages().appError(errorBoxText(qs(error.text)));
}

} // namespace kv::ui
