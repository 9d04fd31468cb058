#include "deck_card.h"

#include "buildconfig.h"
#include "data/api/conversions.h"
#include "data/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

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
    card.course = textOr(o, "course", card.course);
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
    card.freq = jsonInt(o.value(QLatin1String("freq"))).value_or(0);
    card.tags = api::_decodeList(o.value(QLatin1String("tags")));
    card.entry = api::Entry::tryParse(o.value(QLatin1String("entry")));
    return card;
}

QJsonObject DeckCard::toJson() const {
    const QString tagsText =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
    const QJsonValue entryText =
        entry ? QJsonValue(QString::fromUtf8(QJsonDocument(entry->source).toJson(QJsonDocument::Compact)))
              : QJsonValue();
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("course"), course},
        {QStringLiteral("term"), term},
        {QStringLiteral("trans"), trans},
        {QStringLiteral("trans_ru"), optionalText(transRu)},
        {QStringLiteral("trans_pt"), optionalText(transPt)},
        {QStringLiteral("pos"), optionalText(pos)},
        {QStringLiteral("gender"), optionalText(gender)},
        {QStringLiteral("note"), optionalText(note)},
        {QStringLiteral("ex_t"), optionalText(exT)},
        {QStringLiteral("ex_trans"), optionalText(exTrans)},
        {QStringLiteral("audio"), optionalText(audio)},
        {QStringLiteral("unit"), optionalText(unit)},
        {QStringLiteral("freq"), freq},
        {QStringLiteral("tags"), tagsText},
        {QStringLiteral("entry"), entryText},
    };
}

std::optional<QString> DeckCard::audioUrl() const {
    if (!audio)
        return std::nullopt;
    return QString::fromUtf8(buildconfig::audioBaseUrl) + *audio;
}

DeckCard DeckCard::withEntry(const api::Entry& newEntry) const {
    DeckCard copy = *this;
    copy.entry = newEntry;
    return copy;
}

} // namespace tovira
