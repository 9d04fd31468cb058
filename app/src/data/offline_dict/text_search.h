#pragma once

#include <cstddef>
#include <string_view>

namespace tovira::offline {

// The first position at or after `from` where needle occurs in haystack; npos when none. The
// scan compares two bytes of the needle (its first and last that are not spaces) at 16 or 32
// positions at a time and checks the whole needle only where both agree.
[[nodiscard]] std::size_t findText(std::string_view haystack, std::size_t from, std::string_view needle);

// The length of UTF-8 text in UTF-16 code units.
[[nodiscard]] std::size_t utf16Length(std::string_view utf8);

} // namespace tovira::offline
