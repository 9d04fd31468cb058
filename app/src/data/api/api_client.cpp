#include "api_client.h"

#include "buildconfig.h"
#include "data/store/device_token.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QStringDecoder>
#include <memory>

namespace tovira::api {

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Errors below the HTTP layer (the connection, a proxy, a cut transfer): no usable answer.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// The body of an answer as a JSON object: anything else (empty, invalid UTF-8 or JSON, an
// array or a plain value) is an empty object.
QJsonObject decodeAnswer(const QByteArray& body) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

// The error for a non-200 answer: the body's "error" text, or "HTTP <status>".
ApiException errorFor(int status, const QJsonObject& answer) {
    const QJsonValue error = answer.value(QLatin1String("error"));
    if (error.isString())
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
    , m_limits(limits) {
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QNetworkRequest ApiClient::_request(const QString& path) const {
    return QNetworkRequest(QUrl::fromEncoded((m_baseUrl + path).toUtf8()));
}

QCoro::Task<QJsonObject> ApiClient::_send(QString method, QString path, std::optional<QJsonObject> body,
                                          bool auth) {
    QNetworkRequest request = _request(path);
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (auth) {
        const std::optional<QString> token = co_await deviceToken();
        if (!isPaired(token))
            throw ApiException::notPaired();
        request.setRawHeader(QByteArrayLiteral("x-device-token"), token->toUtf8());
    }
    QByteArray payload;
    if (method == u"POST")
        payload = QJsonDocument(body.value_or(QJsonObject())).toJson(QJsonDocument::Compact);
    const Answer answer = co_await _exchange(request, method.toLatin1(), payload, nullptr, m_limits.request);
    if (answer.status != 200)
        throw errorFor(answer.status, answer.object);
    co_return answer.object;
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
        throw errorFor(answer.status, answer.object);
    co_return answer.object;
}

QCoro::Task<ApiClient::Answer> ApiClient::_exchange(QNetworkRequest request, QByteArray method,
                                                    QByteArray body, QHttpMultiPart* form,
                                                    std::chrono::milliseconds limit) {
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (form)
        reply.reset(m_network.post(request, form));
    else if (method == "POST")
        reply.reset(m_network.post(request, body));
    else
        reply.reset(m_network.get(request));
    if (form)
        form->setParent(reply.get());

    // The limit covers the whole exchange, up to the last byte of the answer.
    const bool finished = co_await qCoro(reply.get()).waitForFinished(limit);
    if (!finished) {
        reply->abort();
        throw ApiException::noConnection();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportError(reply->error()) || !status.isValid())
        throw ApiException::noConnection();
    co_return Answer{status.toInt(), decodeAnswer(reply->readAll())};
}

QString encodeComponent(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!~*'()")));
}

} // namespace tovira::api
