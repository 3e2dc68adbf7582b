#pragma once

#include <QString>

#include <optional>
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

// The most bytes the file system takes in one part of a path (NAME_MAX on
// Linux) and in a whole path (PATH_MAX, its closing zero not counted).
inline constexpr int MaxNameBytes = 255;
inline constexpr int MaxPathBytes = 4095;

// Why the system would refuse name (as the save dialogs return it, the
// extension added) for a file to write, or nothing: the bytes of its last
// part (NativeName) more than MaxNameBytes, or of the whole more than
// MaxPathBytes. The text says which limit, and by how much it is passed; a
// dialog that cannot take the name shows it instead of staying open with no
// word.
std::optional<QString> FileNameRefusal(const QString& name);

// The matrix-file dialogs: the open dialog's title, and the filter that the
// open and the save dialog both offer.
inline const QString OpenMatrixTitle = QStringLiteral("Открыть матрицу");
inline const QString MatrixFileFilter = QStringLiteral("Файлы \"Kvilon 2.0\" (*.kv)");

} // namespace kv
