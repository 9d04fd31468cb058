#include "data/api/api_client.h"
#include "data/store/device_token.h"
#include "main/tovira_app.h"
#include "pages/coach/coach_page.h"
#include "platform/audio_recorder.h"
#include "platform/plugin_registry.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QAccessible>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

// The coach page as a person uses it, by keyboard alone, in the running window against the
// reference server's coach.
// This machine has no microphone: a recorder that starts at once and hands back a file that
// holds no sound.
class InstantRecorder : public AudioRecorder {
public:
    QString take = QDir::temp().filePath(
        QStringLiteral("tovira-ui-take-%1.m4a").arg(QCoreApplication::applicationPid()));
    QCoro::Task<bool> hasPermission() override { co_return true; }
    QCoro::Task<bool> start(QString, Settings) override {
        QFile file(take);
        co_return file.open(QIODevice::WriteOnly) && file.write(QByteArray(64 * 1024, 'x')) > 0;
    }
    QCoro::Task<std::optional<QString>> stop() override { co_return take; }
};

class TestCoachUi : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    ServerProcess m_reference;

    static bool tabTo(QQuickWindow* window, const QString& name) {
        for (int i = 0; i < 80; ++i) {
            if (window->activeFocusItem() && window->activeFocusItem()->objectName() == name)
                return true;
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return false;
    }

    static void type(QQuickWindow* window, const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window, *c);
    }

    static bool accessiblyChecked(QQuickItem* item) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
        return face && face->state().checkable && face->state().checked;
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        QVERIFY(m_reference.start(m_data.path()));
        api::ApiClient::instance().setBaseUrl(m_reference.baseUrl());
        const QByteArray token = HttpClient{m_reference.baseUrl()}.createAccount("pt");
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(token)));
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // Paired, with the server's answers on every page: each control the keyboard reaches has a
    // name for screen readers and shows a ring.
    void everyControlIsNamedAndShowsARingWhenPaired() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(test::findObject(window, "cardController") &&
                    test::findObject(window, "cardController")->property("hasCard").toBool());
        const QStringList faults = test::controlsWithoutNameOrRing(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void aSceneByKeyboard() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);

        // The coach is the first page.
        QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(test::findObject(window, "coachController"));
        auto* controller = qobject_cast<CoachPage*>(test::findObject(window, "coachController"));
        QTRY_VERIFY(!controller->loading() && !controller->scenes().isEmpty());

        QVERIFY(tabTo(window, "pace_street"));
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(controller->level(), "street");
        // A screen reader hears the chosen pace as the one checked chip.
        QVERIFY(accessiblyChecked(test::findItem(window, "pace_street")));
        QVERIFY(!accessiblyChecked(test::findItem(window, "pace_normal")));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(accessiblyChecked(test::findItem(window, "pace_street")));
        QVERIFY(tabTo(window, "scene_cafe"));
        QCOMPARE(test::accessibleName(window->activeFocusItem()),
                 controller->scenes().first().label + ". " + controller->scenes().first().open);
        QTest::keyClick(window, Qt::Key_Return);

        // The conversation opens with the coach's first line and the typing in the reply field.
        QTRY_VERIFY(controller->sceneOpen() && !controller->busy());
        QTRY_VERIFY(test::findItem(window, "line0"));
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "replyField");
        QCOMPARE(test::findItem(window, "replyField")->property("placeholderText").toString(),
                 "Responda em português…");

        // Shift+Enter starts a new line; Enter sends.
        type(window, "Tem");
        QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
        type(window, "sorvete?");
        QCOMPARE(controller->reply(), "Tem\nsorvete?");
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(controller->lines().size(), 3);
        QTRY_VERIFY(!controller->busy());
        QCOMPARE(test::findItem(window, "replyField")->property("text").toString(), QString());

        // The note under the learner's line, read after the line itself.
        QQuickItem* mine = test::findItem(window, "line1");
        QVERIFY(mine);
        QQuickItem* note = test::findItem(mine, "noteText");
        QTRY_VERIFY(note && note->isVisible());
        QVERIFY2(note->property("text").toString().contains("sorvete → gelado"),
                 qPrintable(note->property("text").toString()));
        QCOMPARE(test::accessibleName(test::findItem(mine, "lineText")), "You: Tem\nsorvete?");
        QVERIFY(test::accessibleName(note).startsWith("Correction: "));
        QVERIFY(!test::findItem(test::findItem(window, "line2"), "noteRow")->isVisible());

        // The lines that arrive leave a focused speaker focused.
        QQuickItem* speaker = test::findItem(test::findItem(window, "line0"), "speakButton");
        speaker->forceActiveFocus(Qt::TabFocusReason);
        controller->setReply("Queria uma bica.");
        controller->send();
        QTRY_COMPARE(controller->lines().size(), 5);
        QTRY_VERIFY(!controller->busy());
        QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem()->objectName() == "speakButton");
        QCOMPARE(window->activeFocusItem(), test::findItem(test::findItem(window, "line0"), "speakButton"));
        QVERIFY(window->activeFocusItem()->property("visualFocus").toBool());

        // From the reply field, Page Up goes back through a conversation longer than the window.
        window->resize(480, 400);
        test::findItem(window, "replyField")->forceActiveFocus(Qt::TabFocusReason);
        QQuickItem* lines = test::findItem(window, "coachLines");
        QTRY_VERIFY(lines->property("contentHeight").toReal() > 1.5 * lines->height());
        QTest::qWait(300); // the scroll to the last line ends
        lines->setProperty("contentY", lines->property("originY").toReal() +
                                           lines->property("contentHeight").toReal() - lines->height());
        const qreal bottom = lines->property("contentY").toReal();
        QTest::keyClick(window, Qt::Key_PageUp);
        QTRY_VERIFY2(lines->property("contentY").toReal() < bottom - lines->height() / 2,
                     qPrintable(QString::number(lines->property("contentY").toReal()) + " from " +
                                QString::number(bottom)));
        window->resize(480, 860);

        // Esc while Ctrl+Space is held drops the take: nothing is sent, the scene goes on.
        InstantRecorder recorder;
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::audioRecording),
                                                  &recorder);
        test::findItem(window, "replyField")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyPress(window, Qt::Key_Space, Qt::ControlModifier);
        QTRY_VERIFY(controller->recording());
        QTest::keyClick(window, Qt::Key_Escape, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Space, Qt::ControlModifier);
        QTRY_VERIFY(!controller->recording() && !controller->transcribing());
        QTRY_VERIFY(!QFile::exists(recorder.take));
        QCOMPARE(controller->errorLine(), QString());
        QVERIFY(!test::findObject(window, "endSceneDialog") ||
                !test::findObject(window, "endSceneDialog")->property("visible").toBool());
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::audioRecording), nullptr);

        // Esc asks first; "No" keeps the scene, "Yes" ends it with the recap on the picker.
        QTest::keyClick(window, Qt::Key_Escape);
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = test::findObject(window, "endSceneDialog")) &&
                    dialog->property("opened").toBool());
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(controller->sceneOpen());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(!controller->sceneOpen() && !controller->busy());
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(test::findItem(window, "recapPanel") &&
                    test::findItem(window, "recapPanel")->isVisible());
        QVERIFY(
            test::findItem(window, "recapText")->property("text").toString().contains("sorvete → gelado"));
        // The keyboard goes on from the scene just played.
        QTRY_VERIFY(window->activeFocusItem() == test::findItem(window, "scene_cafe"));
        QVERIFY(window->activeFocusItem()->property("visualFocus").toBool());

        // "End" itself ends the scene at once.
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(controller->sceneOpen() && !controller->busy());
        QTRY_COMPARE(window->activeFocusItem()->objectName(), "replyField");
        QVERIFY(tabTo(window, "endButton"));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(!controller->sceneOpen() && !controller->busy());
        QTRY_VERIFY(window->activeFocusItem() == test::findItem(window, "scene_cafe"));
        QVERIFY(window->activeFocusItem()->property("visualFocus").toBool());
    }
};

QTEST_MAIN(TestCoachUi)
#include "tst_coach_ui.moc"
