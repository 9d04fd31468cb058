/*
 * Turns loose JSON values from server answers into object lists, text lists and optional texts,
 * and treats any unexpected kind as empty or none instead of failing.
 */
#include "conversions.h"

#include "data/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tovira::api {

QList<QJsonObject> _list(const QJsonValue& value) {
    QList<QJsonObject> objects;
    for (const QJsonValue& element : value.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

QStringList _decodeList(const QJsonValue& value) {
    QJsonArray array;
    if (value.isArray()) {
        array = value.toArray();
    } else if (value.isString() && !value.toString().trimmed().isEmpty()) {
        // QJsonDocument::array() is empty when the text parses to anything but an array, so broken
        // JSON or a plain value inside the string gives an empty list.
        array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    }
    QStringList texts;
    texts.reserve(array.size());
    for (const QJsonValue& element : array)
        texts.append(jsonText(element));
    return texts;
}

std::optional<QString> _s(const QJsonValue& value) {
    // Absent and null are caught before jsonText, so neither turns into a text.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    QString text = jsonText(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace tovira::api
