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

    // Plays where the machine can sound, and answers false quietly where it cannot.
    void playsWhenTheMachineCanSound() {
        const bool canSound = !QMediaDevices::audioOutputs().isEmpty();
        host::MediaAudioPlayer player;
        player.stop();
        QCOMPARE(player.play(m_speech), canSound);
        player.setPlaybackRate(0.65);
        player.stop();
        QCOMPARE(player.play(m_speech), canSound);
    }
};

QTEST_GUILESS_MAIN(TestAudioPlayback)
#include "tst_audio_playback.moc"
