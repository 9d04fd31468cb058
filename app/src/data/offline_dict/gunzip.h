#pragma once

#include <optional>
#include <simdjson.h>
#include <string_view>

namespace tovira::offline {

// Decompresses one whole gzip member, checking its CRC and length, into a buffer with the spare
// bytes the JSON parser reads past the end; none when the input is not exactly one complete,
// intact gzip member.
[[nodiscard]] std::optional<simdjson::padded_string> gunzip(std::string_view compressed);

} // namespace tovira::offline
