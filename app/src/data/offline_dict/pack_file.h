#pragma once

#include "data/log_categories.h"

#include <QString>
#include <optional>
#include <simdjson.h>

namespace tovira::offline {

// The JSON text of a pack file, gunzipped, with the spare capacity its parser reads past the
// end. None, with a warning, when the file cannot be read or is not intact gzip.
[[nodiscard]] std::optional<simdjson::padded_string> readPackText(const QString& path);

} // namespace tovira::offline
