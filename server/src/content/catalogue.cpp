/*
 * Loads all content at construction. For each course in courseCodes() it reads the unit files in
 * curriculum order, keeps each card in m_cards and indexes it by id. It then builds the per-course
 * decks and one LookupIndex over all courses. Cards are owned through unique_ptr, so the Card
 * pointers in m_decks, m_byId and the index stay valid while the Catalogue lives. Unreadable files
 * and bad cards become lines in `warnings` rather than stopping the load.
 */
#include "content/catalogue.h"

#include "content/card_reader.h"
#include "core/curriculum.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

Catalogue::Catalogue(const fs::path& dir, std::vector<std::string>& warnings) {
    if (!fs::is_directory(dir))
        warnings.push_back("no content folder at " + dir.string());
    // Courses are walked in courseCodes() order, so in the lookup index a "pt" card claims a
    // shared key before an "en" card.
    std::vector<const Card*> lookupOrder;
    for (const auto& course : courseCodes()) {
        // The deck is created even when no unit file exists, so deck() of a known course returns
        // an empty list from the map.
        auto& deck = m_decks[course];
        const auto& units = unitsOf(course);
        for (const auto& unit : units) {
            if (unit == kMineUnit)
                continue;
            const fs::path file = dir / course / (unit + ".json");
            if (fs::exists(file))
                loadUnit(file, course, unit, warnings);
        }
        // m_cards holds every course loaded so far. Filtering by course keeps this course's cards
        // in the order loadUnit appended them: unit order, then file order.
        for (const auto& card : m_cards) {
            if (card->course == course) {
                deck.push_back(card.get());
                lookupOrder.push_back(card.get());
            }
        }
        std::error_code ec;
        // The error_code overload makes a missing course folder yield no entries instead of
        // throwing. Any .json whose stem is not a unit name is reported. "mine.json" is not
        // reported, since "mine" is in the unit list, but it is never read either.
        for (const auto& entry : fs::directory_iterator(dir / course, ec)) {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() == ".json" &&
                std::find(units.begin(), units.end(), stem) == units.end())
                warnings.push_back(entry.path().string() + ": not a unit of the course, ignored");
        }
    }
    m_lookup = std::make_unique<LookupIndex>(lookupOrder);
}

// Bad cards and duplicate ids are skipped one at a time; only a file that is not a JSON array is
// dropped whole.
void Catalogue::loadUnit(const fs::path& file, const std::string& course, const std::string& unit,
                         std::vector<std::string>& warnings) {
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, a parse error or an unreadable file yields a discarded value, which
    // then fails the array check.
    const Json cards = Json::parse(in, nullptr, false);
    if (!cards.is_array()) {
        warnings.push_back(file.string() + ": not a JSON array of cards, skipped");
        return;
    }
    for (const auto& object : cards) {
        std::string problem;
        auto card = readCard(object, course, unit, problem);
        if (!card) {
            warnings.push_back(file.string() + ": card skipped: " + problem);
            continue;
        }
        // m_byId spans all courses and units, so the first card loaded with an id wins everywhere:
        // "pt" units in order, then "en".
        if (m_byId.contains(card->id)) {
            warnings.push_back(file.string() + ": duplicate id " + card->id + ", later card skipped");
            continue;
        }
        m_cards.push_back(std::make_unique<Card>(std::move(*card)));
        m_byId.emplace(m_cards.back()->id, m_cards.back().get());
    }
}

// An unknown course gets a shared static empty vector, so the returned reference is always valid.
const std::vector<const Card*>& Catalogue::deck(std::string_view course) const {
    static const std::vector<const Card*> kEmpty;
    const auto it = m_decks.find(course);
    return it == m_decks.end() ? kEmpty : it->second;
}

// The map has no transparent hashing, so the view is copied into a string for the search; an
// unknown id gives null.
const Card* Catalogue::find(std::string_view id) const {
    const auto it = m_byId.find(std::string(id));
    return it == m_byId.end() ? nullptr : it->second;
}

const Card* Catalogue::lookup(std::string_view query) const {
    return m_lookup->find(query);
}
