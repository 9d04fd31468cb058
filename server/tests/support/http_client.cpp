/*
 * Makes blocking HTTP calls to the test server. Each call goes through send, which sends the
 * request on one QNetworkAccessManager, runs a local event loop until the reply finishes or a
 * 30-second timer aborts it, and copies the status, body, content type and parsed JSON into a
 * Reply. The helpers build JSON bodies and add the device token header.
 */
#include "http_client.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr int kTimeoutMs = 30000;

} // namespace

HttpClient::HttpClient(QString baseUrl)
    : m_baseUrl(std::move(baseUrl)) {
    m_network.setProxy(QNetworkProxy::NoProxy);
}

void HttpClient::setBaseUrl(const QString& baseUrl) {
    m_baseUrl = baseUrl;
    // Kept-alive connections to the old port must not be reused for the new base URL.
    m_network.clearConnectionCache();
}

Reply HttpClient::get(const QString& path, const QByteArray& token) {
    return send("GET", path, {}, token);
}

Reply HttpClient::post(const QString& path, const QByteArray& body, const QByteArray& token,
                       const QByteArray& contentType) {
    return send("POST", path, body, token, contentType);
}

Reply HttpClient::postJson(const QString& path, const QJsonObject& body, const QByteArray& token) {
    return post(path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

QByteArray HttpClient::createAccount(const QString& courses) {
    // A reply without a token gives an empty QByteArray.
    return postJson("/api/device", {{"courses", courses}}).json.value("token").toString().toUtf8();
}

QJsonObject HttpClient::answer(const QByteArray& token, const QString& cardId, int grade,
                               const QString& exercise) {
    return postJson("/api/answer", {{"card_id", cardId}, {"grade", grade}, {"exercise", exercise}}, token)
        .json;
}

Reply HttpClient::send(const QByteArray& method, const QString& path, const QByteArray& body,
                       const QByteArray& token, const QByteArray& contentType) {
    QNetworkRequest request(QUrl(m_baseUrl + path));
    // get passes no content type, so no such header is sent.
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!token.isEmpty())
        request.setRawHeader("x-device-token", token);
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // abort also emits finished, so the loop quits whether the reply finishes or times out.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(kTimeoutMs);
    loop.exec();

    Reply out;
    // With no HTTP response, as when refused or aborted, the attribute is invalid and the status
    // is 0.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // A body that is not a JSON object leaves isJsonObject false and json empty.
    const QJsonDocument doc = QJsonDocument::fromJson(out.body);
    out.isJsonObject = doc.isObject();
    out.json = doc.object();
    // The manager owns the reply; deleteLater frees it on a later event loop run.
    reply->deleteLater();
    return out;
}

QJsonObject objectWhere(const QJsonArray& items, const QString& key, const QString& value) {
    // Values that are not strings read as empty, so searching for an empty value also matches
    // items that lack the key.
    for (const auto& item : items)
        if (item.toObject().value(key).toString() == value)
            return item.toObject();
    return {};
}
