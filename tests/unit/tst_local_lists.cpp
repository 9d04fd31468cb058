/*
 * Checks the lists stored as JSON files in the app data folder. Each slot starts in a fresh folder
 * and clears the in-memory deck cache and histories. Loaded lists are cached between calls, so a
 * leftover would hide what the file holds. Lists are handed out as shared pointers: clearing or
 * saving swaps in a new list while old holders keep theirs, but attachEntry edits the cached deck
 * in place. QSignalSpy counts notifier signals to pin down when a change is announced.
 */
#include "data/store/deck_cache.h"
#include "data/store/histories.h"
#include "test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;

// The deck cache, the favourites, the lookup history and the statistics cache.
class TestLocalLists : public QObject {
    Q_OBJECT
    QString m_dir;

    // Parses a file written by the code under check. Content that holds no JSON array gives an
    // empty array.
    QJsonArray fileArray(const QString& name) {
        return QJsonDocument::fromJson(test::readFile(m_dir + "/" + name)).array();
    }

private Q_SLOTS:
    void init() {
        m_dir = test::freshAppData();
        deckCache().clear();
        resetHistoriesForTests();
    }

    // Without a file, the first load gives an empty deck and announces nothing. That empty result
    // is cached, so a file written afterwards is not read, and the same Deck pointer comes back.
    void firstLoadWithoutAFile() {
        QSignalSpy spy(&deckNotifier(), &Counter::changed);
        const Deck first = loadCachedDeck("pt");
        QVERIFY(first->isEmpty());
        QCOMPARE(spy.count(), 0);
        test::writeFile(m_dir + "/tv_deck_pt.json", R"([{"id":"late"}])");
        QCOMPARE(loadCachedDeck("pt"), first); // the file is not read again
    }

    // Elements that are not objects, and objects without an id, are dropped while the rest keep
    // their order. A non-empty load emits changed exactly once.
    void loadSkipsWhatIsNotACard() {
        test::writeFile(m_dir + "/tv_deck_pt.json", R"([{"id":"a"}, 3, "x", {"term":"no id"}, {"id":"b"}])");
        QSignalSpy spy(&deckNotifier(), &Counter::changed);
        const Deck deck = loadCachedDeck("pt");
        QCOMPARE(deck->size(), 2);
        QCOMPARE(deck->at(1).id, "b");
        QCOMPARE(spy.count(), 1);
    }

