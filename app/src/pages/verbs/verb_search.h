#pragma once

#include "data/api/records/verbs.h"

#include <QList>
#include <QString>
#include <QStringList>

// Searching the verb list by infinitive or meaning, and reading a form look-up's answer.
namespace tovira::verbs {

// Lower case, without apostrophes and accent marks, accented letters as their base letter: how
// every text of the verbs page is compared.
[[nodiscard]] QString fold(const QString& text);

// The verbs to list for a query. An empty query lists the common verbs first, then the rest in
// list order; otherwise the verbs whose infinitive starts with the query, then those with a word
// of their meaning starting with it.
[[nodiscard]] QList<api::VerbRef> shownVerbs(const QList<api::VerbRef>& verbs, const QString& query);

// A typed text of at least two letters that starts no infinitive may be a conjugated form.
[[nodiscard]] bool wantsFormLookup(const QList<api::VerbRef>& verbs, const QString& query);

// The readings of a form, one group per verb in order of first appearance.
struct FormGroup {
    QString verb;
    QString gloss;
    // Each reading as its tense's full name and, with a person, " — " and the pronoun.
    QStringList readings;
};
[[nodiscard]] QList<FormGroup> groupHits(const QList<api::FormHit>& hits);

} // namespace tovira::verbs
