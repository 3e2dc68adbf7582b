#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

class QResource;

namespace kv::ui {

// Plays a RIFF/WAVE image held in memory and returns when it has ended.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playSync(const QByteArray& wave) = 0;
};

// The player in force: ALSA unless a test or a screenshot put a silent one in
// place (not owned; nullptr puts ALSA back).
SoundPlayer& soundPlayer();
void setSoundPlayer(SoundPlayer* player);

// The PCM part of a WAVE image: what the device must be told, and where the
// samples are. `samples` points into the image it was parsed from.
struct WavePcm {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0; // 8 (unsigned) or 16 (signed, little-endian)
    const char* samples = nullptr;
    std::uint32_t sampleBytes = 0; // whole frames only
};

// Reads the RIFF header and the "fmt " and "data" chunks. nullopt for anything
// that is not uncompressed 8- or 16-bit PCM, or is cut short.
std::optional<WavePcm> parseWave(const QByteArray& wave);

// The start-up sound, resource "Snd1": loaded by the main window's creation and
// held until the main window closes or the program ends.
extern QResource* SndHandle;
extern const unsigned char* SndData;
extern bool SndLoaded;

// Finds and locks "Snd1"; SndLoaded tells whether its bytes are there.
void LoadStartupSound();
// Plays the locked sound synchronously when it is loaded; silent otherwise.
void PlayStartupSound();
// Lets the resource go; safe to call twice.
void ReleaseStartupSound();

// The resource path of the start-up sound.
inline constexpr const char* StartupSoundPath = ":/sounds/Snd1";

} // namespace kv::ui
