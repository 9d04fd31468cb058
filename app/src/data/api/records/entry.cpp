#include "entry.h"

#include "data/api/conversions.h"
#include "field_readers.h"
#include "record_list.h"

#include <QJsonDocument>

namespace tovira::api {

namespace {

QMap<QString, QStringList> readConj(const QJsonValue& value) {
    QMap<QString, QStringList> conj;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        QStringList forms = _decodeList(it.value());
        if (!forms.isEmpty())
            conj.insert(it.key(), forms);
    }
    return conj;
}

std::optional<QJsonObject> articleObject(const QJsonValue& value) {
    if (value.isObject())
        return value.toObject();
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

Meaning Meaning::fromJson(const QJsonObject& o) {
    return {_textOrEmpty(o, u"trans"), _s(o.value(u"note"))};
}

Collocation Collocation::fromJson(const QJsonObject& o) {
    return {_textOrEmpty(o, u"t"), _textOrEmpty(o, u"trans")};
}

Quote Quote::fromJson(const QJsonObject& o) {
    return {_textOrEmpty(o, u"text"), _textOrEmpty(o, u"src")};
}

CorpusLine CorpusLine::fromJson(const QJsonObject& o) {
    return {_textOrEmpty(o, u"t"), _s(o.value(u"tag"))};
}

std::optional<Entry> Entry::tryParse(const QJsonValue& value) {
    const auto object = articleObject(value);
    if (!object)
        return std::nullopt;
    const QJsonObject& o = *object;
    Entry entry{
        .source = o,
        .meanings = _records<Meaning>(o.value(u"meanings")),
        .synonyms = _decodeList(o.value(u"synonyms")),
        .collocations = _records<Collocation>(o.value(u"collocations")),
        .grammar = _s(o.value(u"grammar")),
        .conj = readConj(o.value(u"conj")),
        .lit = _records<Quote>(o.value(u"lit")),
        .corpus = _records<CorpusLine>(o.value(u"corpus")),
    };
    if (entry.isEmpty())
        return std::nullopt;
    return entry;
}

bool Entry::isEmpty() const {
    return meanings.isEmpty() && synonyms.isEmpty() && collocations.isEmpty() && lit.isEmpty() &&
           corpus.isEmpty() && conj.isEmpty() && grammar.value_or(QString()).isEmpty();
}

} // namespace tovira::api
