#pragma once

#include "tenses.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// The verb records. Their text fields must be texts or null when present; another kind throws
// RecordTypeError.
namespace tovira::api {

// One verb of the verb list.
struct VerbRef {
    QString inf{};
    QString gloss{};

    [[nodiscard]] static VerbRef fromJson(const QJsonObject& object);
    // The object elements of the "verbs" array; verbs without an infinitive are dropped.
    [[nodiscard]] static QList<VerbRef> listFromJson(const QJsonValue& value);
    bool operator==(const VerbRef&) const = default;
};

// One reading of a conjugated form.
struct FormHit {
    QString verb{};
    QString gloss{};
    QString tense{};
    // 0 to 4 for eu, tu, ele/ela, nós, eles/elas; -1 when the form has no person.
    int person = -1;

    [[nodiscard]] static FormHit fromJson(const QJsonObject& object);
    // The object elements of the "matches" array; readings without a verb are dropped.
    [[nodiscard]] static QList<FormHit> listFromJson(const QJsonValue& value);
    bool operator==(const FormHit&) const = default;
};

// The forms of one verb, tense by tense.
struct Conjugation {
    QString verb{};
    QString gloss{};
    // The forms of each tense, in the server's order.
    Tenses tenses{};
    QString participio{};
    QString gerundio{};

    // Reads a conjugation answer, parsed keeping its key order; none when its "conj" is not an
    // object. `requested` is the verb as the caller asked for it, taken when the answer names none.
    [[nodiscard]] static std::optional<Conjugation> tryParse(const nlohmann::ordered_json& answer,
                                                             const QString& requested);
    bool operator==(const Conjugation&) const = default;
};

} // namespace tovira::api
