#pragma once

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

} // namespace tovira::test
