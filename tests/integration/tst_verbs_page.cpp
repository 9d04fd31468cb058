/*
 * Drives the verbs page controller with no view and checks its rows, search, form look-ups and the
 * opening of verb pages. The page fetches the verb list when it is constructed. `setQuery` filters
 * that list and looks up inflected forms, while `submit` and `show` open a `VerbDetailPage`
 * through the `opened` signal or raise a banner. Content checks use a reference server process
 * started once for the case. Ordering checks use a `ScriptedServer` that records each request and
 * answers with a chosen status, body and per-reply delay. `init` points the shared `ApiClient`
 * back at the reference server before each test, and scripted tests switch it after that.
 */
#include "data/api/api_client.h"
#include "data/store/settings.h"
#include "pages/verbs/verb_detail_page.h"
#include "pages/verbs/verbs_page.h"
#include "scripted_server.h"
#include "support/server_process.h"
#include "test_env.h"
#include "widgets/banner/banners.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace tovira;
using tovira::test::ScriptedServer;

namespace {

// Keeps only rows whose kind is "verb", skipping other rows such as the heading text shown above
// form readings.
QStringList verbsOf(const VerbsPage& page) {
    QStringList verbs;
    for (const QVariant& row : page.rows())
        if (row.toMap().value("kind") == "verb")
            verbs.append(row.toMap().value("verb").toString());
    return verbs;
}

// Returns the first row for that verb, or an empty map; tests use `isEmpty` as "not shown".
QVariantMap rowOf(const VerbsPage& page, const QString& verb) {
    for (const QVariant& row : page.rows())
        if (row.toMap().value("verb") == verb)
            return row.toMap();
    return {};
}

// The decoded text of each form look-up the server received.
QStringList formLookups(const ScriptedServer& server) {
    // Collects the decoded form parameter of each recorded request, in arrival order, skipping
    // list requests. Decoding lets tests compare accented text directly.
    QStringList texts;
    for (const ScriptedServer::Request& request : server.requests()) {
        const QUrlQuery query(QUrl::fromEncoded(request.target).query());
        if (query.hasQueryItem("form"))
            texts.append(query.queryItemValue("form", QUrl::FullyDecoded));
    }
    return texts;
}

} // namespace

