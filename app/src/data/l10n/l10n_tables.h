#pragma once

#include <QHash>
#include <QString>

namespace tovira::l10n {

// English interface text → its translation.
const QHash<QString, QString>& portugueseTable();
const QHash<QString, QString>& russianTable();
// Tense key → the tense's Russian name.
const QHash<QString, QString>& russianTenseNames();

} // namespace tovira::l10n
