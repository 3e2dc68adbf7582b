#pragma once

#include <QString>

#include <string>

// File names between the windows and the files: the windows hold a name as
// a QString, the reader and writer of files/matrixfile.h take the bytes that
// the system knows the file by.
namespace kv {

// The bytes of the name: the platform's file-name encoding (UTF-8 here) of
// its text, except that each code unit U+DC80..U+DCFF stands for the single
// byte 0x80..0xFF that DisplayName could not decode. So
// NativeName(DisplayName(b)) == b for every byte string b.
std::string NativeName(const QString& name);

// The name as text: the platform's decoding of every valid UTF-8 sequence,
// and each byte that is not part of one as U+DC00 + the byte (a lone
// surrogate, which no valid name decodes to). Shown, such a character is a
// replacement mark; handed back to NativeName it is the byte again.
QString DisplayName(const std::string& native);

// The matrix-file dialogs: the open dialog's title, and the filter that the
// open and the save dialog both offer.
inline const QString OpenMatrixTitle = QStringLiteral("Открыть матрицу");
inline const QString MatrixFileFilter = QStringLiteral("Файлы \"Kvilon 2.0\" (*.kv)");

} // namespace kv
