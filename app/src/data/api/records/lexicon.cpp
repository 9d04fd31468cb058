/*
 * Builds the short dictionary records. WikiEntry is gated on its extract. The list readers build
 * every element first and then drop those whose key text is empty.
 */
#include "lexicon.h"

#include "data/api/conversions.h"
#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

std::optional<WikiEntry> WikiEntry::tryParse(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    const auto extract = _s(o.value(u"extract"));
    // Without an extract the value gives none. With one, the other fields can still throw.
    if (!extract)
        return std::nullopt;
    return WikiEntry{strict::text(o, u"lang"), strict::text(o, u"title"), *extract, strict::text(o, u"url")};
}

LexHit LexHit::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"term"), strict::text(o, u"trans"), _s(o.value(u"trans_ru")),
            _s(o.value(u"trans_pt")), _s(o.value(u"pos")),       _s(o.value(u"gender"))};
}

QList<LexHit> LexHit::listFromJson(const QJsonValue& value) {
    // The filter runs after fromJson, so a hit with a wrongly typed field throws even though it
    // would have been dropped.
    return _records<LexHit>(value, [](const LexHit& hit) { return !hit.term.isEmpty(); });
}

ExamplePair ExamplePair::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"src"), strict::text(o, u"dst")};
}

QList<ExamplePair> ExamplePair::listFromJson(const QJsonValue& value) {
    return _records<ExamplePair>(value, [](const ExamplePair& pair) { return !pair.src.isEmpty(); });
}

} // namespace tovira::api
