/*
 * Checks that registering the generated plugins loads no media code, and that the first request
 * for the audio playback plugin loads both the app's media library and Qt Multimedia. The
 * recording plugin is then fetched the same way. Whether a library is loaded is read from the
 * process's own memory map.
 */
#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/plugin_registry.h"
#include "register_generated_plugins.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace tovira;

// Sound comes from a library loaded when it is first asked for: a session that plays nothing
// never loads the media back end.
class TestMediaModule : public QObject {
    Q_OBJECT

    static bool loaded(const QByteArray& library) {
        // /proc/self/maps lists every file mapped into this process, so a library's name appears
        // there once it is loaded; this needs Linux.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    }

private Q_SLOTS:
    void loadedAtFirstUse() {
        auto& registry = PluginRegistry::instance();
        host::RegisterGeneratedPlugins(
            registry,
            {QString(), QStringLiteral("tovira-test-media-%1").arg(QCoreApplication::applicationPid())},
            this);
        QVERIFY(!loaded("libtoviramedia.so"));
        QVERIFY(!loaded("libQt6Multimedia.so"));

        QVERIFY(registry.get<AudioPlayer>(QString::fromLatin1(plugin_names::audioPlayback)));
        QVERIFY(loaded("libtoviramedia.so"));
        QVERIFY(loaded("libQt6Multimedia.so"));
        QVERIFY(registry.get<AudioRecorder>(QString::fromLatin1(plugin_names::audioRecording)));
    }
};

QTEST_GUILESS_MAIN(TestMediaModule)
#include "tst_media_module.moc"
