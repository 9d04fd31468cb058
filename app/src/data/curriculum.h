#pragma once

#include <QString>
#include <QStringList>

namespace tovira {

// The constant order of a course's units; an empty list for a course that has none.
[[nodiscard]] const QStringList& curriculum(const QString& course);

} // namespace tovira
