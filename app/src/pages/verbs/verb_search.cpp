/*
 * Matches the verb list against a typed query and shapes a form look-up's answer for display. Both
 * sides of each comparison are folded first, so "nao" finds "não". shownVerbs picks what to list,
 * wantsFormLookup decides whether to ask the server about a form, and groupHits merges that answer
 * per verb.
 */
#include "verb_search.h"

#include "tense_tables.h"

#include <QRegularExpression>

namespace tovira::verbs {

namespace {

using namespace Qt::Literals::StringLiterals;

// These are listed first, in this order, for an empty query; any that the server list lacks is
// skipped.
const QStringList& commonVerbs() {
    static const QStringList list{u"ser"_s,   u"ter"_s,   u"estar"_s,  u"ir"_s,    u"fazer"_s,  u"poder"_s,
                                  u"dizer"_s, u"dar"_s,   u"ver"_s,    u"saber"_s, u"querer"_s, u"ficar"_s,
                                  u"vir"_s,   u"falar"_s, u"gostar"_s, u"pôr"_s};
    return list;
}

// Only lower-case letters are mapped, which is enough because fold lowers the text first.
QChar foldLetter(QChar c) {
    switch (c.unicode()) {
    case u'á':
    case u'à':
    case u'â':
    case u'ã':
        return u'a';
    case u'é':
    case u'ê':
        return u'e';
    case u'í':
        return u'i';
    case u'ó':
    case u'ô':
    case u'õ':
        return u'o';
    case u'ú':
        return u'u';
    case u'ç':
        return u'c';
    default:
        return c;
    }
}

bool isDroppedMark(QChar c) {
    return c == u'\'' || c == u'\u2019' || c == u'`' || c == u'\u00b4';
}

} // namespace

QString fold(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text.toLower())
        if (!isDroppedMark(c))
            out.append(foldLetter(c));
    return out;
}

QList<api::VerbRef> shownVerbs(const QList<api::VerbRef>& verbs, const QString& query) {
    const QString q = fold(query.trimmed());
    QList<api::VerbRef> shown;
    if (q.isEmpty()) {
        for (const QString& common : commonVerbs()) {
            const auto it = std::find_if(verbs.cbegin(), verbs.cend(),
                                         [&](const api::VerbRef& verb) { return verb.inf == common; });
            if (it != verbs.cend())
                shown.append(*it);
        }
        for (const api::VerbRef& verb : verbs)
            if (!commonVerbs().contains(verb.inf))
                shown.append(verb);
        return shown;
    }
    QList<api::VerbRef> byMeaning;
    // The query is text, never a pattern: its special characters are escaped.
    const QRegularExpression wordStart(u"\\b"_s + QRegularExpression::escape(q),
                                       QRegularExpression::UseUnicodePropertiesOption);
    for (const api::VerbRef& verb : verbs) {
        // The else keeps a verb whose infinitive matches out of the meaning list, so no verb
        // appears twice.
        if (fold(verb.inf).startsWith(q))
            shown.append(verb);
        else if (wordStart.match(fold(verb.gloss)).hasMatch())
            byMeaning.append(verb);
    }
    return shown + byMeaning;
}

bool wantsFormLookup(const QList<api::VerbRef>& verbs, const QString& query) {
    const QString q = fold(query.trimmed());
    // Single letters never ask. "fal" starts falar, so it triggers no look-up, while "falei"
    // starts no infinitive and does.
    return q.size() >= 2 && std::none_of(verbs.cbegin(), verbs.cend(), [&](const api::VerbRef& verb) {
               return fold(verb.inf).startsWith(q);
           });
}

QList<FormGroup> groupHits(const QList<api::FormHit>& hits) {
    QList<FormGroup> groups;
    for (const api::FormHit& hit : hits) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const FormGroup& g) { return g.verb == hit.verb; });
        // After the append, std::prev(end) is the new group, so the reading below lands in it.
        if (group == groups.end()) {
            groups.append({hit.verb, hit.gloss, {}});
            group = std::prev(groups.end());
        }
        const QString pronoun = tenses::pronoun(hit.person);
        // For tense "pps" and person 0 this gives "Pretérito Perfeito Simples do Indicativo (PPS)
        // — eu". A person outside 0 to 4 leaves the name alone.
        group->readings.append(tenses::nameOrKey(hit.tense) +
                               (pronoun.isEmpty() ? QString() : u" — "_s + pronoun));
    }
    return groups;
}

} // namespace tovira::verbs
