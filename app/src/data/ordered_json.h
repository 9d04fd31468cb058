#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <nlohmann/json.hpp>
#include <optional>

namespace tovira {

// JSON that keeps its objects' keys in document order, for the few readers where the server's
// order carries meaning (the tenses of a conjugation, an article written back as it came).
using OrderedJson = nlohmann::ordered_json;

// The parsed text; none when it is not JSON (invalid UTF-8 included) or nests too deep.
[[nodiscard]] std::optional<OrderedJson> parseOrdered(QByteArrayView text);
// The object held by a value: the object itself, or a text holding the JSON of one.
[[nodiscard]] std::optional<OrderedJson> orderedObject(const OrderedJson& value);
// Compact JSON text, keys in their order.
[[nodiscard]] QByteArray orderedText(const OrderedJson& value);
// The same value as Qt JSON (objects then sort their keys).
[[nodiscard]] QJsonValue toQJson(const OrderedJson& value);

} // namespace tovira
