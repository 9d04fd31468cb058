/*
 * Reads a dictionary article into an Entry from either a Qt JSON value or a key-ordered JSON
 * value, and keeps the article's compact text in `source`. Both tryParse overloads end in the
 * QJsonValue one, and the ordered overload first turns an object into text so that its key order
 * survives. Plain fields are read from a QJsonObject copy, but readConj walks the ordered value so
 * that tenses keep the article's order. withConj parses `source` again, swaps in "conj" and reads
 * the whole article anew, so every field takes the same path.
 */
#include "entry.h"

#include "data/api/conversions.h"
#include "data/json_writer.h"
#include "data/ordered_json.h"
#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

namespace {

// Walks the ordered object, because a QJsonObject keeps its keys sorted. A tense whose list
// decodes to nothing is dropped, so {"pres":[...],"fut":[]} gives the single tense "pres".
Tenses readConj(const OrderedJson& article) {
    Tenses conj;
    const auto found = article.find("conj");
    if (found == article.end() || !found->is_object())
        return conj;
    for (const auto& [key, value] : found->items()) {
        QStringList forms = _decodeList(toQJson(value));
        if (!forms.isEmpty())
            conj.append({QString::fromStdString(key), std::move(forms)});
    }
    return conj;
}

// An object is written out and parsed back, so its key order is the QJsonObject's sorted order. A
// string is parsed as written. A string holding JSON that is not an object gives none.
std::optional<OrderedJson> articleObject(const QJsonValue& value) {
    if (value.isObject())
        return parseOrdered(jsonBytes(value));
    if (!value.isString())
        return std::nullopt;
    std::optional<OrderedJson> parsed = parseOrdered(value.toString().toUtf8());
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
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
    const auto article = articleObject(value);
    if (!article)
        return std::nullopt;
    // The copy feeds the loosely read fields, while `source` and `conj` come from the ordered
    // value.
    const QJsonObject o = toQJson(*article).toObject();
    Entry entry{
        .source = orderedText(*article),
        .meanings = _records<Meaning>(o.value(u"meanings")),
        .synonyms = _decodeList(o.value(u"synonyms")),
        .collocations = _records<Collocation>(o.value(u"collocations")),
        .grammar = _s(o.value(u"grammar")),
        .conj = readConj(*article),
        .lit = _records<Quote>(o.value(u"lit")),
        .corpus = _records<CorpusLine>(o.value(u"corpus")),
    };
    // isEmpty ignores `source`, so an object that carries only unknown keys gives none.
    if (entry.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<Entry> Entry::tryParse(const OrderedJson& value) {
    // Passing the object as text sends it down the string path, which keeps its key order. Other
    // kinds go through toQJson and are rejected unless they are strings holding an article.
    if (value.is_object())
        return tryParse(QJsonValue(QString::fromUtf8(orderedText(value))));
    return tryParse(toQJson(value));
}

std::optional<Entry> Entry::withConj(const QByteArray& conjJson) const {
    std::optional<OrderedJson> article = parseOrdered(source);
    // Any valid JSON is accepted here, even a value that readConj will later ignore, such as an
    // array.
    std::optional<OrderedJson> conjValue = parseOrdered(conjJson);
    if (!article || !article->is_object() || !conjValue)
        return std::nullopt;
    (*article)["conj"] = std::move(*conjValue);
    return tryParse(QJsonValue(QString::fromUtf8(orderedText(*article))));
}

// `grammar` counts as empty both when it is absent and when its text is empty.
bool Entry::isEmpty() const {
    return meanings.isEmpty() && synonyms.isEmpty() && collocations.isEmpty() && lit.isEmpty() &&
           corpus.isEmpty() && conj.isEmpty() && grammar.value_or(QString()).isEmpty();
}

} // namespace tovira::api
