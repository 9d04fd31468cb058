/*
 * Writes JSON text by hand so that object members keep their insertion order; OrderedObject
 * gathers its members, and jsonArrayText joins finished objects.
 */
#include "json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tovira {

QByteArray jsonBytes(const QJsonValue& value) {
    // Wrapped in an array: QJsonDocument writes only objects and arrays.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Strips the wrapping brackets, so ["a"] becomes "a".
    return text.mid(1, text.size() - 2);
}

OrderedObject& OrderedObject::add(QStringView key, const QJsonValue& value) {
    // The comma goes before every member but the first, so there is no trailing comma; a key added
    // twice is written twice.
    if (!m_members.isEmpty())
        m_members += ',';
    m_members += jsonBytes(key.toString()) + ':' + jsonBytes(value);
    return *this;
}

QByteArray OrderedObject::text() const {
    return '{' + m_members + '}';
}

QByteArray jsonArrayText(const QList<OrderedObject>& elements) {
    QByteArray text = "[";
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += ',';
        text += elements[i].text();
    }
    return text + ']';
}

} // namespace tovira
