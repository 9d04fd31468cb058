#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

namespace tovira {

// Why a picture could not be picked ("no camera found", access refused), fit to show.
class PhotoPickError : public std::exception {
public:
    explicit PhotoPickError(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString()) {}
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The platform's picture picker: the camera or the picture library.
class PhotoPicker : public QObject {
    Q_OBJECT
public:
    // What every pick asks for: the picture scaled down to at most this wide, kept as JPEG of
    // this quality (0 to 100).
    struct Options {
        int maxWidth = 1600;
        int quality = 85;
    };

    using QObject::QObject;
    // A file holding the picked picture, or none when the user cancels. Throws PhotoPickError.
    virtual QCoro::Task<std::optional<QString>> pick(bool camera, Options options) = 0;
};

} // namespace tovira
