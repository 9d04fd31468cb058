#pragma once

#include "core/json.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Verb {
    std::string inf;
    std::string gloss;
    Json conj; // tense key → five forms in pronoun order, then "participio" and "gerundio"
};

// One reading of a conjugated form. Person 0–4 is eu, tu, ele/ela, nós, eles/elas; −1 for the
// participle, the gerund and the infinitive.
struct FormReading {
    const Verb* verb;
    std::string tense;
    int person;
};

// Every verb the data build conjugated, and every simple form back to all its readings; held in
// memory, so a conjugation or a form look-up is a table read.
class VerbTable {
public:
    VerbTable() = default;
    // Reads the build's {"verbs": [{"inf", "gloss", "conj"}]}, in list order.
    explicit VerbTable(const Json& data);

    // The verb by its infinitive; accents may be left out ("por" finds "pôr").
    [[nodiscard]] const Verb* find(std::string_view infinitive) const;
    // Every reading of the form, verbs in list order; accents may be left out when the form
    // as typed has none.
    [[nodiscard]] std::vector<FormReading> readings(std::string_view form) const;
    [[nodiscard]] const std::vector<Verb>& verbs() const { return m_verbs; }

private:
    void addReading(const std::string& form, const Verb* verb, const std::string& tense, int person);

    std::vector<Verb> m_verbs;
    std::unordered_map<std::string, const Verb*> m_byInfinitive;
    std::unordered_map<std::string, const Verb*> m_byFoldedInfinitive;
    std::unordered_map<std::string, std::vector<FormReading>> m_forms;
    std::unordered_map<std::string, std::vector<FormReading>> m_foldedForms;
};
