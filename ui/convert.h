#pragma once

#include <QString>

#include <string>
#include <string_view>

// The one conversion between the core's texts (UTF-8 in std::string) and Qt's.
namespace kv::ui {

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string ss(const QString& s) {
    return s.toStdString();
}

} // namespace kv::ui
