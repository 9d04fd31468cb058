/*
 * Builds a card's JSON for the client and names its audio file from the card id, voice and term.
 */
#include "content/card.h"

#include "core/text.h"

namespace {

Json optionalText(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

// Every course other than "pt" uses the "en" voice.
const char* voiceFor(const std::string& course) {
    return course == "pt" ? "pt" : "en";
}

std::string audioNameOf(const Card& card) {
    // The fingerprint is taken over the voice and term joined by a newline, appended to the card
    // id.
    return card.id + "-" + fingerprint(std::string(voiceFor(card.course)) + "\n" + card.term) + ".wav";
}

Json deckCardJson(const Card& card, const Json& entry) {
    Json out = Json::object();
    out["id"] = card.id;
    out["course"] = card.course;
    out["term"] = card.term;
    out["trans"] = card.trans;
    out["trans_ru"] = optionalText(card.transRu);
    out["trans_pt"] = optionalText(card.transPt);
    out["pos"] = optionalText(card.pos);
    out["gender"] = optionalText(card.gender);
    out["note"] = optionalText(card.note);
    out["ex_t"] = optionalText(card.exT);
    out["ex_trans"] = optionalText(card.exTrans);
    out["audio"] = audioNameOf(card);
    out["unit"] = card.unit;
    out["freq"] = card.freq;
    out["tags"] = card.tags;
    out["entry"] = entry;
    return out;
}

// Prefers the Russian entry when asked for and present, then the plain entry. conj is added when
// the article lacks it. A card with only conj gives {"conj": ...}, and a card with none of these
// gives null.
Json articleOf(const Card& card, bool russian) {
    Json article;
    if (russian && card.entryRu.is_object())
        article = card.entryRu;
    else if (card.entry.is_object())
        article = card.entry;
    else if (card.conj.is_object())
        article = Json::object();
    else
        return nullptr;
    if (card.conj.is_object() && !article.contains("conj"))
        article["conj"] = card.conj;
    return article;
}