    // Decks read ahead on other threads give what a plain load gives, and a damaged file read
    // ahead is still kept aside when the next deck replaces it.
    void decksReadAhead() {
        // pt has one bad element and en is a truncated array. xx1 and ru have no file, so reading
        // ahead must also cope with courses that have nothing on disk.
        test::writeFile(m_dir + "/tv_deck_pt.json", R"([{"id":"a"}, 3, {"id":"b","term":"casa"}])");
        test::writeFile(m_dir + "/tv_deck_en.json", "[{\"id\":");
        readDecksAhead({"pt", "en", "xx1", "ru"});
        QSignalSpy spy(&deckNotifier(), &Counter::changed);
        const Deck pt = loadCachedDeck("pt");
        QCOMPARE(pt->size(), 2);
        QCOMPARE(pt->at(1).term, "casa");
        QCOMPARE(spy.count(), 1);
        QVERIFY(loadCachedDeck("ru")->isEmpty());

        // en is read ahead again while still damaged. Saving a new en deck must then move the old
        // file aside as tv_deck_en.json.corrupt, with a warning, instead of losing it. The empty
        // deck saved in its place loads back empty.
        readDecksAhead({"en"});
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("could not read .*tv_deck_en.json - kept it as"));
        saveDeck("en", std::make_shared<QList<DeckCard>>());
        QCOMPARE(test::readFile(m_dir + "/tv_deck_en.json.corrupt"), QByteArray("[{\"id\":"));
        QVERIFY(loadCachedDeck("en")->isEmpty());
    }

    // Valid JSON that is an object, a truncated array and an empty file each load as an empty
    // deck.
    void malformedFilesGiveEmptyDecks_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("object") << QByteArray(R"({"id":"a"})");
        QTest::newRow("garbage") << QByteArray("[{\"id\":");
        QTest::newRow("empty") << QByteArray();
    }

    void malformedFilesGiveEmptyDecks() {
        QFETCH(QByteArray, content);
        test::writeFile(m_dir + "/tv_deck_en.json", content);
        QVERIFY(loadCachedDeck("en")->isEmpty());
    }

    // Both courses hold a card with id "same". attachEntry updates only the pt copy, the course
    // loaded first here, and returns that card. It also writes the entry into the pt file as a
    // JSON string. An unknown id gives nullopt and changes nothing.
    void attachEntryChangesTheFirstCourseOnly() {
        test::writeFile(m_dir + "/tv_deck_pt.json",
                        R"([{"id":"x","course":"pt"},{"id":"same","course":"pt"}])");
        test::writeFile(m_dir + "/tv_deck_en.json", R"([{"id":"same","course":"en"}])");
        const Deck pt = loadCachedDeck("pt");
        const Deck en = loadCachedDeck("en");
        const auto entry = api::Entry::tryParse(QJsonObject{{"grammar", "g"}});

        const auto updated = attachEntry("same", *entry);
        QVERIFY(updated && updated->entry);
        QCOMPARE(updated->course, "pt");
        QVERIFY(pt->at(1).entry); // holders of the list see the change in place
        QVERIFY(!en->at(0).entry);
        QCOMPARE(fileArray("tv_deck_pt.json").at(1).toObject().value("entry").toString(),
                 R"({"grammar":"g"})");
        QCOMPARE(attachEntry("missing", *entry), std::nullopt);
    }

    // A toggle returns true when the id becomes a favourite. New ids go to the front, so a then b
    // gives b, a; removing a and adding it back puts it first again. Each of the four toggles
    // emits changed, and the file keeps the same order.
    void favouritesToggle() {
        QSignalSpy spy(&favoritesNotifier(), &Counter::changed);
        QVERIFY(toggleFavorite("a"));
        QVERIFY(toggleFavorite("b"));
        QCOMPARE(*favorites(), QStringList({"b", "a"}));
        QVERIFY(isFavorite("a"));
        QVERIFY(!toggleFavorite("a"));
        QVERIFY(toggleFavorite("a"));
        QCOMPARE(*favorites(), QStringList({"a", "b"}));
        QCOMPARE(spy.count(), 4);
        QCOMPARE(fileArray("tv_favs.json"), QJsonArray({"a", "b"}));
    }

    // Non-text elements in the favourites file are skipped. A lookup file holding an object
    // instead of a list gives an empty history.
    void listFilesSkipWrongElements() {
        test::writeFile(m_dir + "/tv_favs.json", R"(["a", 1, null, "b"])");
        test::writeFile(m_dir + "/tv_lookups.json", R"({"not": "a list"})");
        QCOMPARE(*favorites(), QStringList({"a", "b"}));
        QVERIFY(lookupHistory()->isEmpty());
    }

    // Lookups c1 to c13 keep the newest twelve, dropping c1. Looking up c5 again moves it to the
    // front without a duplicate, so the size stays 12.
    void lookupHistoryKeepsTwelve() {
        for (int i = 1; i <= 13; ++i)
            rememberLookup(QStringLiteral("c%1").arg(i));
        rememberLookup("c5");
        const IdList history = lookupHistory();
        QCOMPARE(history->size(), 12);
        QCOMPARE(history->first(), "c5");
        QCOMPARE(history->count("c5"), 1);
        QVERIFY(!history->contains("c1"));
        QCOMPARE(fileArray("tv_lookups.json").size(), 12);

        // Clearing writes an empty array and swaps the list. The history fetched above still
        // points at its twelve entries.
        clearLookupHistory();
        QCOMPARE(history->size(), 12); // an old holder keeps its list
        QVERIFY(lookupHistory()->isEmpty());
        QCOMPARE(test::readFile(m_dir + "/tv_lookups.json"), QByteArray("[]"));
    }

    // Eleven translations keep ten, dropping t1. Adding source t5 again with a new result replaces
    // the old t5 at the front, so entries are unique by src rather than by the whole record.
    void translationHistoryKeepsTenDistinctTexts() {
        for (int i = 1; i <= 11; ++i)
            rememberTranslation({QStringLiteral("t%1").arg(i), "x", "pt-en"});
        rememberTranslation({"t5", "newer", "pt-en"});
        const auto history = translationHistory();
        QCOMPARE(history->size(), 10);
        QCOMPARE(history->first(), (api::PastTranslation{"t5", "newer", "pt-en"}));
        QCOMPARE(
            std::count_if(history->cbegin(), history->cend(), [](const auto& p) { return p.src == "t5"; }),
            1);
        QVERIFY(
            std::none_of(history->cbegin(), history->cend(), [](const auto& p) { return p.src == "t1"; }));
        QCOMPARE(fileArray("tv_history.json").size(), 10);
        clearTranslationHistory();
        QVERIFY(translationHistory()->isEmpty());
        QCOMPARE(test::readFile(m_dir + "/tv_history.json"), QByteArray("[]"));
    }

    // A non-object element and an object whose src is a number are dropped. An object with only
    // src is kept, so tr and dir may be missing.
    void translationHistorySkipsDamagedEntries() {
        test::writeFile(m_dir + "/tv_history.json",
                        R"([{"src":"a","tr":"b","dir":"pt-en"}, "x", {"src":5,"tr":"b"}, {"src":"c"}])");
        const auto history = translationHistory();
        QCOMPARE(history->size(), 2);
        QCOMPARE(history->at(1).src, "c");
    }

    // Neither a missing file nor a file holding an array gives cached stats. After cacheStats, the
    // stored object reads back.
    void statsCache() {
        QCOMPARE(cachedStats(), std::nullopt);
        test::writeFile(m_dir + "/tv_stats.json", "[1]");
        QCOMPARE(cachedStats(), std::nullopt);
        cacheStats(QJsonObject{{"course", "pt"}, {"totals", QJsonObject{{"cards", 3}}}});
        QCOMPARE(cachedStats()->value("course").toString(), "pt");
    }
};

QTEST_GUILESS_MAIN(TestLocalLists)
#include "tst_local_lists.moc"
