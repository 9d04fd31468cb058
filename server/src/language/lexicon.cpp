/*
 * Loads a word-list pack into rows with each headword and gloss folded once. It keeps a map from
 * each folded headword to the first row holding it, and searches by sorting the matching rows into
 * tiers. tierOf picks a row's tier from where the query appears: the whole headword or its first
 * word, a whole word later in the headword, a headword prefix, a whole word or list item of the
 * gloss, or any substring. Hits are then ordered by tier, then rank r, then pack order.
 */
#include "language/lexicon.h"

#include "language/search_fold.h"

#include <algorithm>

namespace {

std::optional<std::string> optionalText(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// `q` as a whole word of `s`, words being parted by blanks.
bool wholeWord(std::string_view s, std::string_view q, std::string& scratch) {
    if (s == q)
        return true;
    // scratch is reused for every row rather than allocating a new string each time, and each
    // check rebuilds it. For example, q "casa" matches "casa branca" through the "casa " prefix.
    scratch.assign(q).push_back(' ');
    if (startsWith(s, scratch))
        return true;
    scratch.assign(" ").append(q);
    if (endsWith(s, scratch))
        return true;
    scratch.push_back(' ');
    return contains(s, scratch);
}

// `q` as one item of a comma-separated gloss.
bool listItem(std::string_view s, std::string_view q, std::string& scratch) {
    // In the gloss "house, home", "home" matches the ", home" ending and "house" matches the
    // "house," start; "hous" matches neither.
    scratch.assign(", ").append(q);
    if (endsWith(s, scratch))
        return true;
    scratch.push_back(',');
    if (contains(s, scratch))
        return true;
    scratch.assign(q).push_back(',');
    return startsWith(s, scratch);
}

int tierOf(const LexRow& row, std::string_view q, std::string& scratch) {
    const std::string_view term = row.foldedTerm;
    const std::string_view gloss = row.foldedGloss;
    // Most rows hold the query nowhere: two scans settle them.
    const bool inTerm = contains(term, q);
    if (!inTerm && !contains(gloss, q))
        return 9;
    // Tier 0 is a headword equal to the query, or one starting with it followed by a blank, as the
    // query "casa" against "casa de banho".
    if (term == q || (startsWith(term, q) && term.size() > q.size() && term[q.size()] == ' '))
        return 0;
    // Tier 1 is the query as a whole word later in the headword, as "banho" in "casa de banho".
    if (term != q && wholeWord(term, q, scratch))
        return 1;
    if (startsWith(term, q))
        return 2;
    if (wholeWord(gloss, q, scratch) || listItem(gloss, q, scratch))
        return 3;
    // Tier 4 is a bare substring of the headword, and tier 5 a substring found only in the gloss.
    return inTerm ? 4 : 5;
}

} // namespace

Lexicon::Lexicon(const Json& rows) {
    if (!rows.is_array())
        return;
    m_rows.reserve(rows.size());
    for (const auto& item : rows) {
        if (!item.is_object())
            continue;
        LexRow row;
        row.t = optionalText(item, "t").value_or("");
        row.e = optionalText(item, "e").value_or("");
        row.p = optionalText(item, "p");
        row.g = optionalText(item, "g");
        row.ru = optionalText(item, "ru");
        row.pt = optionalText(item, "pt");
        row.d = optionalText(item, "d");
        // The rank is read as a double and truncated, so 12.7 becomes 12. Rows without a numeric r
        // keep 99999 and sort after the ranked rows.
        if (const auto r = item.find("r"); r != item.end() && r->is_number())
            row.r = static_cast<long long>(r->get<double>());
        row.foldedTerm = foldForSearch(row.t);
        row.foldedGloss = foldForSearch(row.e + " " + row.ru.value_or(""));
        m_rows.push_back(std::move(row));
    }
    // Walking backwards lets earlier rows overwrite later ones, so the map ends up pointing at the
    // first row for each folded headword.
    for (size_t i = m_rows.size(); i-- > 0;)
        m_byTerm[m_rows[i].foldedTerm] = i;
}

const LexRow* Lexicon::find(std::string_view folded) const {
    const auto it = m_byTerm.find(std::string(folded));
    return it == m_byTerm.end() ? nullptr : &m_rows[it->second];
}

std::vector<const LexRow*> Lexicon::search(std::string_view folded, size_t limit) const {
    // A query of fewer than two bytes returns no hits.
    if (folded.size() < 2)
        return {};
    struct Hit {
        int tier;
        const LexRow* row; // rows lie in pack order, so the address breaks ties in that order
        bool operator<(const Hit& o) const {
            if (tier != o.tier)
                return tier < o.tier;
            return row->r != o.row->r ? row->r < o.row->r : row < o.row;
        }
    };
    std::vector<Hit> hits;
    std::string scratch;
    for (const auto& row : m_rows) {
        const int tier = tierOf(row, folded, scratch);
        if (tier < 9)
            hits.push_back({tier, &row});
    }
    const size_t kept = std::min(limit, hits.size());
    // partial_sort orders only the first kept hits, such as the best 25 of 400 matches; the rest
    // are left unsorted and dropped.
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(kept), hits.end());
    std::vector<const LexRow*> best;
    best.reserve(kept);
    for (size_t i = 0; i < kept; ++i)
        best.push_back(hits[i].row);
    return best;
}

Json lexHitJson(const LexRow& row) {
    // Optional fields that the row lacks come out as JSON null instead of being left out, so each
    // hit carries every key.
    Json hit{{"term", row.t}, {"trans", !row.e.empty() ? row.e : row.d.value_or("")}};
    const auto put = [&hit](const char* key, const std::optional<std::string>& value) {
        hit[key] = value ? Json(*value) : Json(nullptr);
    };
    put("trans_ru", row.ru);
    put("trans_pt", row.pt ? row.pt : row.d);
    put("pos", row.p);
    put("gender", row.g);
    return hit;
}
