/*
 * Drives the card page's controller with no view against an in-process scripted server. The
 * replies to next-card requests and answer posts come from member fields that each test sets.
 * initTestCase installs one handler that reads those fields on every request. init then resets the
 * app data, deck cache, answer queue, local due times, settings and device token, seeds a
 * twelve-card deck and makes c3 the due card. Each test builds a CardPage, waits for its load,
 * acts on it, and checks both the page's state and the answer requests recorded since init.
 */
#include "data/api/api_client.h"
#include "data/store/answer_queue.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/review_schedule.h"
#include "data/store/settings.h"
#include "main/answer_retry.h"
#include "pages/card_page/card_page.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "test_env.h"
#include "widgets/banner/banners.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace tovira;
using tovira::test::ScriptedServer;

// The card page's controller, driven without its view, against a scripted server.
class TestCardPage : public QObject {
    Q_OBJECT
    QJsonObject m_next;
    // Status for /api/next replies; 401 and 403 are used to make the page see itself as unpaired.
    int m_nextStatus = 200;
    // Any value other than 200 makes every non-next request get this status with an error body.
    int m_answerStatus = 200;
    // Delay sent with each next reply, so a test can keep a load in flight.
    int m_nextDelayMs = 0;
    qsizetype m_firstRequest = 0; // where this test's requests start in the server's record
    // Created once in initTestCase and shared by every test, which is why m_firstRequest is
    // needed.
    std::unique_ptr<ScriptedServer> m_server;

    // Builds a card whose fields carry the index: cardJson(3) gives id "c3", term "termo 3" and
    // translation "meaning 3", the strings the kind checks compare against.
    static QJsonObject cardJson(int i, const QString& unit = "casa", bool audio = true) {
        QJsonObject o{{"id", QStringLiteral("c%1").arg(i)},
                      {"course", "pt"},
                      {"term", QStringLiteral("termo %1").arg(i)},
                      {"trans", QStringLiteral("meaning %1").arg(i)},
                      {"unit", unit},
                      {"pos", "noun"},
                      {"gender", "f"}};
        // The audio field is present only when asked for, and the default asks, so every seeded
        // card has one.
        if (audio)
            o.insert("audio", QStringLiteral("c%1.wav").arg(i));
        return o;
    }

    // Saves the cards c0 to c(size-1) as the "pt" deck; with size 12 the due card c3 is among
    // them.
    void useDeck(int size) {
        auto deck = std::make_shared<QList<DeckCard>>();
        for (int i = 0; i < size; ++i)
            deck->append(*DeckCard::fromJson(cardJson(i)));
        saveDeck("pt", deck);
    }

    // Parses the body of each /api/answer request from m_firstRequest on, so requests from earlier
    // tests are never counted.
    QList<QJsonObject> answers() const {
        QList<QJsonObject> out;
        for (qsizetype i = m_firstRequest; i < m_server->requests().size(); ++i)
            if (m_server->requests()[i].target == "/api/answer")
                out.append(QJsonDocument::fromJson(m_server->requests()[i].body).object());
        return out;
    }

    // An unpaired page also ends the wait, so tests that expect the pairing prompt can use it as
    // well.
    static void waitForLoad(CardPage& page) { QTRY_VERIFY(!page.loading() || !page.paired()); }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        m_server = std::make_unique<ScriptedServer>([this](const ScriptedServer::Request& request) {
            // Matched by prefix because the target carries the course as a query; every other
            // request is treated as an answer post.
            if (request.target.startsWith("/api/next"))
                return ScriptedServer::Reply{
                    ScriptedServer::answer(m_nextStatus, QJsonDocument(m_next).toJson()), m_nextDelayMs};
            if (m_answerStatus != 200)
                return ScriptedServer::Reply{
                    ScriptedServer::answer(m_answerStatus, R"({"error":"No such card"})")};
            return ScriptedServer::Reply{ScriptedServer::answer(200, R"({"due":"2026-03-02"})")};
        });
        // Points the shared client at the scripted server; offlineFallsBackToTheDeck changes it
        // and sets it back at its end.
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    void init() {
        test::freshAppData();
        deckCache().clear();
        resetAnswerQueueForTests();
        resetLocalDueForTests();
        settingsNotifier().set(Settings{});
        // Blocks until the token is stored, so a page built afterwards starts paired.
        QCoro::waitFor(setDeviceToken(QStringLiteral("device-1")));
        useDeck(12);
        // The due card is c3 and not new, so its kind depends on the random seed.
        m_next = QJsonObject{{"card", cardJson(3)}, {"isNew", false}};
        m_nextStatus = 200;
        m_answerStatus = 200;
        m_nextDelayMs = 0;
        // Everything the server records before this index belongs to earlier tests.
        m_firstRequest = m_server->requests().size();
    }

