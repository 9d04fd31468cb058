#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>

// One answer of the server as a test looks at it.
struct Reply {
    int status = 0; // 0: no answer
    QByteArray body;
    QByteArray contentType;
    QJsonObject json; // the body when it is a JSON object
    bool isJsonObject = false;

    [[nodiscard]] QString error() const { return json.value("error").toString(); }
};

// The first object of `items` whose `key` is `value`; an empty object when none is.
QJsonObject objectWhere(const QJsonArray& items, const QString& key, const QString& value);

// Blocking HTTP calls over real sockets, for tests.
class HttpClient {
public:
    explicit HttpClient(QString baseUrl);

    Reply get(const QString& path, const QByteArray& token = {});
    Reply post(const QString& path, const QByteArray& body, const QByteArray& token = {},
               const QByteArray& contentType = "application/json");
    Reply postJson(const QString& path, const QJsonObject& body, const QByteArray& token = {});

    // A new account for `courses` ("pt", "pt,en"); its device token.
    QByteArray createAccount(const QString& courses = QStringLiteral("pt"));
    // Answers a card; the answer object.
    QJsonObject answer(const QByteArray& token, const QString& cardId, int grade,
                       const QString& exercise = QStringLiteral("app_term_trans"));

    // Points the client at a restarted server, dropping the connections to the old one.
    void setBaseUrl(const QString& baseUrl);

private:
    Reply send(const QByteArray& method, const QString& path, const QByteArray& body, const QByteArray& token,
               const QByteArray& contentType = {});

    QString m_baseUrl;
    QNetworkAccessManager m_network;
};
