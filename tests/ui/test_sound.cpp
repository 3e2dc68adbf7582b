// The start-up sound: the resource "Snd1" and its handles,
// and the ALSA player on whatever sound device the machine has (or none).

#include "uitest.h"

#include "ui/sound.h"

#include "files/wave.h"
#include "support/wave_image.h"

#include <QElapsedTimer>
#include <QResource>

#include <cstring>

class TestSound : public QObject {
    Q_OBJECT

private slots:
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
        const auto pcm = kv::parseWave(silent.played[0]);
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
        const QByteArray tiny = kvtest::Wave(1, 1, 11025, 16, QByteArray(440, '\0'));
        QElapsedTimer clock;
        clock.start();
        kv::ui::soundPlayer().playSync(tiny);
        kv::ui::soundPlayer().playSync(QByteArray("not a wave"));
        QVERIFY(clock.elapsed() < 3000);
    }
};

KV_TEST_MAIN(TestSound)

#include "test_sound.moc"
