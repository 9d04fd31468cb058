#pragma once

#include <cstddef>
#include <string_view>

namespace tovira::offline {

// The first position at or after `from` where needle occurs in haystack; npos when none. The
// scan compares the needle's first and last bytes sixteen positions at a time and checks the
// rest only where both agree.
[[nodiscard]] std::size_t findText(std::string_view haystack, std::size_t from, std::string_view needle);

// The length of UTF-8 text in UTF-16 code units.
[[nodiscard]] std::size_t utf16Length(std::string_view utf8);

} // namespace tovira::offline
