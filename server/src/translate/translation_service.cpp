/*
 * Answers the translate call. It takes the direction given or detects one, runs the Portuguese
 * checker on Portuguese input, and then returns either a machine translation with a dictionary
 * word-by-word reading, or only that reading when Russian is on either side. glossWord looks words
 * up in the lexicons of LanguageData, using the analyser's lemma readings for Portuguese and
 * stripped endings for English. When the checker corrects anything, the corrected text is what
 * gets translated.
 */
#include "translate/translation_service.h"

#include "core/text.h"
#include "language/search_fold.h"
#include "translate/text_words.h"

namespace {

// Sent with every answer that has Russian on either side, in place of a machine translation.
constexpr const char* kWordByWordNote =
    "A word-by-word gloss from the dictionary: this server has no translation engine for Russian.";

bool isCode(std::string_view code) {
    return code == "pt" || code == "en" || code == "ru";
}

// The first sense of a gloss: "house, home; dwelling" → "house".
std::string firstSense(std::string_view gloss) {
    // Cuts at the first comma, semicolon or opening parenthesis and trims the spaces before it;
    // with none of them, npos keeps the whole gloss, as "casa (f)" gives "casa".
    const size_t cut = gloss.find_first_of(",;(");
    std::string sense = std::string(gloss.substr(0, cut));
    while (!sense.empty() && sense.back() == ' ')
        sense.pop_back();
    return sense;
}

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    return firstSense(*text);
}

// English word forms tried when the form itself is no headword: plural and past endings.
std::vector<std::string> englishStems(const std::string& word) {
    // The form itself comes first so an exact headword wins, and the endings add candidates in
    // order: "studies" tries studies, study, studi, studie.
    std::vector<std::string> stems{word};
    const auto cut = [&word](size_t n) { return word.substr(0, word.size() - n); };
    if (word.ends_with("ies"))
        stems.push_back(cut(3) + "y");
    if (word.ends_with("es"))
        stems.push_back(cut(2));
    if (word.ends_with('s'))
        stems.push_back(cut(1));
    if (word.ends_with("ed")) {
        stems.push_back(cut(2));
        stems.push_back(cut(1));
    }
    if (word.ends_with("ing")) {
        stems.push_back(cut(3));
        stems.push_back(cut(3) + "e");
    }
    return stems;
}

} // namespace

std::optional<std::pair<std::string, std::string>> parseDirection(std::string_view direction) {
    // Splits at the first "->" and compares the codes exactly as written, so "pt->pt" and "PT->en"
    // are both refused.
    const size_t arrow = direction.find("->");
    if (arrow == std::string_view::npos)
        return std::nullopt;
    std::string from(direction.substr(0, arrow)), to(direction.substr(arrow + 2));
    if (!isCode(from) || !isCode(to) || from == to)
        return std::nullopt;
    return std::pair{from, to};
}

std::string TranslationService::detectLanguage(std::string_view text) const {
    // Any Cyrillic letter decides Russian before a single word is counted.
    if (hasCyrillicLetter(foldForSearch(text)))
        return "ru";
    // Each listed mark found in a word adds 2 to pt and each headword a lexicon knows adds 1 to
    // its side; ties, text with no words included, go to Portuguese. "não sei" gets 2 from "ã"
    // before any lookup.
    int pt = 0, en = 0;
    for (const auto& word : splitWords(text)) {
        const std::string lower = lowerCase(word.text);
        // Letters English never writes.
        for (const char* mark : {"ã", "õ", "ç", "ê", "â", "ô", "á", "é", "í", "ó", "ú", "à"})
            if (lower.find(mark) != std::string::npos)
                pt += 2;
        const std::string folded = foldForSearch(lower);
        if (m_language.lexicon("pt") && m_language.lexicon("pt")->find(folded))
            ++pt;
        if (m_language.lexicon("en") && m_language.lexicon("en")->find(folded))
            ++en;
    }
    return en > pt ? "en" : "pt";
}

