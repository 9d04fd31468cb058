// The server's answers, key by key, as the app reads them; its refusals (401, 400, 404, 501);
// the website; speech; and the pairing sub-command. One server on the fixture content.

#include "support/http_client.h"
#include "support/server_process.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Matches only lowercase version-4 UUID text: the third group must begin with 4 and the fourth
// with 8, 9, a or b, so uppercase or other versions fail. Device tokens and pairing codes are both
// checked with it.
const QRegularExpression
    kUuid4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
// Checks only the shape of four, two and two digits joined by hyphens; it does not check that the
// month or day is in range.
const QRegularExpression kIsoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));

// True only for JSON numbers with no fractional part: 3.0 passes, while 2.5 fails because the cast
// to qint64 truncates it to 2. Strings, null and missing keys are not doubles, so they fail too.
bool isWhole(const QJsonValue& v) {
    return v.isDouble() && v.toDouble() == static_cast<qint64>(v.toDouble());
}
bool isTextOrNull(const QJsonValue& v) {
    return v.isString() || v.isNull();
}
// Also accepts undefined, so a key left out of the object counts the same as one sent as null.
bool isWholeOrNull(const QJsonValue& v) {
    return isWhole(v) || v.isNull() || v.isUndefined();
}

// The sixteen keys of a deck card, with the kinds the app accepts.
void checkDeckCard(const QJsonObject& card) {
    // The exact count means the server can neither drop a key nor add one without failing every
    // test that uses this check.
    QCOMPARE(card.size(), 16);
    QVERIFY(card.value("id").isString() && !card.value("id").toString().isEmpty());
    for (const char* key : {"course", "term", "trans", "unit", "audio"})
        QVERIFY2(card.value(key).isString(), key);
    for (const char* key : {"trans_ru", "trans_pt", "pos", "gender", "note", "ex_t", "ex_trans"})
        QVERIFY2(isTextOrNull(card.value(key)), key);
    // freq must be a whole number; a fraction or a quoted number is refused by isWhole.
    QVERIFY(isWhole(card.value("freq")));
    QVERIFY(card.value("tags").isArray());
    for (const auto& tag : card.value("tags").toArray())
        QVERIFY(tag.isString());
    // A missing entry key reads as undefined and fails here, so the key must be present, as null
    // or as an article object.
    QVERIFY(card.value("entry").isNull() || card.value("entry").isObject());
    // The audio name is later fetched under the audio route by cardAudio_isServedUnderItsName, so
    // it must name a WAV file.
    QVERIFY(card.value("audio").toString().endsWith(".wav"));
}

// A card without a text id adds an empty string rather than being skipped, so positions in the
// list match positions in the array and indexOf can be used to reach the card.
QStringList idsOf(const QJsonArray& cards) {
    QStringList ids;
    for (const auto& card : cards)
        ids << card.toObject().value("id").toString();
    return ids;
}

} // namespace

// One server process and one data directory are shared by every slot; slots that need a clean
// slate make their own account instead of restarting the server.
class ServerApiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void device_createsAccountWithFreshToken();
    void tokenEndpoints_refuseMissingOrUnknownToken_data();
    void tokenEndpoints_refuseMissingOrUnknownToken();
    void malformedRequests_areRefusedAndChangeNothing_data();
    void malformedRequests_areRefusedAndChangeNothing();
    void deck_hasCardsInDeckOrderWithAppKeys();
    void deck_withToken_endsWithOwnCards();
    void nextAndAnswer_haveAppKeys();
    void mine_givesStableIdPerTerm();
    void lookup_findsCardsByWhatIsTyped_data();
    void lookup_findsCardsByWhatIsTyped();
    void entry_givesArticleInInterfaceLanguage();
    void wiki_hasNoSummaries();
    void statsAndUnits_haveAppKeysForFreshAccount();
    void speech_answersWaveAudio();
    void cardAudio_isServedUnderItsName();
    void transcribe_saysPlainlyWhatItCannotDo_data();
    void transcribe_saysPlainlyWhatItCannotDo();
    void website_pages();
    void link_printsPairingCodeForAccount();

private:
    // Members are destroyed in reverse order, so m_http goes first, then m_server, and m_dir only
    // after the server object is gone.
    QTemporaryDir m_dir;
    ServerProcess m_server;
    std::unique_ptr<HttpClient> m_http;
};

void ServerApiTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // When the start fails, the server's captured output becomes the failure message.
    QVERIFY2(m_server.start(m_dir.path()), m_server.output().constData());
    m_http = std::make_unique<HttpClient>(m_server.baseUrl());
}

void ServerApiTest::cleanupTestCase() {
    // The whole run fails if the shared server did not shut down cleanly after all slots.
    QVERIFY(m_server.stop());
}

void ServerApiTest::device_createsAccountWithFreshToken() {
    // Courses go in as one comma-separated text; the progress reply below must give them back as
    // an array in the same order.
    const Reply created = m_http->postJson("/api/device", {{"courses", "pt,en"}});
    QCOMPARE(created.status, 200);
    const QString token = created.json.value("token").toString();
    QVERIFY2(kUuid4.match(token).hasMatch(), qPrintable(token));
    // A second account must get another token, so a token is not reused for the same request.
    QVERIFY(m_http->createAccount() != token.toUtf8());

    const Reply progress = m_http->get("/api/progress", token.toUtf8());
    QCOMPARE(progress.status, 200);
    QCOMPARE(progress.json.value("courses").toArray(), QJsonArray({"pt", "en"}));
    QCOMPARE(m_http->get("/api/progress", "00000000-0000-4000-8000-000000000000").status, 401);
}

void ServerApiTest::tokenEndpoints_refuseMissingOrUnknownToken_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    // A well-formed answer body, so a 401 in these rows can only come from the token and not from
    // a bad body.
    const QByteArray answer = R"({"card_id":"pt-basics-ola","grade":3,"exercise":"app_term_trans"})";
    QTest::newRow("progress") << QByteArray("GET") << "/api/progress" << QByteArray();
    QTest::newRow("next") << QByteArray("GET") << "/api/next?course=pt" << QByteArray();
    QTest::newRow("answer") << QByteArray("POST") << "/api/answer" << answer;
    QTest::newRow("mine") << QByteArray("POST") << "/api/mine"
                          << QByteArray(R"({"term":"x","trans":"y","course":"pt"})");
    QTest::newRow("units") << QByteArray("GET") << "/api/units?course=pt" << QByteArray();
    QTest::newRow("stats") << QByteArray("GET") << "/api/stats" << QByteArray();
    QTest::newRow("coach scenarios") << QByteArray("GET") << "/api/coach/scenarios?course=pt" << QByteArray();
    QTest::newRow("coach") << QByteArray("POST") << "/api/coach" << QByteArray(R"({"stop":true})");
}

void ServerApiTest::tokenEndpoints_refuseMissingOrUnknownToken() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // Three bad tokens for each endpoint: none at all, a short text that is not a UUID, and 4000
    // bytes of 'x', which must still give 401 rather than some other status.
    for (const QByteArray& token : {QByteArray(), QByteArray("not-a-token"), QByteArray(4000, 'x')}) {
        const Reply reply = method == "GET" ? m_http->get(path, token) : m_http->post(path, body, token);
        QCOMPARE(reply.status, 401);
        // A bare status is not enough: every refusal must also carry an error text.
        QVERIFY(!reply.error().isEmpty());
    }
}

