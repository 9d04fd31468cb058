#pragma once

#include <string>
#include <string_view>

// The accent folding of the offline dictionary search, so that the server ranks words exactly as
// the app does without a connection: lower case; apostrophes, the grave and acute accents and
// the combining acute dropped; the twenty accented Latin letters of Portuguese, Spanish and
// French made plain (î, ï, û and Cyrillic kept); blanks trimmed. "Ação " folds to "acao".
[[nodiscard]] std::string foldForSearch(std::string_view text);

// True when the text holds a Cyrillic letter of а–я or ё (after lower-casing).
[[nodiscard]] bool hasCyrillicLetter(std::string_view folded);
