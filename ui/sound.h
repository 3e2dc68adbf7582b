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
