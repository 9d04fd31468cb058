#include "data/api/api_client.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "main/tovira_app.h"
#include "pages/card_page/card_page.h"
#include "platform/plugin_registry.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "test_env.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

// The card page as a person uses it: by mouse and by keyboard, in the running window.
class TestCardPageUi : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;
    QList<QJsonObject> m_answers;

    static QJsonObject cardJson(int i) {
        return {{"id", QStringLiteral("c%1").arg(i)},
                {"course", "pt"},
                {"term", QStringLiteral("termo %1").arg(i)},
                {"trans", QStringLiteral("meaning %1").arg(i)},
                {"unit", "casa"},
                {"pos", "noun"},
                {"ex_t", "Um exemplo."},
                {"ex_trans", "An example."}};
    }

    static QString text(QQuickWindow* window, const QString& name) {
        QQuickItem* item = test::findItem(window, name);
        return item ? item->property("text").toString() : QString();
    }

    static CardPage* controller(QQuickWindow* window) {
        return qobject_cast<CardPage*>(test::findObject(window, "cardController"));
    }

    void openCards(QQmlApplicationEngine& engine) {
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        test::click(test::findItem(window, "barItem1"));
        QTRY_VERIFY(controller(window) && controller(window)->hasCard());
        window->requestActivate();
        QTRY_VERIFY(window->isActive());
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-ui")));
        m_server = std::make_unique<ScriptedServer>([this](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/next")) {
                const QJsonObject next{{"card", cardJson(2)}, {"isNew", true}};
                return ScriptedServer::Reply{ScriptedServer::answer(200, QJsonDocument(next).toJson())};
            }
            if (request.target.startsWith("/api/deck")) {
                QJsonArray cards;
                for (int i = 0; i < 8; ++i)
                    cards.append(cardJson(i));
                return ScriptedServer::Reply{
                    ScriptedServer::answer(200, QJsonDocument(QJsonObject{{"cards", cards}}).toJson())};
            }
            if (request.target == "/api/answer")
                m_answers.append(QJsonDocument::fromJson(request.body).object());
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
        });
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    void init() {
        m_answers.clear();
        deckCache().clear();
        // The deck a learner has after a first synchronisation.
        QCoro::waitFor(syncDecks());
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void aQuizCardByMouse() {
        settingsNotifier().set(Settings{}.copyWith({}, false));
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        // A new card is asked term first.
        QCOMPARE(text(window, "instruction"), "What does it mean?");
        QCOMPARE(text(window, "sign"), "termo 2");
        QTRY_VERIFY(test::findItem(window, "option3"));
        int right = -1;
        for (int i = 0; i < 4; ++i)
            if (test::findItem(window, QStringLiteral("option%1").arg(i))->property("label") == "meaning 2")
                right = i;
        QVERIFY(right >= 0);
        test::click(test::findItem(window, QStringLiteral("option%1").arg(right)));
        QTRY_COMPARE(m_answers.size(), 1);
        QCOMPARE(m_answers.first().value("grade").toInt(), 3);
        QCOMPARE(m_answers.first().value("exercise").toString(), "app_term_trans");
        QCOMPARE(test::findItem(window, QStringLiteral("option%1").arg(right))->property("state").toString(),
                 "right");
        QCOMPARE(text(window, "resultTerm"), "termo 2");
        QCOMPARE(text(window, "resultTrans"), "meaning 2");
        QTRY_VERIFY(test::findItem(window, "nextBar")->isVisible());
        test::click(test::findItem(window, "nextButton"));
        QTRY_VERIFY(!controller(window)->revealed());
    }

    void aFlipCardByKeyboard() {
        settingsNotifier().set(Settings{}.copyWith({}, false, {}, {}, {}, false));
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QTRY_VERIFY(test::findItem(window, "showAnswer")->isVisible());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(test::findItem(window, "grades")->isVisible());
        QCOMPARE(text(window, "resultTrans"), "meaning 2");
        QVERIFY(m_answers.isEmpty());
        QTest::keyClick(window, Qt::Key_4);
        QTRY_COMPARE(m_answers.size(), 1);
        QCOMPARE(m_answers.first().value("grade").toInt(), 4);
        QTRY_VERIFY(!test::findItem(window, "grades")->isVisible());
        QTest::keyClick(window, Qt::Key_Space); // "Next"
        QTRY_VERIFY(test::findItem(window, "showAnswer")->isVisible());
    }

    void optionsByNumberKeys() {
        settingsNotifier().set(Settings{}.copyWith({}, false));
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QTRY_VERIFY(test::findItem(window, "option0"));
        const QString first = test::findItem(window, "option0")->property("label").toString();
        QTest::keyClick(window, Qt::Key_1);
        QTRY_COMPARE(m_answers.size(), 1);
        QCOMPARE(m_answers.first().value("grade").toInt(), first == "meaning 2" ? 3 : 1);
    }
};

QTEST_MAIN(TestCardPageUi)
#include "tst_card_page_ui.moc"
