#pragma once

#include <string>
#include <string_view>
#include <vector>

// One word of a text: its bytes and where they start. A word is a run of letters (any
// non-ASCII code point counts as one) with inner hyphens and apostrophes, so "pequeno-almoço"
// and "d'água" stay whole.
struct TextWord {
    std::string text;
    size_t offset = 0;
};

[[nodiscard]] std::vector<TextWord> splitWords(std::string_view text);

// ASCII and the accented capitals of Portuguese, Spanish, French and Russian made lower case.
[[nodiscard]] std::string lowerCase(std::string_view text);
// True when the word starts with a capital letter.
[[nodiscard]] bool startsUpper(std::string_view word);
// The word with its first letter made a capital (ASCII letters and the accented ones above).
[[nodiscard]] std::string capitalised(std::string_view word);
