#pragma once

#include <nlohmann/json.hpp>

// Key order is kept as written, so answers read in the order the records list their keys and
// articles pass through unchanged.
using Json = nlohmann::ordered_json;
