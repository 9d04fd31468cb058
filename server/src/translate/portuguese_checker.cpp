/*
 * Checks European Portuguese text for Brazilian usage, spelling from before the 1990 agreement,
 * and misspellings, and returns a corrected copy with each correction listed. The constructor
 * reads a tab-separated usage table, noting the longest phrase in words and the gender of each
 * replacement's first word. It also opens Hunspell when both dictionary files exist. check walks
 * the words once. At each word it tries the longest table phrase, then estar with a gerund, then
 * spelling, collecting byte-range Edits in text order. applyEdits splices these in at the end.
 * Forms of tu and "o senhor" set the register.
 */
#include "translate/portuguese_checker.h"

#include "translate/text_words.h"

#include <hunspell/hunspell.hxx>

#include <fstream>
#include <set>

namespace {

// These three reasons are attached to each Correction.
constexpr const char* kWhyBrazilian = "Brazilian usage";
constexpr const char* kWhyPreReform = "spelling before the 1990 agreement";
constexpr const char* kWhySpelling = "spelling";

// Forms of estar that take "a" and the infinitive in Portugal where Brazil uses the gerund.
const std::set<std::string> kEstar = {
    "estou",     "estás",     "está",     "estamos",  "estão",     "estava",    "estavas",
    "estávamos", "estavam",   "estive",   "esteve",   "estivemos", "estiveram", "estarei",
    "estará",    "estaremos", "estarão",  "estar",    "estaria",   "estariam",  "fica",
    "ficou",     "ficar",     "continua", "continuo", "anda",      "ando",      "andam"};

// The infinitive of a regular gerund ("fazendo" → "fazer", "pondo" → "pôr"); none for a word
// that is no gerund.
std::optional<std::string> infinitiveOfGerund(const std::string& word) {
    // Needed because "pondo" has only five bytes, which the rule below rejects.
    if (word == "pondo")
        return "pôr";
    // The length is counted in bytes and must exceed five. For example, "fazendo" (seven bytes)
    // loses its last four bytes, giving "faz", and takes "er" to become "fazer".
    for (const auto& [gerund, infinitive] : {std::pair{"ando", "ar"}, {"endo", "er"}, {"indo", "ir"}})
        if (word.size() > 5 && word.ends_with(gerund))
            return word.substr(0, word.size() - 4) + infinitive;
    return std::nullopt;
}

// Words are lower-cased and joined with single spaces so that the result matches the lower-cased
// table keys; `from + count` must not pass the end of `words`.
std::string joinWords(const std::vector<TextWord>& words, size_t from, size_t count) {
    std::string phrase;
    for (size_t i = from; i < from + count; ++i) {
        if (i > from)
            phrase += ' ';
        phrase += lowerCase(words[i].text);
    }
    return phrase;
}

// A replacement of the text's bytes [begin, end) by `with`.
struct Edit {
    size_t begin, end;
    std::string with;
};

// Edits must be in increasing order and must not overlap; the text between them is copied
// unchanged. For example, "no banheiro ok" with [0,11) replaced by "na casa de banho" gives "na
// casa de banho ok".
std::string applyEdits(std::string_view text, const std::vector<Edit>& edits) {
    std::string out;
    size_t at = 0;
    for (const auto& edit : edits) {
        out.append(text.substr(at, edit.begin - at));
        out += edit.with;
        at = edit.end;
    }
    out.append(text.substr(at));
    return out;
}

// Only an upper-case first letter carries over; all other case in `original` is ignored.
std::string matchCase(const std::string& original, const std::string& replacement) {
    return startsUpper(original) ? capitalised(replacement) : replacement;
}

// Articles, contractions, demonstratives and possessives that agree with the noun after them:
// each masculine form and its feminine.
const std::vector<std::pair<std::string, std::string>> kAgreeing = {
    {"o", "a"},           {"os", "as"},         {"no", "na"},
    {"nos", "nas"},       {"do", "da"},         {"dos", "das"},
    {"ao", "à"},          {"aos", "às"},        {"pelo", "pela"},
    {"pelos", "pelas"},   {"um", "uma"},        {"uns", "umas"},
    {"num", "numa"},      {"nuns", "numas"},    {"dum", "duma"},
    {"este", "esta"},     {"estes", "estas"},   {"esse", "essa"},
    {"esses", "essas"},   {"aquele", "aquela"}, {"aqueles", "aquelas"},
    {"neste", "nesta"},   {"nesse", "nessa"},   {"naquele", "naquela"},
    {"deste", "desta"},   {"desse", "dessa"},   {"daquele", "daquela"},
    {"meu", "minha"},     {"meus", "minhas"},   {"teu", "tua"},
    {"teus", "tuas"},     {"seu", "sua"},       {"seus", "suas"},
    {"nosso", "nossa"},   {"nossos", "nossas"}, {"vosso", "vossa"},
    {"vossos", "vossas"}, {"outro", "outra"},   {"outros", "outras"}};

// `word` in the other gender when it is one of the agreeing words and not already of `gender`.
std::optional<std::string> agreeingWith(const std::string& word, const std::string& gender) {
    // Gender must be "m" or "f"; any other value, including empty, gives none. For example, "No"
    // with gender "f" gives "Na".
    const std::string lower = lowerCase(word);
    for (const auto& [masculine, feminine] : kAgreeing) {
        if (gender == "f" && lower == masculine)
            return matchCase(word, feminine);
        if (gender == "m" && lower == feminine)
            return matchCase(word, masculine);
    }
    return std::nullopt;
}

// The gender of a phrase's first word, when every reading that has one agrees.
std::string genderOf(const PortugueseAnalyser& analyser, const std::string& phrase) {
    // Only the first analysed word is looked at, and only noun and adjective readings that carry a
    // gender. Two readings that disagree give an empty gender.
    const auto words = analyser.analyse(phrase);
    std::string gender;
    if (words.empty())
        return gender;
    for (const auto& reading : words.front().readings) {
        if (reading.gender.empty() || (reading.pos != "n" && reading.pos != "adj"))
            continue;
        if (!gender.empty() && gender != reading.gender)
            return {};
        gender = reading.gender;
    }
    return gender;
}

} // namespace

