#include "files/wave.h"

#include <cstring>

namespace kv {

namespace {

std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{u[0]} | std::uint32_t{u[1]} << 8 | std::uint32_t{u[2]} << 16 |
           std::uint32_t{u[3]} << 24;
}

std::uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | u[1] << 8);
}

} // namespace

std::optional<WavePcm> parseWave(const QByteArray& wave) {
    const char* p = wave.constData();
    const auto size = static_cast<std::size_t>(wave.size());
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavePcm out;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const char* id = p + at;
        const std::uint32_t length = le32(p + at + 4);
        const std::size_t body = at + 8;
        if (length > size - body) {
            return std::nullopt;
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (length < 16 || le16(p + body) != 1) {
                return std::nullopt; // not plain PCM
            }
            out.channels = le16(p + body + 2);
            out.sampleRate = le32(p + body + 4);
            out.bitsPerSample = le16(p + body + 14);
            if (out.channels == 0 || out.sampleRate == 0 ||
                (out.bitsPerSample != 8 && out.bitsPerSample != 16)) {
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFormat) {
                return std::nullopt;
            }
            const std::uint32_t frameBytes = out.channels * (out.bitsPerSample / 8u);
            out.samples = p + body;
            out.sampleBytes = length - length % frameBytes;
            return out;
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1u);
    }
    return std::nullopt;
}

} // namespace kv
