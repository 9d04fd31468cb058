/*
 * Drives the reader page controller (ReadPage) against a running reference server, a second server
 * started with a read limit of 1, and a scripted server for malformed replies. A test photo picker
 * is registered as the file-open plugin so that pictures come from the test. initTestCase starts
 * both servers, creates an account and answers two cards so that kText holds one learned word and
 * one started word. init resets settings, the deck cache, the base URL, the device token and the
 * picker before every test, which undoes what individual tests change. Most tests go through
 * read(), which sets the input, runs it and waits for busy() to clear; spanShowing then finds
 * spans by the text they cover.
 */
#include "data/api/api_client.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/reader/read_page.h"
#include "platform/plugin_registry.h"
#include "real_keyring.h"
#include "scripted_server.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "test_env.h"
#include "test_photo_picker.h"

#include <QCoroTask>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

namespace {

// One learned word (casas), two started or waiting in the deck (amigo, pão), the rest new.
const QString kText = u"O amigo come pão em casas com uma bicicleta e uma mesa."_s;
// Used as a base URL where nothing answers; every row that uses it expects a connection message.
const QString kNowhere = u"http://127.0.0.1:9"_s;

} // namespace

// The reader's controller against the reference server: each word's standing and its sheet,
// adding a word, the errors of the analysis, and a text taken from a picture.
class TestReadPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Data directory for m_limited, separate from m_data so the two server processes keep their
    // own files.
    QTemporaryDir m_limitedData;
    ServerProcess m_server;
    // Reads one text a day: the second gets the daily limit.
    ServerProcess m_limited;
    // Token of the account created in initTestCase; init stores it again as the device token
    // before each test, because some tests clear it.
    QByteArray m_token;
    // Parented to the test object and registered once in initTestCase; init resets its library and
    // hasCamera before each test, and each test sets the paths it will hand back.
    test::TestPhotoPicker* m_picker = nullptr;

    // Polls the event loop until busy() is false, giving up after 30 seconds; returns false on
    // timeout.
    static bool settled(const ReadPage& page) {
        return QTest::qWaitFor([&page] { return !page.busy(); }, 30000);
    }

    // Returns false if busy() is still false right after run(), for instance on blank input, so a
    // QVERIFY around it also catches a run that never started.
    static bool read(ReadPage& page, const QString& text) {
        page.setInput(text);
        page.run();
        return page.busy() && settled(page);
    }

    // The marked span whose text in the body is `shown`, or -1.
    static int spanShowing(const ReadPage& page, const QString& shown) {
        // Checks only the first markedCount() spans, comparing the slice of the result text each
        // one covers; the first match wins, so for the repeated "uma" the earlier occurrence is
        // returned.
        for (int i = 0; i < page.markedCount(); ++i) {
            const reader::MarkedSpan span = page.spans().at(i);
            if (page.result()->text.mid(span.start, span.length) == shown)
                return i;
        }
        return -1;
    }

    // Reads the pt deck from the deck cache; a missing deck gives false, so a term counts only
    // once the cache holds it.
    static bool deckHas(const QString& term) {
        const Deck deck = deckCache().get(u"pt"_s);
        return deck && std::any_of(deck->cbegin(), deck->cend(),
                                   [&term](const DeckCard& card) { return card.term == term; });
    }

    // Draws `text` in black 48-pixel Noto Sans on a white 1400×160 image, left-aligned and
    // vertically centred with 30-pixel side margins, and saves it as a PNG inside m_data. An empty
    // text gives a blank image, which the "no text" row relies on.
    QString picture(const QString& name, const QString& text) {
        QImage image(1400, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!text.isEmpty()) {
            QPainter painter(&image);
            QFont font(u"Noto Sans"_s);
            font.setPixelSize(48);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect().adjusted(30, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        const QString path = m_data.filePath(name);
        image.save(path, "PNG");
        return path;
    }

private Q_SLOTS:
    // Registering the picker under the file-open panels name lets fromPhoto reach it instead of a
    // real dialog. The limited server gets "--read-limit 1", so its second read fails. The two
    // answers on the main server set up the standings that kText's counts depend on.
    void initTestCase() {
        test::freshAppData();
        test::useRealKeyring(this);
        m_picker = new test::TestPhotoPicker(this);
        PluginRegistry::instance().registerPlugin(QString::fromLatin1(plugin_names::fileOpenPanels),
                                                  m_picker);
        QVERIFY(m_server.start(m_data.path()));
        QVERIFY(m_limited.start(m_limitedData.path(), {}, {u"--read-limit"_s, u"1"_s}));
        HttpClient http(m_server.baseUrl());
        m_token = http.createAccount();
        http.answer(m_token, "pt-basics-casa", 4);  // a first "easy": learned
        http.answer(m_token, "pt-basics-amigo", 3); // a first "good": started
    }

    // Runs before every test and restores what earlier tests changed: the base URL
    // (failedAnalysesKeepTheText, picturesThatGiveNoText, aMalformedAnswerChangesNothing) and the
    // token (addingANewWord and the unpaired row).
    void init() {
        settingsNotifier().set(Settings{});
        deckCache().clear();
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        QCoro::waitFor(setDeviceToken(QString::fromUtf8(m_token)));
        m_picker->library.clear();
        m_picker->hasCamera = false;
    }

    void cleanupTestCase() { QCoro::waitFor(clearDeviceToken()); }

    // The counts are over distinct words while spans are per occurrence. The 12 tokens of kText
    // give 11 distinct words: 1 known (casas), 2 in the deck (amigo, pão) and 8 new (O, come, em,
    // com, uma, bicicleta, e, mesa), so 1 + 2 + 8 = 11 but 12 spans. The input is padded with
    // spaces and a newline to show that only the trimmed text is sent.
    void aParagraphsCounts() {
        ReadPage page;
        QVERIFY(!page.hasResult());
        QVERIFY(read(page, u"  "_s + kText + u"\n"_s));
        QVERIFY(page.error().isEmpty());
        QCOMPARE(page.result()->text, kText); // sent trimmed
        QCOMPARE(page.knownCount(), 1);
        QCOMPARE(page.inDeckCount(), 2);
        QCOMPARE(page.newCount(), 8);
        // Every word of the text is marked, its full stop included; "uma" twice.
        QCOMPARE(page.markedCount(), 12);
        QVERIFY(spanShowing(page, u"mesa."_s) >= 0);
    }

    void eachWordsStandingAndSheet_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("note");
        QTest::newRow("learned") << u"casas"_s << u"known"_s << u"known"_s
                                 << u"You have already learned this one."_s;
        QTest::newRow("started") << u"amigo"_s << u"in_deck"_s << u"inDeck"_s
                                 << u"Already in your deck, waiting to come round."_s;
        QTest::newRow("new") << u"bicicleta"_s << u"new"_s << u"learn"_s << QString();
    }
    // nextWord first moves to span 0, then openWord jumps straight to the chosen span. sheetEnding
    // follows the word's status as the rows map it (known to "known", in_deck to "inDeck", new to
    // "learn"), and closeSheet resets it to an empty string.
    void eachWordsStandingAndSheet() {
        QFETCH(QString, shown);
        QFETCH(QString, status);
        QFETCH(QString, ending);
        QFETCH(QString, note);
        ReadPage page;
        QVERIFY(read(page, kText));
        const int span = spanShowing(page, shown);
        QVERIFY(span >= 0);
        QCOMPARE(page.wordOf(span)->status, status);

        QVERIFY(page.nextWord());
        QCOMPARE(page.currentWord(), 0);
        page.openWord(span);
        QCOMPARE(page.currentWord(), span);
        QVERIFY(page.currentDescription().startsWith(shown + u", "_s));
        QVERIFY(page.sheetOpen());
        QCOMPARE(page.sheetLemma(), page.wordOf(span)->lemma);
        QVERIFY(!page.sheetGloss().isEmpty());
        QCOMPARE(page.sheetEnding(), ending);
        QCOMPARE(page.sheetNote(), note);
        page.closeSheet();
        QCOMPARE(page.sheetEnding(), QString());
    }

    // The three spellings plus "e" give 4 spans. All three spellings resolve to the lemma "casa"
    // with the learned status, and trailing punctuation stays inside the span ("Casas:",
    // "casas.").
    void wordsAreFoundWhateverTheirCase() {
        ReadPage page;
        QVERIFY(read(page, u"CASAS e Casas: casas."_s));
        QCOMPARE(page.markedCount(), 4);
        const QString casas = page.wordOf(spanShowing(page, u"CASAS"_s))->lemma;
        QCOMPARE(casas, u"casa"_s);
        QCOMPARE(page.wordOf(spanShowing(page, u"Casas:"_s))->lemma, casas);
        QCOMPARE(page.wordOf(spanShowing(page, u"casas."_s))->status, u"known"_s);
    }

    // After add() the sheet switches to the "message" ending and the term reaches the deck cache,
    // but the spans keep their status from the last analysis; only a second run() marks
    // "bicicleta" as in_deck. The second half clears the token: reading still works, and add()
    // puts the pairing message on the sheet. init stores the token again for the next test.
    void addingANewWord() {
        ReadPage page;
        QVERIFY(read(page, kText));
        page.openWord(spanShowing(page, u"bicicleta"_s));
        QCOMPARE(page.sheetEnding(), u"learn"_s);
        page.add();
        QTRY_COMPARE_WITH_TIMEOUT(page.sheetEnding(), u"message"_s, 20000);
        QCOMPARE(page.sheetNote(), u"Added to your deck"_s);
        QVERIFY(deckHas(u"bicicleta"_s));
        // The body keeps the word's old mark until the text is read again.
        QCOMPARE(page.wordOf(spanShowing(page, u"bicicleta"_s))->status, u"new"_s);
        page.run();
        QVERIFY(settled(page));
        QCOMPARE(page.wordOf(spanShowing(page, u"bicicleta"_s))->status, u"in_deck"_s);

        // Without pairing the reader still reads, and adding says what is missing.
        QCoro::waitFor(clearDeviceToken());
        QVERIFY(read(page, kText));
        page.openWord(spanShowing(page, u"mesa."_s));
        page.add();
        QTRY_COMPARE(page.sheetNote(), u"Pair the device first"_s);
    }

    // The add for "mesa." is still running when its sheet is closed and "come" is opened. Once the
    // deck holds "mesa" and 200 ms have passed, the "come" sheet must still show "learn", so a
    // late add result is not written onto a sheet opened afterwards. The deck term has no full
    // stop, unlike the span.
    void anAnswerForAClosedSheetIsDropped() {
        ReadPage page;
        QVERIFY(read(page, kText));
        page.openWord(spanShowing(page, u"mesa."_s));
        page.add();
        page.closeSheet();
        page.openWord(spanShowing(page, u"come"_s));
        QTRY_VERIFY_WITH_TIMEOUT(deckHas(u"mesa"_s), 20000);
        QTest::qWait(200); // the add's last step, after its synchronisation
        QCOMPARE(page.sheetEnding(), u"learn"_s);
    }

    // In the "daily limit" row, the first read on the limited server uses up its single read and
    // the second is refused. In the "no connection" row, the first read goes to the main server
    // and the second to kNowhere.
    void failedAnalysesKeepTheText_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("message");
        // The second server knows no account: the reader is used there without pairing.
        QTest::addColumn<bool>("paired");
        QTest::newRow("daily limit") << m_limited.baseUrl() << m_limited.baseUrl()
                                     << u"Daily free limit reached — try again tomorrow."_s << false;
        QTest::newRow("no connection")
            << m_server.baseUrl() << kNowhere << u"The reader needs a connection."_s << true;
    }
    // A failed read must set error() and leave the earlier result whole, compared against the copy
    // taken before the failure. The following successful read empties error() again.
    void failedAnalysesKeepTheText() {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, message);
        QFETCH(bool, paired);
        if (!paired)
            QCoro::waitFor(clearDeviceToken());
        ReadPage page;
        api::ApiClient::instance().setBaseUrl(first);
        QVERIFY(read(page, kText));
        QVERIFY(page.error().isEmpty());
        const api::ReadResult shown = *page.result();
        api::ApiClient::instance().setBaseUrl(then);
        QVERIFY(read(page, u"Outro texto."_s));
        QCOMPARE(page.error(), message);
        QCOMPARE(*page.result(), shown);
        // The next reading clears the line.
        api::ApiClient::instance().setBaseUrl(m_server.baseUrl());
        QVERIFY(read(page, kText));
        QVERIFY(page.error().isEmpty());
    }

    // The first reply is a valid analysis of "um gato" with one word; the second has a number
    // where the surface text belongs. Both requests reach the server (calls == 2), yet the page
    // keeps the first result and its single span and shows no error, so an unreadable reply is
    // dropped without a message. read() still succeeds because busy() clears.
    void aMalformedAnswerChangesNothing() {
        int calls = 0;
        ScriptedServer server([&calls](const ScriptedServer::Request&) {
            const QByteArray body = ++calls == 1
                                        ? R"({"text":"um gato","words":[{"surface":"gato","status":"new"}]})"
                                        : R"({"text":"um cão","words":[{"surface":5}]})";
            return ScriptedServer::Reply{ScriptedServer::answer(200, body)};
        });
        api::ApiClient::instance().setBaseUrl(server.url());
        ReadPage page;
        QVERIFY(read(page, u"um gato"_s));
        QVERIFY(read(page, u"um cão"_s));
        QCOMPARE(calls, 2);
        QCOMPARE(page.result()->text, u"um gato"_s);
        QCOMPARE(page.markedCount(), 1);
        QVERIFY(page.error().isEmpty());
    }

    // Whitespace-only input is never sent: run() leaves busy() false. setInput truncates longer
    // text, so kMaxLength + 50 letters come back as exactly kMaxLength.
    void emptyOrLongInput() {
        ReadPage page;
        page.setInput(u" \n\t "_s);
        page.run();
        QVERIFY(!page.busy());
        page.setInput(QString(ReadPage::kMaxLength + 50, u'a'));
        QCOMPARE(page.input().size(), ReadPage::kMaxLength);
    }

    // fromPhoto(false) takes a picture from the registered picker. A null path leaves the page
    // untouched. The text recognised from the drawn picture becomes the input, compared
    // lower-cased with its spacing simplified since recognition may differ in both, and is read at
    // once: the result text equals the trimmed input.
    void aTextFromAPicture() {
        ReadPage page;
        // Cancelled: nothing happens.
        m_picker->library = {QString()};
        page.fromPhoto(false);
        QTest::qWait(100);
        QVERIFY(!page.busy() && !page.hasResult() && page.error().isEmpty() && page.input().isEmpty());

        m_picker->library = {picture(u"notice.png"_s, u"O amigo come pão"_s)};
        page.fromPhoto(false);
        QTRY_VERIFY_WITH_TIMEOUT(page.hasResult() && !page.busy(), 30000);
        QCOMPARE(page.input().toLower().simplified(), u"o amigo come pão"_s);
        QCOMPARE(page.result()->text, page.input().trimmed());
        QVERIFY(spanShowing(page, u"amigo"_s) >= 0);
    }

    // With camera true and hasCamera left false by init, the camera error is shown. A blank image
    // gives the no-text message. With the base URL at kNowhere, the client's connection message
    // appears instead of the reader's own, so the picture step itself needs the server.
    void picturesThatGiveNoText_data() {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        QTest::newRow("no camera") << true << false << QString() << u"Camera unavailable: no camera found"_s;
        QTest::newRow("no text") << false << true << QString() << u"No text found in that picture."_s;
        QTest::newRow("no connection") << false << false << kNowhere << u"No connection"_s;
    }
    // Each failure must leave both the earlier result and the input as they were. settled() waits
    // for busy() to clear after the error appears.
    void picturesThatGiveNoText() {
        QFETCH(bool, camera);
        QFETCH(bool, blank);
        QFETCH(QString, url);
        QFETCH(QString, message);
        ReadPage page;
        QVERIFY(read(page, kText));
        const api::ReadResult shown = *page.result();
        if (!url.isEmpty())
            api::ApiClient::instance().setBaseUrl(url);
        m_picker->library = {picture(u"picture.png"_s, blank ? QString() : u"Bom dia"_s)};
        page.fromPhoto(camera);
        QTRY_COMPARE_WITH_TIMEOUT(page.error(), message, 30000);
        QVERIFY(settled(page));
        QCOMPARE(*page.result(), shown);
        QCOMPARE(page.input(), kText);
    }
};

// A full GUI application is used because picture() paints text with QPainter and QFont, which need
// one.
QTEST_MAIN(TestReadPage)
#include "tst_read_page.moc"
