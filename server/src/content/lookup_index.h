#pragma once

#include "content/card.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Finds a card by what a learner types: its term (case and accents aside), the term without its
// article ("o comboio" for "comboio"), or a conjugated form of a verb card ("falo" for "falar").
class LookupIndex {
public:
    // `cards` in priority order: the first card to claim a key keeps it.
    explicit LookupIndex(const std::vector<const Card*>& cards);
    [[nodiscard]] const Card* find(std::string_view query) const;

private:
    void addForm(const std::string& form, const Card* card);

    std::unordered_map<std::string, const Card*> m_terms;
    std::unordered_map<std::string, const Card*> m_bare;
    std::unordered_map<std::string, const Card*> m_forms;
};