void ServerApiTest::malformedRequests_areRefusedAndChangeNothing_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    // Both helpers keep each row on one line; GET rows always carry an empty body.
    auto post = [](const char* name, const char* path, const QByteArray& body) {
        QTest::newRow(name) << QByteArray("POST") << QString(path) << body;
    };
    auto get = [](const char* name, const char* path) {
        QTest::newRow(name) << QByteArray("GET") << QString(path) << QByteArray();
    };
    post("device: not JSON", "/api/device", "{courses:");
    post("device: an array", "/api/device", "[]");
    post("device: no courses", "/api/device", "{}");
    post("device: courses a number", "/api/device", R"({"courses":5})");
    post("device: courses an array", "/api/device", R"({"courses":["pt"]})");
    post("device: unknown course", "/api/device", R"({"courses":"pt,fr"})");
    // A course text of 200000 bytes must still be answered with a plain 400, not another status or
    // a dropped connection.
    post("device: huge body", "/api/device", R"({"courses":")" + QByteArray(200000, 'p') + R"("})");
    post("answer: no card_id", "/api/answer", R"({"grade":3,"exercise":"app_listen"})");
    post("answer: card_id a number", "/api/answer", R"({"card_id":7,"grade":3,"exercise":"app_listen"})");
    // Grades 0 and 5 are refused while 3 is accepted elsewhere; a text, a fraction and 1e300 (far
    // beyond any integer) must all be refused as well.
    post("answer: grade 0", "/api/answer", R"({"card_id":"pt-basics-ola","grade":0,"exercise":"x"})");
    post("answer: grade 5", "/api/answer", R"({"card_id":"pt-basics-ola","grade":5,"exercise":"x"})");
    post("answer: grade a text", "/api/answer", R"({"card_id":"pt-basics-ola","grade":"3","exercise":"x"})");
    post("answer: grade a fraction", "/api/answer",
         R"({"card_id":"pt-basics-ola","grade":2.5,"exercise":"x"})");
    post("answer: grade huge", "/api/answer", R"({"card_id":"pt-basics-ola","grade":1e300,"exercise":"x"})");
    post("answer: no exercise", "/api/answer", R"({"card_id":"pt-basics-ola","grade":3})");
    // The bytes 0xff and 0xfe never occur in valid UTF-8, so the body cannot be decoded as text.
    post("answer: invalid UTF-8", "/api/answer", "{\"card_id\":\"\xff\xfe\",\"grade\":3,\"exercise\":\"x\"}");
    // A term of spaces only counts as empty, so the server must trim before it checks.
    post("mine: empty term", "/api/mine", R"({"term":"  ","trans":"y","course":"pt"})");
    post("mine: unknown course", "/api/mine", R"({"term":"gato","trans":"cat","course":"fr"})");
    // 300 characters is over the longest term the server takes.
    post("mine: term too long", "/api/mine",
         R"({"term":")" + QByteArray(300, 'a') + R"(","trans":"","course":"pt"})");
    post("tts: no text", "/api/tts", R"({"course":"pt"})");
    post("tts: unknown course", "/api/tts", R"({"text":"olá","course":"de"})");
    get("deck: no course", "/api/deck");
    get("deck: unknown course", "/api/deck?course=xx");
    get("deck: negative limit", "/api/deck?course=pt&limit=-1");
    get("deck: limit not a number", "/api/deck?course=pt&limit=ten");
    get("next: no course", "/api/next");
    get("units: unknown course", "/api/units?course=de");
    get("lookup: no q", "/api/lookup");
}

void ServerApiTest::malformedRequests_areRefusedAndChangeNothing() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // A fresh account for each row, so the checks below see only this row's effect.
    const QByteArray token = m_http->createAccount();
    const Reply reply = method == "GET" ? m_http->get(path, token) : m_http->post(path, body, token);
    QCOMPARE(reply.status, 400);
    QVERIFY2(!reply.error().isEmpty(), reply.body.constData());

    const Reply stats = m_http->get("/api/stats", token);
    // Zero answers shows that a refused answer was not recorded.
    QCOMPARE(stats.json.value("totals").toObject().value("answers").toInt(), 0);
    const Reply deck = m_http->get("/api/deck?course=pt", token);
    // 26 is the size of the fixture's pt deck; a refused mine request must not add a 27th card.
    QCOMPARE(deck.json.value("cards").toArray().size(), 26);
    // A final request shows the server is still serving after the refusal.
    QCOMPARE(m_http->get("/api/progress", token).status, 200); // still serving
}

