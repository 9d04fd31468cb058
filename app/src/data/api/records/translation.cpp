/*
 * Reads the translator's answers and its history entries. Corrections and Brazilian differences
 * read every field with _textOrEmpty. Translation mixes strict required texts with optional ones
 * read through `_s`. PastTranslation is the only record here that is also written back, through
 * toJson.
 */
#include "translation.h"

#include "data/api/conversions.h"
#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

Correction Correction::fromJson(const QJsonObject& o) {
    return {_textOrEmpty(o, u"wrong"), _textOrEmpty(o, u"right"), _textOrEmpty(o, u"why")};
}

BrDiff BrDiff::fromJson(const QJsonObject& o) {
    return {_textOrEmpty(o, u"pt"), _textOrEmpty(o, u"br"), _textOrEmpty(o, u"gloss")};
}

Translation Translation::fromJson(const QJsonObject& o) {
    // The same strict/loose split applies inside the lists: a Translation with a badly typed
    // "source" throws, while its corrections never do.
    return {
        .source = strict::text(o, u"source"),
        .direction = strict::text(o, u"direction"),
        .translation = strict::text(o, u"translation"),
        .correctedSource = _s(o.value(u"corrected_source")),
        .corrections = _records<Correction>(o.value(u"corrections")),
        .literal = _s(o.value(u"literal")),
        .register_ = _s(o.value(u"register")),
        .brDiff = _records<BrDiff>(o.value(u"br_diff")),
        .note = _s(o.value(u"note")),
    };
}

PastTranslation PastTranslation::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"src"), strict::text(o, u"tr"), strict::text(o, u"dir")};
}

// The keys written are the same three that fromJson reads, so a history entry written here reads
// back with the same fields.
OrderedObject PastTranslation::toJson() const {
    return OrderedObject().add(u"src", src).add(u"tr", tr).add(u"dir", dir);
}

} // namespace tovira::api
