#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tovira::offline {

// The accent-folding normaliser of both pack searches: lower case, the five apostrophe and
// acute marks dropped, the twenty accented Latin letters made plain, white space trimmed.
[[nodiscard]] QString fold(const QString& text);

// The same fold, without the trim, on UTF-8 text, appended to out. Built for loading packs: most
// rows are ASCII, Latin or Cyrillic and fold byte by byte; any other text goes through fold().
void appendFoldedUntrimmed(std::string_view utf8, std::string& out);

// Removes from both ends of out[from..] the white space that QString::trimmed removes.
void trimTail(std::string& out, std::size_t from);

} // namespace tovira::offline
