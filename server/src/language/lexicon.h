#pragma once

#include "core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One word of a word-list pack, with its headword and gloss folded once at load.
struct LexRow {
    std::string t;
    std::optional<std::string> p, g, ru, pt, d;
    long long r = 99999;
    std::string e;
    std::string foldedTerm;
    std::string foldedGloss; // "e", a space, "ru"
};

// The rows of one word-list pack, searched with the tiers and ranks of the offline search:
// whole-word headword matches first, then headword prefixes, whole-word gloss matches, and any
// substring; within a tier the smaller rank first, then pack order.
class Lexicon {
public:
    Lexicon() = default;
    // Reads the pack's array of rows; elements that are not objects are skipped.
    explicit Lexicon(const Json& rows);

    // At most `limit` rows for the already folded query, best first; none below 2 characters.
    [[nodiscard]] std::vector<const LexRow*> search(std::string_view folded, size_t limit = 25) const;
    // The first row whose folded headword is exactly `folded`, or none.
    [[nodiscard]] const LexRow* find(std::string_view folded) const;
    [[nodiscard]] size_t size() const { return m_rows.size(); }

private:
    std::vector<LexRow> m_rows;
    std::unordered_map<std::string, size_t> m_byTerm;
};

// The app's hit for a row: "trans" is "e", else "d"; "trans_pt" is "pt", else "d".
[[nodiscard]] Json lexHitJson(const LexRow& row);
