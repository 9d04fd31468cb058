/*
 * Drives the card page in a real QML window against a ScriptedServer whose handler, set once in
 * initTestCase, serves one card for /api/next and eight for /api/deck, and records or refuses
 * /api/answer bodies. init resets the recorded answers and both flags, clears the deck cache and
 * synchronises decks again before each test. Most tests pick settings, open the app through
 * openCards, then click or press keys on items found by object name and check the CardPage
 * controller and the recorded answers. The handler reads m_refuseAnswers and m_nextIsNew on every
 * request, so changing them mid-test changes the very next reply. The two tests that shorten
 * AnswerRetry's pauses put them back to 30s, 1min, 2min and 5min at their end.
 */
#include "data/api/api_client.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "main/answer_retry.h"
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
#include <QSignalSpy>
#include <QTest>

using namespace tovira;
using namespace std::chrono_literals;
using tovira::test::ScriptedServer;

// The card page as a person uses it: by mouse and by keyboard, in the running window.
class TestCardPageUi : public QObject {
    Q_OBJECT
    std::unique_ptr<ScriptedServer> m_server;
    // Parsed body of each /api/answer request the server accepted, in arrival order; refused
    // requests return before being added.
    QList<QJsonObject> m_answers;
    // Counts /api/deck hits across the whole run; init never resets it, so a test compares it with
    // a value read before acting.
    int m_deckRequests = 0;
    // The server turns answers away (as during an outage) while this is set.
    bool m_refuseAnswers = false;
    // The next card: new to the learner (asked term first), or seen before and with audio.
    bool m_nextIsNew = true;

    // Every field of card i derives from i: for i = 2 the id is "c2", the term "termo 2" and the
    // translation "meaning 2", the strings the tests look for.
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

    // An empty string when no item has that name, so a QCOMPARE reports a mismatch instead of
    // dereferencing null.
    static QString text(QQuickWindow* window, const QString& name) {
        QQuickItem* item = test::findItem(window, name);
        return item ? item->property("text").toString() : QString();
    }

    // Null when no object is named cardController or it is not a CardPage; callers use QTRY_VERIFY
    // so they wait until it exists.
    static CardPage* controller(QQuickWindow* window) {
        return qobject_cast<CardPage*>(test::findObject(window, "cardController"));
    }

