#include "files/matrixfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

// The name is used as the bytes it is given, through the system calls
// themselves: QFile takes a QString, and a name that is not valid UTF-8 has
// no QString that leads back to it.
namespace kv {

namespace {

constexpr std::uint16_t Bias = 32767;
constexpr std::size_t HeaderSize = 2;

FileError Fail(FileErrorKind kind, const char* text) {
    return FileError{kind, text};
}

FileError SystemFail(int error) {
    return FileError{FileErrorKind::Other, std::strerror(error)};
}

// A file that exists but would not open: the message says which one, as the
// system's text alone ("Permission denied") does not.
FileError OpenFail(const std::string& path, int error) {
    return FileError{FileErrorKind::Other,
                     std::string(OpenFailedText) + " «" + path + "»: " + std::strerror(error)};
}

// Closes the descriptor however the function ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The close of a written file is its last chance to report an error.
    int release() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Reads up to n bytes; fewer only at the end of the file.
std::optional<FileError> ReadUpTo(int fd, std::size_t n, std::vector<unsigned char>& out) {
    out.resize(n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd, out.data() + done, n - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SystemFail(errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    out.resize(done);
    return std::nullopt;
}

// Reads exactly n bytes or says why not. A short read is the file's end, not
// an error of the device, so it gets its own text.
std::optional<FileError> ReadExactly(int fd, std::size_t n, std::vector<unsigned char>& out) {
    if (auto error = ReadUpTo(fd, n, out)) {
        return error;
    }
    if (out.size() < n) {
        return Fail(FileErrorKind::Other, ShortFileText);
    }
    return std::nullopt;
}

// A byte string with a NUL in it names no file: the system would read only
// the part before it, another name.
bool NamesAFile(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

// The whole file in memory, every element checked before the file is
// touched, so a refused matrix never leaves half a file behind.
std::optional<FileError> Encode(const TMatrix& m, std::vector<char>& bytes) {
    if (m.Rows * m.Cols == 0) {
        return Fail(FileErrorKind::NoMatrix, NoMatrixText);
    }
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

std::optional<FileError> WriteAll(int fd, const std::vector<char>& bytes) {
    // A write that hits a full disk or a size limit first comes back short
    // without an error of its own; only writing the rest brings out the
    // system's reason.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return SystemFail(n < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return SystemFail(errno);
    }
    return std::nullopt;
}

// The file a save replaces: a symbolic link is followed to what it names, so
// that the link stays and its target gets the matrix. A chain the system
// itself would not follow (a loop, or more links than it allows) ends on a
// link, which the save then refuses.
std::string FinalName(const std::string& path) {
    std::filesystem::path name(path);
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(name, ec)) {
            break;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(name, ec);
        if (ec) {
            break;
        }
        name = target.is_absolute() ? target : name.parent_path() / target;
    }
    return name.native();
}

// The folder part of `final` with its slash ("" for a bare name): the
// temporary file must lie in the same folder, or the rename could not put it
// in place.
std::string FolderOf(const std::string& final) {
    const std::size_t slash = final.rfind('/');
    return slash == std::string::npos ? std::string() : final.substr(0, slash + 1);
}

// A new file in `final`'s folder, created with the permissions a new file
// gets (0666 less the umask); -1 when it cannot be made. Its name is short
// whatever the target's (a fixed prefix and 16 random hex digits), so that a
// target name near the system's 255-byte limit can still be saved.
int CreateBeside(const std::string& final, std::string& tmp) {
    std::random_device random;
    const std::string folder = FolderOf(final);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::uint64_t draw = (std::uint64_t{random()} << 32) ^ random();
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(draw));
        tmp = folder + ".kvilon-" + digits;
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The replaced file's owner and group go to its replacement where the system
// lets us give them: root may give any, others only a group they belong to.
// Where that is refused the replacement stays the saver's own, as any file
// they create. Done before the permissions, as a change of owner clears the
// set-user-ID and set-group-ID bits.
void KeepOwner(int fd, const struct stat& replaced) {
    struct stat now {};
    if (::fstat(fd, &now) != 0 ||
        (now.st_uid == replaced.st_uid && now.st_gid == replaced.st_gid)) {
        return;
    }
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
    }
}

} // namespace

std::optional<FileError> ReadMatrixFile(const std::string& path, TMatrix& into) {
    struct stat info {};
    if (!NamesAFile(path) || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return Fail(FileErrorKind::NoSuchFile, NoSuchFileText);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(FileErrorKind::Other, NotAFileText);
    }

    // O_NONBLOCK, so that a FIFO put in its place since the check above
    // cannot make the open wait; it changes nothing for a regular file.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        return OpenFail(path, errno);
    }
    if (::fstat(file.get(), &info) != 0) {
        return SystemFail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Fail(FileErrorKind::Other, NotAFileText);
    }

