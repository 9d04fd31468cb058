#pragma once

#include "api_exception.h"
#include "data/ordered_json.h"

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

    // The largest answer body the client takes; a larger one counts as no answer.
    static constexpr qint64 kMaxBody = 32 * 1024 * 1024;

    // Whether a call carries the device token: always (none stored is a 401 without a request),
    // never, or only when one is stored.
    enum class Token { None, Required, WhenStored };

    // Sends one request and answers the response object. path holds the query already encoded.
    QCoro::Task<QJsonObject> _send(QString method, QString path, std::optional<QJsonObject> body = {},
                                   bool auth = false);
    QCoro::Task<QJsonObject> _send(QString method, QString path, std::optional<QJsonObject> body,
                                   Token token);
    // The same exchange, answering the whole body with its objects' keys in document order (an
    // empty object when the body is not a JSON object).
    QCoro::Task<OrderedJson> _sendOrdered(QString method, QString path, Token token = Token::None);

    // Whether the server knows the code as a device token. Never throws.
    QCoro::Task<bool> checkToken(QString code);

    // A multipart upload with the token header when one is stored; answers the response object.
    QCoro::Task<QJsonObject> upload(QString path, QHttpMultiPart* form);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    // A 200 answer's body; throws the ApiException of any other outcome.
    QCoro::Task<QByteArray> _call(QString method, QString path, std::optional<QJsonObject> body, Token token);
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
