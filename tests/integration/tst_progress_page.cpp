/*
 * Drives the progress page's controller against the reference server, whose review history
 * initTestCase builds over two runs at different pinned times, so every number the page shows has
 * a fixed expected value. Other tests point the API client at an address that refuses connections,
 * or at a scripted server with unreadable or delayed replies, to reach the offline, unpaired and
 * saved-statistics paths. init empties app data, so no saved statistics carry over. The helpers
 * wait for a load to end, since the page loads when it is made and on each pairing signal.
 */
#include "data/api/api_client.h"
#include "data/store/device_token.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "pages/progress/progress_page.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using tovira::test::ScriptedServer;

// The progress page's controller against the reference server, after a review history the
// server's own statistics test works out by hand (two days, pinned with --now).
class TestProgressPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    ServerProcess m_server;
    QByteArray m_token;
    QString m_stopped = QStringLiteral("http://127.0.0.1:9");

    // An index past the end gives an empty map and so an empty string, which fails the comparison
    // instead of crashing.
    static QString field(const QVariantList& rows, int index, const char* key) {
        return rows.value(index).toMap().value(QLatin1String(key)).toString();
    }

    // A page made now, once its first load has ended (a device found unpaired ends it at once).
    static std::unique_ptr<ProgressPage> openPage() {
        auto page = std::make_unique<ProgressPage>();
        // A missed 20-second wait only warns; the checks that follow report the failure.
        if (!QTest::qWaitFor([&] { return !page->loading() || !page->paired(); }, 20000))
            qWarning("the progress page did not finish loading");
        return page;
    }

    // Runs `start` and waits until the page's load has ended; the load may end within `start`.
    template <typename Start> static bool loadsAfter(ProgressPage& page, Start start) {
        // The spy exists before start runs, so a load that ends inside start is still counted.
        QSignalSpy loaded(&page, &ProgressPage::loaded);
        start();
        return QTest::qWaitFor([&] { return loaded.count() > 0; }, 20000);
    }

    static void reload(ProgressPage& page) {
        QVERIFY(loadsAfter(page, [&] { page.load(); }));
    }

    void useServer() { api::ApiClient::instance().setBaseUrl(m_server.baseUrl()); }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        settingsNotifier().set(Settings{}.copyWith({}, false));
        HttpClient http{QString()};
        QVERIFY(m_server.start(m_data.path(), "2025-03-17T10:00:00Z"));
        http.setBaseUrl(m_server.baseUrl());
        m_token = http.createAccount("pt");
        http.answer(m_token, "pt-basics-ola", 4, "app_term_trans");
        http.answer(m_token, "pt-basics-obrigado", 3, "app_term_trans");
        http.answer(m_token, "pt-basics-sim", 1, "app_listen");
        http.answer(m_token, "pt-basics-nao", 2, "app_listen");
        http.answer(m_token, "pt-basics-bom-dia", 2, "app_trans_term");
        // The client is detached before the stop and set again from baseUrl() after the restart,
        // rather than reusing the old address.
        http.setBaseUrl(QString());
        QVERIFY(m_server.stop());
        QVERIFY(m_server.start(m_data.path(), "2025-03-20T10:00:00Z"));
        http.setBaseUrl(m_server.baseUrl());
        // The second run adds four answers, nine in all as the answers line expects, then mines
        // one pt card.
        http.answer(m_token, "pt-basics-obrigado", 1, "app_term_trans");
        http.answer(m_token, "pt-basics-nao", 3, "app_listen");
        http.answer(m_token, "pt-basics-sim", 3, "app_listen");
        http.answer(m_token, "pt-basics-sim", 4, "app_listen");
        http.postJson("/api/mine", {{"term", "gato"}, {"trans", "cat"}, {"course", "pt"}}, m_token);
    }

    void init() {
        test::freshAppData();
        useServer();
        // Other tests clear or replace the token and point the client elsewhere, so both are
        // restored before each test.
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(m_token)));
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void showsWhatTheServerComputes() {
        const auto page = openPage();
        QVERIFY(page->paired() && !page->loading() && !page->offline());
        QCOMPARE(page->reason(), QString());

        const QVariantList tiles = page->tiles();
        QCOMPARE(QStringList({field(tiles, 0, "value"), field(tiles, 1, "value"), field(tiles, 2, "value")}),
                 QStringList({"2", "1", "67%"}));
        QCOMPARE(page->answersLine(), "9 answers · 27 pt + 0 en in the deck");

        // Today (a Thursday): two due, then one each on the 27th, 30th and 2 April.
        const QVariantList forecast = page->forecast();
        QCOMPARE(forecast.size(), 14);
        QStringList heights;
        QString letters;
        for (const QVariant& column : forecast) {
            heights << column.toMap().value("barHeight").toString();
            letters += column.toMap().value("letter").toString();
        }
        QCOMPARE(heights,
                 QStringList({"60", "3", "3", "3", "3", "3", "3", "30", "3", "3", "30", "3", "3", "30"}));
        // Fourteen days starting on a Thursday; the 30-high columns fall 7, 10 and 13 days out.
        QCOMPARE(letters, "TFSSMTWTFSSMTW");

        QCOMPARE(page->cipleOverall(), "57%");
        QCOMPARE(page->cipleWords(), "2 of 6 A2 words");
        const QVariantList ciple = page->cipleRows();
        QCOMPARE(QStringList({field(ciple, 0, "text"), field(ciple, 1, "text"), field(ciple, 2, "text"),
                              field(ciple, 3, "text")}),
                 QStringList({"33%", "—", "80%", "—"}));
        QCOMPARE(ciple.at(1).toMap().value("fraction").toDouble(), -1.0);

        const QVariantList exercises = page->exercises();
        QCOMPARE(exercises.size(), 3);
        // 80% is 4 of the 5 app_listen answers and 67% is 2 of the 3 app_term_trans ones; the
        // single app_trans_term answer rates high.
        QCOMPARE(QStringList(
                     {field(exercises, 0, "name"), field(exercises, 0, "pct"), field(exercises, 0, "band")}),
                 QStringList({"Listen and choose (app)", "80%", "high"}));
        QCOMPARE(QStringList(
                     {field(exercises, 1, "name"), field(exercises, 1, "pct"), field(exercises, 1, "band")}),
                 QStringList({"Word → meaning (app)", "67%", "mid"}));
        QCOMPARE(field(exercises, 2, "band"), "high");

        const QVariantList weakest = page->weakest();
        QCOMPARE(weakest.size(), 1);
        QCOMPARE(
            QStringList({field(weakest, 0, "term"), field(weakest, 0, "trans"), field(weakest, 0, "lapses")}),
            QStringList({"obrigado", "thank you", "1×"}));

        // "basics" has 5 of 12 started, under 70%: everything after it is locked.
        const QVariantList units = page->unitRows();
        QStringList shown;
        for (const QVariant& unit : units)
            shown << unit.toMap().value("unit").toString() +
                         (unit.toMap().value("open").toBool() ? "" : " (locked)");
        QCOMPARE(shown, QStringList({"basics", "verbos (locked)", "comida (locked)", "mine (locked)"}));
        QCOMPARE(field(units, 0, "counts"), "2/12");
        // Five distinct basics cards were answered across the two runs (ola, obrigado, sim, nao
        // and bom-dia), hence 5/12 started.
        QCOMPARE(units.at(0).toMap().value("started").toDouble(), 5.0 / 12);

        // Saved as the server answered, with the course asked.
        const std::optional<QJsonObject> cached = cachedStats();
        QVERIFY(cached);
        QCOMPARE(cached->value("course").toString(), "pt");
        // The cache holds the statistics as the server sent them, so parsing them back must equal
        // what the page shows.
        QCOMPARE(api::Stats::fromJson(cached->value("stats").toObject()), *page->stats());
    }

    void theServerStoppedShowsTheSavedNumbers() {
        const auto page = openPage();
        const api::Stats fresh = *page->stats();
        const QList<api::UnitStat> units = page->rawUnits();

        // The cache was written by this page's first load, on app data that init had emptied.
        api::ApiClient::instance().setBaseUrl(m_stopped);
        reload(*page);
        QVERIFY(page->offline() && !page->loading() && page->paired());
        QCOMPARE(*page->stats(), fresh);
        QCOMPARE(page->rawUnits(), units); // units are not saved: the page keeps its own

        // A fresh page has the saved statistics but no units.
        const auto later = openPage();
        // openPage returns once this offline load ends; its statistics come from the file saved a
        // moment ago.
        QVERIFY(later->offline());
        QCOMPARE(*later->stats(), fresh);
        QVERIFY(later->unitRows().isEmpty());

        useServer();
        reload(*later);
        QVERIFY(!later->offline());
    }

    void firstStartWithoutAConnection() {
        api::ApiClient::instance().setBaseUrl(m_stopped);
        const auto page = openPage();
        QVERIFY(page->offline() && !page->loading() && page->paired());
        // init emptied app data, so there is nothing to fall back on, and a plain lost connection
        // gives no reason text.
        QVERIFY(!page->hasStats());
        QVERIFY(page->unitRows().isEmpty());
        QCOMPARE(page->reason(), QString());
    }

    void unreadableStatistics_data() {
        QTest::addColumn<bool>("savedBefore");
        QTest::newRow("with saved numbers") << true;
        QTest::newRow("without saved numbers") << false;
    }

    // Statistics the app cannot read neither hang the page on its progress circle nor replace
    // the saved numbers: the page shows those, marked, and says why.
    void unreadableStatistics() {
        QFETCH(bool, savedBefore);
        std::optional<api::Stats> saved;
        // A page opened against the reference server first writes the cache that this row then
        // expects to survive.
        if (savedBefore)
            saved = openPage()->stats();
        const QByteArray cacheBefore = test::readFile(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tv_stats.json");

        ScriptedServer server([](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/units"))
                return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"units": []})")};
            return ScriptedServer::Reply{
                ScriptedServer::answer(200, R"({"totals": [1, 2], "forecast": []})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        const auto page = openPage();
        QVERIFY(!page->loading() && page->paired() && page->offline());
        QCOMPARE(page->reason(), "The server's statistics could not be read.");
        // With nothing saved, both sides are empty optionals; otherwise the page keeps the earlier
        // numbers.
        QCOMPARE(page->stats(), saved);
        QCOMPARE(test::readFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                "/tv_stats.json"),
                 cacheBefore);
    }

    void aBrokenSaveShowsNoNumbersAndSaysSo() {
        test::writeFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tv_stats.json",
                        R"({"stats": {"ciple": "soon"}, "course": "pt"})");
        api::ApiClient::instance().setBaseUrl(m_stopped);
        const auto page = openPage();
        QVERIFY(!page->loading() && page->offline() && !page->hasStats());
        QCOMPARE(page->reason(), "The saved statistics could not be read.");
    }

    void unpairedShowsThePromptAndPairingReloads() {
        QCoro::waitFor(clearDeviceToken());
        const auto page = openPage();
        QVERIFY(!page->paired());

        // A token the server does not know answers 401: the prompt again.
        QCoro::waitFor(setDeviceToken(QStringLiteral("0b7c4e2a-0000-4000-8000-000000000000")));
        reload(*page);
        QVERIFY(!page->paired());

        // Paired again while the server cannot be reached: the saved numbers, not the prompt.
        api::ApiClient::instance().setBaseUrl(m_stopped);
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(m_token)));
        // Raising pairedNotifier is what starts a new load; loadsAfter waits for it to end.
        QVERIFY(loadsAfter(*page, [] { pairedNotifier().raise(); }));
        QVERIFY(page->paired() && page->offline() && !page->loading());

        useServer();
        QVERIFY(loadsAfter(*page, [] { pairedNotifier().raise(); }));
        QVERIFY(page->paired() && page->hasStats() && !page->offline());
        QCOMPARE(page->course(), "pt");
    }

    // Unpairing while a load waits on the server: the prompt stays, and the late answer is
    // neither shown nor saved.
    void aLoadOvertakenByUnpairingChangesNothing() {
        const QString saved =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/tv_stats.json";
        ScriptedServer server([](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/units"))
                return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"units": []})"), 500};
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        ProgressPage page;
        // Waiting until the units request has arrived makes sure the load is in flight before
        // unpairing.
        QTRY_VERIFY(std::any_of(server.requests().cbegin(), server.requests().cend(),
                                [](const auto& request) { return request.target.startsWith("/api/units"); }));
        QCoro::waitFor(clearDeviceToken());
        QVERIFY(loadsAfter(page, [] { pairedNotifier().raise(); }));
        QVERIFY(!page.paired());
        // The 800 ms wait outlasts the 500 delay, so the late answer has come back by the time the
        // checks run.
        QTest::qWait(800);
        QVERIFY(!page.paired());
        QVERIFY(!page.hasStats());
        QVERIFY(!QFile::exists(saved));
    }

    void pairingTakesThePrimaryCourseAgain() {
        const auto page = openPage();
        // The first course in the list is taken as primary, so the reload asks for en.
        settingsNotifier().set(Settings{}.copyWith(QStringList{"en", "pt"}, false));
        QVERIFY(loadsAfter(*page, [] { pairedNotifier().raise(); }));
        QCOMPARE(page->course(), "en");
        QCOMPARE(page->unitRows().size(), 1); // the fixture's one English unit
        QCOMPARE(cachedStats()->value("course").toString(), "en");
        // Settings are shared with later tests, so the empty course list is put back.
        settingsNotifier().set(Settings{}.copyWith({}, false));
    }
};

QTEST_GUILESS_MAIN(TestProgressPage)
#include "tst_progress_page.moc"
