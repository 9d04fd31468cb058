/*
 * Turns JSON values into display text and into clamped ints; jsonText picks a format by type, and
 * jsonInt accepts only numbers.
 */
#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <climits>
#include <cmath>

namespace tovira {

QString jsonText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 1e15 print as integers, so 3.0 gives "3"; fractional or larger ones
        // use 17 significant digits, so 0.1 gives "0.10000000000000001".
        if (std::trunc(d) == d && std::abs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

std::optional<int> jsonInt(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = std::trunc(value.toDouble());
    if (std::isnan(d))
        return std::nullopt;
    // Out-of-range numbers clamp, so 3e9 gives INT_MAX; infinities stay infinite through trunc and
    // clamp the same way.
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}

} // namespace tovira
