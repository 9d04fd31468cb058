#include "reading/reading_service.h"

#include "review/policy.h"
#include "storage/card_states.h"
#include "storage/own_cards.h"
#include "translate/text_words.h"

#include <map>
#include <set>

namespace {

// The analyser's part-of-speech tags as a learner reads them.
std::optional<std::string> partOfSpeech(const std::string& tag) {
    static const std::map<std::string, std::string> names = {{"n", "noun"},
                                                             {"np", "name"},
                                                             {"vblex", "verb"},
                                                             {"vbser", "verb"},
                                                             {"vbhaver", "verb"},
                                                             {"vbmod", "verb"},
                                                             {"vaux", "verb"},
                                                             {"adj", "adjective"},
                                                             {"adv", "adverb"},
                                                             {"pr", "preposition"},
                                                             {"det", "determiner"},
                                                             {"prn", "pronoun"},
                                                             {"cnjcoo", "conjunction"},
                                                             {"cnjsub", "conjunction"},
                                                             {"cnjadv", "conjunction"},
                                                             {"num", "numeral"},
                                                             {"ij", "interjection"},
                                                             {"rel", "pronoun"},
                                                             {"preadv", "adverb"}};
    const auto it = names.find(tag);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

} // namespace

Json ReadingService::analyse(const std::string& text, std::optional<AccountId> account) const {
    // The words of the account's deck that are its own (the course's own cards are found by the
    // catalogue), and the learned ones among all of them.
    std::map<std::string, std::string> ownByTerm; // folded term → card id
    std::optional<Database::Lease> connection;
    if (account) {
        connection.emplace(m_db.connection());
        for (const Card& card : own_cards::list(**connection, *account, "pt"))
            ownByTerm.emplace(lowerCase(card.term), card.id);
    }

    Json words = Json::array();
    int counts[3] = {0, 0, 0}; // new, in_deck, known
    std::set<std::string> seen;
    for (const AnalysedWord& word : m_analyser.analyse(text)) {
        if (splitWords(word.surface).empty())
            continue; // punctuation
        const std::string surface = lowerCase(word.surface);
        if (!seen.insert(surface).second)
            continue;

        // The reading to show: the first whose lemma is a card of the course, else the first
        // the word list knows, else the analyser's first; an unknown word is its own lemma.
        const WordReading* chosen = nullptr;
        const Card* card = nullptr;
        for (const auto& reading : word.readings) {
            const Card* found = m_catalogue.lookup(reading.lemma);
            // "são" reads as the adjective "são" and as "ser"; the card "ser" claims the
            // form "são" too, so only a card named by the lemma itself picks the reading.
            if (found && found->course == "pt" && lowerCase(found->term) == lowerCase(reading.lemma)) {
                chosen = &reading;
                card = found;
                break;
            }
        }
        for (size_t i = 0; !chosen && i < word.readings.size(); ++i)
            if (m_translation.glossWord(word.readings[i].lemma, {}, "pt", "en"))
                chosen = &word.readings[i];
        if (!chosen && !word.readings.empty())
            chosen = &word.readings.front();
        const std::string lemma = chosen ? lowerCase(chosen->lemma) : surface;
        // The catalogue's look-up ignores accents ("e" would find "é", a form of "ser"), so
        // the surface is looked up only for a word the analyser does not know.
        if (!card && word.readings.empty()) {
            const Card* found = m_catalogue.lookup(surface);
            card = found && found->course == "pt" ? found : nullptr;
        }

        std::optional<std::string> cardId = card ? std::optional(card->id) : std::nullopt;
        if (!cardId)
            if (const auto own = ownByTerm.find(lemma); own != ownByTerm.end())
                cardId = own->second;

        std::string status = "new";
        if (account && cardId) {
            const auto state = card_states::get(**connection, *account, *cardId);
            status = state && state->memory.stability >= policy::kLearnedStabilityDays ? "known" : "in_deck";
        }
        ++counts[status == "new" ? 0 : status == "in_deck" ? 1 : 2];

        Json item = {
            {"surface", word.surface},
            {"lemma", lemma},
            {"gloss", card ? card->trans
                           : m_translation.glossWord(word.surface, word.readings, "pt", "en").value_or("")},
            {"status", status}};
        if (chosen)
            if (const auto pos = partOfSpeech(chosen->pos))
                item["pos"] = *pos;
        if (card)
            item["audio"] = audioNameOf(*card);
        words.push_back(std::move(item));
    }
    return {{"text", text},
            {"words", std::move(words)},
            {"counts", {{"new", counts[0]}, {"in_deck", counts[1]}, {"known", counts[2]}}}};
}
