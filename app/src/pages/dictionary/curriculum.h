#pragma once

#include <QString>
#include <QStringList>

namespace tovira {

// The constant order of each course's units; empty for a course without one.
[[nodiscard]] const QStringList& curriculum(const QString& course);

} // namespace tovira
