#pragma once

#include "data/ordered_json.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QtGlobal>

namespace tovira::test {

// The object written as JSON text. Malformed test data stops the test rather than reading as {}.
inline QJsonObject jsonObject(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("test data is not a JSON object: %s", json.constData());
    return document.object();
}

// Any JSON value written as text; the empty text stands for a missing value.
inline QJsonValue jsonValue(const QByteArray& json) {
    if (json.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    return jsonObject("{\"v\": " + json + "}").value(QLatin1String("v"));
}

// The JSON text parsed keeping its key order, as the server client reads answers.
inline OrderedJson ordered(const QByteArray& json) {
    const auto value = parseOrdered(json);
    if (!value)
        qFatal("test data is not JSON: %s", json.constData());
    return *value;
}

inline OrderedJson ordered(const QJsonObject& object) {
    return ordered(QJsonDocument(object).toJson());
}

} // namespace tovira::test
