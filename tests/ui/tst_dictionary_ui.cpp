/*
 * Drives the dictionary page, its entry sheet, its unit and tag chips and the card page's "more"
 * button through the running app window with synthesized keys, against one scripted local server
 * set up in initTestCase. The server's handler reads m_deck on every deck request. A test that
 * replaces m_deck and calls syncDecks therefore changes what the app holds, and each such test
 * puts the earlier deck back and syncs again at its end, so the next test starts from the
 * three-card deck. A recording player registered as the audio plugin keeps a log of playback calls
 * for the checks. Each test opens its own engine and window.
 */
#include "data/api/api_client.h"
#include "data/curriculum.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "main/tovira_app.h"
#include "pages/card_page/card_page.h"
#include "pages/dictionary/dictionary_page.h"
#include "platform/plugin_registry.h"
#include "quick_harness.h"
#include "real_keyring.h"
#include "recording_player.h"
#include "scripted_server.h"
#include "services/audio/audio_cache.h"
#include "test_env.h"

#include <QCoroTask>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

// The dictionary page and the entry sheet in the running window, driven by the keyboard.
class TestDictionaryUi : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;
    // Read by the server's handler on each deck request, so replacing it and then calling
    // syncDecks is how a test swaps the app's deck.
    QJsonArray m_deck; // what the server's deck call answers
    test::RecordingPlayer* m_player = nullptr;

    // The id is "d" plus i, so callers pass distinct numbers (0–2, 10+, 100+, 200). The audio name
    // is the term plus ".mp3", the same name the speaker test writes into the audio cache. For
    // example, cardJson(1, "gato", "cat") gives id "d1", unit "casa", audio "gato.mp3" and one
    // meaning "cat".
    static QJsonObject cardJson(int i, const QString& term, const QString& trans) {
        return {{"id", u"d%1"_s.arg(i)},
                {"course", "pt"},
                {"term", term},
                {"trans", trans},
                {"unit", "casa"},
                {"audio", term + u".mp3"_s},
                {"entry", QJsonObject{{"meanings", QJsonArray{QJsonObject{{"trans", trans}}}}}}};
    }

    static QQuickItem* item(QQuickWindow* window, const QString& name) {
        return test::findItem(window, name);
    }

    // True only once the sheet is fully open; sheetShown below is also true while it slides.
    static bool sheetOpen(QQuickWindow* window) {
        QObject* sheet = test::findObject(window, u"entrySheet"_s);
        return sheet && sheet->property("opened").toBool();
    }

    // Open, or still sliding in or out.
    static bool sheetShown(QQuickWindow* window) {
        QObject* sheet = test::findObject(window, u"entrySheet"_s);
        return sheet && sheet->property("visible").toBool();
    }

