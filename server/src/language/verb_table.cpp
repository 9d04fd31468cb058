/*
 * Indexes the conjugation data in memory: verbs by infinitive, exact and folded, and each form
 * back to the verb, tense and person producing it. The constructor builds every map, and find and
 * readings only read them, trying the exact key before the folded one.
 */
#include "language/verb_table.h"

#include "core/text.h"
#include "language/search_fold.h"

#include <algorithm>
#include <cctype>

namespace {

// The tenses of one word each; the compound ones and "conjuntivo" (the present subjunctive
// again) add no form of their own.
constexpr const char* kSimpleTenses[] = {"presente",        "pps",         "imperfeito",
                                         "futuro",          "condicional", "presente_conj",
                                         "imperfeito_conj", "futuro_conj", "imperativo"};

// Lower-cases ASCII bytes only; the bytes of multi-byte UTF-8 characters pass through unchanged,
// so "PÔR" becomes "pÔr".
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return out;
}

} // namespace

VerbTable::VerbTable(const Json& data) {
    const auto list = data.find("verbs");
    if (list == data.end() || !list->is_array())
        return;
    m_verbs.reserve(list->size());
    for (const auto& item : *list) {
        if (!item.is_object() || !item.value("inf", Json()).is_string() ||
            !item.value("conj", Json()).is_object())
            continue;
        m_verbs.push_back(
            {item["inf"].get<std::string>(),
             item.value("gloss", Json("")).is_string() ? item.value("gloss", std::string()) : "",
             item["conj"]});
    }
    // Indexing waits until every verb is in the vector, because the maps hold pointers into it
    // that a reallocation would invalidate.
    for (const auto& verb : m_verbs) {
        m_byInfinitive.emplace(verb.inf, &verb);
        m_byFoldedInfinitive.emplace(foldForSearch(verb.inf), &verb);
        for (const char* tense : kSimpleTenses) {
            const Json& forms = verb.conj.value(tense, Json::array());
            // Person is the array index, so a skipped empty or non-string entry leaves the other
            // forms in their pronoun slots.
            for (size_t person = 0; person < forms.size() && forms.is_array(); ++person)
                if (forms[person].is_string() && !forms[person].get<std::string>().empty())
                    addReading(forms[person].get<std::string>(), &verb, tense, static_cast<int>(person));
        }
        for (const char* tense : {"participio", "gerundio"})
            if (verb.conj.value(tense, Json()).is_string())
                addReading(verb.conj[tense].get<std::string>(), &verb, tense, -1);
        addReading(verb.inf, &verb, "infinitivo", -1);
    }
}

void VerbTable::addReading(const std::string& form, const Verb* verb, const std::string& tense, int person) {
    if (form.empty())
        return;
    // The folded map holds only forms that folding changes, such as "pôr" under "por"; an
    // accent-less form lives in m_forms alone, so it is never counted twice.
    m_forms[form].push_back({verb, tense, person});
    const std::string folded = foldForSearch(form);
    if (folded != form)
        m_foldedForms[folded].push_back({verb, tense, person});
}

const Verb* VerbTable::find(std::string_view infinitive) const {
    const std::string key = lowered(infinitive);
    if (const auto it = m_byInfinitive.find(key); it != m_byInfinitive.end())
        return it->second;
    // When several verbs fold to one key, the first one emplaced, in list order, is the one found.
    const auto it = m_byFoldedInfinitive.find(foldForSearch(infinitive));
    return it != m_byFoldedInfinitive.end() ? it->second : nullptr;
}

std::vector<FormReading> VerbTable::readings(std::string_view form) const {
    const std::string exact = lowered(trim(form));
    std::vector<FormReading> found;
    if (const auto it = m_forms.find(exact); it != m_forms.end())
        found = it->second;
    // Typed without accents: also the readings of the accented forms that fold to it.
    const std::string folded = foldForSearch(form);
    // Folded readings are added only when the typed form has no accents, that is, when folding
    // leaves it unchanged: "por" also gets the readings of "pôr", while "pôr" gets only its own.
    if (const auto it = m_foldedForms.find(folded); it != m_foldedForms.end() && folded == exact)
        found.insert(found.end(), it->second.begin(), it->second.end());
    // Pointers into m_verbs order by list position, and the stable sort keeps each verb's readings
    // in the order they were indexed.
    std::stable_sort(found.begin(), found.end(),
                     [](const FormReading& a, const FormReading& b) { return a.verb < b.verb; });
    return found;
}
