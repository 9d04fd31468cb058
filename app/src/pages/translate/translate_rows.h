#pragma once

#include "data/api/records/lexicon.h"
#include "data/api/records/translation.h"
#include "data/store/deck_card.h"

#include <QVariantList>
#include <QVariantMap>

// What the translate page's view draws, made from the records: plain maps and lists of maps.
namespace tovira::translate_rows {

// The language a result is spoken in: none ("") for a Russian translation, "pt" for a Portuguese
// one, "en" otherwise (an answer without a direction included).
[[nodiscard]] QString speechCourse(const QString& direction);
// The register and "literally: …", joined by " · "; empty when the result has neither.
[[nodiscard]] QString metaLine(const api::Translation& result);

// {translation, direction, speech, meta, correctedSource, corrections [{wrong, right, why}],
//  brDiff [{pt, br, gloss}], note}
[[nodiscard]] QVariantMap result(const api::Translation& result);
// {term, gender, line} per hit; the line is the Russian meaning with the Russian interface.
[[nodiscard]] QVariantList hits(const QList<api::LexHit>& hits);
// {src, dst} per pair.
[[nodiscard]] QVariantList examples(const QList<api::ExamplePair>& pairs);
// {src, tr} per entry.
[[nodiscard]] QVariantList history(const QList<api::PastTranslation>& entries);
// {term, line, hasAudio} per card.
[[nodiscard]] QVariantList phrases(const QList<DeckCard>& cards);

} // namespace tovira::translate_rows
