#pragma once

#include "data/api/conversions.h"

#include <QList>

namespace tovira::api {

// The records read with `Record::fromJson` from the object elements of a JSON array, in order,
// keeping those that `keep` accepts; anything but an array gives an empty list.
template <typename Record, typename Keep>
[[nodiscard]] QList<Record> _records(const QJsonValue& value, Keep keep) {
    QList<Record> records;
    for (const QJsonObject& element : _list(value)) {
        Record record = Record::fromJson(element);
        if (keep(record))
            records.append(std::move(record));
    }
    return records;
}

template <typename Record> [[nodiscard]] QList<Record> _records(const QJsonValue& value) {
    return _records<Record>(value, [](const Record&) { return true; });
}

} // namespace tovira::api
