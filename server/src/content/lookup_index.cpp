/*
 * Builds three maps from folded text to a card: terms, terms without a leading article, and verb
 * forms from conj. find answers a query by trying them in that order. Each key keeps the first
 * card that claimed it, so the order of the list given to the constructor decides ties.
 */
#include "content/lookup_index.h"

#include "core/text.h"

#include <array>

namespace {

// Leading words that a term may carry or a learner may leave off.
constexpr std::array<std::string_view, 9> kArticles = {"o ",   "a ",   "os ", "as ", "um ",
                                                       "uma ", "the ", "an ", "to "};

// Strips at most one article, and only when text follows it: "os dias" gives "dias", while a lone
// "a" stays as it is.
std::string withoutArticle(const std::string& folded) {
    for (const auto article : kArticles) {
        if (folded.size() > article.size() && folded.starts_with(article))
            return folded.substr(article.size());
    }
    return folded;
}

} // namespace

// A term is indexed both whole and stripped. For "o comboio" the keys are "o comboio" in m_terms
// and "comboio" in m_bare.
LookupIndex::LookupIndex(const std::vector<const Card*>& cards) {
    for (const Card* card : cards) {
        const std::string folded = fold(card->term);
        m_terms.try_emplace(folded, card);
        m_bare.try_emplace(withoutArticle(folded), card);
        if (!card->conj.is_object())
            continue;
        // Each tense may hold one form as a string or a list of forms. Other values, and
        // non-string entries in a list, are ignored.
        for (const auto& [tense, forms] : card->conj.items()) {
            if (forms.is_string())
                addForm(forms.get<std::string>(), card);
            if (!forms.is_array())
                continue;
            for (const auto& form : forms) {
                if (form.is_string())
                    addForm(form.get<std::string>(), card);
            }
        }
    }
}

void LookupIndex::addForm(const std::string& form, const Card* card) {
    std::string folded = fold(form);
    if (!folded.empty())
        m_forms.try_emplace(std::move(folded), card);
}

// The query "comboio" misses m_terms for the term "o comboio"; withoutArticle leaves it unchanged,
// and m_bare finds it. "o comboio" finds the term "comboio" after stripping. Forms are tried last,
// so a term beats a verb form with the same spelling.
const Card* LookupIndex::find(std::string_view query) const {
    const std::string folded = fold(query);
    if (folded.empty())
        return nullptr;
    if (const auto it = m_terms.find(folded); it != m_terms.end())
        return it->second;
    if (const auto it = m_bare.find(withoutArticle(folded)); it != m_bare.end())
        return it->second;
    if (const auto it = m_forms.find(folded); it != m_forms.end())
        return it->second;
    return nullptr;
}
