#include "plugins/audio_playback/media_audio_player.h"
#include "wav.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

// The desktop player with the media back end the app uses. Speech arrives as WAV bytes in a
// file named .mp3.
class TestAudioPlayback : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QUrl m_speech;

private Q_SLOTS:
    void initTestCase() {
        const QString path = m_dir.filePath("audio_tts_pt_1.mp3");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(test::toneWav(500));
        file.close();
        m_speech = QUrl::fromLocalFile(path);
    }

    void theBackEndReadsWavInAnMp3File() {
        QAudioOutput output;
        QMediaPlayer player;
        player.setAudioOutput(&output);
        player.setSource(m_speech);
        QTRY_COMPARE(player.duration(), qint64(500));
        QCOMPARE(player.error(), QMediaPlayer::NoError);
    }

    void withoutASoundDeviceNothingPlays() {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has a sound device");
        host::MediaAudioPlayer player;
        player.stop();
        QVERIFY(!player.play(m_speech));
        player.setPlaybackRate(0.65);
    }

    void withASoundDeviceTheSpeechPlays() {
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has no sound device");
        host::MediaAudioPlayer player;
        QVERIFY(player.play(m_speech));
        player.setPlaybackRate(0.65);
        player.stop();
        QVERIFY(player.play(m_speech));
    }
};

QTEST_GUILESS_MAIN(TestAudioPlayback)
#include "tst_audio_playback.moc"
