/*
 * Integration tests for EntryView, run against a ScriptedServer that routes by path. /api/entry/
 * gets the per-test m_entryReply, /api/conjugate gets a fixed conjugation of "lavar", and every
 * other request gets an answer with "en" and "pt" set to null. A TestPhotoPicker, registered under
 * the file-open panel plugin name, supplies the picked files and whether a camera exists. init
 * wipes app data, the deck cache, histories and settings, and resets the entry reply and picker,
 * so each test starts from the same state. Tests show a card built by card(), wait on the view's
 * settled signal, then check requests, view properties, deck contents, banners, the clipboard and
 * picture files.
 */
#include "data/api/api_client.h"
#include "data/store/deck_cache.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "pages/entry_view/entry_view.h"
#include "platform/plugin_registry.h"
#include "scripted_server.h"
#include "services/photo/vision.h"
#include "test_env.h"
#include "test_photo_picker.h"
#include "widgets/banner/banners.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

// The entry sheet's controller against a scripted server: which requests it makes, what it keeps
// in the deck, its three messages, the favourite, the clipboard and the card's picture.
class TestEntryView : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;
    // The reply to /api/entry/ requests. init resets it to one article, and some tests replace it.
    ScriptedServer::Reply m_entryReply;
    // Parented to the test object; its library and hasCamera decide what a picture request yields.
    test::TestPhotoPicker* m_picker = nullptr;

    // Builds {"entry":{"meanings":[{"trans":meaning}]}}, the shape the entry endpoint answers
    // with.
    static QByteArray articleJson(const QString& meaning) {
        return QJsonDocument(
                   QJsonObject{
                       {"entry", QJsonObject{{"meanings", QJsonArray{QJsonObject{{"trans", meaning}}}}}}})
            .toJson();
    }

    // withArticle attaches an entry whose only meaning is "stored". That lets tests tell the
    // card's own article apart from a fetched one, whose meaning is "to wash".
    static DeckCard card(const QString& id, const QString& term, std::optional<QString> pos = std::nullopt,
                         bool withArticle = false) {
        DeckCard c;
        c.id = id;
        c.term = term;
        c.trans = u"to wash"_s;
        c.transRu = u"мыть"_s;
        c.pos = std::move(pos);
        c.exT = u"Lavo as mãos."_s;
        if (withArticle)
            c.entry =
                api::Entry::tryParse(QJsonObject{{"meanings", QJsonArray{QJsonObject{{"trans", "stored"}}}}});
        return c;
    }

    // The server records requests across all tests, so callers take a count first and compare only
    // the slice after it.
    QList<QByteArray> requests(const QByteArray& prefix) const {
        QList<QByteArray> out;
        for (const auto& request : m_server->requests())
            if (request.target.startsWith(prefix))
                out.append(request.target);
        return out;
    }

    // Counts settled emissions from this call on, waits until there are at least steps of them,
    // then waits a little longer for work that follows.
    static void waitSettled(EntryView& view, int steps) {
        QSignalSpy settled(&view, &EntryView::settled);
        QTRY_VERIFY(settled.count() >= steps);
        QTest::qWait(30);
    }

