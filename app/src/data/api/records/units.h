#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace tovira::api {

// Progress in one unit of a course. "unit" must be a text and the counts numbers when present;
// another kind throws RecordTypeError.
struct UnitStat {
    QString unit = QStringLiteral("other");
    int total = 0;
    int started = 0;
    int learned = 0;

    [[nodiscard]] static UnitStat fromJson(const QJsonObject& object);
    // The object elements of the "units" array, in the server's order.
    [[nodiscard]] static QList<UnitStat> listFromJson(const QJsonValue& value);
    bool operator==(const UnitStat&) const = default;
};

} // namespace tovira::api
