#include "reading.h"

#include "data/api/conversions.h"
#include "data/json_text.h"
#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

ReadWord ReadWord::fromJson(const QJsonObject& o) {
    return {
        .surface = strict::text(o, u"surface"),
        .lemma = strict::text(o, u"lemma"),
        .gloss = strict::text(o, u"gloss"),
        .pos = _s(o.value(u"pos")),
        .status = strict::text(o, u"status", QStringLiteral("new")),
        .audio = _s(o.value(u"audio")),
    };
}

ReadResult ReadResult::fromJson(const QJsonObject& o) {
    // "counts" must be an object when present; a count inside it that is not a number reads as 0.
    const QJsonObject counts = strict::object(o, u"counts");
    const auto count = [&counts](QStringView key) { return jsonInt(counts.value(key)).value_or(0); };
    return {
        .text = strict::text(o, u"text"),
        .words = _records<ReadWord>(o.value(u"words")),
        .newCount = count(u"new"),
        .inDeckCount = count(u"in_deck"),
        .knownCount = count(u"known"),
    };
}

} // namespace tovira::api
