#pragma once

#include "core/matrix.h"

#include <optional>
#include <string>

// The matrix file: one byte of rows, one of columns, then the elements in row
// order as unsigned 16-bit little-endian values biased by 32767. No
// signature, no extension added to the name, bytes beyond the announced
// length ignored.
namespace kv {

enum class FileErrorKind {
    NoSuchFile,   // nothing of that name, or a folder
    CannotCreate, // the file to be saved could not be created
    Other,        // every other failure: short file, bad count, I/O error ...
};

struct FileError {
    FileErrorKind kind;
    std::string text;
};

// Reads the file and, only when the whole file is good, stores it in `into`
// (counts and the Rows x Cols part; the other positions keep what they held).
// A header with a zero count reads as a matrix that does not exist.
std::optional<FileError> ReadMatrixFile(const std::string& path, TMatrix& into);

// Writes m (it must exist; every element within -32767..32768) atomically:
// an existing file is replaced only when everything was written.
std::optional<FileError> WriteMatrixFile(const std::string& path, const TMatrix& m);

} // namespace kv
