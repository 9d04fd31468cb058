/*
 * Calls the API endpoints directly against a reference server process on a temporary data
 * directory, waiting on each coroutine with QCoro::waitFor. pairingAndReview runs as one ordered
 * chain: create a device, check and store its token, fetch the deck, answer the next card, add an
 * own word, refresh the decks and read the stats. The stats expect exactly one answer, the one
 * given in this chain. dictionary needs no token, and cleanupTestCase removes the one stored.
 */
#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/api/records/stats.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

// The client against the real reference server: every call it can answer, read as the app reads it.
class TestReferenceServer : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    ServerProcess m_server;
    // App data directory from freshAppData; deck files written by syncDecks are read back from
    // here.
    QString m_dir;

private Q_SLOTS:
    void initTestCase() {
        m_dir = test::freshAppData();
        test::useRealKeyring(this);
        QVERIFY(m_server.start(m_data.path()));
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // The new token is 36 characters long. checkToken accepts it and rejects an arbitrary string.
    // The stored token then authorises every later call. Settings are reset before syncDecks so
    // the refresh runs with default settings, and tv_deck_pt.json must then hold the added word
    // under the id addMine returned.
    void pairingAndReview() {
        const QString token = QCoro::waitFor(api::createDevice({"pt", "en"}));
        QCOMPARE(token.size(), 36);
        QVERIFY(QCoro::waitFor(api::checkToken(token)));
        QVERIFY(!QCoro::waitFor(api::checkToken("not-a-token")));
        QCoro::waitFor(setDeviceToken(token));

        const QList<DeckCard> deck = QCoro::waitFor(api::fetchDeck("pt"));
        QVERIFY(deck.size() > 10);
        QVERIFY(deck.first().audioUrl());

        const api::NextCard next = QCoro::waitFor(api::fetchNext("pt"));
        QVERIFY(next.card);
        QVERIFY(next.isNew);
        const std::optional<QString> due =
            QCoro::waitFor(api::postAnswer(next.card->id, 3, "app_term_trans"));
        QVERIFY(due && !due->isEmpty());

        const QString mine = QCoro::waitFor(api::addMine("saudade", "longing", "pt"));
        QVERIFY(!mine.isEmpty());

        // The learner's own word reaches the deck file with the next refresh.
        settingsNotifier().set(Settings{});
        QCoro::waitFor(syncDecks());
        const QJsonArray file = QJsonDocument::fromJson(test::readFile(m_dir + "/tv_deck_pt.json")).array();
        QVERIFY(std::any_of(file.begin(), file.end(), [&](const QJsonValue& card) {
            return card.toObject().value("id").toString() == mine &&
                   card.toObject().value("term").toString() == "saudade";
        }));

        const api::Stats stats = api::Stats::fromJson(QCoro::waitFor(api::fetchStatsJson()));
        QCOMPARE(stats.answers, 1);
        const QList<api::UnitStat> units = QCoro::waitFor(api::fetchUnits("pt"));
        QVERIFY(!units.isEmpty());
    }

    // "falar" must carry a "presente" tense with 5 forms, while an unknown phrase gives nullopt
    // rather than throwing. The same entry is fetched in both en and ru. The wiki pair for this
    // card has neither language.
    void dictionary() {
        const auto verb = QCoro::waitFor(api::lookupWord("falar"));
        QVERIFY(verb && verb->entry);
        const auto presente = std::find_if(verb->entry->conj.begin(), verb->entry->conj.end(),
                                           [](const api::Tense& tense) { return tense.key == "presente"; });
        QVERIFY(presente != verb->entry->conj.end());
        QCOMPARE(presente->forms.size(), 5);
        QCOMPARE(QCoro::waitFor(api::lookupWord("no such word")), std::nullopt);

        QVERIFY(QCoro::waitFor(api::fetchEntry("pt-basics-ola", "en")));
        QVERIFY(QCoro::waitFor(api::fetchEntry("pt-basics-ola", "ru")));

        const api::WikiPair wiki = QCoro::waitFor(api::fetchWiki("pt-basics-ola"));
        QVERIFY(!wiki.en && !wiki.pt);
    }
};

// No GUI application is needed because nothing is drawn.
QTEST_GUILESS_MAIN(TestReferenceServer)
#include "tst_reference_server.moc"