    // Maps the item's own box into scene coordinates so rectangles of items under different
    // parents can be compared.
    static QRectF sceneRect(QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // Tab until the named control has the focus (at most once around the window).
    static bool tabTo(QQuickWindow* window, const QString& name) {
        // The focus is checked before each Tab, so a control that already has focus returns true
        // without a key; after 40 Tabs it gives up with false.
        for (int i = 0; i < 40; ++i) {
            if (window->activeFocusItem() && window->activeFocusItem()->objectName() == name)
                return true;
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return false;
    }

    // The window is resized before waiting for exposure, and activated last so that later key
    // clicks reach it; barItem1 opens the card page, and the wait ends only once the controller
    // holds a card.
    void openCards(QQmlApplicationEngine& engine, QSize size = {480, 860}) {
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        test::click(test::findItem(window, "barItem1"));
        QTRY_VERIFY(controller(window) && controller(window)->hasCard());
        window->requestActivate();
        QTRY_VERIFY(window->isActive());
    }

    // The quiz page with quick retries, its first answer given while the server turns answers
    // away: the answer is queued and the page marked offline.
    QQuickWindow* answerWhileTheServerRefuses(QQmlApplicationEngine& engine) {
        // The same settings as the mouse quiz test, which give a four-option card.
        settingsNotifier().set(Settings{}.copyWith({}, false));
        // Short pauses let retries happen well inside QTRY's timeouts.
        AnswerRetry::instance().setPausesForTests({50ms, 100ms});
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        // Returns null when the options never appear, which the caller checks with QVERIFY.
        if (!window || !QTest::qWaitFor([&] { return test::findItem(window, "option3"); }))
            return nullptr;
        // Only /api/answer is refused, and only from here on, so the card already loaded but the
        // first answer gets a 503.
        m_refuseAnswers = true;
        // Key 1 answers with option0.
        QTest::keyClick(window, Qt::Key_1);
        // The page must report offline before the window is handed back; otherwise null.
        return QTest::qWaitFor([&] { return controller(window)->offline(); }) ? window : nullptr;
    }

private Q_SLOTS:
    // App data is wiped and a device token stored once for the whole run; cleanupTestCase removes
    // the token.
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        test::useRealKeyring(this);
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-ui")));
        // next and deck are matched by prefix, answer by exact target; any other request gets 200
        // with an empty JSON object.
        m_server = std::make_unique<ScriptedServer>([this](const ScriptedServer::Request& request) {
            if (request.target.startsWith("/api/next")) {
                QJsonObject card = cardJson(2);
                // Only a card seen before carries audio, which the listening test needs.
                if (!m_nextIsNew)
                    card.insert("audio", "c2.mp3");
                const QJsonObject next{{"card", card}, {"isNew", m_nextIsNew}};
                return ScriptedServer::Reply{ScriptedServer::answer(200, QJsonDocument(next).toJson())};
            }
            if (request.target.startsWith("/api/deck")) {
                ++m_deckRequests;
                QJsonArray cards;
                for (int i = 0; i < 8; ++i)
                    cards.append(cardJson(i));
                return ScriptedServer::Reply{
                    ScriptedServer::answer(200, QJsonDocument(QJsonObject{{"cards", cards}}).toJson())};
            }
            // The refusal check comes before recording, so a refused answer never reaches
            // m_answers.
            if (request.target == "/api/answer" && m_refuseAnswers)
                return ScriptedServer::Reply{ScriptedServer::answer(503, R"({"error":"down"})")};
            if (request.target == "/api/answer")
                m_answers.append(QJsonDocument::fromJson(request.body).object());
            return ScriptedServer::Reply{ScriptedServer::answer(200, "{}")};
        });
        // Every ApiClient request in this process now goes to the scripted server.
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    void init() {
        m_answers.clear();
        m_refuseAnswers = false;
        m_nextIsNew = true;
        // Clearing and then syncing gives each test the same eight-card deck from /api/deck.
        deckCache().clear();
        // The deck a learner has after a first synchronisation.
        QCoro::waitFor(syncDecks());
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // The options come in no fixed order, so the loop finds which of option0 to option3 shows
    // "meaning 2"; right stays -1 if none does.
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
        // A right answer on a new card is sent as grade 3 with exercise "app_term_trans".
        QCOMPARE(m_answers.first().value("grade").toInt(), 3);
        QCOMPARE(m_answers.first().value("exercise").toString(), "app_term_trans");
        QCOMPARE(test::findItem(window, QStringLiteral("option%1").arg(right))->property("state").toString(),
                 "right");
        QCOMPARE(text(window, "resultTerm"), "termo 2");
        QCOMPARE(text(window, "resultTrans"), "meaning 2");
        QTRY_VERIFY(test::findItem(window, "nextBar")->isVisible());
        test::click(test::findItem(window, "nextButton"));
        // After "Next" the controller leaves the revealed state.
        QTRY_VERIFY(!controller(window)->revealed());
    }

    void aFlipCardByKeyboard() {
        // With these settings the card is a flip card: showAnswer appears, not options.
        settingsNotifier().set(Settings{}.copyWith({}, false, {}, {}, {}, false));
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QTRY_VERIFY(test::findItem(window, "showAnswer")->isVisible());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(test::findItem(window, "grades")->isVisible());
        QCOMPARE(text(window, "resultTrans"), "meaning 2");
        // Revealing alone sends nothing; only a grade does.
        QVERIFY(m_answers.isEmpty());
        QTest::keyClick(window, Qt::Key_4);
        QTRY_COMPARE(m_answers.size(), 1);
        QCOMPARE(m_answers.first().value("grade").toInt(), 4);
        QTRY_VERIFY(!test::findItem(window, "grades")->isVisible());
        // Once graded, Space means "Next" and brings back a fresh card with showAnswer.
        QTest::keyClick(window, Qt::Key_Space); // "Next"
        QTRY_VERIFY(test::findItem(window, "showAnswer")->isVisible());

        // A focused grade button takes Space itself: the card is graded, not skipped.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(test::findItem(window, "grades")->isVisible());
        // With grade3 focused, Space must press that button, giving grade 3, rather than move to
        // the next card.
        QVERIFY(tabTo(window, "grade3"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(m_answers.size(), 2);
        QCOMPARE(m_answers.last().value("grade").toInt(), 3);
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
        // Key 1 answers option0; the options are shuffled, so the expected grade is 3 if option0
        // is the right one and 1 otherwise.
        QCOMPARE(m_answers.first().value("grade").toInt(), first == "meaning 2" ? 3 : 1);
    }

    void theLayoutHoldsAtPhoneAndDesktopSizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("480x860") << QSize(480, 860);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    void theLayoutHoldsAtPhoneAndDesktopSizes() {
        QFETCH(QSize, size);
        // Two courses make both course chips appear in the card page header.
        settingsNotifier().set(Settings{}.copyWith(QStringList{"pt", "en"}, false));
        QQmlApplicationEngine engine;
        openCards(engine, size);
        QQuickWindow* window = test::rootWindow(engine);
        QCOMPARE(window->size(), size);

        // Every page's title in full, on the same line as the others.
        QObject* shell = test::findObject(window, "shellController");
        std::optional<qreal> titleLine;
        // Walks pages 0 to 6, waiting until each page slot has loaded its item before reading its
        // title.
        for (int index = 0; index < 7; ++index) {
            shell->setProperty("currentIndex", index);
            QQuickItem* slot = test::findItem(window, QStringLiteral("pageSlot%1").arg(index));
            QTRY_VERIFY(slot->property("item").value<QQuickItem*>());
            QQuickItem* title = test::findItem(slot, "pageTitle");
            QVERIFY(title);
            // Waits for polish so the layout is settled before truncation and position are read.
            QQuickTest::qWaitForPolish(window);
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(title->property("text").toString()));
            const qreal line = sceneRect(title).top();
            // On the first page titleLine is empty and value_or compares the line with itself;
            // every later title must sit at the first one's top.
            QCOMPARE(line, titleLine.value_or(line));
            titleLine = line;
            // Content keeps to a readable width, centred.
            QVERIFY(title->parentItem()->parentItem()->width() <= 720);
        }

        shell->setProperty("currentIndex", 1);
        QQuickTest::qWaitForPolish(window);
        QQuickItem* page = test::findItem(window, "pageSlot1");
        const QRectF menu = sceneRect(test::findItem(page, "drawerButton"));
        for (const char* name : {"courseChip_pt", "courseChip_en", "refreshButton"}) {
            const QRectF control = sceneRect(test::findItem(page, name));
            QVERIFY2(!control.intersects(menu), name);
            // Each chip and the refresh button must end left of the drawer button, not merely
            // avoid overlapping it.
            QVERIFY2(control.right() <= menu.left(), name);
        }
        const QRectF pt = sceneRect(test::findItem(page, "courseChip_pt"));
        QVERIFY(!pt.intersects(sceneRect(test::findItem(page, "courseChip_en"))));

        // After an answer the answer panel is in view, above the "Next" bar.
        QTRY_VERIFY(test::findItem(window, "option3"));
        // option0 is clicked whether right or wrong; either way the next bar appears.
        test::click(test::findItem(window, "option0"));
        QTRY_VERIFY(test::findItem(window, "nextBar")->isVisible());
        QQuickItem* list = test::findItem(window, "cardList");
        QQuickItem* result = test::findItem(window, "cardResult");
        // The result panel must lie wholly inside the visible list.
        QTRY_VERIFY(sceneRect(list).contains(sceneRect(result)));
        QTRY_COMPARE(m_answers.size(), 1);
    }

    void keysGoToTheFocusedControlFirst() {
        settingsNotifier().set(Settings{}.copyWith(QStringList{"pt", "en"}, false));
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        CardPage* cards = controller(window);
        QTRY_VERIFY(test::findItem(window, "option3"));

        // Space on the focused "EN" chip switches the course and answers nothing.
        QVERIFY(tabTo(window, "courseChip_en"));
        // Space on the focused chip switches the course to en and must not count as an answer.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(cards->course(), "en");
        QTRY_VERIFY(cards->hasCard() && !cards->loading());
        QVERIFY(m_answers.isEmpty());
        // Enter on a focused chip presses it too.
        QVERIFY(tabTo(window, "courseChip_pt"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(cards->course(), "pt");
        QTRY_VERIFY(cards->hasCard() && !cards->loading());

        // Number keys still answer while a chip has the focus.
        QTest::keyClick(window, Qt::Key_2);
        QTRY_COMPARE(m_answers.size(), 1);
        QTRY_VERIFY(test::findItem(window, "nextBar")->isVisible());
        QVERIFY(tabTo(window, "nextButton"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!cards->revealed());
        // Return on the focused next button moves on and sends no second answer.
        QCOMPARE(m_answers.size(), 1);
    }

    void listeningWaitsForTheAnswerWhenItWouldGiveItAway() {
        settingsNotifier().set(Settings{}.copyWith({}, false, {}, {}, {}, false));
        // The next card is one seen before, so it carries audio.
        m_nextIsNew = false;
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        CardPage* cards = controller(window);
        // The kind is drawn at random: load until the card asks for the term.
        for (int i = 0; i < 60 && cards->kind() != cards::Kind::Recall; ++i) {
            cards->load();
            QTRY_VERIFY(!cards->loading());
        }
        QCOMPARE(cards->kind(), cards::Kind::Recall);
        QQuickItem* listen = test::findItem(window, "listen");
        QTRY_VERIFY(listen->isVisible());
        // The listen control is shown but disabled before the reveal and enabled after it.
        QVERIFY(!listen->isEnabled());
        QVERIFY(!cards->canListen());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(cards->revealed());
        QVERIFY(listen->isEnabled());
    }

    void everyFocusableControlShowsAFocusRing() {
        // Without a token the app is unpaired and shows the pairing prompt; the token is stored
        // again at the end for the tests after this one.
        QCoro::waitFor(clearDeviceToken());
        QQmlApplicationEngine engine;
        startApp(engine);
        QQuickWindow* window = test::rootWindow(engine);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        test::click(test::findItem(window, "barItem1"));
        // The coach page has a pairing prompt too: take the card page's own.
        QQuickItem* cardPage = test::findItem(window, "pageSlot1");
        QTRY_VERIFY(test::findItem(cardPage, "haveCode") &&
                    test::findItem(cardPage, "haveCode")->isVisible());
        QVERIFY(tabTo(window, "haveCode"));
        QQuickItem* background =
            test::findItem(cardPage, "haveCode")->property("background").value<QQuickItem*>();
        // The focus ring is read as the focused button's background border, 2 wide.
        QCOMPARE(background->property("border").value<QObject*>()->property("width").toInt(), 2);
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-ui")));
    }

    void refreshByKeyButtonAndPull() {
        settingsNotifier().set(Settings{}.copyWith(QStringList{"pt", "en"}, false));
        QQmlApplicationEngine engine;
        openCards(engine);
        QQuickWindow* window = test::rootWindow(engine);
        CardPage* cards = controller(window);
        // Each of F5, the refresh button and a pull must emit refreshed exactly once more.
        QSignalSpy refreshed(cards, &CardPage::refreshed);

        const int before = m_deckRequests;
        QTest::keyClick(window, Qt::Key_F5);
        QTRY_COMPARE(refreshed.count(), 1);
        // F5 must fetch the deck from the server again.
        QVERIFY(m_deckRequests > before);

        test::click(test::findItem(window, "refreshButton"));
        QTRY_COMPARE(refreshed.count(), 2);

        // A mouse pull of 120 px is enough.
        QQuickItem* list = test::findItem(window, "cardList");
        // The drag starts 200 px above the list centre and moves down in 10 px steps to 120 px, 16
        // ms apart.
        const QPoint from = sceneRect(list).center().toPoint() - QPoint(0, 200);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int dy = 10; dy <= 120; dy += 10)
            QTest::mouseMove(window, from + QPoint(0, dy), 16);
        QTRY_VERIFY(test::findItem(window, "pullIndicator")->isVisible());
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, 120), 16);
        QTRY_COMPARE(refreshed.count(), 3);
    }

    void queuedAnswersLeaveWithoutTheUser() {
        QQmlApplicationEngine engine;
        QQuickWindow* window = answerWhileTheServerRefuses(engine);
        QVERIFY(window);
        CardPage* cards = controller(window);
        QTRY_VERIFY(test::findItem(window, "offlineMark")->isVisible());
        QCOMPARE(pendingAnswers()->size(), 1);
        // Refused again at least once: the pause grows and the answer waits.
        QTRY_VERIFY(AnswerRetry::instance().waiting());
        QTest::qWait(200);
        QCOMPARE(pendingAnswers()->size(), 1);

        // Once answers are accepted, a retry sends the queued answer without any user action and
        // the offline state clears.
        m_refuseAnswers = false;
        QTRY_VERIFY(pendingAnswers()->isEmpty());
        QCOMPARE(m_answers.size(), 1);
        QTRY_VERIFY(!cards->offline());
        QVERIFY(!test::findItem(window, "offlineMark")->isVisible());
        // Restores the pauses for the tests that follow.
        AnswerRetry::instance().setPausesForTests({30s, 1min, 2min, 5min});
    }

    // An answer given before the device was paired again waits for the user, not for the
    // network: it keeps neither the mark nor the retries going once the others are sent.
    void anEarlierPairingsAnswerKeepsNoMark() {
        // Queues and saves an answer bound to another token's fingerprint before the app starts.
        pendingAnswers()->append(PendingAnswer{"c7", 3, "app", "2026-03-01T10:00:00.000", "id-earlier",
                                               tokenFingerprint("earlier-device")});
        _saveQueue();
        QQmlApplicationEngine engine;
        QQuickWindow* window = answerWhileTheServerRefuses(engine);
        QVERIFY(window);
        CardPage* cards = controller(window);
        m_refuseAnswers = false;
        QTRY_VERIFY(!cards->offline());
        // Only the answer given under the current pairing is sent; the earlier one stays queued,
        // while retrying stops and the offline mark clears.
        QCOMPARE(m_answers.size(), 1);
        QCOMPARE(pendingAnswers()->size(), 1);
        QVERIFY(!AnswerRetry::instance().waiting());

        // Empties and saves the queue so later tests start without the earlier answer.
        pendingAnswers()->clear();
        _saveQueue();
        AnswerRetry::instance().setPausesForTests({30s, 1min, 2min, 5min});
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestCardPageUi)
#include "tst_card_page_ui.moc"
