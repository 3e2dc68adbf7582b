#pragma once

#include "core/layout.h" // NoMatrixText, shared with the layout
#include "core/matrix.h"

#include <cstdint>
#include <optional>
#include <string>

// The matrix file: one byte of rows, one of columns, then the elements in row
// order as unsigned 16-bit little-endian values biased by 32767. No
// signature, no extension added to the name, bytes beyond the announced
// length ignored.
namespace kv {

// The kind of a failure is how the editor shows it.
enum class FileErrorKind {
    NoSuchFile,   // nothing of that name, or a folder: a plain message
    NoMatrix,     // nothing to save: the save's own message box
    CannotCreate, // the file to be saved could not be created: the save's own message box
    Other,        // every other failure (short file, bad count, I/O error ...): the
                  // application's error box
};

struct FileError {
    FileErrorKind kind;
    std::string text;

    friend bool operator==(const FileError&, const FileError&) = default;
};

// The fixed texts of the reader and writer. Any other failure carries the
// file system's own text.
inline constexpr char NoSuchFileText[] = "Файла нет!";
inline constexpr char CannotCreateText[] = "Не удается сохранить файл";
inline constexpr char NoFileNameText[] = "Не указано имя файла";
// Begins the text of a file that exists but cannot be opened, followed by
// the name in «» and the system's text: «Не удается открыть файл «m1.kv»:
// Permission denied».
inline constexpr char OpenFailedText[] = "Не удается открыть файл";
inline constexpr char ShortFileText[] = "Read beyond end of file";
inline constexpr char RangeCheckText[] = "Range check error";
// A name that exists but is no regular file (a FIFO, a socket, a device):
// opening a FIFO would wait for a writer and hang the program.
inline constexpr char NotAFileText[] = "Это не файл матрицы";

// The smallest and largest element a file can carry (stored as 0 and 65535).
inline constexpr std::int32_t MinFileElement = -32767;
inline constexpr std::int32_t MaxFileElement = 32768;

// Splits a stored 16-bit value into its two bytes, low first as in the file.
constexpr void Get256_10(std::uint8_t& low, std::uint8_t& high, std::uint16_t value) {
    high = static_cast<std::uint8_t>(value / 256);
    low = static_cast<std::uint8_t>(value - 256 * high);
}

// Joins the two stored bytes, low first, into the 16-bit value.
constexpr void Get10_256(std::uint8_t low, std::uint8_t high, std::uint16_t& value) {
    value = static_cast<std::uint16_t>(high * 256 + low);
}

// Reads the file and, only when the whole file is good, stores it in `into`
// (counts and the Rows x Cols part; the other positions keep what they held).
// A header with a zero count reads as a matrix that does not exist.
// Failures, `into` untouched in every one:
//   NoSuchFile   NoSuchFileText: nothing of that name, or a folder;
//   Other        OpenFailedText, the path and the file system's text: the
//                file cannot be opened;
//   Other        the file system's text: the file cannot be read;
//   Other        ShortFileText: fewer bytes than the header (or the header
//                itself) needs;
//   Other        RangeCheckText: a count above 100.
//   Other        NotAFileText: a FIFO, socket or device, never opened.
// The path is the name as the system spells it (NativeName of
// files/filename.h gives it for a name that a window holds), used exactly as
// given; a NUL in it names no file (NoSuchFile).
std::optional<FileError> ReadMatrixFile(const std::string& path, TMatrix& into);

// What the writer refuses whatever the name, in this order:
//   NoMatrix     NoMatrixText: Rows * Cols == 0;
//   Other        RangeCheckText: a count above 100, or an element outside
//                MinFileElement..MaxFileElement (inside Rows x Cols).
// Nothing when m can be saved: a window asks before it asks for a name.
std::optional<FileError> WriteRefusal(const TMatrix& m);

// Writes the Rows x Cols part of m. The checks come first, in this order, and
// a refusal touches no file:
//   WriteRefusal(m);
//   Other        NoFileNameText: an empty path.
// Then the file is written beside its final name and put in place only when
// everything was written, so a failure leaves an existing file as it was:
//   CannotCreate CannotCreateText: the file cannot be created (no such
//                folder, no permission on the folder, the name is a folder);
//   Other        the file system's text (ELOOP's): a symbolic link that does
//                not lead to a file or a free name (a loop, a chain longer
//                than the system follows), or a folder on the way that loops;
//                the links stay as they were;
//   Other        the file system's text: a write or the final replace failed.
// The file is written under a short name of its own (".kvilon-" and 16 hex
// digits) in the target's folder, so that any name the system allows, up to
// its 255 bytes, can be saved; it is synced before the rename, and removed
// when the save fails.
// The path is the name as the system spells it, any bytes but NUL (a NUL is
// CannotCreate), and used exactly as given: no extension is added, and a name
// without a folder names a file in the current directory. A symbolic link
// stays and the file it names is replaced; the replaced file keeps its
// permissions, a new one gets those of any new file. The replaced file keeps
// its owner and group where the saver may give them: root always, another
// user only a group of their own. Otherwise (a file of another user that the
// saver may write) the new file is the saver's, with their group.
std::optional<FileError> WriteMatrixFile(const std::string& path, const TMatrix& m);

} // namespace kv
