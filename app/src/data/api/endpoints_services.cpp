// The dictionary, verb, translation, reading, coach and unit calls.

#include "api_client.h"
#include "data/store/settings.h"
#include "endpoints.h"

namespace tovira::api {

namespace {

ApiClient& client() {
    return ApiClient::instance();
}

// auth goes through the bool overload of _send: true requires a stored token, and false sends no
// token header at all.
QCoro::Task<QJsonObject> get(QString path, bool auth = false) {
    co_return co_await client()._send(QStringLiteral("GET"), path, std::nullopt, auth);
}

// The body is always serialised as compact JSON and sent with a JSON Content-Type.
QCoro::Task<QJsonObject> post(QString path, QJsonObject body, bool auth = false) {
    co_return co_await client()._send(QStringLiteral("POST"), path, body, auth);
}

// The value is trimmed before encoding, so " casa " goes out as casa.
QString trimmedEncoded(const QString& value) {
    return encodeComponent(value.trimmed());
}

} // namespace

QCoro::Task<std::optional<Entry>> fetchEntry(QString id, QString ui) {
    const OrderedJson answer = co_await client()._sendOrdered(
        QStringLiteral("GET"),
        QStringLiteral("/api/entry/") + encodeComponent(id) + QStringLiteral("?ui=") + ui);
    // _sendOrdered keeps the article's keys in document order. An answer without "entry" gives
    // none without calling tryParse. The id is encoded, but ui is appended as given.
    const auto entry = answer.find("entry");
    co_return entry == answer.end() ? std::nullopt : Entry::tryParse(*entry);
}

QCoro::Task<WikiPair> fetchWiki(QString id) {
    const QJsonObject answer = co_await get(QStringLiteral("/api/wiki/") + encodeComponent(id));
    // The two languages are parsed independently from the same answer, so either one, or both, may
    // be none.
    co_return WikiPair{WikiEntry::tryParse(answer.value(QLatin1String("en"))),
                       WikiEntry::tryParse(answer.value(QLatin1String("pt")))};
}

QCoro::Task<QList<LexHit>> searchLexicon(QString q, QString course) {
    // This is checked on the trimmed text, so " a " (length 1) returns an empty list without a
    // request.
    if (q.trimmed().size() < 2)
        co_return QList<LexHit>();
    const QJsonObject answer = co_await get(QStringLiteral("/api/search?q=") + trimmedEncoded(q) +
                                            QStringLiteral("&course=") + course);
    co_return LexHit::listFromJson(answer.value(QLatin1String("words")));
}

QCoro::Task<QList<ExamplePair>> fetchExamples(QString q, QString pair) {
    const QJsonObject answer = co_await get(QStringLiteral("/api/examples?q=") + trimmedEncoded(q) +
                                            QStringLiteral("&pair=") + pair + QStringLiteral("&limit=3"));
    co_return ExamplePair::listFromJson(answer.value(QLatin1String("examples")));
}

QCoro::Task<QList<VerbRef>> listVerbs() {
    // "list" is a bare query flag with no value.
    const QJsonObject answer = co_await get(QStringLiteral("/api/conjugate?list"));
    co_return VerbRef::listFromJson(answer.value(QLatin1String("verbs")));
}

QCoro::Task<QList<FormHit>> lookupVerbForm(QString form) {
    const QJsonObject answer = co_await get(QStringLiteral("/api/conjugate?form=") + trimmedEncoded(form));
    co_return FormHit::listFromJson(answer.value(QLatin1String("matches")));
}

QCoro::Task<std::optional<Conjugation>> fetchConjugation(QString verb) {
    const OrderedJson answer = co_await client()._sendOrdered(
        QStringLiteral("GET"), QStringLiteral("/api/conjugate?v=") + trimmedEncoded(verb));
    // The URL uses the trimmed verb, but tryParse receives verb exactly as passed.
    co_return Conjugation::tryParse(answer, verb);
}

QCoro::Task<Translation> translate(QString text, std::optional<QString> direction, QString ui) {
    QJsonObject body{{QStringLiteral("text"), text}, {QStringLiteral("ui"), ui}};
    // When direction is none, the key is left out of the body.
    if (direction)
        body.insert(QStringLiteral("direction"), *direction);
    co_return Translation::fromJson(co_await post(QStringLiteral("/api/translate"), body));
}

QCoro::Task<Translation> translatePhoto(QString imageBase64, std::optional<QString> direction) {
    QJsonObject body{{QStringLiteral("image"), imageBase64}};
    if (direction)
        body.insert(QStringLiteral("direction"), *direction);
    co_return Translation::fromJson(co_await post(QStringLiteral("/api/vision"), body));
}

QCoro::Task<ReadResult> analyseText(QString text) {
    const QJsonObject body{{QStringLiteral("text"), text}};
    // This is the only call in this file that uses Token::WhenStored, so it still goes out when no
    // token is stored.
    co_return ReadResult::fromJson(co_await client()._send(
        QStringLiteral("POST"), QStringLiteral("/api/read"), body, ApiClient::Token::WhenStored));
}

QCoro::Task<QList<Scenario>> fetchScenarios(QString course) {
    // Passing true means a device without a stored token gets notPaired (401) before any request.
    const QJsonObject answer = co_await get(QStringLiteral("/api/coach/scenarios?course=") + course, true);
    co_return Scenario::listFromJson(answer.value(QLatin1String("scenarios")));
}

QCoro::Task<CoachTurn> coachStart(QString course, QString scenario, QString level) {
    // "start" marks the opening turn. settings().ui is read each time a call is made, so a
    // language change applies to the next turn.
    const QJsonObject body{{QStringLiteral("course"), course},
                           {QStringLiteral("scenario"), scenario},
                           {QStringLiteral("level"), level},
                           {QStringLiteral("start"), true},
                           {QStringLiteral("ui"), settings().ui}};
    co_return CoachTurn::fromJson(co_await post(QStringLiteral("/api/coach"), body, true));
}

QCoro::Task<CoachTurn> coachSay(QString course, QString scenario, QString level, QString message) {
    const QJsonObject body{{QStringLiteral("course"), course},
                           {QStringLiteral("scenario"), scenario},
                           {QStringLiteral("level"), level},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("ui"), settings().ui}};
    // This is the same endpoint as coachStart, with "message" in place of "start".
    co_return CoachTurn::fromJson(co_await post(QStringLiteral("/api/coach"), body, true));
}

QCoro::Task<QString> coachStop() {
    // The stop request carries neither course nor scenario, only the flag and the interface
    // language.
    const QJsonObject body{{QStringLiteral("stop"), true}, {QStringLiteral("ui"), settings().ui}};
    const QJsonObject answer = co_await post(QStringLiteral("/api/coach"), body, true);
    const QJsonValue recap = answer.value(QLatin1String("recap"));
    // Any non-string recap becomes an empty string here instead of throwing.
    co_return recap.isString() ? recap.toString() : QString();
}

QCoro::Task<QList<UnitStat>> fetchUnits(QString course) {
    // The course is appended unencoded, and the call requires a stored token.
    const QJsonObject answer = co_await get(QStringLiteral("/api/units?course=") + course, true);
    co_return UnitStat::listFromJson(answer.value(QLatin1String("units")));
}

} // namespace tovira::api
