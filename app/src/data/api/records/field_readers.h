#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringView>
#include <optional>

// Field readers shared by the response records.
namespace tovira::api {

// An optional text field read with `_s`, the empty text when absent.
[[nodiscard]] QString _textOrEmpty(const QJsonObject& o, QStringView key);

} // namespace tovira::api

// Readers for fields whose JSON type is checked: an absent or null value takes the default, a value
// of another kind throws RecordTypeError.
namespace tovira::api::strict {

// A text field, or `fallback`.
[[nodiscard]] QString text(const QJsonObject& o, QStringView key, const QString& fallback = {});
// A number of an object cut toward zero, or 0.
[[nodiscard]] int n(const QJsonObject& o, QStringView key);
// A number of an object cut toward zero, or none.
[[nodiscard]] std::optional<int> pctOf(const QJsonObject& o, QStringView key);
// A nested object, or an empty one.
[[nodiscard]] QJsonObject object(const QJsonObject& o, QStringView key);

} // namespace tovira::api::strict
