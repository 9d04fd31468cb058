#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The whole file's bytes; none when it cannot be read.
[[nodiscard]] std::optional<std::string> readFileBytes(const std::filesystem::path& file);
// The gzip stream `bytes` decompressed; none when it is not a complete gzip stream.
[[nodiscard]] std::optional<std::string> gunzip(const std::string& bytes);
