#pragma once

#include <cstdint>

// Element arithmetic of the whole program: signed 32-bit values that wrap
// modulo 2^32. It is done in unsigned words, where wrapping is defined, and
// converted back (a conversion defined modulo 2^32 since C++20).
namespace kv {

constexpr std::uint32_t U(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}
constexpr std::int32_t S(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return S(U(a) + U(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return S(U(a) - U(b));
}
constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return S(U(a) * U(b));
}
constexpr std::int32_t WrapNeg(std::int32_t a) {
    return S(0u - U(a));
}

// Quotient truncated toward zero; INT32_MIN / -1 wraps to INT32_MIN instead of
// reaching the hardware division. b must not be 0.
constexpr std::int32_t WrapDiv(std::int32_t a, std::int32_t b) {
    if (b == -1) {
        return WrapNeg(a);
    }
    return a / b;
}

} // namespace kv
