// The integer text rule on any text against its slow reading, and the number
// text of any value read back by the rule.

#include "check.h"

#include "core/numtext.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Digits come out lowest first and go in at the front: 26 gives 'A', then '1', so "1A". The do
// loop makes 0 give "0", not an empty text.
std::string Hex(std::uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v % 16]);
        v /= 16;
    } while (v != 0);
    return s;
}

void CheckValue(std::int32_t v) {
    const std::string text = kv::NumberText(v);
    KV_CHECK(text == std::to_string(v));
    KV_CHECK(kv::ReadInteger(text) == v);
    KV_CHECK(kv::ReadInteger("   " + text) == v);
    // The sign is cut from the text because negating -2147483648 would overflow.
    const std::string magnitude = v < 0 ? text.substr(1) : text;
    KV_CHECK(kv::ReadInteger((v < 0 ? "-000" : "+000") + magnitude) == v);
    // Hex carries the bit pattern, so -1 must read back from FFFFFFFF.
    const std::string hex = Hex(static_cast<std::uint32_t>(v));
    // With "$0000" a value of eight digits becomes twelve, which must still fit.
    for (const char* prefix : {"$", "x", "X", "0x", "0X", "$0000"}) {
        KV_CHECK(kv::ReadInteger(prefix + hex) == v);
    }
    KV_CHECK(!kv::ReadInteger(text + " "));
    KV_CHECK(!kv::ReadInteger(text + "."));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = kv::ReadInteger(text);
    KV_CHECK(read == kvfuzz::SlowReadInteger(text));
    if (read) {
        CheckValue(*read);
    }
    if (size >= 4) {
        std::uint32_t bits = 0;
        // Copied bytewise, as data need not be aligned for a 32-bit read.
        std::memcpy(&bits, data, 4);
        CheckValue(static_cast<std::int32_t>(bits));
    }
    return 0;
}