void ServerApiTest::deck_hasCardsInDeckOrderWithAppKeys() {
    // Without a token the deck holds only the fixture cards; a limit of 2000 is far above 26, so
    // nothing is cut off.
    const Reply pt = m_http->get("/api/deck?course=pt&limit=2000");
    QCOMPARE(pt.status, 200);
    const QJsonArray cards = pt.json.value("cards").toArray();
    QCOMPARE(cards.size(), 26);
    for (const auto& card : cards) {
        checkDeckCard(card.toObject());
        // A failed QVERIFY inside checkDeckCard returns only from that helper, so this check stops
        // the loop at the first bad card instead of reporting all 26.
        if (QTest::currentTestFailed())
            return;
    }
    const QStringList ids = idsOf(cards);
    // Curriculum order of the units (basics, verbos, comida), then file order.
    QCOMPARE(ids.first(), "pt-basics-ola");
    // Pins where a verbos card sits, so a change in unit order or in the order of cards within
    // basics shows up here.
    QCOMPARE(ids.indexOf("pt-verbos-falar"), 12);
    QCOMPARE(ids.last(), "pt-comida-bolo");
    QCOMPARE(cards.at(0).toObject().value("unit").toString(), "basics");
    QCOMPARE(cards.at(0).toObject().value("tags").toArray(), QJsonArray({"frase"}));
    // Articles travel with the deck where the content has one: written, or a verb's forms.
    auto entryOf = [&](const QString& id) { return cards.at(ids.indexOf(id)).toObject().value("entry"); };
    QCOMPARE(entryOf("pt-basics-ola").toObject().value("meanings").toArray().at(0).toObject().value("trans"),
             "hello");
    QCOMPARE(entryOf("pt-verbos-ser").toObject().value("conj").toObject().value("participio"), "sido");
    // A card with no article gives a null entry, not an empty object.
    QVERIFY(entryOf("pt-basics-sim").isNull());

    // A small limit takes the first cards of the same order, a prefix rather than another
    // selection.
    QCOMPARE(idsOf(m_http->get("/api/deck?course=pt&limit=3").json.value("cards").toArray()), ids.mid(0, 3));
    const QJsonArray en = m_http->get("/api/deck?course=en&limit=2000").json.value("cards").toArray();
    QCOMPARE(en.size(), 3);
    // English cards carry their Portuguese meaning under trans_pt.
    QCOMPARE(en.at(0).toObject().value("trans_pt").toString(), "no entanto");
}

void ServerApiTest::deck_withToken_endsWithOwnCards() {
    const QByteArray token = m_http->createAccount();
    const QString id =
        m_http->postJson("/api/mine", {{"term", "gato"}, {"trans", "cat"}, {"course", "pt"}}, token)
            .json.value("id")
            .toString();
    const QJsonArray mine =
        m_http->get("/api/deck?course=pt&limit=2000", token).json.value("cards").toArray();
    // 27 is the 26 fixture cards plus the one just added, which comes last.
    QCOMPARE(mine.size(), 27);
    const QJsonObject own = mine.last().toObject();
    checkDeckCard(own);
    QCOMPARE(own.value("id").toString(), id);
    QCOMPARE(own.value("unit").toString(), "mine");
    QCOMPARE(own.value("term").toString(), "gato");
    // The own card is absent without a token, and also for its owner when another course is asked
    // for.
    QVERIFY(!idsOf(m_http->get("/api/deck?course=pt").json.value("cards").toArray()).contains(id));
    QVERIFY(!idsOf(m_http->get("/api/deck?course=en", token).json.value("cards").toArray()).contains(id));
}

void ServerApiTest::nextAndAnswer_haveAppKeys() {
    // This account learns English only, so next must draw from the three en cards.
    const QByteArray token = m_http->createAccount("en");
    const Reply next = m_http->get("/api/next?course=en", token);
    QCOMPARE(next.status, 200);
    checkDeckCard(next.json.value("card").toObject());
    // A fresh account has answered nothing, so the card it gets is new.
    QCOMPARE(next.json.value("isNew"), QJsonValue(true));

    const Reply answer = m_http->postJson(
        "/api/answer", {{"card_id", "en-glue-however"}, {"grade", 3}, {"exercise", "app_trans_term"}}, token);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.json.value("due").isString());
    QVERIFY(!answer.json.value("due").toString().isEmpty());

    const Reply unknown = m_http->postJson(
        "/api/answer", {{"card_id", "pt-nope"}, {"grade", 3}, {"exercise", "app_listen"}}, token);
    // The body is well formed and only the card is unknown, so the answer is 404, not 400.
    QCOMPARE(unknown.status, 404);
    QVERIFY(!unknown.error().isEmpty());
}

