#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace kv {

// The PCM part of a WAVE image: what the device must be told, and where the
// samples are. `samples` points into the image it was parsed from.
struct WavePcm {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0; // 8 (unsigned) or 16 (signed, little-endian)
    const char* samples = nullptr;
    std::uint32_t sampleBytes = 0; // whole frames only
};

// Reads the RIFF header and the "fmt " and "data" chunks (other chunks before
// them are skipped, odd lengths padded to even). nullopt for anything that is
// not uncompressed 8- or 16-bit PCM, or is cut short.
std::optional<WavePcm> parseWave(const QByteArray& wave);

} // namespace kv
