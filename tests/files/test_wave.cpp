// The WAVE reader behind the start-up sound: byte images made by hand.

#include "files/wave.h"
#include "support/wave_image.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using kvtest::Put32;
using kvtest::Wave;

// When good is false the test stops before the four numbers, so they count only for images that
// must be read.
struct WaveCase {
    std::string name;
    QByteArray image;
    bool good;
    int channels;
    int rate;
    int bits;
    int sampleBytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<WaveCase> WaveCases() {
    const QByteArray four(4, '\x01');
    QByteArray list("LIST");
    // The size counts only "abc"; the pad byte added below stays outside it.
    Put32(list, 3);
    list += "abc";
    list += '\0'; // odd chunks are padded to an even length
    QByteArray cut = Wave(1, 1, 11025, 16, four);
    cut.chop(2);
    // Five data bytes at two bytes a frame hold two whole frames, hence 4 expected in
    // HalfFrameDropped. NoRiff passes its length, since the text would otherwise end at the first
    // NUL.
    return {
        {"Mono16", Wave(1, 1, 11025, 16, four), true, 1, 11025, 16, 4},
        {"Stereo8", Wave(1, 2, 8000, 8, four), true, 2, 8000, 8, 4},
        {"ChunkBeforeFmt", Wave(1, 1, 22050, 16, four, list), true, 1, 22050, 16, 4},
        {"HalfFrameDropped", Wave(1, 1, 11025, 16, QByteArray(5, '\x02')), true, 1, 11025, 16, 4},
        {"NotPcm", Wave(3, 1, 11025, 32, four), false, 0, 0, 0, 0},
        {"Bits24", Wave(1, 1, 11025, 24, QByteArray(6, 0)), false, 0, 0, 0, 0},
        {"NoRiff", QByteArray("RIFX\0\0\0\0WAVE", 12), false, 0, 0, 0, 0},
        {"Empty", QByteArray(), false, 0, 0, 0, 0},
        {"DataCutShort", cut, false, 0, 0, 0, 0},
    };
}

class WaveTable : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveTable, ReadsTheFormatAndTheSamples) {
    const WaveCase& c = GetParam();
    const auto pcm = kv::parseWave(c.image);
    // An ASSERT, because going on after a mismatch would dereference an empty optional.
    ASSERT_EQ(pcm.has_value(), c.good);
    if (!c.good) {
        return;
    }
    EXPECT_EQ(int{pcm->channels}, c.channels);
    EXPECT_EQ(int(pcm->sampleRate), c.rate);
    EXPECT_EQ(int{pcm->bitsPerSample}, c.bits);
    EXPECT_EQ(int(pcm->sampleBytes), c.sampleBytes);
    // The samples must lie inside the image itself, not in a copy, so the image has to outlive the
    // result.
    EXPECT_TRUE(pcm->samples >= c.image.constData() &&
                pcm->samples + pcm->sampleBytes <= c.image.constData() + c.image.size());
}

INSTANTIATE_TEST_SUITE_P(Wave, WaveTable, ::testing::ValuesIn(WaveCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
