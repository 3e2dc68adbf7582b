// File names between text and bytes: any bytes come back from their text
// unchanged, valid UTF-8 reads as Qt reads it, and a name made of the input
// names a real file that the writer makes and the reader finds under exactly
// those bytes.

#include "check.h"

#include "files/filename.h"
#include "files/matrixfile.h"

#include <QString>
#include <QUtf8StringView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool HasEscape(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !s[i - 1].isHighSurrogate())) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::ProcessFolder("filename");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = kv::DisplayName(bytes);
    KV_CHECK(kv::NativeName(text) == bytes);
    KV_CHECK(kv::DisplayName(kv::NativeName(text)) == text);
    const bool valid = QUtf8StringView(bytes.data(), static_cast<qsizetype>(size)).isValidUtf8();
    KV_CHECK(valid == !HasEscape(text));
    if (valid) {
        KV_CHECK(text == QString::fromUtf8(bytes.data(), static_cast<qsizetype>(size)));
    }

    // One name in the folder: no '/', no NUL, not "." or "..", short enough.
    std::string name = bytes.substr(0, 200);
    for (char& ch : name) {
        if (ch == '/' || ch == '\0') {
            ch = '_';
        }
    }
    if (name.empty() || name == "." || name == "..") {
        return 0;
    }
    const std::string path = kvfuzz::ProcessFolder("filename") + "/" + name;
    kv::TMatrix m;
    m.Rows = 1;
    m.Cols = 1;
    m.Grid[0][0] = static_cast<std::int32_t>(size % 100);
    KV_CHECK(!kv::WriteMatrixFile(kv::NativeName(kv::DisplayName(path)), m));
    struct stat info {};
    KV_CHECK(::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 4);
    kv::TMatrix back;
    KV_CHECK(!kv::ReadMatrixFile(path, back));
    KV_CHECK(back == m);
    KV_CHECK(::unlink(path.c_str()) == 0);
    return 0;
}
