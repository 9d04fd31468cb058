/*
 * Runs one end-to-end session against a real reference server process. It creates a device for
 * "pt", syncs the decks and answers five cards online. It then stops the server, answers three
 * cards that are queued offline, and restarts the server on the same data directory. One more
 * answer flushes the queue, and the server's stats must count all nine answers: five online, three
 * queued and one after the restart.
 */
#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/card_page/card_page.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

// A learner reviews on the card page against the reference server, loses the connection,
// goes on offline, and the queued answers reach the server when it is back.
class TestCardReview : public QObject {
    Q_OBJECT

    // Answers the shown card correctly, whichever way it is asked, and waits until it is recorded.
    static void answerCorrectly(CardPage& page) {
        // The helper waits for the load, then taps the option whose id matches the shown card, or
        // reveals the card and grades it Good when it is a flip card.
        QTRY_VERIFY(!page.loading());
        QVERIFY(page.hasCard());
        QSignalSpy recorded(&page, &CardPage::answerRecorded);
        if (page.showQuiz()) {
            const auto& options = page.options();
            const auto right = std::find_if(options.cbegin(), options.cend(),
                                            [&](const DeckCard& c) { return c.id == page.card()->id; });
            page.chooseOption(int(right - options.cbegin()));
        } else {
            page.showAnswer();
            page.grade(CardPage::Good);
        }
        QTRY_COMPARE(recorded.count(), 1);
    }

private Q_SLOTS:
    void reviewOfflineAndCatchUp() {
        test::freshAppData();
        test::useRealKeyring(this);
        settingsNotifier().set(Settings{}.copyWith({}, false));
        // The server keeps its data here, so the restarted process still holds the first five
        // answers.
        QTemporaryDir data;
        auto server = std::make_unique<ServerProcess>();
        QVERIFY(server->start(data.path()));
        api::ApiClient::instance().setBaseUrl(server->baseUrl());
        // The device is created for course "pt", and its token is stored so the page starts
        // paired.
        const QString token = QCoro::waitFor(api::createDevice({"pt"}));
        QCoro::waitFor(setDeviceToken(token));
        // The decks are synced first, so the page has cards to show once the server is gone.
        QCoro::waitFor(syncDecks());

        CardPage page;
        for (int i = 0; i < 5; ++i) {
            answerCorrectly(page);
            QVERIFY(!page.offline());
            page.load();
        }

        // With the server stopped, each answer is queued, and the pending count grows by one each
        // time.
        QVERIFY(server->stop());
        for (int i = 0; i < 3; ++i) {
            answerCorrectly(page);
            QVERIFY(page.offline());
            QCOMPARE(pendingAnswers()->size(), i + 1);
            page.load();
        }

        server = std::make_unique<ServerProcess>();
        QVERIFY(server->start(data.path()));
        // The restarted process may use another base URL, so the client is pointed at it again.
        api::ApiClient::instance().setBaseUrl(server->baseUrl());
        page.load();
        // This answer reaches the server, and the queue is flushed along with it.
        answerCorrectly(page);
        QVERIFY(!page.offline());
        QVERIFY(pendingAnswers()->isEmpty());

        HttpClient http(server->baseUrl());
        const QJsonObject totals = http.get("/api/stats", token.toUtf8()).json.value("totals").toObject();
        // Five online, three queued and one after the restart make nine.
        QCOMPARE(totals.value("answers").toInt(), 9);
        QCoro::waitFor(clearDeviceToken());
    }
};

QTEST_GUILESS_MAIN(TestCardReview)
#include "tst_card_review.moc"
