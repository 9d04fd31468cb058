/*
 * Flattens translation records, dictionary hits, example pairs, history entries and deck cards
 * into QVariant maps keyed by the names the view reads. Each function inserts every key it lists,
 * and optional text becomes an empty string, so the view always finds each key.
 */
#include "translate_rows.h"

#include "data/l10n/l10n.h"

namespace tovira::translate_rows {

QString speechCourse(const QString& direction) {
    if (direction.endsWith(QLatin1String("->ru")))
        return {};
    // Examples: "en->pt" gives "pt", "pt->en" gives "en", and "pt->ru" already returned "" above.
    // An empty direction falls through to "en".
    return direction.endsWith(QLatin1String("pt")) ? QStringLiteral("pt") : QStringLiteral("en");
}

// Example: register "formal" and literal "good day" give "formal · literally: good day". An absent
// or empty part is skipped, so no stray separator appears.
QString metaLine(const api::Translation& result) {
    QStringList parts;
    if (result.register_ && !result.register_->isEmpty())
        parts.append(*result.register_);
    if (result.literal && !result.literal->isEmpty())
        parts.append(QStringLiteral("literally: ") + *result.literal);
    return parts.join(QStringLiteral(" · "));
}

QVariantMap result(const api::Translation& result) {
    QVariantList corrections;
    // Each correction becomes its own map, so the view reads wrong, right and why per item.
    for (const api::Correction& c : result.corrections)
        corrections.append(QVariantMap{{QStringLiteral("wrong"), c.wrong},
                                       {QStringLiteral("right"), c.right},
                                       {QStringLiteral("why"), c.why}});
    QVariantList brDiff;
    for (const api::BrDiff& d : result.brDiff)
        brDiff.append(QVariantMap{
            {QStringLiteral("pt"), d.pt}, {QStringLiteral("br"), d.br}, {QStringLiteral("gloss"), d.gloss}});
    return {{QStringLiteral("translation"), result.translation},
            {QStringLiteral("direction"), result.direction},
            {QStringLiteral("speech"), speechCourse(result.direction)},
            {QStringLiteral("meta"), metaLine(result)},
            {QStringLiteral("correctedSource"), result.correctedSource.value_or(QString())},
            {QStringLiteral("corrections"), corrections},
            {QStringLiteral("brDiff"), brDiff},
            {QStringLiteral("note"), result.note.value_or(QString())}};
}

QVariantList hits(const QList<api::LexHit>& hits) {
    QVariantList rows;
    for (const api::LexHit& hit : hits) {
        // A gender "m" shows as "m."; an absent or empty gender gives "" rather than a lone dot.
        const QString gender = hit.gender && !hit.gender->isEmpty() ? *hit.gender + u'.' : QString();
        rows.append(QVariantMap{{QStringLiteral("term"), hit.term},
                                {QStringLiteral("gender"), gender},
                                {QStringLiteral("line"), l10n::gloss(hit.trans, hit.transRu)}});
    }
    return rows;
}

QVariantList examples(const QList<api::ExamplePair>& pairs) {
    QVariantList rows;
    for (const api::ExamplePair& pair : pairs)
        rows.append(QVariantMap{{QStringLiteral("src"), pair.src}, {QStringLiteral("dst"), pair.dst}});
    return rows;
}

QVariantList history(const QList<api::PastTranslation>& entries) {
    QVariantList rows;
    for (const api::PastTranslation& entry : entries)
        rows.append(QVariantMap{{QStringLiteral("src"), entry.src}, {QStringLiteral("tr"), entry.tr}});
    return rows;
}

QVariantList phrases(const QList<DeckCard>& cards) {
    QVariantList rows;
    for (const DeckCard& card : cards)
        rows.append(
            QVariantMap{{QStringLiteral("term"), card.term},
                        {QStringLiteral("line"), l10n::gloss(card.trans, card.transRu)},
                        {QStringLiteral("hasAudio"), card.audio.has_value() && !card.audio->isEmpty()}});
    return rows;
}

} // namespace tovira::translate_rows
