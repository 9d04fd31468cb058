#pragma once

#include "tenses.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tovira::api {

// One numbered sense of a dictionary article.
struct Meaning {
    QString trans{};
    std::optional<QString> note{};

    [[nodiscard]] static Meaning fromJson(const QJsonObject& object);
    bool operator==(const Meaning&) const = default;
};

// A typical word combination with its translation.
struct Collocation {
    QString t{};
    QString trans{};

    [[nodiscard]] static Collocation fromJson(const QJsonObject& object);
    bool operator==(const Collocation&) const = default;
};

// A quotation from literature with its source (author, work).
struct Quote {
    QString text{};
    QString src{};

    [[nodiscard]] static Quote fromJson(const QJsonObject& object);
    bool operator==(const Quote&) const = default;
};

// A line from real texts; `tag` is a comma-separated list of labels such as "pre-reform" or "br".
struct CorpusLine {
    QString t{};
    std::optional<QString> tag{};

    [[nodiscard]] static CorpusLine fromJson(const QJsonObject& object);
    bool operator==(const CorpusLine&) const = default;
};

// A dictionary article about one word. Reading never fails on a field: wrong kinds of values are
// skipped or turned into text. The object it was read from is kept whole in `source`, as compact
// JSON text with its keys in their order, so a card writes it back as it came, with the keys this
// version does not know.
struct Entry {
    QByteArray source{};
    QList<Meaning> meanings{};
    QStringList synonyms{};
    QList<Collocation> collocations{};
    std::optional<QString> grammar{};
    // Verb forms by tense, in the article's order; tenses without forms are left out.
    Tenses conj{};
    QList<Quote> lit{};
    QList<CorpusLine> corpus{};

    // An object, or a text holding the JSON of one; none for anything else and for an article
    // that carries nothing. Only the text form keeps the order of the keys.
    [[nodiscard]] static std::optional<Entry> tryParse(const QJsonValue& value);
    // The same from a value parsed keeping its key order (an answer of the server).
    [[nodiscard]] static std::optional<Entry> tryParse(const nlohmann::ordered_json& value);
    [[nodiscard]] bool isEmpty() const;
    // The same article with its "conj" replaced (in place when it had one), read again.
    [[nodiscard]] std::optional<Entry> withConj(const QByteArray& conjJson) const;

    bool operator==(const Entry&) const = default;
};

} // namespace tovira::api
