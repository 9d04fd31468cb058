/*
 * Loads the example-sentence pack into rows, each with its sentence folded and padded with blanks.
 * It finds the sentences of one language pair that hold a word, or one of its guessed plural or
 * singular forms, as a whole blank-separated word, shortest sentences first.
 */
#include "language/example_book.h"

#include "core/text.h"
#include "language/search_fold.h"

#include <algorithm>

namespace {

std::string textOf(const Json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

} // namespace

// Guesses plural forms of a folded Portuguese word. Words ending in "ao" try oes, aes and aos. A
// final m becomes ns and a final l becomes is. Words ending in r, z or s add es, and all others
// add s. A word ending in s also tries itself without that s: "lapis" gives lapis, lapises and
// lapi.
std::vector<std::string> exampleForms(const std::string& w) {
    std::vector<std::string> forms{w};
    const std::string_view v = w;
    if (endsWith(v, "ao")) {
        const std::string stem(v.substr(0, v.size() - 2));
        forms.insert(forms.end(), {stem + "oes", stem + "aes", w + "s"});
    } else if (endsWith(v, "m")) {
        forms.push_back(std::string(v.substr(0, v.size() - 1)) + "ns");
    } else if (endsWith(v, "l")) {
        forms.push_back(std::string(v.substr(0, v.size() - 1)) + "is");
    } else if (endsWith(v, "r") || endsWith(v, "z") || endsWith(v, "s")) {
        forms.push_back(w + "es");
    } else {
        forms.push_back(w + "s");
    }
    if (endsWith(v, "s"))
        forms.emplace_back(v.substr(0, v.size() - 1));
    return forms;
}

ExampleBook::ExampleBook(const Json& rows) {
    if (!rows.is_array())
        return;
    m_rows.reserve(rows.size());
    for (const auto& item : rows) {
        if (!item.is_object())
            continue;
        // Missing or non-string fields become empty strings, so a row with no pair matches no
        // requested pair.
        ExampleRow row{textOf(item, "p"), textOf(item, "s"), textOf(item, "d"), {}, 0};
        row.padded = " " + foldForSearch(row.s) + " ";
        row.length = codePointCount(row.s);
        m_rows.push_back(std::move(row));
    }
}

std::vector<const ExampleRow*> ExampleBook::find(std::string_view word, std::string_view pair,
                                                 size_t limit) const {
    const std::string w = foldForSearch(word);
    // A query of fewer than two bytes once folded finds no sentences.
    if (w.size() < 2)
        return {};
    std::vector<std::string> needles;
    for (const auto& form : exampleForms(w))
        needles.push_back(" " + form + " ");
    std::vector<const ExampleRow*> found;
    for (const auto& row : m_rows) {
        if (row.pair != pair)
            continue;
        if (std::any_of(needles.begin(), needles.end(),
                        [&row](const std::string& n) { return row.padded.find(n) != std::string::npos; }))
            found.push_back(&row);
    }
    // stable_sort keeps pack order among sentences of equal length before the list is cut to the
    // limit.
    std::stable_sort(found.begin(), found.end(),
                     [](const ExampleRow* a, const ExampleRow* b) { return a->length < b->length; });
    if (found.size() > limit)
        found.resize(limit);
    return found;
}
