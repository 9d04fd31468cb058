#pragma once

#include <QObject>
#include <QString>

namespace tovira {

// Delivers the links the application is opened with: the one it was launched with, and those
// that arrive while it runs.
class DeepLinks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The link that launched the application, or an empty text.
    [[nodiscard]] virtual QString initialLink() const = 0;

Q_SIGNALS:
    void linkReceived(const QString& link);
};

} // namespace tovira