// The verbs page's controller, driven without its view: against the reference server, and
// against a scripted one where the order and timing of answers matter.
class TestVerbsPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    ServerProcess m_reference;

    void useReference() { api::ApiClient::instance().setBaseUrl(m_reference.baseUrl()); }

    // The list arrives asynchronously after construction, so this spins the event loop until at
    // least one verb is counted.
    static void waitForList(const VerbsPage& page) { QTRY_VERIFY(page.verbCount() > 0); }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        QVERIFY(m_reference.start(m_data.path()));
    }

    // Every test starts on the reference server, so a scripted test that ended early cannot leave
    // the client pointing at a server that is gone.
    void init() { useReference(); }

    void emptyQueryListsTheCommonVerbsFirst() {
        VerbsPage page;
        waitForList(page);
        const QStringList verbs = verbsOf(page);
        // With an empty query every row is a verb row, so the row count matches `verbCount`.
        QCOMPARE(verbs.size(), page.verbCount());
        QCOMPARE(verbs.first(), "ser");
        QCOMPARE(verbs.at(15), QStringLiteral("pôr"));
        // Building a set checks that no verb appears twice in the list.
        QCOMPARE(QSet<QString>(verbs.begin(), verbs.end()).size(), verbs.size());
    }

    // Matching ignores accents, case and trailing blanks. A meaning matches only at the start of a
    // word, so "peak" does not find falar's "to speak". Pattern characters are plain text, so
    // "(.*" matches nothing, including ser. An empty column skips that check.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notShown");
        QTest::newRow("unaccented prefix") << "por"
                                           << "pôr"
                                           << "pôr"
                                           << "";
        QTest::newRow("capital and trailing blank") << "Estar "
                                                    << "estar"
                                                    << "estar"
                                                    << "";
        QTest::newRow("meaning at a word start") << "speak"
                                                 << "falar"
                                                 << "falar"
                                                 << "";
        QTest::newRow("meaning inside a word") << "peak"
                                               << ""
                                               << ""
                                               << "falar";
        QTest::newRow("pattern characters are text") << "(.*"
                                                     << ""
                                                     << ""
                                                     << "ser";
    }

    void search() {
        QFETCH(QString, query);
        QFETCH(QString, first);
        QFETCH(QString, shown);
        QFETCH(QString, notShown);
        VerbsPage page;
        waitForList(page);
        page.setQuery(query);
        // Rows are read straight after `setQuery` with no wait, so filtering the loaded list takes
        // effect at once.
        const QStringList verbs = verbsOf(page);
        if (!first.isEmpty())
            QCOMPARE(verbs.value(0), first);
        if (!shown.isEmpty())
            QVERIFY(verbs.contains(shown));
        if (!notShown.isEmpty())
            QVERIFY(!verbs.contains(notShown));
    }

    // A form that starts no infinitive: its readings grouped under the verb, each with the
    // tense's full name and, with a person, the pronoun.
    void formGroupsUnderItsVerb() {
        VerbsPage page;
        waitForList(page);
        page.setQuery("pus");
        // Form readings come from a server look-up, so the test waits for the verb's row to
        // appear.
        QTRY_VERIFY(!rowOf(page, QStringLiteral("pôr")).isEmpty());
        QCOMPARE(page.rows().first().toMap().value("text"), "A form, not an infinitive — it belongs to:");
        const QVariantMap row = rowOf(page, QStringLiteral("pôr"));
        // The title is the verb, two spaces, a dot, two spaces and its gloss.
        QVERIFY(row.value("title").toString().startsWith(QStringLiteral("pôr  ·  to ")));
        // The detail joins readings with "; ". Each reading is the tense's full name, then " — "
        // and the pronoun when the reading has a person.
        const QStringList readings = row.value("detail").toString().split("; ");
        QVERIFY2(readings.contains(QStringLiteral("Pretérito Perfeito Simples do Indicativo (PPS) — eu")),
                 qPrintable(readings.join(" | ")));
    }

    // No list wait is needed here because the outcome depends only on the answer to the submitted
    // text.
    void unknownTextGivesABanner() {
        VerbsPage page;
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        QSignalSpy opened(&page, &VerbsPage::opened);
        page.setQuery("xyz");
        page.submit();
        // `busy` turns on as soon as `submit` sends the request, and turns off only once the
        // banner has been raised.
        QVERIFY(page.busy());
        QTRY_COMPARE(banners.count(), 1);
        QCOMPARE(banners.first().first().toString(), QStringLiteral("«xyz» is not a verb we can conjugate."));
        QVERIFY(!page.busy());
        QCOMPARE(opened.count(), 0);
    }

    void enterOpensTheTypedVerbOrTheChosenRow_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("verb");
        // Against the reference list, two moves from no selection land on the second row, ter.
        // Three moves up leave no row chosen, so that `submit` with an empty query does nothing.
        QTest::newRow("typed, accents left out") << "por " << 0 << "pôr";
        QTest::newRow("second row chosen with the arrows") << "" << 2 << "ter";
        QTest::newRow("arrows stop at the first row") << "" << -3 << "";
    }

    void enterOpensTheTypedVerbOrTheChosenRow() {
        QFETCH(QString, query);
        QFETCH(int, moves);
        QFETCH(QString, verb);
        VerbsPage page;
        waitForList(page);
        page.setQuery(query);
        page.moveCurrent(moves);
        // Moving up from no selection keeps the current row at -1.
        if (moves < 0)
            QCOMPARE(page.current(), -1);
        QSignalSpy opened(&page, &VerbsPage::opened);
        page.submit();
        if (verb.isEmpty()) {
            QVERIFY(!page.busy());
            return;
        }
        QTRY_COMPARE(opened.count(), 1);
        auto* detail = opened.first().first().value<VerbDetailPage*>();
        QCOMPARE(detail->verb(), verb);
        // The opened page is parented to the verbs page, which therefore owns it.
        QCOMPARE(detail->parent(), &page);
    }

    // A one-letter text never looks forms up, and of overlapping look-ups only the newest answer
    // is used, even when an older one comes back last.
    void onlyTheNewestLookUpApplies() {
        // List requests get one verb. Form requests for "fi" get a fingir match with 400 as the
        // reply's second field, and all others get fazer with 0, so "fi" answers after "fiz".
        ScriptedServer server([](const ScriptedServer::Request& request) {
            const QUrlQuery query(QUrl::fromEncoded(request.target).query());
            if (query.hasQueryItem("list"))
                return ScriptedServer::Reply{
                    ScriptedServer::answer(200, R"({"verbs":[{"inf":"ser","gloss":"to be"}]})")};
            const QString form = query.queryItemValue("form", QUrl::FullyDecoded);
            const QByteArray verb = form == "fi" ? "fingir" : "fazer";
            return ScriptedServer::Reply{
                ScriptedServer::answer(200, R"({"matches":[{"verb":")" + verb +
                                                R"(","gloss":"g","tense":"pps","person":0}]})"),
                form == "fi" ? 400 : 0};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        VerbsPage page;
        // Waiting for the single listed verb makes sure the list request is recorded before any
        // form look-up.
        QTRY_COMPARE(page.verbCount(), 1);
        page.setQuery("f");
        page.setQuery("fi");
        page.setQuery("fiz");
        QTRY_VERIFY(!rowOf(page, "fazer").isEmpty());
        // "f" has one letter and sends no look-up, so only "fi" and "fiz" reach the server, in
        // that order.
        QCOMPARE(formLookups(server), QStringList({"fi", "fiz"}));
        // The look-up of "fi" answers last.
        QTest::qWait(600);
        QVERIFY(rowOf(page, "fingir").isEmpty());
        QVERIFY(!rowOf(page, "fazer").isEmpty());
        // Blank Enter asks for nothing.
        page.setQuery("  ");
        page.submit();
        QVERIFY(!page.busy());
        // The three requests are the list, "fi" and "fiz"; the blank submit added none.
        QCOMPARE(server.requests().size(), 3);
    }

    // Of two verbs chosen in a row only the newer opens, and a verb still on its way when the
    // user leaves the page neither opens nor says it failed.
    void onlyTheNewestShowAnswers() {
        // The list is empty. "xyz" answers a document with no conj, and ser answers a conjugation,
        // both with 300 as the reply's second field. Any other verb answers at once.
        ScriptedServer server([](const ScriptedServer::Request& request) {
            const QUrlQuery query(QUrl::fromEncoded(request.target).query());
            if (query.hasQueryItem("list"))
                return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"verbs":[]})")};
            const QString verb = query.queryItemValue("v", QUrl::FullyDecoded);
            if (verb == "xyz")
                return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"verb":"xyz"})"), 300};
            return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"verb":")" + verb.toUtf8() +
                                                                         R"(","conj":{"presente":["sou"]}})"),
                                         verb == "ser" ? 300 : 0};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        VerbsPage page;
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        QSignalSpy opened(&page, &VerbsPage::opened);
        page.show("ser");
        page.show("ter");
        // ter answers before ser. The wait after the `dropShow` below runs long enough for ser's
        // late answer to arrive, and the count must still be one.
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().value<VerbDetailPage*>()->verb(), "ter");
        QVERIFY(!page.busy());
        page.show("xyz");
        QTRY_VERIFY(page.busy());
        // Dropping the pending show clears `busy` at once, without waiting for the reply.
        page.dropShow();
        QVERIFY(!page.busy());
        // Both delayed replies arrive during this wait. Neither may open a page nor raise a
        // banner.
        QTest::qWait(500);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(banners.count(), 0);
    }

    void failedListStaysEmptyButFormsAreLookedUp() {
        ScriptedServer server([](const ScriptedServer::Request& request) {
            // Matches on the raw target rather than a parsed query, so any request containing
            // "list" gets the 500 answer.
            if (request.target.contains("list"))
                return ScriptedServer::Reply{ScriptedServer::answer(500, R"({"error":"down"})")};
            return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"matches":[]})")};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        VerbsPage page;
        // Waiting until the server has recorded the list request ensures its failure has been
        // handled before the counts are checked.
        QTRY_COMPARE(server.requests().size(), 1);
        QCOMPARE(page.verbCount(), 0);
        QVERIFY(page.rows().isEmpty());
        page.setQuery("fiz");
        // A failed list does not stop form look-ups, and an empty matches answer adds no rows.
        QTRY_COMPARE(formLookups(server), QStringList({"fiz"}));
        QVERIFY(page.rows().isEmpty());
    }
};

// Generates `main`, which runs every private slot of the class in declaration order.
QTEST_MAIN(TestVerbsPage)
#include "tst_verbs_page.moc"
