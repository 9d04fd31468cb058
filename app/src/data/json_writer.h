#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QStringView>

namespace tovira {

// Compact JSON text of any value, a plain value included.
[[nodiscard]] QByteArray jsonBytes(const QJsonValue& value);

// A JSON object written with its members in the order they are added. QJsonObject sorts its
// keys, and the store's files keep the documented order of their records.
class OrderedObject {
public:
    OrderedObject& add(QStringView key, const QJsonValue& value);
    // Compact JSON text of the object.
    [[nodiscard]] QByteArray text() const;

private:
    QByteArray m_members;
};

// A JSON array of ordered objects, as compact text.
[[nodiscard]] QByteArray jsonArrayText(const QList<OrderedObject>& elements);

} // namespace tovira
