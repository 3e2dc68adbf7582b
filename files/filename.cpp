#include "files/filename.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>

namespace kv {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool IsEscape(char16_t u) {
    return u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF;
}

bool InRange(unsigned char b, unsigned char lo, unsigned char hi) {
    return b >= lo && b <= hi;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::size_t SequenceLength(const std::string& s, std::size_t i) {
    const auto at = [&s](std::size_t k) {
        return k < s.size() ? static_cast<unsigned char>(s[k]) : 0;
    };
    const unsigned char b = at(i);
    if (b < 0x80) {
        return 1;
    }
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    std::size_t n = 0;
    if (InRange(b, 0xC2, 0xDF)) {
        n = 2;
    } else if (InRange(b, 0xE0, 0xEF)) {
        n = 3;
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF;
    } else if (InRange(b, 0xF0, 0xF4)) {
        n = 4;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (!InRange(at(i + 1), lo, hi)) {
        return 0;
    }
    for (std::size_t k = 2; k < n; ++k) {
        if (!InRange(at(i + k), 0x80, 0xBF)) {
            return 0;
        }
    }
    return n;
}

} // namespace

std::string NativeName(const QString& name) {
    std::string out;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart) {
            out += QFile::encodeName(name.mid(runStart, end - runStart)).toStdString();
        }
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // The low half of a surrogate pair is a character, not an escape.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (IsEscape(u) && !paired) {
            flush(i);
            out += static_cast<char>(u - EscapeBase);
            runStart = i + 1;
        }
    }
    flush(name.size());
    return out;
}

std::optional<QString> FileNameRefusal(const QString& name) {
    const std::string bytes = NativeName(name);
    const std::size_t slash = bytes.find_last_of('/');
    const std::size_t last = slash == std::string::npos ? bytes.size() : bytes.size() - slash - 1;
    if (last > static_cast<std::size_t>(MaxNameBytes)) {
        return QStringLiteral("Имя файла длиннее %1 байт (в нём %2 с расширением): такое имя "
                              "система не примет. Сократите его.")
            .arg(MaxNameBytes)
            .arg(last);
    }
    if (bytes.size() > static_cast<std::size_t>(MaxPathBytes)) {
        return QStringLiteral("Путь к файлу длиннее %1 байт (в нём %2): такой путь система не "
                              "примет. Выберите папку ближе к корню или имя короче.")
            .arg(MaxPathBytes)
            .arg(bytes.size());
    }
    return std::nullopt;
}

QString DisplayName(const std::string& native) {
    QString out;
    std::size_t runStart = 0;
    const auto flush = [&](std::size_t end) {
        if (end > runStart) {
            out += QFile::decodeName(
                QByteArray(native.data() + runStart, static_cast<qsizetype>(end - runStart)));
        }
    };
    for (std::size_t i = 0; i < native.size();) {
        const std::size_t n = SequenceLength(native, i);
        if (n != 0) {
            i += n;
            continue;
        }
        flush(i);
        out += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(native[i])));
        runStart = ++i;
    }
    flush(native.size());
    return out;
}

} // namespace kv
