/*
 * Tests the DictionaryPage controller against a reference server process whose data lives in a
 * temporary folder. In initTestCase the server is started and a Portuguese offline pack is
 * installed from it. init then resets the API address, deck cache, favourites and look-up files,
 * histories and settings, and loads a three-card deck before each test. QtTest runs the test slots
 * in declaration order, and the last two depend on it: one stops the server, the next removes the
 * pack. Late answers are checked with a ScriptedServer that delays one reply.
 */
#include "data/api/api_client.h"
#include "data/inbox/inbox.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/deck_cache.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "pages/dictionary/dictionary_page.h"
#include "scripted_server.h"
#include "support/server_process.h"
#include "test_env.h"
#include "widgets/banner/banners.h"

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

// The dictionary page's controller, without its view: filters, empty states, the word list of the
// reference server, the offline pack when the server is gone, and the order of late answers.
class TestDictionaryPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Started once in initTestCase and stopped by offlinePackWhenTheServerIsGone, after which it
    // is not started again.
    ServerProcess m_server;
    // Holds the pack downloaded from the reference server, for the searches made after it stops.
    std::unique_ptr<OfflineDict> m_packs;

    // A nullopt unit gives a card with no unit, which the page lists under "other".
    static DeckCard card(const QString& id, const QString& term, const QString& trans,
                         std::optional<QString> unit, const QStringList& tags = {}) {
        DeckCard c;
        c.id = id;
        c.term = term;
        c.trans = trans;
        c.unit = std::move(unit);
        c.tags = tags;
        return c;
    }

    static void useDeck(const QList<DeckCard>& cards, const QString& course = u"pt"_s) {
        saveDeck(course, std::make_shared<QList<DeckCard>>(cards));
    }

    // c1 has unit "casa", c2 "frases" with two tags, and c3 no unit, so the page's units are
    // "frases", "casa" and "other".
    static QList<DeckCard> smallDeck() {
        return {card(u"c1"_s, u"casa"_s, u"house"_s, u"casa"_s, {u"frase"_s}),
                card(u"c2"_s, u"olá"_s, u"hello"_s, u"frases"_s, {u"frase"_s, u"saudação"_s}),
                card(u"c3"_s, u"gato"_s, u"cat"_s, std::nullopt, {u"animal"_s})};
    }

    // Reads the visible rows in order through cardAt.
    static QStringList shownTerms(const DictionaryPage& page) {
        QStringList terms;
        for (int row = 0; row < page.cardCount(); ++row)
            terms.append(page.cardAt(row)->term);
        return terms;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.start(m_data.path()));
        test::freshAppData();
        m_packs = std::make_unique<OfflineDict>(OfflineDict::Options{m_server.baseUrl() + u"/packs-v1"_s});
        // Waited for synchronously so the pack is on disk before any test runs.
        QCoro::waitFor(m_packs->install(u"pt"_s));
        QVERIFY(m_packs->isInstalled(u"pt"_s));
    }

    void init() {
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        deckCache().clear();
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The favourites and look-ups files are deleted so an earlier test's favourites or history
        // cannot leak into this one.
        QFile::remove(dir + u"/tv_favs.json"_s);
        QFile::remove(dir + u"/tv_lookups.json"_s);
        resetHistoriesForTests();
        settingsNotifier().set(Settings{});
        useDeck(smallDeck());
    }

    void theListIsAModel() {
        DictionaryPage page;
        // The tester checks the model's invariants on every change, reporting through QtTest, so
        // the two query changes exercise row removal and insertion.
        QAbstractItemModelTester tester(page.cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setQuery(u"gat"_s);
        page.setQuery({});
        QCOMPARE(shownTerms(page), QStringList({u"casa"_s, u"olá"_s, u"gato"_s}));
        QCOMPARE(page.cards()->data(page.cards()->index(1), CardListModel::GlossRole).toString(), u"hello"_s);
    }

    void selectionRules() {
        DictionaryPage page;
        QCOMPARE(page.units(), QStringList({u"frases"_s, u"casa"_s, u"other"_s}));
        page.selectUnit(u"frases"_s);
        QCOMPARE(page.tags(), QStringList({u"frase"_s, u"saudação"_s})); // the tags of the unit only
        page.selectTag(u"frase"_s);
        QCOMPARE(page.unitFilter(), u"frases"_s); // a tag keeps the unit
        QCOMPARE(shownTerms(page), QStringList{u"olá"_s});
        // Selecting the tag already selected works as a toggle.
        page.selectTag(u"frase"_s); // the selected tag again clears it
        QCOMPARE(page.tagFilter(), QString());
        page.selectTag(u"frase"_s);
        page.selectUnit(u"casa"_s); // a unit clears the tag
        QCOMPARE(page.tagFilter(), QString());
        QCOMPARE(shownTerms(page), QStringList{u"casa"_s});
        page.selectUnit({});
        QCOMPARE(page.cardCount(), 3);

        // A course chip keeps the tag and favourites only, and clears the unit.
        useDeck({card(u"e1"_s, u"frase"_s, u"sentence"_s, u"glue"_s, {u"frase"_s})}, u"en"_s);
        page.selectUnit(u"casa"_s);
        page.selectTag(u"frase"_s);
        toggleFavorite(u"e1"_s);
        page.toggleFavouritesOnly();
        page.selectCourse(u"en"_s);
        QCOMPARE(page.unitFilter(), QString());
        QCOMPARE(page.tagFilter(), u"frase"_s);
        QVERIFY(page.favouritesOnly());
        QCOMPARE(page.favouriteCount(), 1);
        QCOMPARE(shownTerms(page), QStringList{u"frase"_s});

        // With the last favourite gone, so is its filter (and the chip that would clear it).
        toggleFavorite(u"e1"_s);
        QVERIFY(!page.favouritesOnly());
        QCOMPARE(shownTerms(page), QStringList{u"frase"_s});

        // A course taken out of the settings gives way to the primary one.
        settingsNotifier().set(Settings{}.copyWith(QStringList{u"pt"_s, u"en"_s}));
        QCOMPARE(page.course(), u"en"_s);
        settingsNotifier().set(Settings{}.copyWith(QStringList{u"pt"_s}));
        QCOMPARE(page.course(), u"pt"_s);
        QCOMPARE(page.tagFilter(), u"frase"_s);
    }

    void emptyStatesInOrder() {
        DictionaryPage page;
        // No offline pack, so the empty states come only from the deck and the server.
        page.setOfflineDict(nullptr);
        page.selectTag(u"animal"_s);
        page.selectUnit(u"casa"_s); // clears the tag
        page.selectTag(u"frase"_s);
        page.setQuery(u"gato"_s);
        // Unit "casa" with tag "frase" leaves c1 only, which does not match "gato", so the page
        // asks the server.
        QCOMPARE(page.emptyState(), u"searching"_s);
        page.setQuery({});
        QCOMPARE(page.emptyState(), QString());
        page.toggleFavouritesOnly();
        // Favourites only, with none marked, shows "nothing".
        QCOMPARE(page.emptyState(), u"nothing"_s);

        // A full look-up: the spinner until it ends, whatever else is waiting.
        page.setQuery(u"zzzz"_s);
        page.lookUp(u"zzzz"_s);
        // "busy" wins over the other states for as long as the look-up runs.
        QCOMPARE(page.emptyState(), u"busy"_s);
        QSignalSpy finished(&page, &DictionaryPage::lookupFinished);
        QVERIFY(finished.wait());

        // An empty deck says so first of all.
        useDeck({});
        // An empty deck shows "unsynced" above any other state.
        QCOMPARE(page.emptyState(), u"unsynced"_s);
    }

    void suggestionsFromTheServer() {
        DictionaryPage page;
        // Surrounding spaces are trimmed, so suggestionQuery is "janela".
        page.setQuery(u"  janela "_s);
        QCOMPARE(page.emptyState(), u"searching"_s);
        QTRY_COMPARE(page.emptyState(), u"suggestions"_s);
        QCOMPARE(page.suggestionQuery(), u"janela"_s);
        QCOMPARE(page.suggestions().first().term, u"janela"_s);
        QVERIFY(!page.offline());
        QCOMPARE(page.suggestionRows().first().toMap().value(u"line"_s).toString(),
                 page.suggestions().first().trans);

        // Another course asks its own word list: the first course's hits do not stay.
        page.selectCourse(u"en"_s);
        QCOMPARE(page.emptyState(), u"searching"_s);
        QTRY_VERIFY(page.emptyState() != u"searching"_s);
        QCOMPARE(page.suggestionQuery(), u"janela"_s);

        // So does a tag request, which goes back to Portuguese.
        inbox::dictTagRequest().set(u"frase"_s);
        QCOMPARE(page.course(), u"pt"_s);
        page.setQuery(u"janela"_s);
        QCOMPARE(page.emptyState(), u"searching"_s);
        QTRY_COMPARE(page.emptyState(), u"suggestions"_s);
    }

    // A look-up that ends after the user left the page: no sheet, no banner, nothing remembered.
    void aLookUpEndingOffScreenDoesNothing() {
        DictionaryPage page;
        QSignalSpy opened(&page, &DictionaryPage::entryRequested);
        QSignalSpy finished(&page, &DictionaryPage::lookupFinished);
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        for (const QString& word : {u"falar"_s, u"zzzz"_s}) {
            page.lookUp(word);
            page.setProperty("shown", false);
            // Each word ends the look-up once, so the count is 1 after "falar" and 2 after "zzzz".
            QTRY_COMPARE(finished.count(), word == u"falar"_s ? 1 : 2);
            QVERIFY(!page.busy());
            page.setProperty("shown", true);
        }
        QCOMPARE(opened.count(), 0);
        QCOMPARE(banners.count(), 0);
        QVERIFY(!lookupHistory()->contains(u"pt-verbos-falar"_s));
    }

    void aFoundWordOpensAndIsRemembered() {
        DictionaryPage page;
        QSignalSpy opened(&page, &DictionaryPage::entryRequested);
        page.setQuery(u"falar"_s);
        page.lookUp(u"falar"_s);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().value<DeckCard>().id, u"pt-verbos-falar"_s);
        QVERIFY(!page.busy());
        QCOMPARE(lookupHistory()->first(), u"pt-verbos-falar"_s);
        QCOMPARE(deckCache().get(u"pt"_s)->size(), 3); // not added to the deck

        // Rows open too, and the strip shows the deck's cards among the remembered ones.
        page.setQuery(u"gato"_s);
        page.openCard(0);
        QCOMPARE(opened.count(), 2);
        // The looked-up "falar" entry is not in the deck, so only "gato" appears in the strip.
        QCOMPARE(page.recent().size(), 1);
        QCOMPARE(page.recent().first().toMap().value(u"term"_s).toString(), u"gato"_s);
        page.clearRecent();
        QVERIFY(page.recent().isEmpty());
    }

    void onlyTheLastSearchApplies() {
        // "jan" is answered after "jane", which was asked later.
        ScriptedServer server([](const ScriptedServer::Request& request) {
            const QString q =
                QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(u"q"_s);
            const QJsonObject hit{{"term", q + u"-hit"_s}, {"trans", "x"}};
            const QByteArray body = QJsonDocument(QJsonObject{{"words", QJsonArray{hit}}}).toJson();
            // The reply for "jan" comes back after the one for "jane".
            return ScriptedServer::Reply{ScriptedServer::answer(200, body), q == u"jan"_s ? 400 : 10};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        DictionaryPage page;
        page.setQuery(u"jan"_s);
        page.setQuery(u"jane"_s);
        QTRY_COMPARE(page.suggestionQuery(), u"jane"_s);
        // 600 ms is longer than the slow reply's delay, so the stale "jan" answer has arrived and
        // must have been ignored.
        QTest::qWait(600);
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(page.suggestionQuery(), u"jane"_s);
        QCOMPARE(page.suggestions().first().term, u"jane-hit"_s);
    }

    void tagRequests_data() {
        QTest::addColumn<bool>("withUnit");
        QTest::addColumn<QString>("unit");
        QTest::newRow("plural unit") << true << u"frases"_s;
        QTest::newRow("no such unit") << false << QString();
    }
    void tagRequests() {
        QFETCH(bool, withUnit);
        QFETCH(QString, unit);
        // English is listed first, so the page starts on it.
        settingsNotifier().set(Settings{}.copyWith(QStringList{u"en"_s, u"pt"_s}));
        if (!withUnit)
            useDeck({card(u"c1"_s, u"casa"_s, u"house"_s, u"casa"_s, {u"frase"_s})});
        DictionaryPage page;
        QCOMPARE(page.course(), u"en"_s);
        page.setQuery(u"casa"_s);
        QSignalSpy query(&page, &DictionaryPage::queryChanged);
        inbox::dictTagRequest().set(u"frase"_s);
        // The page consumes the request, leaving the inbox empty.
        QVERIFY(inbox::dictTagRequest().isNone());
        QCOMPARE(page.course(), u"pt"_s);
        // A unit is chosen only in the first row, where the deck has a "frases" unit; with only
        // unit "casa" the unit filter stays empty even though the card carries the tag.
        QCOMPARE(page.unitFilter(), unit);
        QCOMPARE(page.tagFilter(), u"frase"_s);
        QCOMPARE(page.query(), QString());
        // Clearing the query emits queryChanged exactly once.
        QCOMPARE(query.count(), 1);
    }

    void offlinePackWhenTheServerIsGone() {
        // The server is stopped for the rest of the run.
        QVERIFY(m_server.stop());
        DictionaryPage page;
        page.setOfflineDict(m_packs.get());
        page.setQuery(u"janela"_s);
        QTRY_COMPARE(page.emptyState(), u"suggestions"_s);
        QVERIFY(page.offline());
        QCOMPARE(page.suggestions().first().term, u"janela"_s);
    }

    void noPackLeavesTheLookUp() {
        m_packs->remove(u"pt"_s);
        // A second dictionary with nothing installed and no pack to fetch.
        OfflineDict noPacks({u"http://127.0.0.1:9/packs-v1"_s});
        DictionaryPage page;
        page.setOfflineDict(&noPacks);
        page.setQuery(u"janela"_s);
        QTRY_COMPARE(page.emptyState(), u"notFound"_s);
        QVERIFY(!page.offline());
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        // Looking up the same text gives one banner with the no-entry message, and the state stays
        // "notFound".
        page.lookUp(page.lookupText());
        QTRY_COMPARE(banners.count(), 1);
        QCOMPARE(banners.first().first().toString(), u"No entry for «janela»."_s);
        QCOMPARE(page.emptyState(), u"notFound"_s);
    }
};

QTEST_GUILESS_MAIN(TestDictionaryPage)
#include "tst_dictionary_page.moc"
