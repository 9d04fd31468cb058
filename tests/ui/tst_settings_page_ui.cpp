#include "data/api/api_client.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "main/tovira_app.h"
#include "pages/settings/settings_page.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "test_env.h"
#include "theme/theme.h"

#include <QCoroTask>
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
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        if (!window)
            return nullptr;
        window->resize(480, 860);
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        QTest::keyClick(window, Qt::Key_7, Qt::ControlModifier);
        if (!QTest::qWaitFor([&] { return test::findItem(window, "intervalPickerPill"); }))
            return nullptr;
        window->requestActivate();
        return QTest::qWaitFor([&] { return window->isActive(); }) ? window : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        // No server: the page works from what is on this device.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
    }

    void init() { settingsNotifier().set(Settings{}); }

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
        // The focus is back on the pill.
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "intervalPickerPill");

        // Escape closes the menu without a choice.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(settings().intervalMin, 60);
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
