/*
 * Reads JSON text into nlohmann values that keep object keys in order, writes them back as compact
 * text, and converts them to Qt JSON. parseOrdered scans the raw bytes with nestedTooDeep before
 * parsing, so deeply nested text never reaches the recursive parser. orderedObject uses
 * parseOrdered again for an object that arrives packed inside a string. toQJson recurses once per
 * level, so it depends on the depth limit having held when the value was parsed.
 */
#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tovira {

namespace {

// Far deeper than anything the server sends; the readers and the writer of a value recurse
// once per level, so a deeper text could exhaust the stack.
constexpr int kDeepestNesting = 512;

// Counts open brackets outside strings only. Inside a string, a backslash skips the next byte, so
// an escaped quote does not end it. For example, [{"a":"]"}] peaks at depth 2, because the bracket
// inside the string is not counted.
bool nestedTooDeep(QByteArrayView text) {
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

std::optional<OrderedJson> parseOrdered(QByteArrayView text) {
    if (nestedTooDeep(text))
        return std::nullopt;
    // Exceptions are turned off here, so malformed text gives a discarded value instead of
    // throwing.
    OrderedJson value = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<OrderedJson> orderedObject(const OrderedJson& value) {
    if (value.is_object())
        return value;
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    // A string such as "{\"a\":1}" is parsed a second time. A string that holds an array or a
    // scalar gives none.
    std::optional<OrderedJson> parsed = parseOrdered(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

QByteArray orderedText(const OrderedJson& value) {
    // Replaces bytes that are not UTF-8 instead of throwing; parsed values never hold any.
    const std::string text = value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QJsonValue toQJson(const OrderedJson& value) {
    switch (value.type()) {
    case OrderedJson::value_t::object: {
        QJsonObject object;
        for (const auto& [key, member] : value.items())
            object.insert(QString::fromStdString(key), toQJson(member));
        return object;
    }
    case OrderedJson::value_t::array: {
        QJsonArray array;
        for (const auto& element : value)
            array.append(toQJson(element));
        return array;
    }
    case OrderedJson::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case OrderedJson::value_t::boolean:
        return value.get<bool>();
    case OrderedJson::value_t::number_integer:
        return QJsonValue(qint64(value.get<std::int64_t>()));
    case OrderedJson::value_t::number_unsigned:
        // QJsonValue has no unsigned 64-bit type, so unsigned numbers become doubles and lose
        // precision above 2^53.
        return QJsonValue(static_cast<double>(value.get<std::uint64_t>()));
    case OrderedJson::value_t::number_float:
        return value.get<double>();
    case OrderedJson::value_t::null:
    case OrderedJson::value_t::binary:
    case OrderedJson::value_t::discarded:
        break;
    }
    return QJsonValue::Null;
}

} // namespace tovira
