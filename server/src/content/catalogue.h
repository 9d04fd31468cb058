#pragma once

#include "content/card.h"
#include "content/lookup_index.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The course content, read once at start-up from `<dir>/<course>/<unit>.json` and kept in
// memory. Card ids come from the files, so they survive restarts and edits. A file or card that
// cannot be read is skipped with a warning; the server still starts.
class Catalogue {
public:
    Catalogue(const std::filesystem::path& dir, std::vector<std::string>& warnings);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The course's cards in deck order: curriculum unit order, then file order.
    [[nodiscard]] const std::vector<const Card*>& deck(std::string_view course) const;
    [[nodiscard]] const Card* find(std::string_view id) const;
    [[nodiscard]] const Card* lookup(std::string_view query) const;
    [[nodiscard]] size_t size() const { return m_cards.size(); }
    [[nodiscard]] const std::vector<std::unique_ptr<Card>>& cards() const { return m_cards; }

private:
    void loadUnit(const std::filesystem::path& file, const std::string& course, const std::string& unit,
                  std::vector<std::string>& warnings);

    std::vector<std::unique_ptr<Card>> m_cards;
    std::map<std::string, std::vector<const Card*>, std::less<>> m_decks;
    std::unordered_map<std::string, const Card*> m_byId;
    std::unique_ptr<LookupIndex> m_lookup;
};