private Q_SLOTS:
    void initTestCase() {
        m_server = std::make_unique<ScriptedServer>([this](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/entry/"))
                return m_entryReply;
            if (request.target.startsWith("/api/conjugate")) {
                // condicional is empty so the tests can check that a tense with no forms is left
                // out.
                const QJsonObject conj{{"presente", QJsonArray{"lavo", "lavas", "lava", "lavamos", "lavam"}},
                                       {"condicional", QJsonArray{}},
                                       {"pps", QJsonArray{"lavei", "lavaste", "lavou", "lavámos", "lavaram"}},
                                       {"participio", "lavado"},
                                       {"gerundio", "lavando"}};
                return ScriptedServer::Reply{ScriptedServer::answer(
                    200, QJsonDocument(QJsonObject{{"verb", "lavar"}, {"conj", conj}}).toJson())};
            }
            // The answer to every other path; articleSections reads it as "no summaries".
            return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"en":null,"pt":null})")};
        });
        m_picker = new test::TestPhotoPicker(this);
        // Registered under the file-open panels name so that attachPicture reaches this picker.
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::fileOpenPanels),
                                                  m_picker);
    }

    void init() {
        test::freshAppData();
        deckCache().clear();
        resetHistoriesForTests();
        settingsNotifier().set(Settings{});
        // Reset every time because the messages test points the client at an unreachable address.
        api::ApiClient::instance().setBaseUrl(m_server->url());
        m_entryReply = {ScriptedServer::answer(200, articleJson(u"to wash"_s))};
        m_picker->library.clear();
        m_picker->hasCamera = false;
    }

    // Columns: UI language; whether the card carries an article; the entry request expected (empty
    // means none); the meaning shown; and the meaning kept in the deck. The deck gains a fetched
    // article only in English, and only when it had none.
    void articleRequests_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        QTest::newRow("en, article on the card")
            << u"en"_s << true << QByteArray() << u"stored"_s << u"stored"_s;
        QTest::newRow("ru, article on the card")
            << u"ru"_s << true << QByteArray("/api/entry/w1?ui=ru") << u"to wash"_s << u"stored"_s;
        QTest::newRow("en, no article")
            << u"en"_s << false << QByteArray("/api/entry/w1?ui=en") << u"to wash"_s << u"to wash"_s;
        QTest::newRow("ru, no article")
            << u"ru"_s << false << QByteArray("/api/entry/w1?ui=ru") << u"to wash"_s << QString();
    }
    void articleRequests() {
        QFETCH(QString, ui);
        QFETCH(bool, stored);
        QFETCH(QByteArray, asked);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        // Only the seventh copyWith argument is set, and it is set to the UI language.
        settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, ui));
        // The card is shown from the cached deck, so a fetched article can be written back into
        // that deck.
        saveDeck(u"pt"_s,
                 std::make_shared<QList<DeckCard>>(QList<DeckCard>{card(u"w1"_s, u"lavar"_s, {}, stored)}));
        const qsizetype before = requests("/api/entry/").size();
        EntryView view;
        view.show(deckCache().get(u"pt"_s)->first());
        // A stored article is shown before any request has finished.
        if (stored)
            QCOMPARE(view.meanings().first().toMap().value(u"text"_s).toString(), u"stored"_s); // at once
        // One settled emission when nothing is fetched, two when an article is fetched. For
        // example, "en, article on the card" waits for 1.
        waitSettled(view, asked.isEmpty() ? 1 : 2);
        QCOMPARE(requests("/api/entry/").mid(before),
                 asked.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{asked});
        QVERIFY(!view.loading());
        QCOMPARE(view.meanings().first().toMap().value(u"text"_s).toString(), shown);
        const std::optional<api::Entry>& inDeck = deckCache().get(u"pt"_s)->first().entry;
        QCOMPARE(inDeck ? inDeck->meanings.first().trans : QString(), kept);
        // The file holds what memory holds.
        deckCache().clear();
        const std::optional<api::Entry>& onDisk = loadCachedDeck(u"pt"_s)->first().entry;
        QCOMPARE(onDisk ? onDisk->meanings.first().trans : QString(), kept);
    }

    void messages_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no article") << ScriptedServer::answer(200, R"({"entry":null})") << false
                                    << u"Nothing to add for this one."_s;
        QTest::newRow("empty article") << ScriptedServer::answer(200, R"({"entry":{"meanings":[]}})") << false
                                       << u"Nothing to add for this one."_s;
        QTest::newRow("server error")
            << ScriptedServer::answer(500, R"({"error":"The article writer is down"})") << false
            << u"The article writer is down"_s;
        // The answer is never used, because the base URL is switched to an address this test
        // treats as unreachable.
        QTest::newRow("no connection")
            << QByteArray() << true << u"No connection — the article needs one the first time."_s;
    }
    void messages() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, unreachable);
        QFETCH(QString, message);
        m_entryReply = {answer};
        if (unreachable)
            api::ApiClient::instance().setBaseUrl(u"http://127.0.0.1:9"_s);
        EntryView view;
        view.show(card(u"w1"_s, u"lavar"_s));
        // The card has no article, so showing it starts a fetch right away.
        QVERIFY(view.loading());
        QTRY_VERIFY(!view.loading());
        QCOMPARE(view.message(), message);
        QVERIFY(!view.hasArticle());

        // Retry asks again and, once the article comes, shows it.
        api::ApiClient::instance().setBaseUrl(m_server->url());
        m_entryReply = {ScriptedServer::answer(200, articleJson(u"to wash"_s))};
        view.retry();
        QTRY_VERIFY(view.hasArticle());
        QCOMPARE(view.message(), QString());
    }

    void conjugation_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QByteArray>("asked");
        // "lavar-se" is asked for as "lavar". The part of speech matches whether it is written
        // "Verb (reflexive)" or "verb"; an adverb asks nothing.
        QTest::newRow("reflexive verb")
            << u"lavar-se"_s << u"Verb (reflexive)"_s << QByteArray("/api/conjugate?v=lavar");
        QTest::newRow("verb") << u"lavar"_s << u"verb"_s << QByteArray("/api/conjugate?v=lavar");
        QTest::newRow("adverb") << u"bem"_s << u"adverb"_s << QByteArray();
    }
    void conjugation() {
        QFETCH(QString, term);
        QFETCH(QString, pos);
        QFETCH(QByteArray, asked);
        const qsizetype before = requests("/api/conjugate").size();
        EntryView view;
        // The card carries its own article, so the only possible request is the conjugation,
        // giving two settled emissions.
        view.show(card(u"w1"_s, term, pos, true));
        waitSettled(view, asked.isEmpty() ? 1 : 2);
        QCOMPARE(requests("/api/conjugate").mid(before),
                 asked.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{asked});
        QCOMPARE(view.hasConjugation(), !asked.isEmpty());
        if (asked.isEmpty())
            return;
        // "Present" first; a tense without forms is left out.
        QCOMPARE(view.tenseGroup(), u"Present"_s);
        // The one table is presente, the only tense kept in Present.
        QCOMPARE(view.conjTables().size(), 1);
        QCOMPARE(view.conjTables().first().toMap().value(u"key"_s).toString(), u"presente"_s);
        // Built from participio and gerundio, which are strings and not tense tables.
        QCOMPARE(view.participleLine(), u"particípio lavado · gerúndio lavando"_s);
        view.selectTenseGroup(u"Past"_s);
        // The Past group starts with the pps forms.
        QCOMPARE(view.conjTables().first().toMap().value(u"forms"_s).toStringList().first(), u"lavei"_s);
        view.selectTenseGroup(u"Future"_s);
        // No tense in the scripted answer fills Future, so no tables remain.
        QVERIFY(view.conjTables().isEmpty());
    }

    void articleSections() {
        const QJsonObject source{
            {"synonyms", QJsonArray{"limpar"}},
            {"corpus", QJsonArray{QJsonObject{{"t", "Lavava a roupa."}, {"tag", "br,pre-reform"}},
                                  QJsonObject{{"t", "Lava."}}}},
            {"conj", QJsonObject{{"pps", QJsonArray{"lavei"}}}}};
        DeckCard c = card(u"w1"_s, u"lavar"_s);
        c.entry = api::Entry::tryParse(source);
        EntryView view;
        view.show(c);
        QCOMPARE(view.synonyms(), QStringList{u"limpar"_s});
        // The tag codes "br,pre-reform" become readable labels joined by ", "; an item with no tag
        // gets an empty string.
        QCOMPARE(view.corpus().first().toMap().value(u"tags"_s).toString(),
                 u"Brazilian usage, pre-1911 spelling"_s);
        QCOMPARE(view.corpus().last().toMap().value(u"tags"_s).toString(), QString());
        // No conjugation asked (no part of speech): the article's own forms, without a chooser.
        QCOMPARE(view.conjTables().size(), 1);
        QVERIFY(!view.hasConjugation());
        waitSettled(view, 1);
        QVERIFY(view.summaries().isEmpty()); // the server has none
    }

    void favouriteAndCopy() {
        EntryView view;
        view.show(card(u"w1"_s, u"lavar"_s, {}, true));
        QVERIFY(!view.favourite());
        view.toggleFavourite();
        QVERIFY(view.favourite());
        // The favourite is stored under the card id, outside the view.
        QVERIFY(isFavorite(u"w1"_s));
        view.toggleFavourite();
        QVERIFY(!view.favourite());
        QVERIFY(!isFavorite(u"w1"_s));

        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        // With the UI in Russian, copy pairs the term with transRu, and the banner is in Russian.
        settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, u"ru"_s));
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"lavar — мыть"_s);
        QCOMPARE(banners.first().first().toString(), u"Скопировано"_s);
        // The second banner argument is the display time, 1000 here.
        QCOMPARE(banners.first().at(1).toInt(), 1000);
    }

    void pictures() {
        const QString dir = test::freshAppData();
        test::writeFile(dir + u"/first.png"_s, "first picture");
        test::writeFile(dir + u"/second.png"_s, "second picture");
        EntryView view;
        view.show(card(u"w1"_s, u"lavar"_s, {}, true));
        QVERIFY(view.picture().isEmpty());

        // A cancelled pick changes nothing.
        m_picker->library = {QString()};
        QSignalSpy settled(&view, &EntryView::settled);
        view.attachPicture(false);
        QTRY_VERIFY(settled.count() >= 1);
        QVERIFY(view.picture().isEmpty());

        m_picker->library = {dir + u"/first.png"_s};
        view.attachPicture(false);
        QTRY_VERIFY(!view.picture().isEmpty());
        // The picture is saved as card_<id>.jpg in the app data directory, whatever the source
        // file was called.
        QCOMPARE(view.picture().toLocalFile(), dir + u"/card_w1.jpg"_s);
        QCOMPARE(test::readFile(dir + u"/card_w1.jpg"_s), QByteArray("first picture"));
        // The picker is asked to limit width to 1600 and quality to 85.
        QCOMPARE(m_picker->asked.last().maxWidth, 1600);
        QCOMPARE(m_picker->asked.last().quality, 85);

        // Without a camera, "Replace" says why.
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        // true asks for the camera. With hasCamera false it only shows a banner.
        view.attachPicture(true);
        QTRY_COMPARE(banners.count(), 1);
        QCOMPARE(banners.first().first().toString(), u"Could not attach: no camera found"_s);

        m_picker->hasCamera = true;
        m_picker->library = {dir + u"/second.png"_s};
        const QUrl first = view.picture();
        view.attachPicture(true);
        // The file name stays card_w1.jpg, yet the URL the view reports changes. The test waits
        // for that change.
        QTRY_VERIFY(view.picture() != first);
        QCOMPARE(test::readFile(dir + u"/card_w1.jpg"_s), QByteArray("second picture"));

        view.removePicture();
        QVERIFY(view.picture().isEmpty());
        // Removing deletes the file, so a new view for the same card finds no picture.
        QVERIFY(!QFile::exists(dir + u"/card_w1.jpg"_s));
        EntryView again;
        again.show(card(u"w1"_s, u"lavar"_s, {}, true));
        QVERIFY(again.picture().isEmpty());
    }
};

// A GUI application is needed here because the copy test uses the clipboard.
QTEST_MAIN(TestEntryView)
#include "tst_entry_view.moc"
