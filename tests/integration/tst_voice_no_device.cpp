/*
 * Checks that the coach page, with the desktop recorder registered but no audio input present,
 * refuses both a tap and a hold on the microphone. The error line shows the microphone message,
 * nothing records or transcribes, and the half-typed reply is left as it was. initTestCase sets
 * fresh app data, default settings and the recorder factory before any page is built.
 */
#include "data/api/api_client.h"
#include "data/store/settings.h"
#include "pages/coach/coach_page.h"
#include "platform/plugin_registry.h"
#include "plugins/audio_recording/media_audio_recorder.h"
#include "real_keyring.h"
#include "test_env.h"

#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;

// A desktop with no input device at all (the test's sound server names a socket nobody serves).
class TestVoiceNoDevice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        settingsNotifier().set(Settings{});
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        PluginRegistry::instance().registerFactory(QString::fromLatin1(plugin_names::audioRecording),
                                                   [this] { return new host::MediaAudioRecorder(this); });
    }

    void microphoneMessage() {
        // The rest proves something only when no input exists; if the machine has one, the test
        // fails here.
        QVERIFY(QMediaDevices::audioInputs().isEmpty());
        CoachPage page;
        QSignalSpy loaded(&page, &CoachPage::loaded);
        QVERIFY(QTest::qWaitFor([&] { return loaded.count() > 0; }, 20000));
        page.setReply("Queria");
        page.micTapped();
        // Waited for, since the refusal can arrive after micTapped returns.
        QVERIFY(QTest::qWaitFor([&] { return page.errorLine() == "Microphone access is off for Tovira."; },
                                10000));
        QVERIFY(!page.recording());
        QVERIFY(!page.transcribing());
        QCOMPARE(page.reply(), "Queria");

        // A hold is refused the same way and leaves nothing held.
        page.micHoldStarted();
        // A hold is checked to clear again, not only to stay off, so a brief hold that ends in
        // refusal also passes.
        QVERIFY(QTest::qWaitFor([&] { return !page.holding(); }, 10000));
        QVERIFY(!page.recording());
    }
};

QTEST_MAIN(TestVoiceNoDevice)
#include "tst_voice_no_device.moc"
