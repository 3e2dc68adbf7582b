#pragma once

// Shared by the fuzz targets: a property check that stops the run, so that
// libFuzzer keeps the input that broke it; a folder of the process's own for
// the targets that need real files; and the integer text rule read a second,
// slow way that shares nothing with core/numtext.cpp.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#define KV_CHECK(cond) ((cond) ? void(0) : kvfuzz::Violated(#cond, __FILE__, __LINE__))

namespace kvfuzz {

[[noreturn]] inline void Violated(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property violated: %s\n", file, line, what);
    std::abort();
}

// A new folder under $TMPDIR (or /tmp), removed when the process ends, so
// that parallel runs never share a file.
inline const std::string& ProcessFolder(const char* name) {
    static std::string folder;
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                              "/kvfuzz-" + name + "-XXXXXX";
        KV_CHECK(::mkdtemp(pattern.data()) != nullptr);
        folder = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
    }
    return folder;
}

// The rule as it is told: blanks (' ' only), then a sign and decimal digits
// within the signed 32-bit range, or, without a sign, a prefix $, x, X, 0x or
// 0X and hex digits of at most 32 bits; nothing after. The range is checked
// on the digits as text, with the leading zeros taken off.
inline std::optional<std::int32_t> SlowReadInteger(std::string_view t) {
    const std::size_t start = t.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    t.remove_prefix(start);
    bool negative = false;
    bool hex = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    } else if (t.starts_with("0x") || t.starts_with("0X")) {
        hex = true;
        t.remove_prefix(2);
    } else if (t.front() == '$' || t.front() == 'x' || t.front() == 'X') {
        hex = true;
        t.remove_prefix(1);
    }
    const std::string_view allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (t.empty() || t.find_first_not_of(allowed) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t first = t.find_first_not_of('0');
    const std::string digits(first == std::string_view::npos ? "0" : t.substr(first));
    if (hex) {
        if (digits.size() > 8) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    const std::string limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
        return std::nullopt;
    }
    const long long magnitude = std::stoll(digits);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace kvfuzz
