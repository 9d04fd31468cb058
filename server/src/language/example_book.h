#pragma once

#include "core/json.h"

#include <string>
#include <string_view>
#include <vector>

struct ExampleRow {
    std::string pair;   // "pt-en" or "pt-ru"
    std::string s;      // the Portuguese sentence
    std::string d;      // its translation
    std::string padded; // " " + folded sentence + " "
    size_t length = 0;  // of the sentence, in code points
};

// The sentences of the examples pack, found by a word and its plural or singular as the offline
// look-up finds them: a whole word of the folded sentence, parted by blanks.
class ExampleBook {
public:
    ExampleBook() = default;
    explicit ExampleBook(const Json& rows);

    // The shortest `limit` sentences of `pair` holding the word, pack order among equal lengths.
    [[nodiscard]] std::vector<const ExampleRow*> find(std::string_view word, std::string_view pair,
                                                      size_t limit) const;
    [[nodiscard]] size_t size() const { return m_rows.size(); }

private:
    std::vector<ExampleRow> m_rows;
};

// The folded word and the forms the look-up also tries: "pao" gives pao, poes, paes, paos.
[[nodiscard]] std::vector<std::string> exampleForms(const std::string& folded);
