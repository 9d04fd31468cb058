/*
 * Builds the language data once from a packs folder. The pack shelf supplies the pt and en word
 * lists and the example book as gzip JSON packs, the verb table comes from a plain verbs.json, and
 * Russian word forms come from their own file. Any piece that cannot be read stays empty and adds
 * a warning. Search sends a query to one course's lexicon after folding it and swapping a Cyrillic
 * word form for its lemma.
 */
#include "language/language_data.h"

#include "language/gzip_file.h"
#include "language/search_fold.h"

namespace {

Json readPack(const PackShelf& shelf, const std::string& id, std::vector<std::string>& warnings) {
    const PackFile* file = shelf.find(id);
    const auto text = file ? gunzip(file->bytes) : std::nullopt;
    Json value = text ? Json::parse(*text, nullptr, false) : Json();
    // Parsing with exceptions off yields a discarded value for bad JSON, and a missing pack or
    // failed gunzip yields null. Both cases fall back to an empty Json with one warning.
    if (value.is_discarded() || value.is_null()) {
        warnings.push_back("pack " + id + " is missing or not gzip JSON");
        return Json();
    }
    return value;
}

} // namespace

LanguageData::LanguageData(const std::filesystem::path& dir, std::vector<std::string>& warnings)
    : m_packs(dir, warnings)
    , m_russianForms(dir / "ru_forms.json.gz") {
    // m_packs is constructed in the initializer list before this body runs, so readPack can draw
    // on it here.
    m_pt = Lexicon(readPack(m_packs, "pt", warnings));
    m_en = Lexicon(readPack(m_packs, "en", warnings));
    m_examples = ExampleBook(readPack(m_packs, "examples", warnings));
    const auto verbs = readFileBytes(dir / "verbs.json");
    const Json verbData = verbs ? Json::parse(*verbs, nullptr, false) : Json();
    if (!verbData.is_object())
        warnings.push_back("no readable verb table in " + dir.string());
    else
        m_verbs = VerbTable(verbData);
}

const Lexicon* LanguageData::lexicon(std::string_view course) const {
    if (course == "pt")
        return &m_pt;
    if (course == "en")
        return &m_en;
    return nullptr;
}

std::vector<const LexRow*> LanguageData::search(std::string_view query, std::string_view course) const {
    const Lexicon* words = lexicon(course);
    if (!words)
        return {};
    std::string folded = foldForSearch(query);
    // Only queries with a Cyrillic letter are looked up as Russian forms; if no lemma is known,
    // the folded query is used as typed.
    if (hasCyrillicLetter(folded))
        if (auto lemma = m_russianForms.lemmaOf(folded))
            folded = std::move(*lemma);
    return words->search(folded);
}
