#pragma once

#include "api_exception.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QUrl>
#include <chrono>
#include <optional>

class QHttpMultiPart;

namespace tovira::api {

// The request frame through which the app talks to its server: the URL, the JSON and device
// token headers, the time limit on the whole exchange, the decoding of the answer and the one
// error type.
class ApiClient {
public:
    struct Limits {
        std::chrono::milliseconds request{25'000};
        std::chrono::milliseconds tokenCheck{15'000};
        std::chrono::milliseconds upload{45'000};
    };

    // The process-wide client, on the build-time server URL.
    static ApiClient& instance();

    ApiClient(QString baseUrl, Limits limits);

    [[nodiscard]] const QString& baseUrl() const { return m_baseUrl; }
    // Tests point the process-wide client at a server of their own.
    void setBaseUrl(QString baseUrl) { m_baseUrl = std::move(baseUrl); }

    // Sends one request and answers the response object. path holds the query already encoded.
    QCoro::Task<QJsonObject> _send(QString method, QString path, std::optional<QJsonObject> body = {},
                                   bool auth = false);

    // Whether the server knows the code as a device token. Never throws.
    QCoro::Task<bool> checkToken(QString code);

    // A multipart upload with the token header when one is stored; answers the response object.
    QCoro::Task<QJsonObject> upload(QString path, QHttpMultiPart* form);

private:
    struct Answer {
        int status = 0;
        QJsonObject object;
    };
    QCoro::Task<Answer> _exchange(QNetworkRequest request, QByteArray method, QByteArray body,
                                  QHttpMultiPart* form, std::chrono::milliseconds limit);
    [[nodiscard]] QNetworkRequest _request(const QString& path) const;

    QString m_baseUrl;
    Limits m_limits;
    QNetworkAccessManager m_network;
};

// A query value percent-encoded as a URI component (only letters, digits and -_.!~*'() stay).
[[nodiscard]] QString encodeComponent(const QString& value);

} // namespace tovira::api
