#include "data/api/api_client.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/answer_queue.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "main/tovira_app.h"
#include "pages/settings/settings_page.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "test_env.h"
#include "theme/theme.h"

#include <QCoroTask>
#include <QFile>
#include <QQuickItem>
#include <QTest>

using namespace tovira;

// The settings page in the running window, driven by the keyboard alone.
class TestSettingsPageUi : public QObject {
    Q_OBJECT

    // Tab until the named control has the focus (at most twice around the window).
    static bool tabTo(QQuickWindow* window, const QString& name) {
        for (int i = 0; i < 80; ++i) {
            if (window->activeFocusItem() && window->activeFocusItem()->objectName() == name)
                return true;
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return false;
    }

    static QQuickWindow* openSettings(QQmlApplicationEngine& engine) {
        QQuickWindow* window = test::openApp(engine);
        if (!window)
            return nullptr;
        QTest::keyClick(window, Qt::Key_7, Qt::ControlModifier);
        return QTest::qWaitFor([&] { return test::findItem(window, "intervalPickerPill"); }) ? window
                                                                                             : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        // A pack installed before: the packs are looked for once, when the first page opens.
        test::writeFile(OfflineDict::packPath("en"), "installed before");
        prepareApplication();
        test::useRealKeyring(this);
        // No server: the page works from what is on this device.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
    }

    void init() { settingsNotifier().set(Settings{}); }

    // After a code is given, the device row waits for its check, and the dialog opened again
    // meanwhile takes no second code.
    void pairingWaitsForTheCheck() {
        test::ScriptedServer server([](const test::ScriptedServer::Request&) {
            return test::ScriptedServer::Reply{
                test::ScriptedServer::answer(401, R"({"error":"Unknown token"})"), 1500};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        QCoro::waitFor(clearDeviceToken());
        QQmlApplicationEngine engine;
        QQuickWindow* window = openSettings(engine);
        QVERIFY(window);
        auto* controller = qobject_cast<SettingsPage*>(test::findObject(window, "settingsController"));
        QVERIFY(controller);
        QTRY_VERIFY(test::findItem(window, "pairButton") &&
                    test::findItem(window, "pairButton")->isVisible());
        QVERIFY(tabTo(window, "pairButton"));
        QTest::keyClick(window, Qt::Key_Return);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = test::findObject(window, "pairDialog")) && dialog->property("opened").toBool());
        for (const char key : QByteArrayLiteral("1a2b3c4d"))
            QTest::keyClick(window, key);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(controller->pairing());
        // "Pair" gave way to the progress ring: the focus is on the bot's link.
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "openBotButton");

        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        for (const char key : QByteArrayLiteral("5e6f"))
            QTest::keyClick(window, key);
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(dialog->property("visible").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(controller->pairing());

        QTRY_VERIFY_WITH_TIMEOUT(!controller->pairing(), 10000);
        const auto checks =
            std::count_if(server.requests().cbegin(), server.requests().cend(), [](const auto& r) {
                return r.headers.value("x-device-token").startsWith("1a2b") ||
                       r.headers.value("x-device-token").startsWith("5e6f");
            });
        QCOMPARE(checks, 1);
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");

        // "Unpair" hands the focus to "Pair", shown in its place.
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-settings-ui")));
        pairedNotifier().raise();
        QTRY_VERIFY(test::findItem(window, "unpairButton")->isVisible());
        QVERIFY(tabTo(window, "unpairButton"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!controller->paired());
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "pairButton");
        QTRY_VERIFY(window->activeFocusItem()->property("visualFocus").toBool());
    }

    void aPickerByKeyboard() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = openSettings(engine);
        QVERIFY(window);
        QVERIFY(tabTo(window, "intervalPickerPill"));
        QTest::keyClick(window, Qt::Key_Return);
        QObject* menu = test::findObject(window, "intervalPickerMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // The menu starts on the current value, "15 min"; two steps down is "60 min".
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(settings().intervalMin, 60);
        QTRY_VERIFY(!menu->property("visible").toBool());
        // The focus is back on the pill, with its ring.
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "intervalPickerPill");
        QTRY_VERIFY(window->activeFocusItem()->property("visualFocus").toBool());

        // Escape closes the menu without a choice.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(settings().intervalMin, 60);
    }

