#pragma once

#include <simdjson.h>
#include <string>
#include <string_view>

namespace tovira::offline {

// Helpers for reading pack rows with the on-demand parser. Each returns false when the document
// is broken or a value has a kind the pack format does not allow; the whole pack then fails.

// Nesting deeper than this fails the pack rather than the thread's stack.
inline constexpr int kMaxDepth = 1024;

// Visits a value and everything inside it, so that broken JSON in a value nobody reads is still
// found. depth is the value's nesting level.
bool skipValue(simdjson::ondemand::value value, int depth);

// A field's name. Most names hold no escapes and are read in place; only the others are
// unescaped, into the parser's own buffer.
bool readKey(simdjson::simdjson_result<simdjson::ondemand::field>& field, std::string_view& key);

// A text or null. Appends a text to arena and sets present; null leaves present false.
bool readText(simdjson::ondemand::value value, std::string& arena, bool& present);

// One element of a pack's top-level array. An object row sets object and isRow; any other value
// is visited and skipped, leaving isRow false.
bool readRowObject(simdjson::simdjson_result<simdjson::ondemand::value> element,
                   simdjson::ondemand::object& object, bool& isRow);

// Whether the whole text was read: anything after the top-level value makes the pack invalid.
inline bool atEnd(simdjson::ondemand::document& doc) {
    return doc.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

} // namespace tovira::offline
