#pragma once

#include "files/matrixfile.h"

class QWidget;

namespace kv::ui {

// A failure of the matrix file told the way its kind asks for: a missing file
// in the plain message, a refused save in a box captioned "Ошибка сохранения"
// with "OK", anything else in the application's error box. owner is the
// window the message belongs to.
void showFileError(QWidget* owner, const FileError& error);

} // namespace kv::ui
