#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace tovira {

// The text form of any JSON value: texts as they are, whole numbers without a fraction,
// booleans and null by name, arrays and objects as compact JSON.
[[nodiscard]] QString jsonText(const QJsonValue& value);

// A JSON number truncated toward zero and held inside the int range; none for other values.
[[nodiscard]] std::optional<int> jsonInt(const QJsonValue& value);

} // namespace tovira
