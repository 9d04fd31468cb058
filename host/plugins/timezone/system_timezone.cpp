#include "system_timezone.h"

#include <QTimeZone>

namespace tovira::host {

QString SystemTimeZone::zoneName() const {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // An empty id, or one the time-zone database does not know, gives the fixed fallback, so a
    // valid zone name is always returned.
    if (id.isEmpty() || !QTimeZone(id).isValid())
        return QStringLiteral("Europe/Lisbon");
    return QString::fromUtf8(id);
}

} // namespace tovira::host