void ServerApiTest::mine_givesStableIdPerTerm() {
    const QByteArray token = m_http->createAccount();
    const QJsonObject card{{"term", "cão"}, {"trans", "dog"}, {"course", "pt"}};
    const Reply first = m_http->postJson("/api/mine", card, token);
    QCOMPARE(first.status, 200);
    const QString id = first.json.value("id").toString();
    // The id is the course, then mine, then 16 hex digits.
    QVERIFY2(QRegularExpression("^pt-mine-[0-9a-f]{16}$").match(id).hasMatch(), qPrintable(id));
    // Sending the same term again from the same account gives the same id instead of a second
    // card.
    QCOMPARE(m_http->postJson("/api/mine", card, token).json.value("id").toString(), id);
    // The same term from another account gets a different id.
    QVERIFY(m_http->postJson("/api/mine", card, m_http->createAccount()).json.value("id").toString() != id);
    // Own cards can be answered by their owner only.
    QCOMPARE(m_http->answer(token, id, 3).value("due").isString(), true);
    const Reply stranger = m_http->postJson(
        "/api/answer", {{"card_id", id}, {"grade", 3}, {"exercise", "app_listen"}}, m_http->createAccount());
    // To anyone but the owner an own card answers 404, as if it did not exist.
    QCOMPARE(stranger.status, 404);
}

void ServerApiTest::lookup_findsCardsByWhatIsTyped_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("id");
    QTest::newRow("the term") << "olá"
                              << "pt-basics-ola";
    // Spaces around the query, uppercase and a missing accent must all still find the card.
    QTest::newRow("case and accents aside") << "  OLA "
                                            << "pt-basics-ola";
    // A conjugated form leads to its verb's card.
    QTest::newRow("a verb form") << "falo"
                                 << "pt-verbos-falar";
    // A leading article in front of the noun is ignored.
    QTest::newRow("an article left off") << "o pão"
                                         << "pt-comida-pao";
    QTest::newRow("an English term") << "However"
                                     << "en-glue-however";
    // No match is still 200, with card set to null; the empty expected id marks these rows.
    QTest::newRow("unknown") << "xilofone"
                             << "";
    QTest::newRow("blank") << "   "
                           << "";
}

void ServerApiTest::lookup_findsCardsByWhatIsTyped() {
    QFETCH(QString, query);
    QFETCH(QString, id);
    // Percent-encoding keeps accents and spaces intact in the query string.
    const Reply reply = m_http->get("/api/lookup?q=" + QUrl::toPercentEncoding(query));
    QCOMPARE(reply.status, 200);
    if (id.isEmpty()) {
        QVERIFY(reply.json.value("card").isNull());
        return;
    }
    const QJsonObject card = reply.json.value("card").toObject();
    checkDeckCard(card);
    QCOMPARE(card.value("id").toString(), id);
    // Of the cards found here, only these two carry an article; the others must give null.
    QCOMPARE(card.value("entry").isObject(), id == "pt-basics-ola" || id == "pt-verbos-falar");
    // A top-level conj key appears only when the card found is a verb, and here only falar is one.
    QCOMPARE(reply.json.contains("conj"), id == "pt-verbos-falar");
    if (id == "pt-verbos-falar")
        QCOMPARE(reply.json.value("conj").toObject().value("presente").toArray().at(0).toString(), "falo");
}

void ServerApiTest::entry_givesArticleInInterfaceLanguage() {
    // Walks to the first meaning's trans; if any step is missing the result is undefined, so the
    // compare fails instead of crashing.
    auto meaning = [this](const QString& path) {
        const Reply reply = m_http->get(path);
        return reply.json.value("entry")
            .toObject()
            .value("meanings")
            .toArray()
            .at(0)
            .toObject()
            .value("trans");
    };
    QCOMPARE(meaning("/api/entry/pt-basics-ola?ui=en").toString(), "hello");
    // The same card in two interface languages gives a meaning in each.
    QCOMPARE(meaning("/api/entry/pt-basics-ola?ui=ru").toString(), "привет");
    // No article written: none, rather than one that only repeats the card's meaning.
    const Reply sim = m_http->get("/api/entry/pt-basics-sim?ui=ru");
    QCOMPARE(sim.status, 200);
    // The entry key must be present and null, not left out.
    QVERIFY(sim.json.contains("entry") && sim.json.value("entry").isNull());
    // Verb forms travel in the article whatever the interface language.
    const QJsonObject ser = m_http->get("/api/entry/pt-verbos-ser?ui=pt").json.value("entry").toObject();
    QCOMPARE(ser.value("conj").toObject().value("participio").toString(), "sido");

    const Reply unknown = m_http->get("/api/entry/pt-basics-nada?ui=en");
    QCOMPARE(unknown.status, 404);
    QVERIFY(!unknown.error().isEmpty());
}

