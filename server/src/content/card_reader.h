#pragma once

#include "content/card.h"

#include <optional>
#include <string>

// Reads one card object of a content file. Returns none and says why when the card lacks what
// every card needs (an id of safe characters, a term, a meaning); optional keys of the wrong
// kind are dropped.
[[nodiscard]] std::optional<Card> readCard(const Json& object, const std::string& course,
                                           const std::string& unit, std::string& problem);

// Ids are file names for the audio cache and URL segments, so only a-z, 0-9 and "-".
[[nodiscard]] bool isSafeId(const std::string& id);