PortugueseChecker::PortugueseChecker(const std::filesystem::path& usageTable,
                                     const std::filesystem::path& dictionary,
                                     const PortugueseAnalyser& analyser, std::vector<std::string>& warnings) {
    std::ifstream table(usageTable);
    // A missing table adds only a warning; the read loop below then finds no lines.
    if (!table)
        warnings.push_back("no Brazilian usage table at " + usageTable.string());
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        // The line is split on tabs into the Brazilian key, the European form, the gloss and an
        // optional fourth field. Lines with fewer than three fields are skipped.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() < 3)
            continue;
        const std::string key = lowerCase(fields[0]);
        // A fourth field of "note" records the usage without correcting it. A key that appears
        // again overwrites the earlier entry.
        m_usage[key] = Usage{fields[1], fields[2], !(fields.size() > 3 && fields[3] == "note"),
                             genderOf(analyser, fields[1])};
        // m_longestPhrase sets the longest phrase, in words, that check searches for.
        m_longestPhrase = std::max(m_longestPhrase, splitWords(key).size());
    }
    const auto aff = dictionary.string() + ".aff";
    const auto dic = dictionary.string() + ".dic";
    // Without Hunspell, spelledRight accepts every word and check skips spelling entirely.
    if (std::filesystem::exists(aff) && std::filesystem::exists(dic))
        m_hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    else
        warnings.push_back("no spelling dictionary at " + dictionary.string());
}

PortugueseChecker::~PortugueseChecker() = default;

// Hunspell calls are serialised by m_hunspellMutex; with no dictionary, every word counts as
// right.
bool PortugueseChecker::spelledRight(const std::string& word) const {
    const std::lock_guard lock(m_hunspellMutex);
    return !m_hunspell || m_hunspell->spell(word);
}

std::optional<Correction> PortugueseChecker::spellingOf(const std::string& word) const {
    if (spelledRight(word))
        return std::nullopt;
    // The agreement dropped the silent c and p before ç, c and t: "acção", "óptimo", "direcção".
    for (size_t i = 0; i + 1 < word.size(); ++i) {
        const char c = word[i];
        const std::string_view rest = std::string_view(word).substr(i + 1);
        if ((c == 'c' || c == 'p') &&
            (rest.starts_with("ç") || rest.starts_with('c') || rest.starts_with('t'))) {
            const std::string modern = word.substr(0, i) + word.substr(i + 1);
            if (spelledRight(modern))
                return Correction{word, modern, kWhyPreReform};
        }
    }
    // "hei-de", "há-de": the hyphen went.
    if (const auto hyphen = word.find("-de"); hyphen != std::string::npos && hyphen + 3 == word.size()) {
        const std::string modern = word.substr(0, hyphen) + " de";
        if (spelledRight(word.substr(0, hyphen)))
            return Correction{word, modern, kWhyPreReform};
    }
    std::vector<std::string> suggestions;
    {
        const std::lock_guard lock(m_hunspellMutex);
        // m_hunspell is not null here, because without a dictionary spelledRight returned true
        // above.
        suggestions = m_hunspell->suggest(word);
    }
    if (suggestions.empty())
        return std::nullopt;
    // Hunspell's first suggestion is taken as the correction.
    return Correction{word, suggestions.front(), kWhySpelling};
}

