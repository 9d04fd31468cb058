#pragma once

#include "core/json.h"

#include <optional>
#include <string>
#include <vector>

// One card of a course: from the content files, or one a learner added ("mine").
struct Card {
    std::string id;
    std::string course;
    std::string unit;
    std::string term;
    std::string trans;
    std::optional<std::string> transRu;
    std::optional<std::string> transPt;
    std::optional<std::string> pos;
    std::optional<std::string> gender;
    std::optional<std::string> note;
    std::optional<std::string> exT;
    std::optional<std::string> exTrans;
    long long freq = 0;
    std::vector<std::string> tags;
    bool a2 = false;
    Json entry;   // article explained in English, or null
    Json entryRu; // the same in Russian, or null
    Json conj;    // verb forms by tense, or null
};

// The espeak voice that reads a course's words.
[[nodiscard]] const char* voiceFor(const std::string& course);

// The card's audio file name: its id and a fingerprint of what is spoken, so a changed term
// gets a new name and the app's cached copy is not reused.
[[nodiscard]] std::string audioNameOf(const Card& card);

// The card as the app reads it: all sixteen keys, in the app's order.
[[nodiscard]] Json deckCardJson(const Card& card, const Json& entry = nullptr);

// The card's article in the interface language: the Russian one when asked for and written,
// else the English one. Verbs carry their forms under "conj". Null when the content has
// neither: an article that only repeated the card's meaning would tell the learner nothing.
[[nodiscard]] Json articleOf(const Card& card, bool russian);
