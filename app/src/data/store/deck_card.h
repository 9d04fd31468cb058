#pragma once

#include "data/api/records/entry.h"
#include "data/json_writer.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovira {

// One card of a course's deck, as the server hands it out.
struct DeckCard {
    QString id;
    QString course = QStringLiteral("pt");
    QString term;
    QString trans;
    std::optional<QString> transRu;
    std::optional<QString> transPt;
    std::optional<QString> pos;
    std::optional<QString> gender;
    std::optional<QString> note;
    std::optional<QString> exT;
    std::optional<QString> exTrans;
    std::optional<QString> audio;
    std::optional<QString> unit;
    int freq = 0;
    QStringList tags;
    std::optional<api::Entry> entry;

    // None when the object has no text "id". A "course" that is not a course code counts as
    // missing.
    [[nodiscard]] static std::optional<DeckCard> fromJson(const QJsonObject& object);
    // All sixteen keys in their documented order; tags and the entry as JSON text, the form the
    // deck file keeps.
    [[nodiscard]] OrderedObject toJson() const;

    // The card's recorded audio under the public audio base URL; none without audio.
    [[nodiscard]] std::optional<QString> audioUrl() const;
    [[nodiscard]] DeckCard withEntry(const api::Entry& newEntry) const;
};

} // namespace tovira