CheckResult PortugueseChecker::check(std::string_view text) const {
    CheckResult result;
    const auto words = splitWords(text);
    std::vector<Edit> edits;
    bool sentenceStart = true;
    bool informal = false, formal = false;
    for (size_t i = 0; i < words.size();) {
        const TextWord& word = words[i];
        const std::string lower = lowerCase(word.text);
        const bool firstOfSentence = sentenceStart;
        // The next word starts a sentence when this one ends with a full stop, ? or !.
        const size_t after = word.offset + word.text.size();
        // Only a '.', '?' or '!' right after the word counts. The first word of the text always
        // counts as a sentence start.
        sentenceStart =
            after < text.size() && std::string_view(".?!").find(text[after]) != std::string_view::npos;

        if (lower == "tu" || lower == "contigo" || lower == "teu" || lower == "tua" || lower == "teus" ||
            lower == "tuas")
            informal = true;
        // "o senhor" and its forms set `formal`, which outranks `informal` at the end.
        if (i + 1 < words.size() && (lower == "o" || lower == "a" || lower == "os" || lower == "as")) {
            const std::string next = lowerCase(words[i + 1].text);
            if (next == "senhor" || next == "senhora" || next == "senhores" || next == "senhoras")
                formal = true;
        }

        // The longest Brazilian phrase that starts here.
        bool matched = false;
        // Tries from min(longest, words left) down to one word. An empty table makes
        // m_longestPhrase 0, so nothing is tried.
        for (size_t n = std::min(m_longestPhrase, words.size() - i); n >= 1 && !matched; --n) {
            const auto it = m_usage.find(joinWords(words, i, n));
            if (it == m_usage.end())
                continue;
            const auto& last = words[i + n - 1];
            const size_t end = last.offset + last.text.size();
            // The original runs from the first word's start to the last word's end, so it includes
            // the text between the words.
            std::string original(text.substr(word.offset, end - word.offset));
            // Every match goes into brDiff, including note-only entries that are not corrected.
            result.brDiff.push_back(BrDiff{it->second.pt, it->first, it->second.gloss});
            if (it->second.correct) {
                std::string right = matchCase(original, it->second.pt);
                size_t begin = word.offset;
                // The article or contraction just before takes the European noun's gender:
                // "no banheiro" → "na casa de banho".
                if (i > 0 && (edits.empty() || edits.back().end <= words[i - 1].offset)) {
                    const TextWord& before = words[i - 1];
                    const size_t gap = before.offset + before.text.size();
                    const std::string_view between = text.substr(gap, word.offset - gap);
                    // Only spaces or tabs may lie between the two words; punctuation blocks the
                    // agreement.
                    const bool adjacent = between.find_first_not_of(" \t") == std::string_view::npos;
                    if (const auto agreed = agreeingWith(before.text, it->second.gender);
                        agreed && adjacent) {
                        original = std::string(text.substr(before.offset, end - before.offset));
                        right = *agreed + std::string(between) + right;
                        begin = before.offset;
                    }
                }
                result.corrections.push_back(Correction{original, right, kWhyBrazilian});
                edits.push_back(Edit{begin, end, right});
            }
            // The matched words are skipped whether or not they were corrected.
            i += n;
            matched = true;
        }
        if (matched)
            continue;

        // For example, "estou fazendo" becomes "estou a fazer". The estar word keeps its case and
        // the infinitive is lower case.
        if (kEstar.contains(lower) && i + 1 < words.size()) {
            const TextWord& next = words[i + 1];
            if (const auto infinitive = infinitiveOfGerund(lowerCase(next.text))) {
                const size_t end = next.offset + next.text.size();
                const std::string original(text.substr(word.offset, end - word.offset));
                const std::string right = word.text + " a " + *infinitive;
                result.corrections.push_back(Correction{original, right, kWhyBrazilian});
                result.brDiff.push_back(BrDiff{lower + " a " + *infinitive,
                                               lower + " " + lowerCase(next.text),
                                               "an action going on: estar a + infinitive in Portugal"});
                edits.push_back(Edit{word.offset, end, right});
                i += 2;
                continue;
            }
        }

        // A capitalised word inside a sentence is taken for a name and left alone.
        const bool name = startsUpper(word.text) && !firstOfSentence;
        if (!name && m_hunspell) {
            if (auto correction = spellingOf(word.text)) {
                // The Edit copies the replacement before the correction is moved into the list.
                edits.push_back(Edit{word.offset, word.offset + word.text.size(), correction->right});
                result.corrections.push_back(std::move(*correction));
            }
        }
        ++i;
    }
    // The single forward walk produces edits in increasing order, which applyEdits requires.
    result.corrected = applyEdits(text, edits);
    // When both formal and informal forms appear, "formal" is chosen.
    if (formal)
        result.registerName = "formal";
    else if (informal)
        result.registerName = "informal";
    return result;
}
