#include "verbs.h"

#include "data/json_text.h"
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
    return {strict::text(o, u"verb"), strict::text(o, u"gloss"), strict::text(o, u"tense"),
            jsonInt(o.value(u"person")).value_or(-1)};
}

QList<FormHit> FormHit::listFromJson(const QJsonValue& value) {
    return _records<FormHit>(value, [](const FormHit& hit) { return !hit.verb.isEmpty(); });
}

std::optional<Conjugation> Conjugation::tryParse(const QJsonObject& answer, const QString& requested) {
    const QJsonValue conjValue = answer.value(u"conj");
    if (!conjValue.isObject())
        return std::nullopt;
    const QJsonObject conj = conjValue.toObject();

    QMap<QString, QStringList> tenses;
    for (auto it = conj.begin(); it != conj.end(); ++it) {
        if (!it.value().isArray())
            continue;
        QStringList forms;
        for (const QJsonValue& form : it.value().toArray())
            forms.append(form.isNull() ? QString() : jsonText(form));
        tenses.insert(it.key(), forms);
    }
    return Conjugation{
        .verb = strict::text(answer, u"verb", requested),
        .gloss = strict::text(answer, u"gloss"),
        .tenses = std::move(tenses),
        .participio = strict::text(conj, u"participio"),
        .gerundio = strict::text(conj, u"gerundio"),
    };
}

} // namespace tovira::api
