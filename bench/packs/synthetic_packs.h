#pragma once

#include <QString>
#include <QStringList>

namespace tovira::bench {

// Writes the four packs, with the row counts of the published catalogue, made up from a fixed
// seed: Portuguese-like headwords with accents and phrases, English and Russian glosses,
// sentences built from the headwords, and Russian forms with their dictionary forms.
// Returns words to query with: headwords, glosses and Russian forms, in a fixed shuffle.
struct SyntheticWords {
    QStringList headwords;
    QStringList glosses;
    QStringList russian;
};
SyntheticWords writeSyntheticPacks(const QString& folder, unsigned seed);

} // namespace tovira::bench