std::optional<std::string> TranslationService::glossWord(const std::string& word,
                                                         const std::vector<WordReading>& readings,
                                                         std::string_view from, std::string_view to) const {
    const std::string lower = lowerCase(word);
    if (from == "ru") {
        // Russian input goes through the search, with "pt" as the target code only when
        // translating into Portuguese and "en" otherwise.
        const auto hits = m_language.search(lower, to == "pt" ? "pt" : "en");
        if (hits.empty())
            return std::nullopt;
        // The search ranks by where the word appears; a row whose Russian sense is the word
        // itself is the gloss ("кофе" is "café", not "meia de leite", a coffee with milk).
        const std::string folded = foldForSearch(lower);
        for (const LexRow* hit : hits) {
            const std::string senses = hit->ru.value_or("");
            // Walks the comma- and semicolon-separated senses; the loop allows start to equal the
            // size for an empty last piece, and end + 1 steps past the separator until it runs
            // past the end.
            size_t start = 0;
            while (start <= senses.size()) {
                const size_t end = std::min(senses.find_first_of(",;", start), senses.size());
                if (foldForSearch(senses.substr(start, end - start)) == folded)
                    return hit->t;
                start = end + 1;
            }
        }
        // With no sense matching exactly, the best-ranked hit is used.
        return hits.front()->t;
    }
    const Lexicon* words = m_language.lexicon(from);
    if (!words)
        return std::nullopt;
    const LexRow* row = nullptr;
    // Portuguese tries the surface form, then each reading's lemma in turn until a row is found.
    if (from == "pt") {
        row = words->find(foldForSearch(lower));
        for (size_t i = 0; !row && i < readings.size(); ++i)
            row = words->find(foldForSearch(readings[i].lemma));
    } else {
        for (const auto& stem : englishStems(lower))
            if ((row = words->find(foldForSearch(stem))))
                break;
    }
    if (!row)
        return std::nullopt;
    // For Russian, the row's own ru first sense is used; failing that, Portuguese goes through the
    // English lexicon by looking up the first sense of the row's e field.
    if (to == "ru") {
        if (auto russian = nonEmpty(row->ru))
            return russian;
        // Through the English list, which has Russian for more words.
        if (from == "pt" && m_language.lexicon("en"))
            if (const LexRow* english = m_language.lexicon("en")->find(foldForSearch(firstSense(row->e))))
                return nonEmpty(english->ru);
        return std::nullopt;
    }
    if (to == "en")
        return row->e.empty() ? std::nullopt : std::optional(firstSense(row->e));
    // Into Portuguese, the row's pt field is tried before its d field.
    if (auto portuguese = nonEmpty(row->pt))
        return portuguese;
    return nonEmpty(row->d);
}

std::string TranslationService::wordByWord(const std::string& text, std::string_view from,
                                           std::string_view to) const {
    std::string out;
    // Pieces are joined by single spaces, so punctuation and the original spacing are lost.
    const auto add = [&out](const std::string& piece) {
        if (!out.empty())
            out += ' ';
        out += piece;
    };
    // The analyser's tokens carry lemma readings; tokens holding no word are skipped, and unknown
    // words stay as written.
    if (from == "pt" && m_analyser.ready()) {
        for (const auto& word : m_analyser.analyse(text)) {
            if (splitWords(word.surface).empty())
                continue;
            add(glossWord(word.surface, word.readings, from, to).value_or(word.surface));
        }
        return out;
    }
    for (const auto& word : splitWords(text))
        add(glossWord(word.text, {}, from, to).value_or(word.text));
    return out;
}

std::variant<Json, TranslationService::Failure>
TranslationService::translate(const std::string& text, std::optional<std::string> direction,
                              const std::string& ui) const {
    // Without word data no direction can work, so the call fails at once with 503.
    if (!m_language.hasWords())
        return Failure{503, "The language data of this server was not built"};
    std::string from, to;
    if (direction) {
        const auto codes = parseDirection(*direction);
        if (!codes)
            return Failure{400,
                           "\"direction\" must be two different codes of pt, en and ru, as pt->en, or Auto"};
        std::tie(from, to) = *codes;
    } else {
        from = detectLanguage(text);
        // Detected Portuguese goes to Russian only for a Russian interface and to English
        // otherwise; detected English or Russian always goes to Portuguese.
        to = from == "pt" ? (ui == "ru" ? "ru" : "en") : "pt";
    }

    Json answer = Json::object();
    answer["source"] = text;
    answer["direction"] = from + "->" + to;
    std::string toTranslate = text;
    // Only Portuguese input gets the corrections and br_diff arrays, empty when nothing is found;
    // corrected_source appears only when there are corrections.
    if (from == "pt") {
        const CheckResult check = m_checker.check(text);
        Json corrections = Json::array();
        for (const auto& c : check.corrections)
            corrections.push_back({{"wrong", c.wrong}, {"right", c.right}, {"why", c.why}});
        Json brDiff = Json::array();
        for (const auto& d : check.brDiff)
            brDiff.push_back({{"pt", d.pt}, {"br", d.br}, {"gloss", d.gloss}});
        if (!check.corrections.empty()) {
            answer["corrected_source"] = check.corrected;
            toTranslate = check.corrected;
        }
        answer["corrections"] = std::move(corrections);
        answer["br_diff"] = std::move(brDiff);
        if (check.registerName)
            answer["register"] = *check.registerName;
    }

    // Russian on either side never reaches the machine translator.
    if (from == "ru" || to == "ru") {
        answer["translation"] = wordByWord(toTranslate, from, to);
        answer["note"] = kWordByWordNote;
        return answer;
    }
    std::string error;
    const auto translation = m_translator.translate(from, to, toTranslate, error);
    // A failing translator turns the whole answer into a 503 carrying its error text.
    if (!translation)
        return Failure{503, "Cannot translate now: " + error};
    answer["translation"] = trim(*translation);
    answer["literal"] = wordByWord(toTranslate, from, to);
    return answer;
}
