#include "ui/sound.h"

#include "files/wave.h"

#include <QResource>

#include <alsa/asoundlib.h>

namespace kv::ui {

QResource* SndHandle = nullptr;
const unsigned char* SndData = nullptr;
bool SndLoaded = false;

namespace {

// ALSA prints its configuration complaints to stderr; a machine without a
// sound card is normal for this program and deserves no noise.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaPlayer final : public SoundPlayer {
public:
    void playSync(const QByteArray& wave) override {
        const auto pcm = kv::parseWave(wave);
        if (!pcm) {
            return;
        }
        snd_lib_error_set_handler(quietAlsa);
        snd_pcm_t* handle = nullptr;
        // Opened without waiting, so that a device held by another program
        // skips the sound instead of holding up the start; then blocking, so
        // that the writes and the drain make the playback synchronous.
        if (snd_pcm_open(&handle, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            snd_config_update_free_global();
            return;
        }
        snd_pcm_nonblock(handle, 0);
        const snd_pcm_format_t format =
            pcm->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(handle, format, SND_PCM_ACCESS_RW_INTERLEAVED, pcm->channels,
                               pcm->sampleRate, 1, 200000) == 0) {
            const std::uint32_t frameBytes = pcm->channels * (pcm->bitsPerSample / 8u);
            const char* at = pcm->samples;
            snd_pcm_uframes_t left = pcm->sampleBytes / frameBytes;
            while (left > 0) {
                const snd_pcm_sframes_t n = snd_pcm_writei(handle, at, left);
                if (n < 0) {
                    // An underrun or a suspend can be recovered from; anything
                    // else ends the sound early, which is still no error.
                    if (snd_pcm_recover(handle, static_cast<int>(n), 1) < 0) {
                        break;
                    }
                    continue;
                }
                at += static_cast<std::size_t>(n) * frameBytes;
                left -= static_cast<snd_pcm_uframes_t>(n);
            }
            snd_pcm_drain(handle);
        }
        snd_pcm_close(handle);
        snd_config_update_free_global();
    }
};

AlsaPlayer alsaPlayer;
SoundPlayer* currentPlayer = &alsaPlayer;

} // namespace

SoundPlayer& soundPlayer() {
    return *currentPlayer;
}

void setSoundPlayer(SoundPlayer* player) {
    currentPlayer = player != nullptr ? player : &alsaPlayer;
}

void LoadStartupSound() {
    ReleaseStartupSound();
    SndHandle = new QResource(QString::fromLatin1(StartupSoundPath));
    // The sound is stored uncompressed, so its bytes can be played where
    // they lie, as the resource itself.
    if (SndHandle->isValid() && SndHandle->compressionAlgorithm() == QResource::NoCompression) {
        SndData = SndHandle->data();
    }
    SndLoaded = SndData != nullptr;
}

void PlayStartupSound() {
    if (!SndLoaded) {
        return;
    }
    const QByteArray wave = QByteArray::fromRawData(reinterpret_cast<const char*>(SndData),
                                                    static_cast<qsizetype>(SndHandle->size()));
    soundPlayer().playSync(wave);
}

void ReleaseStartupSound() {
    delete SndHandle;
    SndHandle = nullptr;
    SndData = nullptr;
    SndLoaded = false;
}

} // namespace kv::ui
