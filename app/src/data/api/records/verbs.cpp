/*
 * Reads verb list entries, form lookups and conjugation tables. Conjugation::tryParse walks the
 * ordered "conj" object to keep tenses in the server's order. It then reads verb, gloss,
 * participio and gerundio through a QJsonObject copy with the strict readers.
 */
#include "verbs.h"

#include "data/json_text.h"
#include "data/ordered_json.h"
#include "field_readers.h"
#include "record_list.h"

#include <QJsonArray>

namespace tovira::api {

VerbRef VerbRef::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"inf"), strict::text(o, u"gloss")};
}

QList<VerbRef> VerbRef::listFromJson(const QJsonValue& value) {
    return _records<VerbRef>(value, [](const VerbRef& verb) { return !verb.inf.isEmpty(); });
}

FormHit FormHit::fromJson(const QJsonObject& o) {
    // `person` is read without a type check: a missing or non-numeric value gives -1 instead of
    // throwing.
    return {strict::text(o, u"verb"), strict::text(o, u"gloss"), strict::text(o, u"tense"),
            jsonInt(o.value(u"person")).value_or(-1)};
}

QList<FormHit> FormHit::listFromJson(const QJsonValue& value) {
    return _records<FormHit>(value, [](const FormHit& hit) { return !hit.verb.isEmpty(); });
}

std::optional<Conjugation> Conjugation::tryParse(const OrderedJson& ordered, const QString& requested) {
    if (!ordered.is_object())
        return std::nullopt;
    const auto conjValue = ordered.find("conj");
    if (conjValue == ordered.end() || !conjValue->is_object())
        return std::nullopt;

    Tenses tenses;
    for (const auto& [key, value] : conjValue->items()) {
        // Only arrays count as tenses, so scalar entries such as "participio" or "gerundio" are
        // skipped here and read further down.
        if (!value.is_array())
            continue;
        QStringList forms;
        for (const OrderedJson& form : value)
            forms.append(form.is_null() ? QString() : jsonText(toQJson(form)));
        tenses.append({QString::fromStdString(key), std::move(forms)});
    }
    // The verb falls back to `requested` when the answer's "verb" is absent or null.
    const QJsonObject answer = toQJson(ordered).toObject();
    const QJsonObject conj = answer.value(u"conj").toObject();
    return Conjugation{
        .verb = strict::text(answer, u"verb", requested),
        .gloss = strict::text(answer, u"gloss"),
        .tenses = std::move(tenses),
        .participio = strict::text(conj, u"participio"),
        .gerundio = strict::text(conj, u"gerundio"),
    };
}

} // namespace tovira::api
