#pragma once

#include <QString>
#include <exception>

namespace tovira::api {

// The one error the server client raises: the answer's status (0 when no answer arrived) and a
// message fit to show unchanged.
class ApiException : public std::exception {
public:
    ApiException(int status, QString message)
        : m_status(status)
        , m_message(std::move(message))
        , m_what(m_message.toStdString()) {}

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

    // The device is not, or no longer, paired.
    [[nodiscard]] bool isUnpaired() const { return m_status == 401 || m_status == 403; }

    static ApiException noConnection() { return {0, QStringLiteral("No connection")}; }
    static ApiException notPaired() { return {401, QStringLiteral("Not paired — send /link to the bot")}; }

private:
    int m_status;
    QString m_message;
    std::string m_what;
};

} // namespace tovira::api
