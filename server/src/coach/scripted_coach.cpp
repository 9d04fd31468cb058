/*
 * Chooses the coach's reply by scoring intents against the learner's line. It scores the intents
 * the current node lists as next first, then all intents. The highest score wins and ties go to
 * the intent listed first. If nothing scores above zero, it answers the scene's fallback at the
 * pace and keeps the node.
 */
#include "coach/scripted_coach.h"

#include "translate/text_words.h"

#include <set>

namespace {

int scoreOf(const Scene::Intent& intent, const std::set<std::string>& words, const std::string& spaced,
            const std::string& lower) {
    int score = 0;
    for (const auto& keyword : intent.keywords) {
        // Keywords containing a space, apostrophe or hyphen are matched as phrases in the
        // space-padded line. "good morning" matches " good morning to you " but not " goodmorning
        // ".
        const bool phrase = keyword.find_first_of(" '-") != std::string::npos;
        if (phrase ? spaced.find(" " + keyword + " ") != std::string::npos : words.contains(keyword))
            ++score;
    }
    for (const auto& pattern : intent.patterns)
        if (std::regex_search(lower, pattern))
            ++score;
    return score;
}

} // namespace

ScriptedTurn scriptedReply(const Scene& scene, const std::string& level, const std::string& node,
                           const std::string& message) {
    const std::string lower = lowerCase(message);
    std::set<std::string> words;
    std::string spaced = " ";
    for (const auto& word : splitWords(lower)) {
        words.insert(word.text);
        spaced += word.text + " ";
    }

    // When the node is empty, unknown or has no next, `expected` is empty and the search falls
    // through to all intents.
    const Scene::Intent* current = node.empty() ? nullptr : scene.intent(node);
    std::vector<const Scene::Intent*> expected;
    if (current)
        for (const auto& id : current->next)
            expected.push_back(scene.intent(id));
    std::vector<const Scene::Intent*> everything;
    for (const auto& intent : scene.intents)
        everything.push_back(&intent);

    for (const auto* candidates : {&expected, &everything}) {
        const Scene::Intent* best = nullptr;
        int bestScore = 0;
        for (const auto* intent : *candidates) {
            const int score = scoreOf(*intent, words, spaced, lower);
            // The strict comparison keeps the earlier intent on a tie, and a score of zero never
            // selects an intent.
            if (score > bestScore) {
                best = intent;
                bestScore = score;
            }
        }
        if (best)
            return {best->replies.at(level), best->id};
    }
    return {scene.fallback.at(level), node};
}
