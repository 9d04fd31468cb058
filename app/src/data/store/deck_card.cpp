/*
 * Converts a deck card to and from its JSON object in the deck file, and builds the card's audio
 * link. fromJson needs only a text id. Missing or wrongly typed fields keep their defaults or stay
 * unset. toJson writes every field in a fixed order.
 */
#include "deck_card.h"

#include "buildconfig.h"
#include "data/api/conversions.h"
#include "data/json_text.h"
#include "settings.h"

#include <QJsonArray>

namespace tovira {

namespace {

QString textOr(const QJsonObject& o, const char* key, const QString& fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue();
}

} // namespace

std::optional<DeckCard> DeckCard::fromJson(const QJsonObject& o) {
    const QJsonValue id = o.value(QLatin1String("id"));
    if (!id.isString())
        return std::nullopt;
    DeckCard card;
    card.id = id.toString();
    // A course that fails isCourseCode leaves the default course in place.
    if (const QString course = textOr(o, "course", card.course); isCourseCode(course))
        card.course = course;
    card.term = textOr(o, "term", {});
    card.trans = textOr(o, "trans", {});
    card.transRu = api::_s(o.value(QLatin1String("trans_ru")));
    card.transPt = api::_s(o.value(QLatin1String("trans_pt")));
    card.pos = api::_s(o.value(QLatin1String("pos")));
    card.gender = api::_s(o.value(QLatin1String("gender")));
    card.note = api::_s(o.value(QLatin1String("note")));
    card.exT = api::_s(o.value(QLatin1String("ex_t")));
    card.exTrans = api::_s(o.value(QLatin1String("ex_trans")));
    card.audio = api::_s(o.value(QLatin1String("audio")));
    card.unit = api::_s(o.value(QLatin1String("unit")));
    // freq falls back to 0 when jsonInt finds no integer.
    card.freq = jsonInt(o.value(QLatin1String("freq"))).value_or(0);
    card.tags = api::_decodeList(o.value(QLatin1String("tags")));
    card.entry = api::Entry::tryParse(o.value(QLatin1String("entry")));
    return card;
}

OrderedObject DeckCard::toJson() const {
    // Tags are stored as JSON text inside a string, not as a nested array. The entry is likewise
    // stored as its source bytes inside a string.
    const QString tagsText = QString::fromUtf8(jsonBytes(QJsonArray::fromStringList(tags)));
    // A missing entry, like each unset optional text, is written as JSON null.
    const QJsonValue entryText = entry ? QJsonValue(QString::fromUtf8(entry->source)) : QJsonValue();
    return OrderedObject()
        .add(u"id", id)
        .add(u"course", course)
        .add(u"term", term)
        .add(u"trans", trans)
        .add(u"trans_ru", optionalText(transRu))
        .add(u"trans_pt", optionalText(transPt))
        .add(u"pos", optionalText(pos))
        .add(u"gender", optionalText(gender))
        .add(u"note", optionalText(note))
        .add(u"ex_t", optionalText(exT))
        .add(u"ex_trans", optionalText(exTrans))
        .add(u"audio", optionalText(audio))
        .add(u"unit", optionalText(unit))
        .add(u"freq", freq)
        .add(u"tags", tagsText)
        .add(u"entry", entryText);
}

std::optional<QString> DeckCard::audioUrl() const {
    if (!audio)
        return std::nullopt;
    // The stored audio path is appended directly to the build's base URL, with no separator added.
    return QString::fromUtf8(buildconfig::audioBaseUrl) + *audio;
}

DeckCard DeckCard::withEntry(const api::Entry& newEntry) const {
    // Returns a changed copy and leaves this card unchanged. attachEntry puts the copy back into
    // the shared list.
    DeckCard copy = *this;
    copy.entry = newEntry;
    return copy;
}

} // namespace tovira
