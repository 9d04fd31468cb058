#include "api_client.h"

#include "buildconfig.h"
#include "data/later_ptr.h"
#include "data/store/device_token.h"
#include "gzip_body.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTimer>

namespace tovira::api {

namespace {

// Errors below the HTTP layer (the connection, a proxy, a cut transfer): no usable answer. The
// others stand for HTTP statuses, which the caller reads itself.
bool isReceiveFailure(QNetworkReply::NetworkError error) {
    return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolFailure;
}

// The body as sent, decompressed here rather than by the network layer, which takes a gzip
// stream cut short for a whole one. None when it cannot be decoded.
std::optional<QByteArray> decoded(const QNetworkReply& reply, const QByteArray& body) {
    const QByteArray encoding = reply.rawHeader(QByteArrayLiteral("Content-Encoding")).trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity")
        return body;
    if (encoding == "gzip" || encoding == "x-gzip")
        return gunzip(body, ApiClient::kMaxBody);
    return std::nullopt;
}

// The body of an answer as a JSON object: anything else (empty, invalid UTF-8 or JSON, an
// array or a plain value) is an empty object.
QJsonObject decodeAnswer(const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : QJsonObject();
}

// The error for a non-200 answer: the body's "error" text, or "HTTP <status>". A redirect is
// never followed (a POST would be re-sent as a GET without its body), so it is an error too.
ApiException errorFor(int status, const QByteArray& body) {
    const QJsonValue error = decodeAnswer(body).value(QLatin1String("error"));
    if (error.isString() && (status < 300 || status >= 400))
        return {status, error.toString()};
    return {status, QStringLiteral("HTTP %1").arg(status)};
}

} // namespace

ApiClient& ApiClient::instance() {
    // Never destroyed: a network manager torn down after the application object crashes at exit.
    static auto* client = new ApiClient(QString::fromUtf8(buildconfig::serverUrl), Limits{});
    return *client;
}

ApiClient::ApiClient(QString baseUrl, Limits limits)
    : m_baseUrl(std::move(baseUrl))
    , m_limits(limits) {}

QNetworkRequest ApiClient::_request(const QString& path) const {
    QNetworkRequest request(QUrl::fromEncoded((m_baseUrl + path).toUtf8()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Asked for by name, so the network layer hands the body over as it came (see decoded()).
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("gzip"));
    return request;
}

QCoro::Task<QJsonObject> ApiClient::_send(QString method, QString path, std::optional<QJsonObject> body,
                                          bool auth) {
    co_return co_await _send(std::move(method), std::move(path), std::move(body),
                             auth ? Token::Required : Token::None);
}

QCoro::Task<QJsonObject> ApiClient::_send(QString method, QString path, std::optional<QJsonObject> body,
                                          Token token) {
    const QByteArray answer = co_await _call(std::move(method), std::move(path), std::move(body), token);
    co_return decodeAnswer(answer);
}

QCoro::Task<OrderedJson> ApiClient::_sendOrdered(QString method, QString path, Token token) {
    const QByteArray answer = co_await _call(std::move(method), std::move(path), std::nullopt, token);
    std::optional<OrderedJson> value = parseOrdered(answer);
    if (!value || !value->is_object())
        co_return OrderedJson::object();
    co_return std::move(*value);
}

QCoro::Task<QByteArray> ApiClient::_call(QString method, QString path, std::optional<QJsonObject> body,
                                         Token token) {
    QNetworkRequest request = _request(path);
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (token != Token::None) {
        const std::optional<QString> stored = co_await deviceToken();
        if (isPaired(stored))
            request.setRawHeader(QByteArrayLiteral("x-device-token"), stored->toUtf8());
        else if (token == Token::Required)
            throw ApiException::notPaired();
    }
    QByteArray payload;
    if (method == u"POST")
        payload = QJsonDocument(body.value_or(QJsonObject())).toJson(QJsonDocument::Compact);
    Answer answer = co_await _exchange(request, method.toLatin1(), payload, nullptr, m_limits.request);
    if (answer.status != 200)
        throw errorFor(answer.status, answer.body);
    co_return std::move(answer.body);
}

QCoro::Task<bool> ApiClient::checkToken(QString code) {
    QNetworkRequest request = _request(QStringLiteral("/api/progress"));
    request.setRawHeader(QByteArrayLiteral("x-device-token"), code.toUtf8());
    try {
        const Answer answer = co_await _exchange(request, "GET", {}, nullptr, m_limits.tokenCheck);
        co_return answer.status == 200;
    } catch (const ApiException&) {
        co_return false;
    }
}

QCoro::Task<QJsonObject> ApiClient::upload(QString path, QHttpMultiPart* form) {
    QNetworkRequest request = _request(path);
    const std::optional<QString> token = co_await deviceToken();
    if (isPaired(token))
        request.setRawHeader(QByteArrayLiteral("x-device-token"), token->toUtf8());
    const Answer answer = co_await _exchange(request, "POST", {}, form, m_limits.upload);
    if (answer.status != 200)
        throw errorFor(answer.status, answer.body);
    co_return decodeAnswer(answer.body);
}

QCoro::Task<ApiClient::Answer> ApiClient::_exchange(QNetworkRequest request, QByteArray method,
                                                    QByteArray body, QHttpMultiPart* form,
                                                    std::chrono::milliseconds limit) {
    LaterPtr<QNetworkReply> reply;
    if (form)
        reply.reset(m_network.post(request, form));
    else if (method == "POST")
        reply.reset(m_network.post(request, body));
    else
        reply.reset(m_network.get(request));
    if (form)
        form->setParent(reply.get());

    // The body is taken as it arrives, so an answer larger than the client takes is stopped
    // there instead of being held whole first.
    QByteArray received;
    bool tooLarge = false;
    QNetworkReply* raw = reply.get();
    const QMetaObject::Connection reading =
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, &received, &tooLarge] {
            received += raw->readAll();
            if (received.size() > kMaxBody && !tooLarge) {
                tooLarge = true;
                raw->abort();
            }
        });

    // The limit covers the whole exchange, up to the last byte of the answer. A coarse timer
    // may fire up to 5% early or late; this one keeps to the millisecond.
    bool timedOut = false;
    QTimer limiter;
    limiter.setTimerType(Qt::PreciseTimer);
    limiter.setSingleShot(true);
    QObject::connect(&limiter, &QTimer::timeout, raw, [raw, &timedOut] {
        timedOut = true;
        raw->abort();
    });
    limiter.start(limit);
    co_await qCoro(raw).waitForFinished();
    limiter.stop();
    QObject::disconnect(reading);
    if (timedOut || tooLarge)
        throw ApiException::noConnection();
    received += raw->readAll();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isReceiveFailure(raw->error()) || !status.isValid() || received.size() > kMaxBody)
        throw ApiException::noConnection();
    const std::optional<QByteArray> content = decoded(*raw, received);
    if (!content)
        throw ApiException::noConnection();
    co_return Answer{status.toInt(), *content};
}

QString encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!~*'()")));
}

} // namespace tovira::api
