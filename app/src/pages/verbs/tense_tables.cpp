/*
 * Fixed tense tables, each built once in a function-local static and returned by reference, so
 * every caller shares one copy. The tables keyed by tense stay private. fullName and timeLinePlace
 * turn a missing key into an empty optional, and nameOrKey falls back to the key itself.
 */
#include "tense_tables.h"

#include <QHash>

namespace tovira::tenses {

namespace {

using namespace Qt::Literals::StringLiterals;

// Every key listed in groups() has a name here, so the verb page always gets a full title for the
// tenses it shows.
const QHash<QString, QString>& names() {
    static const QHash<QString, QString> table{
        {u"presente"_s, u"Presente do Indicativo (PI)"_s},
        {u"pps"_s, u"Pretérito Perfeito Simples do Indicativo (PPS)"_s},
        {u"imperfeito"_s, u"Pretérito Imperfeito do Indicativo (PII)"_s},
        {u"mais_que_perfeito"_s, u"Pretérito Mais-que-Perfeito Composto (PMQP)"_s},
        {u"ppc"_s, u"Pretérito Perfeito Composto do Indicativo (PPC)"_s},
        {u"futuro_prox"_s, u"Futuro Próximo — ir + infinitivo"_s},
        {u"futuro"_s, u"Futuro Simples do Indicativo (FS)"_s},
        {u"condicional"_s, u"Condicional Simples (COND)"_s},
        {u"presente_conj"_s, u"Presente do Conjuntivo (PC)"_s},
        {u"imperfeito_conj"_s, u"Pretérito Imperfeito do Conjuntivo (PIC)"_s},
        {u"futuro_conj"_s, u"Futuro do Conjuntivo (FC)"_s},
        {u"imperativo"_s, u"Imperativo (IMP)"_s},
        {u"conjuntivo"_s, u"Conjuntivo presente"_s},
    };
    return table;
}

// Values are {start, end, hypothetical}. presente_conj and conjuntivo have no entry, so they get
// no bar. imperfeito and imperfeito_conj share 6 to 38 and differ only by the faint flag.
const QHash<QString, TimeLinePlace>& places() {
    static const QHash<QString, TimeLinePlace> table{
        {u"presente"_s, {42, 58, false}},         {u"pps"_s, {16, 26, false}},
        {u"imperfeito"_s, {6, 38, false}},        {u"ppc"_s, {14, 50, false}},
        {u"mais_que_perfeito"_s, {2, 10, false}}, {u"imperfeito_conj"_s, {6, 38, true}},
        {u"futuro"_s, {70, 92, false}},           {u"futuro_prox"_s, {54, 68, false}},
        {u"futuro_conj"_s, {62, 88, true}},       {u"condicional"_s, {56, 84, true}},
        {u"imperativo"_s, {50, 64, true}},
    };
    return table;
}

} // namespace

const QStringList& pronouns() {
    static const QStringList list{u"eu"_s, u"tu"_s, u"ele/ela"_s, u"nós"_s, u"eles/elas"_s};
    return list;
}

// pronoun(4) is "eles/elas", while pronoun(5) or pronoun(-1) is an empty string, which callers
// read as no person.
QString pronoun(int person) {
    return person >= 0 && person < pronouns().size() ? pronouns().at(person) : QString();
}

// Comparing with cend() keeps a missing key apart from a name that happens to be empty.
std::optional<QString> fullName(const QString& key) {
    const auto it = names().constFind(key);
    return it == names().cend() ? std::nullopt : std::optional<QString>(*it);
}

// For example "ppc" gives its full name, and an unknown "xyz" gives "xyz".
QString nameOrKey(const QString& key) {
    return fullName(key).value_or(key);
}

// "ppc" and "conjuntivo" belong to no group: the verb page leaves them out.
const QList<TenseGroup>& groups() {
    // Labels and descriptions are in English; the verb page passes them through translation before
    // showing them.
    static const QList<TenseGroup> table{
        {u"Past"_s,
         {{u"Indicative"_s,
           {{u"pps"_s, u"finished, at a point: ontem, no ano passado"_s},
            {u"imperfeito"_s, u"ongoing or habitual back then: antigamente"_s},
            {u"mais_que_perfeito"_s, u"earlier than another past moment"_s}}},
          {u"Subjunctive"_s, {{u"imperfeito_conj"_s, u"after se: se eu tivesse…"_s}}}}},
        {u"Present"_s,
         {{u"Indicative"_s, {{u"presente"_s, u"now, and general truths: agora, hoje"_s}}},
          {u"Subjunctive"_s, {{u"presente_conj"_s, u"after que, talvez, espero que…"_s}}},
          {u"Other"_s,
           {{u"condicional"_s, u"would: eu gostaria, seria melhor"_s},
            {u"imperativo"_s, u"telling someone to do it"_s}}}}},
        {u"Future"_s,
         {{u"Indicative"_s,
           {{u"futuro_prox"_s, u"the spoken future: vou falar amanhã"_s},
            {u"futuro"_s, u"will — mostly written and formal"_s}}},
          {u"Subjunctive"_s, {{u"futuro_conj"_s, u"after quando, se, assim que — very pt-PT"_s}}}}},
    };
    return table;
}

std::optional<TimeLinePlace> timeLinePlace(const QString& key) {
    const auto it = places().constFind(key);
    return it == places().cend() ? std::nullopt : std::optional<TimeLinePlace>(*it);
}

} // namespace tovira::tenses
