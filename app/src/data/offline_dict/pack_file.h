#pragma once

#include <QLoggingCategory>
#include <QString>
#include <optional>
#include <string>

Q_DECLARE_LOGGING_CATEGORY(lcPacks)

namespace tovira::offline {

// The JSON text of a pack file, gunzipped, with the spare capacity its parser reads past the
// end. None, with a warning, when the file cannot be read or is not intact gzip.
[[nodiscard]] std::optional<std::string> readPackText(const QString& path);

} // namespace tovira::offline