    std::vector<unsigned char> header;
    if (auto error = ReadExactly(file.get(), HeaderSize, header)) {
        return error;
    }
    const std::uint8_t rows = header[0];
    const std::uint8_t cols = header[1];
    // Checked before any element is read: a count above 100 would address
    // positions outside the grid.
    if (rows > MaxDim || cols > MaxDim) {
        return Fail(FileErrorKind::Other, RangeCheckText);
    }

    // Only the announced length is read; whatever follows it is no concern
    // of ours.
    std::vector<unsigned char> elements;
    if (auto error = ReadExactly(file.get(), std::size_t{2} * rows * cols, elements)) {
        return error;
    }

    // Everything is in hand and checked: from here on nothing can fail, so
    // `into` is either left alone above or fully written here.
    into.Rows = rows;
    into.Cols = cols;
    std::size_t at = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            std::uint16_t stored = 0;
            Get10_256(elements[at], elements[at + 1], stored);
            at += 2;
            into.at(r, c) = std::int32_t{stored} - Bias;
        }
    }
    return std::nullopt;
}

std::optional<FileError> WriteRefusal(const TMatrix& m) {
    std::vector<char> bytes;
    return Encode(m, bytes);
}

std::optional<FileError> WriteMatrixFile(const std::string& path, const TMatrix& m) {
    std::vector<char> bytes;
    if (auto error = Encode(m, bytes)) {
        return error;
    }
    if (path.empty()) {
        return Fail(FileErrorKind::Other, NoFileNameText);
    }
    if (!NamesAFile(path)) {
        return Fail(FileErrorKind::CannotCreate, CannotCreateText);
    }

    // The matrix goes into a new file beside the target, which is renamed
    // over the target only when everything was written: a save that fails
    // anywhere on the way leaves an existing file as it was. It never falls
    // back to writing the target in place, which is why a folder without
    // write permission means "cannot create" even when the file itself is
    // writable. A file that exists but may not be written is refused too, as
    // replacing it would override its owner's wish.
    const std::string final = FinalName(path);
    struct stat existing {};
    const bool exists = ::stat(final.c_str(), &existing) == 0;
    // A link left unresolved (a loop, or a chain longer than the system
    // follows) would be replaced by a file: refused, with the system's words.
    if (!exists && errno == ELOOP) {
        return SystemFail(ELOOP);
    }
    if (struct stat link{};
        !exists && ::lstat(final.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return SystemFail(ELOOP);
    }
    if (exists && (S_ISDIR(existing.st_mode) || ::access(final.c_str(), W_OK) != 0)) {
        return Fail(FileErrorKind::CannotCreate, CannotCreateText);
    }
    std::string tmp;
    Descriptor file(CreateBeside(final, tmp));
    if (!file.valid()) {
        return Fail(FileErrorKind::CannotCreate, CannotCreateText);
    }
    auto error = WriteAll(file.get(), bytes);
    if (!error && exists) {
        KeepOwner(file.get(), existing);
    }
    // The replaced file keeps its permissions.
    if (!error && exists && ::fchmod(file.get(), existing.st_mode & 07777) != 0) {
        error = SystemFail(errno);
    }
    if (!error && file.release() != 0) {
        error = SystemFail(errno);
    }
    if (!error && ::rename(tmp.c_str(), final.c_str()) != 0) {
        error = SystemFail(errno);
    }
    if (error) {
        ::unlink(tmp.c_str());
    }
    return error;
}

} // namespace kv
