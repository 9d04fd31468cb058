/*
 * Turns a DeckCard and its server article or conjugation into the plain rows (one QVariantMap per
 * item) that the entry sheet binds to. Each function reads only its arguments, so they can be
 * called in any order. The one piece of shared state is the static group list in tenseGroups().
 * groupTables() relies on tenseKeys() for both which tenses appear and their order.
 */
#include "entry_sections.h"

#include "buildconfig.h"
#include "data/l10n/l10n.h"

#include <QVariantMap>

namespace tovira::entry_sections {

namespace {

// accent is false unless a caller asks for it; chips() sets it only for the unit chip.
QVariantMap chip(const QString& text, bool accent = false) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("accent"), accent}};
}

QVariantMap table(const api::Tense& tense) {
    return {{QStringLiteral("key"), tense.key}, {QStringLiteral("forms"), tense.forms}};
}

// Only the two tags tested here are translated through l10n::t; any other tag is shown exactly as
// it came.
QString corpusLabel(const QString& tag) {
    if (tag == QLatin1String("pre-reform"))
        return l10n::t(QStringLiteral("pre-1911 spelling"));
    if (tag == QLatin1String("br"))
        return l10n::t(QStringLiteral("Brazilian usage"));
    return tag;
}

} // namespace

// Built once on first call and returned by reference. EntryView also uses it to reject group names
// it does not contain.
const QStringList& tenseGroups() {
    static const QStringList groups{QStringLiteral("Past"), QStringLiteral("Present"),
                                    QStringLiteral("Future")};
    return groups;
}

// The match is exact and case-sensitive, so an unknown group, "" or "past" yields an empty list,
// and groupTables() then returns no tables.
QStringList tenseKeys(const QString& group) {
    if (group == QLatin1String("Past"))
        return {QStringLiteral("pps"), QStringLiteral("imperfeito"), QStringLiteral("ppc"),
                QStringLiteral("mais_que_perfeito"), QStringLiteral("imperfeito_conj")};
    if (group == QLatin1String("Present"))
        return {QStringLiteral("presente"), QStringLiteral("presente_conj"), QStringLiteral("condicional"),
                QStringLiteral("imperativo")};
    if (group == QLatin1String("Future"))
        return {QStringLiteral("futuro_prox"), QStringLiteral("futuro"), QStringLiteral("futuro_conj")};
    return {};
}

QVariantList chips(const DeckCard& card) {
    QVariantList out;
    // Part of speech comes before gender, and each is skipped when absent, so a card with neither
    // starts at the unit chip or its first tag.
    for (const auto& plain : {card.pos, card.gender})
        if (plain)
            out.append(chip(*plain));
    if (card.unit)
        out.append(chip(*card.unit, true));
    for (const QString& tag : card.tags)
        out.append(chip(tag));
    return out;
}

QVariantList meanings(const api::Entry& entry) {
    QVariantList out;
    for (const api::Meaning& meaning : entry.meanings)
        out.append(QVariantMap{{QStringLiteral("text"), meaning.trans},
                               {QStringLiteral("note"), meaning.note.value_or(QString())}});
    return out;
}

QVariantList collocations(const api::Entry& entry) {
    QVariantList out;
    for (const api::Collocation& collocation : entry.collocations)
        out.append(
            QVariantMap{{QStringLiteral("t"), collocation.t}, {QStringLiteral("trans"), collocation.trans}});
    return out;
}

QVariantList corpus(const api::Entry& entry) {
    QVariantList out;
    for (const api::CorpusLine& line : entry.corpus) {
        QStringList labels;
        // The tag is split on commas and each piece is trimmed before labelling. For example, "br,
        // pre-reform" gives "Brazilian usage, pre-1911 spelling". A line with no tag gets "" for
        // tags.
        for (const QString& tag : line.tag.value_or(QString()).split(u',', Qt::SkipEmptyParts))
            labels.append(corpusLabel(tag.trimmed()));
        out.append(QVariantMap{{QStringLiteral("text"), line.t},
                               {QStringLiteral("tags"), labels.join(QStringLiteral(", "))}});
    }
    return out;
}

QVariantList literature(const api::Entry& entry) {
    QVariantList out;
    for (const api::Quote& quote : entry.lit)
        out.append(QVariantMap{{QStringLiteral("text"), quote.text}, {QStringLiteral("src"), quote.src}});
    return out;
}

QVariantList groupTables(const api::Conjugation& conjugation, const QString& group) {
    QVariantList out;
    // The group's key order is walked, not the conjugation's own order. find_if takes the first
    // tense with a key. A tense that is missing or has no forms is left out.
    for (const QString& key : tenseKeys(group)) {
        const auto tense = std::find_if(conjugation.tenses.cbegin(), conjugation.tenses.cend(),
                                        [&key](const api::Tense& t) { return t.key == key; });
        if (tense != conjugation.tenses.cend() && !tense->forms.isEmpty())
            out.append(table(*tense));
    }
    return out;
}

QVariantList articleTables(const api::Entry& entry) {
    QVariantList out;
    // Unlike groupTables(), every tense is kept, even one with empty forms.
    for (const api::Tense& tense : entry.conj)
        out.append(table(tense));
    return out;
}

// Trimming first keeps trailing spaces from hiding the suffix, so " lembrar-se " becomes
// "lembrar". Only one trailing "-se" is removed, and the match is case-sensitive.
QString verbOf(const QString& term) {
    QString verb = term.trimmed();
    if (verb.endsWith(QLatin1String("-se")))
        verb.chop(3);
    return verb.trimmed();
}

QString copyText(const DeckCard& card) {
    return card.term + QStringLiteral(" — ") + l10n::gloss(card.trans, card.transRu);
}

// The example line is added only when the card has one. A blank line always separates the text
// from the flag and the address.
QString shareText(const DeckCard& card) {
    QString text = copyText(card);
    if (card.exT)
        text += u'\n' + *card.exT;
    return text + QStringLiteral("\n\n🇵🇹 ") + QString::fromUtf8(buildconfig::websiteUrl);
}

} // namespace tovira::entry_sections