private Q_SLOTS:
    // The player is registered before any window opens. The token and the base URL are set before
    // the first syncDecks, so that sync already fetches m_deck from the scripted server.
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        m_player = new test::RecordingPlayer(this);
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::audioPlayback), m_player);
        QCoro::waitFor(setDeviceToken(u"device-ui"_s));
        m_deck = {cardJson(0, u"casa"_s, u"house"_s), cardJson(1, u"gato"_s, u"cat"_s),
                  cardJson(2, u"gaivota"_s, u"seagull"_s)};
        // Requests are matched by path prefix. Only the search for "janela" gets a hit, and every
        // other search falls through to "{}", which the "zzz" search relies on. /api/next always
        // answers the "gato" card, which moreOnTheCardPage expects on the card page.
        m_server = std::make_unique<ScriptedServer>([this](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/deck"))
                return ScriptedServer::Reply{
                    ScriptedServer::answer(200, QJsonDocument(QJsonObject{{"cards", m_deck}}).toJson())};
            if (request.target.startsWith("/api/next")) {
                const QJsonObject next{{"card", cardJson(1, u"gato"_s, u"cat"_s)}, {"isNew", false}};
                return ScriptedServer::Reply{ScriptedServer::answer(200, QJsonDocument(next).toJson())};
            }
            if (request.target.startsWith("/api/search?q=janela"))
                return ScriptedServer::Reply{
                    ScriptedServer::answer(200, R"({"words":[{"term":"janela","trans":"window"}]})")};
            if (request.target.startsWith("/api/wiki"))
                return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"en":null,"pt":null})")};
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
        });
        api::ApiClient::instance().setBaseUrl(m_server->url());
        // Blocks until the three cards are stored, so every test starts with them.
        QCoro::waitFor(syncDecks());
    }

    // Undoes the setDeviceToken call made in initTestCase.
    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void searchOpenAndCloseByKeyboard() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        // Ctrl+4 switches to the dictionary page.
        QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
        QTRY_VERIFY(item(window, u"dictionaryPage"_s) && item(window, u"dictionaryPage"_s)->isVisible());
        auto* page = qobject_cast<DictionaryPage*>(test::findObject(window, u"dictionaryController"_s));
        QVERIFY(page);
        // Waits, because the page's cards arrive after the page itself shows.
        QTRY_COMPARE(page->cardCount(), 3);

        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(item(window, u"dictionarySearch"_s)->hasActiveFocus());
        // "ga" matches "gato" and "gaivota" but not "casa", hence 2 cards. The filter is applied
        // on each key, since these are plain QCOMPAREs rather than waits.
        QTest::keyClick(window, 'g');
        QTest::keyClick(window, 'a');
        QCOMPARE(page->query(), u"ga"_s);
        QCOMPARE(page->cardCount(), 2);
        QCOMPARE(item(window, u"cardCount"_s)->property("text").toString(), u"2 cards"_s);
        // Whatever order the page sorts in, row 1's label must show the page's card 1.
        QTRY_VERIFY(item(window, u"cardRow1"_s));
        QCOMPARE(test::findItem(item(window, u"cardRow1"_s), u"rowTerm"_s)->property("text").toString(),
                 page->cardAt(1)->term);

        // From the search field, the first Down enters row 0 and the second moves to row 1, so
        // Return opens cardAt(1), as the entryTerm check confirms.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(sheetOpen(window));
        QTRY_COMPARE(item(window, u"entryTerm"_s)->property("text").toString(), page->cardAt(1)->term);
        QVERIFY(item(window, u"recentStrip"_s)->isVisible());

        // The speaker: Space plays the word, Shift+Enter plays it slowly.
        const QString term = page->cardAt(1)->term;
        // The speaker plays from the audio cache, and the server answers "{}" for anything
        // unscripted. A file under the card's audio name (term plus ".mp3") gives playback
        // something to find locally. Its bytes are arbitrary.
        test::writeFile(*audio::_cacheFile(term + u".mp3"_s), "sound");
        // Tabs at most 40 times, so a missing speaker fails the comparison below instead of
        // looping forever.
        for (int i = 0; i < 40 && window->activeFocusItem()->objectName() != u"entryListen"_s; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem()->objectName(), u"entryListen"_s);
        QVERIFY(test::showsRing(window->activeFocusItem()));
        QTest::keyClick(window, Qt::Key_Space);
        // The player logs the rate it is asked for: "rate 1" for a plain play and "rate 0.65" for
        // the slow one. On failure, the message shows the whole log.
        QTRY_VERIFY2(m_player->calls.contains(u"rate 1"_s), qPrintable(m_player->calls.join(u", "_s)));
        QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
        QTRY_VERIFY(m_player->calls.contains(u"rate 0.65"_s));

        // Ctrl+Down and Ctrl+Up resize the sheet, within its bounds.
        QObject* sheet = test::findObject(window, u"entrySheet"_s);
        // One Ctrl+Down must give 65 %. Five Ctrl+Up presses, more than enough to reach the top,
        // must stop at 95 %, so the upper bound holds. Rounding to whole percent avoids comparing
        // reals exactly.
        QTest::keyClick(window, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(qRound(sheet->property("fraction").toReal() * 100), 65);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(window, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(qRound(sheet->property("fraction").toReal() * 100), 95);

        // Closing the sheet must leave the search query as it was.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheetOpen(window));
        QCOMPARE(page->query(), u"ga"_s);
    }

    // Tab walks a row of chips wider than the window to its end, each chip scrolled into view.
    void tabReachesTheLastChipOfARow() {
        // More than 12 units make the chip row wider than the window.
        const QStringList units = curriculum(u"pt"_s);
        QVERIFY(units.size() > 12);
        const QJsonArray before = m_deck;
        m_deck = {};
        // One card per unit, so every unit gets a chip. Ids start at 10 to stay clear of the three
        // base cards.
        for (qsizetype i = 0; i < units.size(); ++i) {
            QJsonObject json = cardJson(int(10 + i), u"termo %1"_s.arg(i), u"word %1"_s.arg(i));
            json.insert("unit", units.at(i));
            m_deck.append(json);
        }
        QCoro::waitFor(syncDecks());
        const QString lastChip = u"unitChip_"_s + units.last();
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
        QQuickItem* row = nullptr;
        // The row must hold one chip more than there are units. The assignment inside the
        // condition keeps the row for later use. The failure message shows the count found, or -1
        // when the row does not exist yet.
        QTRY_VERIFY2(
            (row = item(window, u"unitChips"_s)) && row->property("count").toInt() == units.size() + 1,
            qPrintable(u"%1 of %2"_s.arg(row ? row->property("count").toInt() : -1).arg(units.size() + 1)));
        // Up to 120 Tabs are allowed to reach the last chip; the comparison below fails if it
        // never gets focus.
        for (int i = 0; i < 120 && window->activeFocusItem()->objectName() != lastChip; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem* last = window->activeFocusItem();
        QCOMPARE(last->objectName(), lastChip);
        // The chip's left edge, mapped into the row's coordinates, together with its width must
        // lie inside the row. That is, the row scrolled the chip fully into view.
        const QPointF at = last->mapToItem(row, {0, 0});
        QVERIFY2(at.x() >= 0 && at.x() + last->width() <= row->width(), qPrintable(QString::number(at.x())));
        m_deck = before;
        QCoro::waitFor(syncDecks());
    }

    // A deck longer than the window: the keyboard's row and the control Tab reaches stay in view,
    // a new search starts from its first row, and a redraw keeps the list where it was.
    void aLongListByKeyboard() {
        const QJsonArray before = m_deck;
        m_deck = {};
        // Terms are zero-padded, "termo 00" to "termo 39". That makes "termo 3" below match only
        // "termo 30" to "termo 39", since "termo 03" does not contain it.
        for (int i = 0; i < 40; ++i)
            m_deck.append(cardJson(100 + i, u"termo %1"_s.arg(i, 2, 10, QChar('0')), u"word %1"_s.arg(i)));
        QCoro::waitFor(syncDecks());
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
        auto* page = qobject_cast<DictionaryPage*>(test::findObject(window, u"dictionaryController"_s));
        QTRY_VERIFY(page && page->cardCount() == 40);
        QQuickItem* list = test::findItem(item(window, u"dictionaryPage"_s), u"cardList"_s);
        // A control counts as in view when its centre, mapped into the list, lies inside the
        // list's bounds. A null control counts as not in view.
        const auto inView = [list](QQuickItem* control) {
            return control && list->boundingRect().contains(
                                  control->mapRectToItem(list, control->boundingRect()).center());
        };

        // With focus in the search field, 26 Downs land on index 25, because the first Down enters
        // row 0.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        for (int i = 0; i < 26; ++i)
            QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(list->property("currentIndex").toInt(), 25);
        QTRY_VERIFY(inView(item(window, u"cardRow25"_s)));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(sheetOpen(window));
        QTRY_COMPARE(item(window, u"entryTerm"_s)->property("text").toString(), page->cardAt(25)->term);
        QTest::keyClick(window, Qt::Key_Escape);
        // Waits until the sheet is gone entirely, not just no longer opened, before the list's
        // position is read.
        QTRY_VERIFY(!sheetShown(window));

        // The deck changes under the list: it stays where it was.
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY(scrolled > 0);
        // Card 3 gets a new translation and the deck syncs again. The list's contentY must then
        // equal its old value exactly.
        QJsonObject changed = m_deck.at(3).toObject();
        changed.insert("trans", u"changed"_s);
        m_deck.replace(3, changed);
        QCoro::waitFor(syncDecks());
        QTRY_COMPARE(page->cardAt(3)->trans, u"changed"_s);
        QCOMPARE(list->property("contentY").toReal(), scrolled);

        // A new search opens its own first card, not the row the last one left current.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        for (const char c : QByteArrayLiteral("termo 3"))
            QTest::keyClick(window, c);
        QTRY_COMPARE(page->query(), u"termo 3"_s);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(sheetOpen(window));
        // The filtered list starts at "termo 30", so Return opens cardAt(0) rather than row 25,
        // the row the previous search left current.
        QTRY_COMPARE(item(window, u"entryTerm"_s)->property("text").toString(), page->cardAt(0)->term);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheetShown(window));

        // Tab through the rows' speakers: each one it reaches is in view.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        // Escape in the search field clears the query, which brings back all 40 cards.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(page->cardCount(), 40);
        QStringList hidden;
        // Each of 30 Tabs that lands inside the list must land on a control in view. Any that does
        // not is recorded as parent/name for the failure message.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* focused = window->activeFocusItem();
            if (focused && list->isAncestorOf(focused) && !inView(focused))
                hidden.append(focused->parentItem()->objectName() + u"/"_s + focused->objectName());
        }
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));
        m_deck = before;
        QCoro::waitFor(syncDecks());
    }

    // With no card matching, ↓ and Enter in the search field reach the dictionary's hits, or
    // the full look-up when it has none.
    void theSearchKeysReachWhatShowsInsteadOfTheList() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
        auto* page = qobject_cast<DictionaryPage*>(test::findObject(window, u"dictionaryController"_s));
        QTRY_VERIFY(page && page->cardCount() == 3);
        // Counts full look-ups; each Return below must add exactly one.
        QSignalSpy lookups(page, &DictionaryPage::lookupFinished);
        // Select-all makes the typed query replace the previous one. Keys are sent as Latin-1, so
        // queries must stay within Latin-1.
        const auto search = [&](const QString& query) {
            QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
            QTest::keySequence(window, QKeySequence::SelectAll);
            for (const QChar c : query)
                QTest::keyClick(window, c.toLatin1());
        };

        // "janela" is in no card but the server's search has a hit for it, so the page shows
        // suggestions. Down leaves the field for the first suggestion. The same search is then
        // typed again to put focus back in the field, and Return from there starts the look-up.
        search(u"janela"_s);
        QTRY_COMPARE(page->emptyState(), u"suggestions"_s);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(window->activeFocusItem()->objectName(), u"suggestion0"_s);
        search(u"janela"_s);
        QTRY_COMPARE(page->emptyState(), u"suggestions"_s);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(lookups.count(), 1);

        // The server answers "{}" to this search, so nothing is suggested and the page shows
        // "notFound". Down then reaches the look-up button, and Return from the field starts the
        // second look-up.
        search(u"zzz"_s);
        QTRY_COMPARE(page->emptyState(), u"notFound"_s);
        QTest::keyClick(window, Qt::Key_Down);
        QTRY_COMPARE(window->activeFocusItem()->objectName(), u"lookUpButton"_s);
        QVERIFY(test::showsRing(window->activeFocusItem()));
        search(u"zzz"_s);
        QTRY_COMPARE(page->emptyState(), u"notFound"_s);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(lookups.count(), 2);
    }

    // A unit, tag or term from the server is drawn as typed: markup in it is neither rendered
    // nor followed to fetch a picture, on the chips or in a tooltip.
    void serverTextStaysPlain() {
        // The markup names a picture on the scripted server itself. If any text were rendered as
        // rich text, the picture would be fetched and would show up in the server's request log.
        const QString picture = u"<img src=\"%1/mark.png\">"_s.arg(m_server->url());
        const QJsonArray before = m_deck;
        QJsonObject card = cardJson(200, picture, u"mark"_s);
        card.insert("unit", picture);
        card.insert("tags", QJsonArray{u"frase"_s, picture});
        m_deck = {card};
        QCoro::waitFor(syncDecks());
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        // The day's phrase on the start page: its speaker's tooltip shows while hovered.
        QQuickItem* speaker = nullptr;
        // With a one-card deck, the start page's phrase speaker shows before the dictionary is
        // opened.
        QTRY_VERIFY((speaker = item(window, u"phraseListen"_s)) && speaker->isVisible());
        speaker->setProperty("hoverEnabled", true); // as on a desktop that shows hover effects
        QQuickTest::qWaitForPolish(window);
        QTest::mouseMove(window, speaker->mapToScene(speaker->boundingRect().center()).toPoint());
        QTRY_VERIFY(speaker->property("hovered").toBool());
        // Gives the speaker's tooltip time to appear while it is hovered.
        QTest::qWait(900);
        QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
        QQuickItem* unitChip = nullptr;
        QQuickItem* tagChip = nullptr;
        // Chip object names carry the raw unit and tag text, markup included.
        QTRY_VERIFY((unitChip = item(window, u"unitChip_"_s + picture)) &&
                    (tagChip = item(window, u"tagChip_"_s + picture)));
        // Leaves time for any picture fetch to reach the server before its requests are checked.
        QTest::qWait(300);
        for (const ScriptedServer::Request& request : m_server->requests())
            QVERIFY2(!request.target.contains("mark.png"), request.target.constData());
        // Each chip must be at least as wide as the full markup string, measured in the chip's own
        // font, so its text is drawn as typed rather than as a picture.
        for (QQuickItem* chip : {unitChip, tagChip}) {
            const QString shown = chip->property("text").toString();
            const QFontMetricsF metrics(
                chip->property("contentItem").value<QQuickItem*>()->property("font").value<QFont>());
            QVERIFY2(chip->implicitWidth() >= metrics.horizontalAdvance(shown), qPrintable(shown));
        }
        m_deck = before;
        QCoro::waitFor(syncDecks());
    }

    void moreOnTheCardPage() {
        settingsNotifier().set(Settings{}.copyWith({}, false, {}, {}, {}, false));
        QQmlApplicationEngine engine;
        QQuickWindow* window = test::openApp(engine);
        QVERIFY(window);
        // Ctrl+2 opens the card page, whose card comes from /api/next, always "gato" here. The
        // "more" button stays hidden until Space.
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        auto* cards = qobject_cast<CardPage*>(test::findObject(window, u"cardController"_s));
        QTRY_VERIFY(cards && cards->hasCard());
        QVERIFY(!item(window, u"moreButton"_s)->isVisible());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(item(window, u"moreButton"_s)->isVisible());
        test::click(item(window, u"moreButton"_s));
        QTRY_VERIFY(sheetOpen(window));
        // The sheet opened from the card page shows the card from /api/next.
        QTRY_COMPARE(item(window, u"entryTerm"_s)->property("text").toString(), u"gato"_s);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheetOpen(window));
    }
};

QTEST_MAIN(TestDictionaryUi)
#include "tst_dictionary_ui.moc"
