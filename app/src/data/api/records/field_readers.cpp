/*
 * Provides the field readers used by the records. _textOrEmpty reads loosely. The strict readers
 * share `present`, which treats absent and null alike, and throw RecordTypeError naming the key
 * when a value is present with the wrong kind. `n` is `pctOf` with 0 for absence, so both accept
 * and reject the same values.
 */
#include "field_readers.h"

#include "data/api/conversions.h"
#include "data/json_text.h"
#include "record_type_error.h"

namespace tovira::api {

QString _textOrEmpty(const QJsonObject& o, QStringView key) {
    return _s(o.value(key)).value_or(QString());
}

} // namespace tovira::api

namespace tovira::api::strict {

namespace {

// The value under `key`, none when absent or null.
std::optional<QJsonValue> present(const QJsonObject& o, QStringView key) {
    const QJsonValue value = o.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value;
}

} // namespace

// A present value of another kind is not converted: {"title":5} throws instead of giving "5".
QString text(const QJsonObject& o, QStringView key, const QString& fallback) {
    const auto value = present(o, key);
    if (!value)
        return fallback;
    if (!value->isString())
        throw RecordTypeError(key.toString());
    return value->toString();
}

std::optional<int> pctOf(const QJsonObject& o, QStringView key) {
    const auto value = present(o, key);
    if (!value)
        return std::nullopt;
    const auto number = jsonInt(*value);
    // Only a present value that jsonInt cannot read throws. Absence or null has already returned
    // none.
    if (!number)
        throw RecordTypeError(key.toString());
    return number;
}

int n(const QJsonObject& o, QStringView key) {
    return pctOf(o, key).value_or(0);
}

QJsonObject object(const QJsonObject& o, QStringView key) {
    const auto value = present(o, key);
    if (!value)
        return {};
    // An absent "counts" or "totals" gives an empty object, so every reader applied to it falls
    // back to its default.
    if (!value->isObject())
        throw RecordTypeError(key.toString());
    return value->toObject();
}

} // namespace tovira::api::strict
