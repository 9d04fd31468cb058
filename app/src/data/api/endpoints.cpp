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

} // namespace

QCoro::Task<QList<DeckCard>> fetchDeck(QString course) {
    const QJsonObject answer = co_await client()._send(
        QStringLiteral("GET"), QStringLiteral("/api/deck?course=") + course + QStringLiteral("&limit=2000"));
    QList<DeckCard> cards;
    for (const QJsonObject& object : _list(answer.value(QLatin1String("cards"))))
        if (auto card = DeckCard::fromJson(object))
            cards.append(std::move(*card));
    co_return cards;
}

QCoro::Task<NextCard> fetchNext(QString course) {
    const QJsonObject answer = co_await client()._send(
        QStringLiteral("GET"), QStringLiteral("/api/next?course=") + course, {}, true);
    NextCard next;
    if (const QJsonValue card = answer.value(QLatin1String("card")); card.isObject()) {
        next.card = DeckCard::fromJson(card.toObject());
        next.isNew = next.card && answer.value(QLatin1String("isNew")) == QJsonValue(true);
    }
    co_return next;
}

QCoro::Task<std::optional<QString>> postAnswer(QString id, int grade, QString exercise) {
    // Built before the co_await: GCC 12 mis-compiles an initializer list inside its operand.
    const QJsonObject body{{QStringLiteral("card_id"), id},
                           {QStringLiteral("grade"), grade},
                           {QStringLiteral("exercise"), exercise}};
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("POST"), QStringLiteral("/api/answer"), body, true);
    co_return _s(answer.value(QLatin1String("due")));
}

QCoro::Task<QString> addMine(QString term, QString trans, QString course) {
    const QJsonObject body{
        {QStringLiteral("term"), term}, {QStringLiteral("trans"), trans}, {QStringLiteral("course"), course}};
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("POST"), QStringLiteral("/api/mine"), body, true);
    co_return _s(answer.value(QLatin1String("id"))).value_or(QString());
}

QCoro::Task<std::optional<DeckCard>> lookupWord(QString q) {
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("GET"), QStringLiteral("/api/lookup?q=") + encodeComponent(q));
    const QJsonValue cardValue = answer.value(QLatin1String("card"));
    if (!cardValue.isObject())
        co_return std::nullopt;
    std::optional<DeckCard> card = DeckCard::fromJson(cardValue.toObject());
    const QJsonValue conj = answer.value(QLatin1String("conj"));
    if (card && card->entry && conj.isObject()) {
        QJsonObject source = card->entry->source;
        source.insert(QStringLiteral("conj"), conj);
        if (std::optional<Entry> withConj = Entry::tryParse(source))
            co_return card->withEntry(*withConj);
    }
    co_return card;
}

QCoro::Task<QJsonObject> fetchStatsJson() {
    co_return co_await client()._send(QStringLiteral("GET"), QStringLiteral("/api/stats"), {}, true);
}

QCoro::Task<QString> createDevice(QStringList courses) {
    const QJsonObject body{{QStringLiteral("courses"), courses.join(u',')}};
    const QJsonObject answer =
        co_await client()._send(QStringLiteral("POST"), QStringLiteral("/api/device"), body);
    const QString token = text(answer, "token");
    if (token.isEmpty())
        throw ApiException(502, QStringLiteral("no token returned"));
    co_return token;
}

QCoro::Task<bool> checkToken(QString code) {
    co_return co_await client().checkToken(code);
}

QCoro::Task<QString> transcribe(QString file, QString language) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart languagePart;
    languagePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"language\""));
    languagePart.setBody(language.toUtf8());
    form->append(languagePart);

    QFile recording(file);
    if (!recording.open(QIODevice::ReadOnly)) {
        delete form;
        throw ApiException::noConnection();
    }
    QHttpPart audioPart;
    const QString name = QFileInfo(file).fileName().remove(u'"');
    audioPart.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"audio\"; filename=\"%1\"").arg(name));
    audioPart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    const QByteArray bytes = recording.readAll();
    audioPart.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    audioPart.setBody(bytes);
    form->append(audioPart);

    const QJsonObject answer = co_await client().upload(QStringLiteral("/api/transcribe"), form);
    const QJsonValue heard = answer.value(QLatin1String("text"));
    if (!heard.isUndefined() && !heard.isNull() && !heard.isString())
        throw RecordTypeError(QStringLiteral("text"));
    co_return heard.toString().trimmed();
}

} // namespace tovira::api
