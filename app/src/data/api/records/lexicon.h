#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The short dictionary records: encyclopaedia summaries, search hits and example sentences. Their
// named text fields must be texts or null when present; another kind throws RecordTypeError and
// fails the whole answer or pack being read.
namespace tovira::api {

// One encyclopaedia summary.
struct WikiEntry {
    QString lang{};
    QString title{};
    QString extract{};
    QString url{};

    // None unless the value is an object whose "extract" has text.
    [[nodiscard]] static std::optional<WikiEntry> tryParse(const QJsonValue& value);
    bool operator==(const WikiEntry&) const = default;
};

// One hit of a word search, from the server or an offline pack.
struct LexHit {
    QString term{};
    QString trans{};
    std::optional<QString> transRu{};
    std::optional<QString> transPt{};
    std::optional<QString> pos{};
    std::optional<QString> gender{};

    [[nodiscard]] static LexHit fromJson(const QJsonObject& object);
    // The object elements of an answer's hit list; hits without a term are dropped.
    [[nodiscard]] static QList<LexHit> listFromJson(const QJsonValue& value);
    bool operator==(const LexHit&) const = default;
};

// One example sentence in the course language with its translation.
struct ExamplePair {
    QString src{};
    QString dst{};

    [[nodiscard]] static ExamplePair fromJson(const QJsonObject& object);
    // The object elements of an answer's example list; pairs without a sentence are dropped.
    [[nodiscard]] static QList<ExamplePair> listFromJson(const QJsonValue& value);
    bool operator==(const ExamplePair&) const = default;
};

} // namespace tovira::api
