#include "files/matrixfile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cstddef>
#include <vector>

namespace kv {

namespace {

constexpr std::uint16_t Bias = 32767;
constexpr qint64 HeaderSize = 2;

FileError Fail(FileErrorKind kind, const char* text) {
    return FileError{kind, text};
}

FileError SystemFail(const QFileDevice& file) {
    return FileError{FileErrorKind::Other, file.errorString().toStdString()};
}

// Reads exactly n bytes or says why not. A short read is the file's end, not
// an error of the device, so it gets its own text.
std::optional<FileError> ReadExactly(QFile& file, qint64 n, QByteArray& out) {
    out = file.read(n);
    if (file.error() != QFileDevice::NoError) {
        return SystemFail(file);
    }
    if (out.size() < n) {
        return Fail(FileErrorKind::Other, ShortFileText);
    }
    return std::nullopt;
}

std::uint8_t Byte(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

// The whole file in memory, every element checked before the file is
// touched, so a refused matrix never leaves half a file behind.
std::optional<FileError> Encode(const TMatrix& m, std::vector<char>& bytes) {
    if (m.Rows > MaxDim || m.Cols > MaxDim) {
        return Fail(FileErrorKind::Other, RangeCheckText);
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(HeaderSize + 2 * m.Rows * m.Cols));
    bytes.push_back(static_cast<char>(m.Rows));
    bytes.push_back(static_cast<char>(m.Cols));
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            const std::int32_t v = m.at(r, c);
            if (v < MinFileElement || v > MaxFileElement) {
                return Fail(FileErrorKind::Other, RangeCheckText);
            }
            std::uint8_t low = 0;
            std::uint8_t high = 0;
            Get256_10(low, high, static_cast<std::uint16_t>(v + Bias));
            bytes.push_back(static_cast<char>(low));
            bytes.push_back(static_cast<char>(high));
        }
    }
    return std::nullopt;
}

std::optional<FileError> WriteAll(QSaveFile& file, const std::vector<char>& bytes) {
    // A write that hits a full disk or a size limit first comes back short
    // without an error of its own; only writing the rest brings out the
    // system's reason.
    const auto size = static_cast<qint64>(bytes.size());
    for (qint64 done = 0; done < size;) {
        const qint64 n = file.write(bytes.data() + done, size - done);
        if (n <= 0) {
            return SystemFail(file);
        }
        done += n;
    }
    // Qt 6.4's commit() renames the file into place even when flushing its
    // own buffer failed, which would put a truncated file where the old one
    // was; so the last bytes are pushed out and checked here.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        return SystemFail(file);
    }
    return std::nullopt;
}

} // namespace

std::optional<FileError> ReadMatrixFile(const std::string& path, TMatrix& into) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists() || info.isDir()) {
        return Fail(FileErrorKind::NoSuchFile, NoSuchFileText);
    }
    if (!info.isFile()) {
        return Fail(FileErrorKind::Other, NotAFileText);
    }

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return SystemFail(file);
    }

    QByteArray header;
    if (auto error = ReadExactly(file, HeaderSize, header)) {
        return error;
    }
    const std::uint8_t rows = Byte(header, 0);
    const std::uint8_t cols = Byte(header, 1);
    // Checked before any element is read: a count above 100 would address
    // positions outside the grid.
    if (rows > MaxDim || cols > MaxDim) {
        return Fail(FileErrorKind::Other, RangeCheckText);
    }

    // Only the announced length is read; whatever follows it is no concern
    // of ours.
    QByteArray elements;
    if (auto error = ReadExactly(file, qint64{2} * rows * cols, elements)) {
        return error;
    }

    // Everything is in hand and checked: from here on nothing can fail, so
    // `into` is either left alone above or fully written here.
    into.Rows = rows;
    into.Cols = cols;
    qsizetype at = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            std::uint16_t stored = 0;
            Get10_256(Byte(elements, at), Byte(elements, at + 1), stored);
            at += 2;
            into.at(r, c) = std::int32_t{stored} - Bias;
        }
    }
    return std::nullopt;
}

std::optional<FileError> WriteMatrixFile(const std::string& path, const TMatrix& m) {
    if (m.Rows * m.Cols == 0) {
        return Fail(FileErrorKind::NoMatrix, NoMatrixText);
    }
    std::vector<char> bytes;
    if (auto error = Encode(m, bytes)) {
        return error;
    }
    if (path.empty()) {
        return Fail(FileErrorKind::Other, NoFileNameText);
    }

    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit(): a save that fails anywhere on the way leaves an
    // existing file as it was. It never falls back to writing the target in
    // place (setDirectWriteFallback stays off), which is why a folder without
    // write permission means "cannot create" even when the file itself is
    // writable.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return Fail(FileErrorKind::CannotCreate, CannotCreateText);
    }
    if (auto error = WriteAll(file, bytes)) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return SystemFail(file);
    }
    return std::nullopt;
}

} // namespace kv