void ServerApiTest::wiki_hasNoSummaries() {
    const Reply reply = m_http->get("/api/wiki/pt-basics-ola");
    QCOMPARE(reply.status, 200);
    // The body must still be a JSON object even though it holds no summary.
    QVERIFY(reply.isJsonObject);
    QVERIFY(!reply.json.value("en").isObject());
    QVERIFY(!reply.json.value("pt").isObject());
    QCOMPARE(m_http->get("/api/wiki/pt-basics-nada").status, 404);
}

void ServerApiTest::statsAndUnits_haveAppKeysForFreshAccount() {
    const QByteArray token = m_http->createAccount("pt,en");
    const QJsonObject stats = m_http->get("/api/stats", token).json;
    const QJsonObject totals = stats.value("totals").toObject();
    for (const char* key : {"pt_words", "en_words", "drills", "learned", "due_now", "answers"})
        QVERIFY2(isWhole(totals.value(key)), key);
    // The same counts as the fixture decks: 26 pt cards and 3 en cards.
    QCOMPARE(totals.value("pt_words").toInt(), 26);
    QCOMPARE(totals.value("en_words").toInt(), 3);
    const QJsonArray forecast = stats.value("forecast").toArray();
    // At least two weeks of days ahead, each with a whole count.
    QVERIFY(forecast.size() >= 14);
    for (const auto& day : forecast) {
        QVERIFY(kIsoDate.match(day.toObject().value("day").toString()).hasMatch());
        QVERIFY(isWhole(day.toObject().value("n")));
    }
    QVERIFY(stats.value("by_exercise").isArray());
    QVERIFY(stats.value("weakest").isArray());
    // A fresh account has no retention figure yet: null or missing.
    QVERIFY(stats.value("retention_30d").isNull() || stats.value("retention_30d").isUndefined());
    const QJsonObject ciple = stats.value("ciple").toObject();
    QVERIFY(isWhole(ciple.value("vocabulary")) && isWhole(ciple.value("overall")));
    for (const char* key : {"grammar", "listening", "production"})
        QVERIFY2(isWholeOrNull(ciple.value(key)) && !isWhole(ciple.value(key)), key);
    QCOMPARE(ciple.value("words_target").toInt(), 6);
    // A fresh account has learned no words toward the target.
    QCOMPARE(ciple.value("words_learned").toInt(), 0);

    const QJsonArray units = m_http->get("/api/units?course=pt", token).json.value("units").toArray();
    QStringList names;
    for (const auto& unit : units) {
        const QJsonObject u = unit.toObject();
        names << u.value("unit").toString();
        QVERIFY(isWhole(u.value("total")) && isWhole(u.value("started")) && isWhole(u.value("learned")));
    }
    // Units come in the same curriculum order as the deck.
    QCOMPARE(names, QStringList({"basics", "verbos", "comida"}));
}

void ServerApiTest::speech_answersWaveAudio() {
    for (const char* course : {"pt", "en"}) {
        const Reply reply =
            m_http->postJson("/api/tts", {{"text", "Bom dia, como estás?"}, {"course", course}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, "audio/wav");
        // A WAV file starts with RIFF at byte 0 and has WAVE at byte 8.
        QVERIFY(reply.body.startsWith("RIFF") && reply.body.mid(8, 4) == "WAVE");
        QVERIFY(reply.body.size() > 10000); // more than a header: it speaks
    }
}

void ServerApiTest::cardAudio_isServedUnderItsName() {
    const QJsonArray cards = m_http->get("/api/deck?course=pt").json.value("cards").toArray();
    for (const auto& card : cards) {
        // The audio name from each deck card is used as is, under the audio route.
        const Reply audio = m_http->get("/tovira/audio/" + card.toObject().value("audio").toString());
        QCOMPARE(audio.status, 200);
        QCOMPARE(audio.contentType, "audio/wav");
        QVERIFY(audio.body.startsWith("RIFF") && audio.body.size() > 1000);
    }
    // A well-formed name with no file behind it gives 404.
    QCOMPARE(m_http->get("/tovira/audio/pt-basics-ola-00000000.wav").status, 404);
    // %2f is an encoded slash; a name that climbs out of the audio folder to the database must
    // give 404.
    QCOMPARE(m_http->get("/tovira/audio/..%2ftovira.db").status, 404);
}

void ServerApiTest::transcribe_saysPlainlyWhatItCannotDo_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    // Builds a multipart body with boundary b: a language field and an audio part of three bytes
    // that are not real audio.
    const auto form = [](const QByteArray& language) {
        return "--b\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\n" + language +
               "\r\n--b\r\nContent-Disposition: form-data; name=\"audio\"; filename=\"coach_take.m4a\"\r\n"
               "Content-Type: application/octet-stream\r\n\r\nabc\r\n--b--\r\n";
    };
    // Portuguese has no recogniser, so 501; English gets as far as decoding and fails with 400.
    QTest::newRow("pt: no recogniser") << form("pt") << 501 << "Portuguese";
    QTest::newRow("en: not audio") << form("en") << 400 << "could not be decoded";
    QTest::newRow("another language") << form("fr") << 400 << "pt or en";
    QTest::newRow("no audio")
        << QByteArray("--b\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\npt\r\n--b--\r\n")
        << 400 << "audio";
    // The body is not even a form, so the 413 shows size is checked before content.
    QTest::newRow("11 MB") << QByteArray(11 * 1000 * 1000, 'a') << 413 << "10 MB";
}

