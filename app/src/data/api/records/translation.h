#pragma once

#include "data/json_writer.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The translator's records. Plain text fields must be texts or null when present; another kind
// throws RecordTypeError. Optional texts are read loosely: any value becomes its trimmed text.
namespace tovira::api {

// One correction of the learner's own text.
struct Correction {
    QString wrong{};
    QString right{};
    QString why{};

    [[nodiscard]] static Correction fromJson(const QJsonObject& object);
    bool operator==(const Correction&) const = default;
};

// A place where Brazilian Portuguese says it differently.
struct BrDiff {
    QString pt{};
    QString br{};
    QString gloss{};

    [[nodiscard]] static BrDiff fromJson(const QJsonObject& object);
    bool operator==(const BrDiff&) const = default;
};

// The answer of a translation, typed or from a photo.
struct Translation {
    QString source{};
    // From code, "->", to code, such as "pt->en".
    QString direction{};
    QString translation{};
    std::optional<QString> correctedSource{};
    QList<Correction> corrections{};
    std::optional<QString> literal{};
    // The JSON key "register"; the word itself is reserved in C++.
    std::optional<QString> register_{};
    QList<BrDiff> brDiff{};
    std::optional<QString> note{};

    [[nodiscard]] static Translation fromJson(const QJsonObject& object);
    bool operator==(const Translation&) const = default;
};

// One entry of the translation history.
struct PastTranslation {
    QString src{};
    QString tr{};
    QString dir{};

    [[nodiscard]] static PastTranslation fromJson(const QJsonObject& object);
    // Exactly the keys "src", "tr" and "dir", in that order.
    [[nodiscard]] OrderedObject toJson() const;
    bool operator==(const PastTranslation&) const = default;
};

} // namespace tovira::api
