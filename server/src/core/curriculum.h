#pragma once

#include <string>
#include <string_view>
#include <vector>

// The two courses and the fixed order of their units. Deck order follows it; "mine" holds only
// the cards learners add themselves and has no content file.
inline constexpr std::string_view kMineUnit = "mine";

[[nodiscard]] const std::vector<std::string>& courseCodes();
[[nodiscard]] bool isCourse(std::string_view code);
[[nodiscard]] const std::vector<std::string>& unitsOf(std::string_view course);
