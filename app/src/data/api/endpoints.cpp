/*
 * Builds the deck, review, lookup, device and speech calls on the process-wide ApiClient. Calls
 * that return cards use _sendOrdered, and cardFrom turns each card into a QJsonObject but puts its
 * "entry" back as ordered JSON text, so the article keeps its key order. The other calls read
 * plain QJsonObject answers from _send. transcribe builds a multipart form and passes it to
 * upload, where _exchange makes the reply its parent.
 */
#include "endpoints.h"

#include "api_client.h"
#include "conversions.h"
#include "records/record_type_error.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>

namespace tovira::api {

namespace {

ApiClient& client() {
    return ApiClient::instance();
}

QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// A missing key gives a static null value, never end(), so callers can test is_object() or
// is_array() straight away, and the reference stays valid after the call.
const OrderedJson& member(const OrderedJson& object, const char* key) {
    static const OrderedJson missing;
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

// A card of an answer. Its article goes on as JSON text, which keeps the order of its keys.
std::optional<DeckCard> cardFrom(const OrderedJson& value) {
    // An absent, null or array "card" gives no card rather than an error.
    if (!value.is_object())
        return std::nullopt;
    QJsonObject object = toQJson(value).toObject();
    // toQJson loses key order, so this replaces the converted entry object with its ordered text.
    if (const OrderedJson& entry = member(value, "entry"); entry.is_object())
        object.insert(QStringLiteral("entry"), QString::fromUtf8(orderedText(entry)));
    return DeckCard::fromJson(object);
}

} // namespace

QCoro::Task<QList<DeckCard>> fetchDeck(QString course) {
    // With the token the server includes the account's own cards.
    const OrderedJson answer = co_await client()._sendOrdered(
        QStringLiteral("GET"), QStringLiteral("/api/deck?course=") + course + QStringLiteral("&limit=2000"),
        ApiClient::Token::WhenStored);
    QList<DeckCard> cards;
    // A missing or non-array "cards" gives an empty deck, and elements that cardFrom turns down
    // are skipped, not fatal.
    if (const OrderedJson& list = member(answer, "cards"); list.is_array())
        for (const OrderedJson& element : list)
            if (auto card = cardFrom(element))
                cards.append(std::move(*card));
    co_return cards;
}

QCoro::Task<NextCard> fetchNext(QString course) {
    const OrderedJson answer = co_await client()._sendOrdered(
        QStringLiteral("GET"), QStringLiteral("/api/next?course=") + course, ApiClient::Token::Required);
    NextCard next;
    next.card = cardFrom(member(answer, "card"));
    // Only a literal JSON true counts: "isNew": 1 or "isNew": "true" gives false, and so does any
    // answer without a card.
    next.isNew = next.card && member(answer, "isNew") == OrderedJson(true);
    co_return next;
}

QCoro::Task<std::optional<QString>> postAnswer(QString id, int grade, QString exercise, QString answerId) {
    // Built before the co_await: GCC 12 mis-compiles an initializer list inside its operand.
    QJsonObject body{{QStringLiteral("card_id"), id},
                     {QStringLiteral("grade"), grade},
                     {QStringLiteral("exercise"), exercise}};
    if (!answerId.isEmpty())
        body.insert(QStringLiteral("answer_id"), answerId);
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("POST"), QStringLiteral("/api/answer"), body, true);
    // An absent, null or blank "due" gives none.
    co_return _s(answer.value(QLatin1String("due")));
}

QCoro::Task<QString> addMine(QString term, QString trans, QString course) {
    const QJsonObject body{
        {QStringLiteral("term"), term}, {QStringLiteral("trans"), trans}, {QStringLiteral("course"), course}};
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("POST"), QStringLiteral("/api/mine"), body, true);
    // A missing or blank id gives an empty string instead of throwing.
    co_return _s(answer.value(QLatin1String("id"))).value_or(QString());
}

QCoro::Task<std::optional<DeckCard>> lookupWord(QString q) {
    const OrderedJson answer = co_await client()._sendOrdered(
        QStringLiteral("GET"), QStringLiteral("/api/lookup?q=") + encodeComponent(q));
    std::optional<DeckCard> card = cardFrom(member(answer, "card"));
    const OrderedJson& conj = member(answer, "conj");
    // The conjugation is merged only when the card has an entry and "conj" is an object; if
    // withConj gives none, the card is returned as it came.
    if (card && card->entry && conj.is_object())
        if (std::optional<Entry> withConj = card->entry->withConj(orderedText(conj)))
            co_return card->withEntry(*withConj);
    co_return card;
}

QCoro::Task<QJsonObject> fetchStatsJson() {
    // auth true means Token::Required: with no stored token, notPaired is thrown before any
    // request is made.
    co_return co_await client()._send(QStringLiteral("GET"), QStringLiteral("/api/stats"), {}, true);
}

QCoro::Task<QString> createDevice(QStringList courses) {
    // The list is sent as one comma-joined text, for example {"pt","es"} becomes "pt,es"; the call
    // carries no token.
    const QJsonObject body{{QStringLiteral("courses"), courses.join(u',')}};
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("POST"), QStringLiteral("/api/device"), body);
    // Stored trimmed: blanks alone would be an empty token, the device unpaired.
    const QString token = text(answer, "token").trimmed();
    // A missing or non-string "token" also ends here, because text() gives an empty string for
    // anything but a string.
    if (token.isEmpty())
        throw ApiException(502, QStringLiteral("no token returned"));
    co_return token;
}

QCoro::Task<bool> checkToken(QString code) {
    co_return co_await client().checkToken(code);
}

QCoro::Task<QString> transcribe(QString file, QString language) {
    // The form is a raw pointer: it is deleted here if the file fails to open, and otherwise
    // _exchange makes it a child of the reply.
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart languagePart;
    languagePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"language\""));
    languagePart.setBody(language.toUtf8());
    form->append(languagePart);

    QFile recording(file);
    if (!recording.open(QIODevice::ReadOnly)) {
        delete form;
        // An unreadable recording is reported like a lost connection, with status 0.
        throw ApiException::noConnection();
    }
    QHttpPart audioPart;
    // Quotes are removed so that the name cannot close the filename parameter early; for example
    // a"b.wav is sent as ab.wav.
    const QString name = QFileInfo(file).fileName().remove(u'"');
    audioPart.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"audio\"; filename=\"%1\"").arg(name));
    audioPart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    // The whole recording is read into memory, and the part's Content-Length comes from its size.
    const QByteArray bytes = recording.readAll();
    audioPart.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    audioPart.setBody(bytes);
    form->append(audioPart);

    const QJsonObject answer = co_await client().upload(QStringLiteral("/api/transcribe"), form);
    const QJsonValue heard = answer.value(QLatin1String("text"));
    // An absent or null "text" gives an empty string; a number, array or object throws
    // RecordTypeError naming the field.
    if (!heard.isUndefined() && !heard.isNull() && !heard.isString())
        throw RecordTypeError(QStringLiteral("text"));
    co_return heard.toString().trimmed();
}

} // namespace tovira::api
