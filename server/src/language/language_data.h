#pragma once

#include "language/example_book.h"
#include "language/lexicon.h"
#include "language/pack_shelf.h"
#include "language/russian_forms.h"
#include "language/verb_table.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The language data the build made (the packs and the verb table), read once at start-up from
// the packs folder. What is missing stays empty with a warning, and the endpoints that need it
// answer 503 instead of inventing an answer.
class LanguageData {
public:
    LanguageData(const std::filesystem::path& dir, std::vector<std::string>& warnings);
    LanguageData(const LanguageData&) = delete;
    LanguageData& operator=(const LanguageData&) = delete;

    // The word list of a course ("pt", "en"); none for another course.
    [[nodiscard]] const Lexicon* lexicon(std::string_view course) const;
    // Ranked hits for a query as typed: folded, and a Russian word form taken as its lemma.
    [[nodiscard]] std::vector<const LexRow*> search(std::string_view query, std::string_view course) const;

    [[nodiscard]] const PackShelf& packs() const { return m_packs; }
    [[nodiscard]] const ExampleBook& examples() const { return m_examples; }
    [[nodiscard]] const VerbTable& verbs() const { return m_verbs; }
    [[nodiscard]] bool hasWords() const { return m_pt.size() > 0 && m_en.size() > 0; }
    [[nodiscard]] bool hasExamples() const { return m_examples.size() > 0; }
    [[nodiscard]] bool hasVerbs() const { return !m_verbs.verbs().empty(); }

private:
    PackShelf m_packs;
    Lexicon m_pt;
    Lexicon m_en;
    ExampleBook m_examples;
    VerbTable m_verbs;
    RussianForms m_russianForms;
};
