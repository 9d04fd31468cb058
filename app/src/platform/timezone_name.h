#pragma once

#include <QObject>
#include <QString>

namespace tovira {

// The device's time-zone name (an IANA identifier such as "Europe/Lisbon").
class TimeZoneName : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] virtual QString zoneName() const = 0;
};

} // namespace tovira
