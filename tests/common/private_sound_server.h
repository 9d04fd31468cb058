#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tovira::test {

// A sound server of the test's own, for a machine without a sound card: a PulseAudio daemon
// with one virtual output, "feed", and one virtual microphone, "mic", that hears the feed. (A
// monitor of an output would hear it as well, but the media devices list no monitors.) What the
// test plays into the feed is what a recorder hears from the default microphone. Start it before the first
// use of the media devices, which look for inputs once.
class PrivateSoundServer {
public:
    PrivateSoundServer() = default;
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;
    ~PrivateSoundServer() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000))
                m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }

    bool start() {
        if (!m_dir.isValid())
            return false;
        const QString runtime = m_dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString socket = runtime + QStringLiteral("/native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        m_daemon.setProcessEnvironment(environment);
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        // -n: no configuration of the system's own, only the modules named here.
        m_daemon.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
             QStringLiteral("--log-level=error"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
             QStringLiteral("--load=module-null-sink sink_name=feed rate=44100 channels=2"),
             QStringLiteral("--load=module-remap-source source_name=mic master=feed.monitor")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        m_server = QStringLiteral("unix:") + socket;
        qputenv("PULSE_SERVER", m_server.toUtf8());
        // Ready once a client can talk to it.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (m_daemon.state() != QProcess::Running)
                return false;
            if (QProcess::execute(QStringLiteral("pactl"),
                                  {QStringLiteral("--server=") + m_server,
                                   QStringLiteral("set-default-source"), QStringLiteral("mic")}) == 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Plays the sound file into the feed, as fast as it sounds; true once it has played whole.
    // The event loop keeps turning meanwhile, so a recorder in this process hears it.
    bool play(const QString& file) {
        QProcess player;
        player.setStandardOutputFile(QProcess::nullDevice());
        player.start(QStringLiteral("paplay"), {QStringLiteral("--server=") + m_server, file});
        if (!player.waitForStarted(5000))
            return false;
        if (!QTest::qWaitFor([&] { return player.state() == QProcess::NotRunning; }, 30000))
            return false;
        return player.exitStatus() == QProcess::NormalExit && player.exitCode() == 0;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_server;
};

// Speaks the text with espeak-ng into a WAV file; true when the file was made.
inline bool speakToFile(const QString& text, const QString& voice, const QString& file) {
    return QProcess::execute(QStringLiteral("espeak-ng"),
                             {QStringLiteral("-v"), voice, QStringLiteral("-w"), file, text}) == 0 &&
           QFile(file).size() > 44;
}

} // namespace tovira::test
