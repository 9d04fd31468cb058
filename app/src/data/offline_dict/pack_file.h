#pragma once

#include "data/log_categories.h"

#include <QString>
#include <optional>
#include <simdjson.h>

namespace tovira::offline {

// The JSON text of a pack file, gunzipped into a buffer that is not zeroed first. None, with a
// warning, when the file cannot be read or is not intact gzip.
[[nodiscard]] std::optional<simdjson::padded_string> readPackText(const QString& path);

// Gives the pages of freed heap memory back, for a load that copied its rows into tight buffers
// and freed the larger ones: else tens of MiB of free heap stay resident for the rest of the run.
// It walks the whole heap and holds the allocator meanwhile, so a load on the first search's path
// does not call it.
void releaseFreeHeap();

} // namespace tovira::offline
