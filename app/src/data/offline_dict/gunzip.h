#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tovira::offline {

// Decompresses one whole gzip member, checking its CRC and length. The result's capacity keeps
// `padding` spare bytes after its text (a parser that reads past the end needs them); none when
// the input is not exactly one complete, intact gzip member.
[[nodiscard]] std::optional<std::string> gunzip(std::string_view compressed, std::size_t padding = 0);

} // namespace tovira::offline
