#include "sound.h"

#include <QResource>

#include <alsa/asoundlib.h>

#include <cstring>

namespace kv::ui {

QResource* SndHandle = nullptr;
const unsigned char* SndData = nullptr;
bool SndLoaded = false;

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

// ALSA prints its configuration complaints to stderr; a machine without a
// sound card is normal for this program and deserves no noise.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaPlayer final : public SoundPlayer {
public:
    void playSync(const QByteArray& wave) override {
        const auto pcm = parseWave(wave);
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
