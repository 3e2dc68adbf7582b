// The matrix file reader on any bytes, through a real file: the result must
// be what the bytes say, a failure must leave the target exactly as it was,
// and a matrix that was read must write back to the bytes it came from and
// read again the same.

#include "check.h"

#include "files/matrixfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using kv::FileError;
using kv::FileErrorKind;
using kv::TMatrix;

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    KV_CHECK(fd >= 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        KV_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    KV_CHECK(::close(fd) == 0);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    std::uint8_t buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(fd);
    return bytes;
}

TMatrix Marked(std::uint8_t rows, std::uint8_t cols, std::int32_t base) {
    TMatrix m;
    m.Rows = rows;
    m.Cols = cols;
    for (std::size_t r = 0; r < 100; ++r) {
        for (std::size_t c = 0; c < 100; ++c) {
            m.Grid[r][c] = base - static_cast<std::int32_t>(r * 100 + c);
        }
    }
    return m;
}

bool SameBytes(const TMatrix& a, const TMatrix& b) {
    return a.Rows == b.Rows && a.Cols == b.Cols &&
           std::memcmp(a.Grid.data(), b.Grid.data(), sizeof a.Grid) == 0;
}

// What the bytes say: the failure, or the target after a good read.
std::optional<FileError> Expected(const std::uint8_t* data, std::size_t size, TMatrix& into) {
    const FileError shortFile{FileErrorKind::Other, kv::ShortFileText};
    if (size < 2) {
        return shortFile;
    }
    if (data[0] > 100 || data[1] > 100) {
        return FileError{FileErrorKind::Other, kv::RangeCheckText};
    }
    const std::size_t count = std::size_t{data[0]} * data[1];
    if (size < 2 + 2 * count) {
        return shortFile;
    }
    into.Rows = data[0];
    into.Cols = data[1];
    for (std::size_t k = 0; k < count; ++k) {
        const int stored = data[2 + 2 * k] | (data[3 + 2 * k] << 8);
        into.Grid[k / data[1]][k % data[1]] = stored - 32767;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::ProcessFolder("matrixfile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::ProcessFolder("matrixfile") + "/in.kv";
    const std::string out = kvfuzz::ProcessFolder("matrixfile") + "/out.kv";
    WriteFile(in, data, size);

    // The target's counts come from the input too, so that a read that kept
    // or mixed up counts shows.
    const TMatrix before =
        Marked(size > 2 ? data[2] % 101 : 7, size > 3 ? data[3] % 101 : 9, -1000000);
    TMatrix into = before;
    TMatrix expected = before;
    const auto error = kv::ReadMatrixFile(in, into);
    KV_CHECK(error == Expected(data, size, expected));
    if (error) {
        KV_CHECK(SameBytes(into, before));
        return 0;
    }
    KV_CHECK(SameBytes(into, expected));

    const std::vector<std::uint8_t> outBefore = ReadFile(out);
    const auto written = kv::WriteMatrixFile(out, into);
    if (into.Rows * into.Cols == 0) {
        KV_CHECK(written == (FileError{FileErrorKind::NoMatrix, kv::NoMatrixText}));
        KV_CHECK(ReadFile(out) == outBefore);
        return 0;
    }
    KV_CHECK(!written);
    const std::vector<std::uint8_t> bytes = ReadFile(out);
    const std::size_t length = 2 + 2 * std::size_t{into.Rows} * into.Cols;
    KV_CHECK(bytes.size() == length);
    KV_CHECK(std::memcmp(bytes.data(), data, length) == 0);

    TMatrix again = Marked(3, 4, 5000000);
    TMatrix expectedAgain = again;
    KV_CHECK(!kv::ReadMatrixFile(out, again));
    KV_CHECK(!Expected(bytes.data(), bytes.size(), expectedAgain));
    KV_CHECK(SameBytes(again, expectedAgain));
    for (int r = 1; r <= into.Rows; ++r) {
        for (int c = 1; c <= into.Cols; ++c) {
            KV_CHECK(again.at(r, c) == into.at(r, c));
        }
    }
    return 0;
}
