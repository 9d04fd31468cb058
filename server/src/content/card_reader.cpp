/*
 * Turns one JSON card object from a content file into a Card, and checks card ids. readCard
 * requires an object with a safe id outside the learners' "<course>-mine-" range, plus a non-blank
 * term and trans. Every other field is filled from its key when the value has the right kind, and
 * otherwise keeps its default. readCard checks the id with isSafeId, so both follow the same
 * kMaxIdLength rule.
 */
#include "content/card_reader.h"

#include "core/text.h"

#include <cmath>

namespace {

constexpr size_t kMaxIdLength = 120;

// Gives the trimmed text of a string key. A missing key, a non-string value or an all-blank text
// gives none, so "  " and 7 both read as absent.
std::optional<std::string> optionalText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    std::string value = trim(it->get<std::string>());
    if (value.empty())
        return std::nullopt;
    return value;
}

// Gives a copy of the key's object. A missing key or any other kind of value, such as an array or
// a string, gives null.
Json objectOrNull(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : Json(nullptr);
}

} // namespace

// Accepts 1 to 120 bytes of a-z, 0-9 and '-'. "pt-casa-12" passes, while "Casa", "a_b" and the
// empty id fail; upper case is refused, not folded.
bool isSafeId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength)
        return false;
    for (const char c : id) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

std::optional<Card> readCard(const Json& object, const std::string& course, const std::string& unit,
                             std::string& problem) {
    // On every refusal `problem` is set and none is returned; the catalogue turns the text into a
    // warning.
    if (!object.is_object()) {
        problem = "not an object";
        return std::nullopt;
    }
    Card card;
    card.course = course;
    card.unit = unit;
    const auto id = object.find("id");
    if (id == object.end() || !id->is_string() || !isSafeId(id->get<std::string>())) {
        problem = "no id of lower-case letters, digits and '-'";
        return std::nullopt;
    }
    card.id = id->get<std::string>();
    // For course "pt" this refuses "pt-mine-3" but allows "pt-mineral", because the trailing dash
    // is part of the prefix.
    if (card.id.starts_with(course + "-mine-")) {
        problem = card.id + ": ids under '" + course + "-mine-' belong to learners' own cards";
        return std::nullopt;
    }
    const auto term = optionalText(object, "term");
    const auto trans = optionalText(object, "trans");
    if (!term || !trans) {
        problem = card.id + ": no term or no trans";
        return std::nullopt;
    }
    card.term = *term;
    card.trans = *trans;
    card.transRu = optionalText(object, "trans_ru");
    card.transPt = optionalText(object, "trans_pt");
    card.pos = optionalText(object, "pos");
    card.gender = optionalText(object, "gender");
    card.note = optionalText(object, "note");
    card.exT = optionalText(object, "ex_t");
    card.exTrans = optionalText(object, "ex_trans");
    // A freq of 12.7 is kept as 12 and -3.9 as -3. A non-finite value or a magnitude of 1e15 or
    // more leaves it at 0, so the cast cannot overflow.
    if (const auto freq = object.find("freq"); freq != object.end() && freq->is_number()) {
        const double value = freq->get<double>();
        if (std::isfinite(value) && std::fabs(value) < 1e15)
            card.freq = static_cast<long long>(value);
    }
    // Non-string tags are skipped one by one, so ["verb", 3, "a1"] gives two tags.
    if (const auto tags = object.find("tags"); tags != object.end() && tags->is_array()) {
        for (const auto& tag : *tags) {
            if (tag.is_string())
                card.tags.push_back(tag.get<std::string>());
        }
    }
    if (const auto a2 = object.find("a2"); a2 != object.end() && a2->is_boolean())
        card.a2 = a2->get<bool>();
    // These stay null unless the key holds an object.
    card.entry = objectOrNull(object, "entry");
    card.entryRu = objectOrNull(object, "entry_ru");
    card.conj = objectOrNull(object, "conj");
    return card;
}