    // A chip or a pack's button keeps the keyboard's focus while what it shows changes, or hands
    // it to the control shown in its place.
    void theFocusStaysThroughChanges() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = openSettings(engine);
        QVERIFY(window);
        QVERIFY(tabTo(window, "courseChip_en"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(settings().courses.contains("en"));
        QCOMPARE(window->activeFocusItem()->objectName(), "courseChip_en");

        // Nothing answers for the packs here, unless a local server runs: either way the focus
        // ends on the row's button.
        QVERIFY(tabTo(window, "packDownload_pt"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!test::findItem(window, "packPercent")->isVisible(), 20000);
        QTRY_VERIFY(window->activeFocusItem());
        const QString focused = window->activeFocusItem()->objectName();
        QVERIFY2(focused == "packDownload_pt" || focused == "packDelete_pt", qPrintable(focused));

        QVERIFY(tabTo(window, "packDelete_en"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!QFile::exists(OfflineDict::packPath("en")));
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "packDownload_en");
        QVERIFY(window->activeFocusItem()->isVisible());
    }

    // The answers of an earlier pairing are discarded (after a question) or sent by keyboard; as
    // their row goes, the focus goes on to the next control.
    void earlierAnswersByKeyboard() {
        QCoro::waitFor(setDeviceToken("device-ui"));
        const auto queueEarlier = [] {
            pendingAnswers()->clear();
            for (const char* id : {"c1", "c2"})
                pendingAnswers()->append(PendingAnswer{id, 3, "app", "", QString("earlier-") + id,
                                                       tokenFingerprint("earlier-device")});
            _saveQueue();
        };
        queueEarlier();
        QQmlApplicationEngine engine;
        QQuickWindow* window = openSettings(engine);
        QVERIFY(window);
        auto* controller = qobject_cast<SettingsPage*>(test::findObject(window, "settingsController"));
        QTRY_VERIFY(test::findItem(window, "earlierAnswers")->isVisible());

        QVERIFY(tabTo(window, "discardEarlierButton"));
        QTest::keyClick(window, Qt::Key_Return);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = test::findObject(window, "discardEarlierDialog")) &&
                    dialog->property("opened").toBool());
        for (int i = 0; i < 4 && window->activeFocusItem()->property("text") != "Discard"; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(pendingAnswers()->isEmpty());
        QTRY_VERIFY(!test::findItem(window, "earlierAnswers")->isVisible());
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "openBotButton");

        queueEarlier();
        controller->refresh();
        QTRY_VERIFY(test::findItem(window, "earlierAnswers")->isVisible());
        QVERIFY(tabTo(window, "sendEarlierButton"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!test::findItem(window, "earlierAnswers")->isVisible());
        // No server here: they wait, now for this account.
        QCOMPARE(controller->waitingLine(), "2 answers waiting to sync");
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "openBotButton");
        QTRY_VERIFY(window->activeFocusItem()->property("visualFocus").toBool());

        pendingAnswers()->clear();
        _saveQueue();
        QCoro::waitFor(clearDeviceToken());
    }

    void switchesByKeyboard() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = openSettings(engine);
        QVERIFY(window);
        QVERIFY(tabTo(window, "quizSwitchControl"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!settings().quizMode);
        QTRY_VERIFY(!test::findItem(window, "quizSwitchControl")->property("checked").toBool());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(settings().quizMode);

        // Reminders off hides the pickers.
        QVERIFY(tabTo(window, "notifySwitchControl"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!settings().notify);
        QTRY_VERIFY(!test::findItem(window, "reminderPickers")->isVisible());

        // The theme is no setting: it flips by itself.
        const bool light = theme::isLight();
        QVERIFY(tabTo(window, "lightSwitchControl"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(theme::isLight(), !light);
        QTRY_COMPARE(test::findItem(window, "lightSwitchControl")->property("checked").toBool(), !light);
    }
};

QTEST_MAIN(TestSettingsPageUi)
#include "tst_settings_page_ui.moc"