    // The keyring is real, so the token is removed rather than left behind.
    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    void refusedAnswersShowOneBannerPerFlush() {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Two queued answers are written to disk and the queue is reset, so the queue holds both,
        // as the banner's count of 2 shows.
        test::writeFile(dir + "/tv_queue.json",
                        R"([{"card_id":"gone-1","grade":3,"exercise":"app","at":""},)"
                        R"({"card_id":"gone-2","grade":1,"exercise":"app","at":""}])");
        resetAnswerQueueForTests();
        CardPage page;
        waitForLoad(page);
        QSignalSpy banners(&Banners::instance(), &Banners::shown);
        // Set only after the page has loaded, so the refusal applies to the flush and not to the
        // load.
        m_answerStatus = 404;
        // Neither answer is accepted, so the flush returns 0 and raises a single banner that
        // counts both refusals.
        QCOMPARE(QCoro::waitFor(flushQueue()), 0);
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.first().first().toString(), "2 answers were refused by the server");
        QCOMPARE(QCoro::waitFor(flushQueue()), 0); // nothing left to refuse, nothing to say
        QCOMPARE(banners.size(), 1);
    }

    void quizAnswers_data() {
        // A right option is graded 3 and a wrong one 1.
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("grade");
        QTest::newRow("right option") << true << 3;
        QTest::newRow("wrong option") << false << 1;
    }

    void quizAnswers() {
        QFETCH(bool, right);
        QFETCH(int, grade);
        CardPage page;
        // A fixed seed makes the exercise kind and the option order repeatable; the test then
        // requires a quiz with four options.
        page.setRandomSeed(7);
        waitForLoad(page);
        QVERIFY(page.hasCard() && page.showQuiz());
        QCOMPARE(page.options().size(), 4);
        // Position of the due card c3 among the options.
        const int correct = int(std::find_if(page.options().cbegin(), page.options().cend(),
                                             [](const DeckCard& c) { return c.id == "c3"; }) -
                                page.options().cbegin());
        // A wrong tap takes the next slot modulo 4; for example, correct 3 gives tapped 0.
        const int tapped = right ? correct : (correct + 1) % 4;
        QSignalSpy recorded(&page, &CardPage::answerRecorded);
        page.chooseOption(tapped);
        QVERIFY(page.revealed()); // at once, before the answer is recorded
        QTRY_COMPARE(recorded.count(), 1);
        QCOMPARE(answers().size(), 1);
        QJsonObject sent = answers().first();
        // The answer_id must parse as a UUID; it is taken out so the rest of the body can be
        // compared exactly.
        QVERIFY(!QUuid::fromString(sent.take("answer_id").toString()).isNull());
        QCOMPARE(sent,
                 QJsonObject(
                     {{"card_id", "c3"}, {"grade", grade}, {"exercise", cards::exerciseCode(page.kind())}}));

        // A right tap leaves one "right" and three "dim"; a wrong tap leaves one "right", one
        // "wrong" and two "dim".
        QStringList states = page.optionStates();
        QCOMPARE(states.at(correct), "right");
        QCOMPARE(states.count("wrong"), right ? 0 : 1);
        QCOMPARE(states.count("dim"), right ? 3 : 2);
        page.chooseOption(correct); // a second tap is ignored
        QTest::qWait(50);
        QCOMPARE(answers().size(), 1);
    }

    void flipShowsThenGrades() {
        // Settings with the sixth field false make the page show a flip card instead of a quiz, as
        // the next check confirms.
        settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, false));
        CardPage page;
        waitForLoad(page);
        QVERIFY(!page.showQuiz());
        QVERIFY(!page.canGrade());
        page.showAnswer();
        QVERIFY(page.revealed() && page.canGrade());
        QTest::qWait(50);
        QVERIFY(answers().isEmpty()); // showing the answer sends nothing

        QSignalSpy recorded(&page, &CardPage::answerRecorded);
        // Easy is sent as grade 4, and canGrade drops at once, so the later Again sends nothing.
        page.grade(CardPage::Easy);
        QVERIFY(!page.canGrade());
        QTRY_COMPARE(recorded.count(), 1);
        QCOMPARE(answers().first().value("grade").toInt(), 4);
        page.grade(CardPage::Again);
        QTest::qWait(50);
        QCOMPARE(answers().size(), 1);
    }

    // Revealing a card and then loading the next without a grade must leave no local due time for
    // c3.
    void nextWithoutGradingLeavesTheDueTime() {
        settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, false));
        CardPage page;
        waitForLoad(page);
        page.showAnswer();
        page.load();
        waitForLoad(page);
        QVERIFY(!page.revealed());
        QVERIFY(!localDue().contains("c3"));
    }

    void kindsAndSigns() {
        // Twelve seeds are expected to reach every kind; each branch checks the prompt and whether
        // the right answer appears among the option labels.
        for (quint32 seed = 0; seed < 12; ++seed) {
            CardPage page;
            page.setRandomSeed(seed);
            waitForLoad(page);
            page.load(); // the seed takes effect from this load on
            waitForLoad(page);
            switch (page.kind()) {
            case cards::Kind::Recognise:
                QCOMPARE(page.sign(), "termo 3");
                QCOMPARE(page.optionLabels().count("meaning 3"), 1);
                QCOMPARE(page.posLine(), "noun · f");
                break;
            case cards::Kind::Recall:
                QCOMPARE(page.sign(), "meaning 3");
                QCOMPARE(page.optionLabels().count("termo 3"), 1);
                break;
            case cards::Kind::Listen:
                QCOMPARE(page.sign(), "🔊");
                QCOMPARE(page.posLine(), "");
                // A Listen card shows only the speaker sign until an option is chosen, which then
                // shows the term.
                page.chooseOption(0);
                QCOMPARE(page.sign(), "termo 3");
                break;
            }
        }
    }

    void aNewCardIsRecognised() {
        // A new card is always asked as Recognise, whatever the seed, checked over ten seeds.
        m_next = QJsonObject{{"card", cardJson(3)}, {"isNew", true}};
        for (quint32 seed = 0; seed < 10; ++seed) {
            CardPage page;
            page.setRandomSeed(seed);
            waitForLoad(page);
            QVERIFY(page.isNew());
            QCOMPARE(page.kind(), cards::Kind::Recognise);
        }
    }

    void nothingDue() {
        // A null card means nothing is due: the page stays paired and online with no card.
        m_next = QJsonObject{{"card", QJsonValue()}};
        CardPage page;
        waitForLoad(page);
        QVERIFY(page.paired() && !page.hasCard() && !page.offline());
    }

    // With no token the page shows the prompt and the server gets no request; once a token is
    // stored and pairing is announced, the page loads a card.
    void withoutATokenThePromptShowsAndNothingIsAsked() {
        QCoro::waitFor(clearDeviceToken());
        const qsizetype before = m_server->requests().size();
        CardPage page;
        QTRY_VERIFY(!page.paired());
        QCOMPARE(m_server->requests().size(), before);

        QCoro::waitFor(setDeviceToken(QStringLiteral("device-1")));
        pairedNotifier().raise();
        QTRY_VERIFY(page.paired() && page.hasCard());
    }

    void unpairedAnswersShowThePrompt_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    // A 401 or 403 on the next-card request leaves the page unpaired.
    void unpairedAnswersShowThePrompt() {
        QFETCH(int, status);
        m_nextStatus = status;
        CardPage page;
        QTRY_VERIFY(!page.paired());
    }

    void offlineFallsBackToTheDeck() {
        // Nothing answers at this address, so the load fails and the page falls back to the cached
        // deck.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        CardPage page;
        waitForLoad(page);
        QVERIFY(page.offline());
        QCOMPARE(page.card()->id, "c0"); // nothing due: the first never answered card
        // A flush with nothing to send (a window activation) tells nothing about the server.
        QCoro::waitFor(AnswerRetry::instance().flush());
        QVERIFY(page.offline());
        // An answer given offline goes to the pending queue, and the page stays offline.
        page.chooseOption(0);
        QTRY_COMPARE(pendingAnswers()->size(), 1);
        QVERIFY(page.offline());
        // Puts the scripted server back for the tests that follow.
        api::ApiClient::instance().setBaseUrl(m_server->url());
    }

    // While the next card loads (Next, a refresh) the card still shown takes no answer, and the
    // next one opens unanswered.
    void theCardShownWhileLoadingTakesNoAnswer() {
        CardPage page;
        waitForLoad(page);
        m_next = QJsonObject{{"card", cardJson(5)}, {"isNew", false}};
        // The 500 ms delay keeps the next load open while a choice, a reveal and a grade are all
        // tried; none of them is sent or reveals the card.
        m_nextDelayMs = 500;
        page.load();
        QVERIFY(page.loading());
        page.chooseOption(0);
        page.showAnswer();
        page.grade(CardPage::Good);
        QVERIFY(!page.revealed());
        waitForLoad(page);
        QCOMPARE(page.card()->id, "c5");
        QVERIFY(!page.revealed());
        QTest::qWait(50);
        QVERIFY(answers().isEmpty());
    }

    void coursesAndChips() {
        // Two courses with "pt" as the primary one. Picking "en" loads with that course in the
        // query, and a pairing signal brings the page back to the primary course.
        settingsNotifier().set(Settings{}.copyWith(QStringList{"pt", "en"}));
        CardPage page;
        waitForLoad(page);
        QCOMPARE(page.courses(), QStringList({"pt", "en"}));
        page.selectCourse("en");
        waitForLoad(page);
        QCOMPARE(m_server->requests().last().target, "/api/next?course=en");
        pairedNotifier().raise();
        QCOMPARE(page.course(), "pt");
        waitForLoad(page);

        // A course taken out of the settings gives way to the primary one.
        page.selectCourse("en");
        waitForLoad(page);
        // Removing "en" from the settings switches the page to "pt" at once and reloads for it.
        settingsNotifier().set(Settings{}.copyWith(QStringList{"pt"}));
        QCOMPARE(page.course(), "pt");
        waitForLoad(page);
        QCOMPARE(m_server->requests().last().target, "/api/next?course=pt");
    }
};

QTEST_GUILESS_MAIN(TestCardPage)
#include "tst_card_page.moc"