void ServerApiTest::transcribe_saysPlainlyWhatItCannotDo() {
    QFETCH(QByteArray, form);
    QFETCH(int, status);
    QFETCH(QString, says);
    // No token is sent; none of the rows expects 401.
    const Reply reply = m_http->post("/api/transcribe", form, {}, "multipart/form-data; boundary=b");
    QCOMPARE(reply.status, status);
    QVERIFY2(reply.error().contains(says), qPrintable(reply.error()));
}

void ServerApiTest::website_pages() {
    // Each page is paired with a text it must contain.
    const QList<QPair<QString, QString>> pages = {
        {"/", "Tovira"}, {"/privacy", "hash"}, {"/bot", "tovira-server link"}};
    for (const auto& [path, text] : pages) {
        const Reply page = m_http->get(path);
        QCOMPARE(page.status, 200);
        QVERIFY(page.contentType.startsWith("text/html"));
        QVERIFY2(page.body.contains(text.toUtf8()), qPrintable(path));
    }
    const Reply missing = m_http->get("/nothing-here");
    QCOMPARE(missing.status, 404);
    QVERIFY(!missing.error().isEmpty());
}

// Runs the link sub-command on a new, empty data directory, with no server running yet.
void ServerApiTest::link_printsPairingCodeForAccount() {
    QTemporaryDir dir;
    QByteArray out;
    QByteArray err;
    // No account yet: one is made.
    QCOMPARE(ServerProcess::run({"link", "--data", dir.path()}, &out, &err), 0);
    const QByteArray first = out.trimmed();
    QVERIFY2(kUuid4.match(QString::fromUtf8(first)).hasMatch(), out.constData());
    // One account: a second code for the same account.
    QCOMPARE(ServerProcess::run({"link", "--data", dir.path()}, &out, &err), 0);
    const QByteArray second = out.trimmed();
    // Each run prints a new code, even for the same account.
    QVERIFY(second != first);

    // A server on the same directory must accept the codes printed by the sub-command.
    ServerProcess server;
    QVERIFY(server.start(dir.path()));
    HttpClient http(server.baseUrl());
    const auto accountOf = [&http](const QByteArray& token) {
        return http.get("/api/progress", token).json.value("account").toInt();
    };
    // Both codes lead to the single account, number 1.
    QCOMPARE(accountOf(first), 1);
    QCOMPARE(accountOf(second), 1);

    // Several accounts: the account must be named; the code works at once, server running.
    http.createAccount("en");
    // With two accounts, link without --account fails with exit code 1 and names the option.
    QCOMPARE(ServerProcess::run({"link", "--data", dir.path()}, &out, &err), 1);
    QVERIFY(err.contains("--account"));
    // A code made while the server runs works right away.
    QCOMPARE(ServerProcess::run({"link", "--data", dir.path(), "--account", "2"}, &out, &err), 0);
    QCOMPARE(accountOf(out.trimmed()), 2);
    // An account number that does not exist also fails with exit code 1.
    QCOMPARE(ServerProcess::run({"link", "--data", dir.path(), "--account", "9"}, &out, &err), 1);
    QVERIFY(server.stop());
}

QTEST_GUILESS_MAIN(ServerApiTest)
#include "tst_server_api.moc"
