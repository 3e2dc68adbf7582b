// The start-up sound: the WAVE reader, the resource "Snd1" and its handles,
// and the ALSA player on whatever sound device the machine has (or none).

#include "uitest.h"

#include "sound.h"

#include <QElapsedTimer>
#include <QResource>

#include <cstring>

Q_DECLARE_METATYPE(std::optional<kv::ui::WavePcm>)

namespace {

void put16(QByteArray& b, int v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void put32(QByteArray& b, quint32 v) {
    put16(b, int(v & 0xffff));
    put16(b, int(v >> 16));
}

// A WAVE image: RIFF header, an optional chunk before "fmt ", "fmt ", "data".
QByteArray wave(int format, int channels, quint32 rate, int bits, const QByteArray& samples,
                const QByteArray& extraChunk = {}) {
    QByteArray body("WAVE");
    body += extraChunk;
    body += "fmt ";
    put32(body, 16);
    put16(body, format);
    put16(body, channels);
    put32(body, rate);
    put32(body, rate * quint32(channels * bits / 8));
    put16(body, channels * bits / 8);
    put16(body, bits);
    body += "data";
    put32(body, quint32(samples.size()));
    body += samples;
    QByteArray out("RIFF");
    put32(out, quint32(body.size()));
    return out + body;
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void parseWave_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("good");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("sampleBytes");
        const QByteArray four(4, '\x01');
        QTest::newRow("mono 16") << wave(1, 1, 11025, 16, four) << true << 1 << 11025 << 16 << 4;
        QTest::newRow("stereo 8") << wave(1, 2, 8000, 8, four) << true << 2 << 8000 << 8 << 4;
        QByteArray list("LIST");
        put32(list, 3);
        list += "abc";
        list += '\0'; // odd chunks are padded to an even length
        QTest::newRow("chunk before fmt")
            << wave(1, 1, 22050, 16, four, list) << true << 1 << 22050 << 16 << 4;
        QTest::newRow("half frame dropped")
            << wave(1, 1, 11025, 16, QByteArray(5, '\x02')) << true << 1 << 11025 << 16 << 4;
        QTest::newRow("not PCM") << wave(3, 1, 11025, 32, four) << false << 0 << 0 << 0 << 0;
        QTest::newRow("24 bits") << wave(1, 1, 11025, 24, QByteArray(6, 0)) << false << 0 << 0 << 0
                                 << 0;
        QTest::newRow("no RIFF") << QByteArray("RIFX\0\0\0\0WAVE", 12) << false << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << 0;
        QByteArray cut = wave(1, 1, 11025, 16, four);
        cut.chop(2);
        QTest::newRow("data cut short") << cut << false << 0 << 0 << 0 << 0;
    }
    void parseWave() {
        QFETCH(QByteArray, image);
        QFETCH(bool, good);
        const auto pcm = kv::ui::parseWave(image);
        QCOMPARE(pcm.has_value(), good);
        if (!good) {
            return;
        }
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(int, sampleBytes);
        QCOMPARE(int{pcm->channels}, channels);
        QCOMPARE(int(pcm->sampleRate), rate);
        QCOMPARE(int{pcm->bitsPerSample}, bits);
        QCOMPARE(int(pcm->sampleBytes), sampleBytes);
        QVERIFY(pcm->samples >= image.constData() &&
                pcm->samples + pcm->sampleBytes <= image.constData() + image.size());
    }

    void resourceIsTheChime() {
        kvtest::SilentSound silent;
        kv::ui::LoadStartupSound();
        QVERIFY(kv::ui::SndLoaded);
        QVERIFY(kv::ui::SndHandle != nullptr);
        QCOMPARE(kv::ui::SndHandle->compressionAlgorithm(), QResource::NoCompression);
        QVERIFY(std::memcmp(kv::ui::SndData, "RIFF", 4) == 0);
        kv::ui::PlayStartupSound();
        QCOMPARE(silent.played.size(), 1);
        QCOMPARE(silent.played[0].size(), qsizetype(kv::ui::SndHandle->size()));
        const auto pcm = kv::ui::parseWave(silent.played[0]);
        QVERIFY(pcm.has_value());
        QCOMPARE(int{pcm->channels}, 1);
        QCOMPARE(int{pcm->bitsPerSample}, 16);
        QCOMPARE(int(pcm->sampleRate), 11025);
        QVERIFY(std::abs(pcm->sampleBytes / 2.0 / 11025 - 3.6) < 0.1);

        kv::ui::ReleaseStartupSound();
        kv::ui::ReleaseStartupSound();
        QVERIFY(!kv::ui::SndLoaded);
        QVERIFY(kv::ui::SndData == nullptr);
        kv::ui::PlayStartupSound(); // nothing loaded: silent
        QCOMPARE(silent.played.size(), 1);
    }

    void alsaPlaysOrSkipsSilently() {
        // 20 ms of silence: played to its end where there is a device,
        // skipped where there is none; never an error, never a long wait.
        const QByteArray tiny = wave(1, 1, 11025, 16, QByteArray(440, '\0'));
        QElapsedTimer clock;
        clock.start();
        kv::ui::soundPlayer().playSync(tiny);
        kv::ui::soundPlayer().playSync(QByteArray("not a wave"));
        QVERIFY(clock.elapsed() < 3000);
    }
};

KV_TEST_MAIN(TestSound)

#include "test_sound.moc"
