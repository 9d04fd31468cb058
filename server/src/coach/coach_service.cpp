/*
 * Keeps one coach conversation per account in the store, so each request reads and writes it
 * there. start writes a fresh session. say loads the stored session, or reopens the scene if the
 * stored one belongs to another scene. It adds Portuguese corrections, takes the scripted reply
 * and lets a model reply replace it, then saves. stop deletes the session and builds a plain-text
 * recap from its corrections and the learner's words.
 */
#include "coach/coach_service.h"

#include "coach/scripted_coach.h"
#include "translate/text_words.h"

#include <set>

namespace {

// The history begins with the scene's opening line as a coach turn. node is left empty, so the
// scripted coach first searches all intents.
CoachSession openSession(const Scene& scene, const std::string& level) {
    CoachSession session{scene.course, scene.key, level, ""};
    session.history.push_back({{"role", "coach"}, {"text", scene.open}});
    return session;
}

} // namespace

CoachService::Turn CoachService::start(AccountId account, const Scene& scene, const std::string& level) {
    m_store.put(account, openSession(scene, level));
    return {scene.open, ""};
}

CoachService::Turn CoachService::say(AccountId account, const Scene& scene, const std::string& level,
                                     const std::string& message) {
    auto stored = m_store.get(account);
    // A stored session for another course or scenario is replaced by a fresh one, not merged.
    CoachSession session = stored && stored->course == scene.course && stored->scenario == scene.key
                               ? std::move(*stored)
                               : openSession(scene, level);
    // The pace is overwritten on every turn, so it can change in the middle of a scene.
    session.level = level;

    std::string note;
    // Only Portuguese scenes are checked. Corrections are joined with "; ", so two give "a → b
    // (x); c → d (y)".
    if (scene.course == "pt") {
        for (const auto& correction : m_checker.check(message).corrections) {
            if (!note.empty())
                note += "; ";
            note += correction.wrong + " → " + correction.right + " (" + correction.why + ")";
            session.corrections.push_back(
                {{"wrong", correction.wrong}, {"right", correction.right}, {"why", correction.why}});
        }
    }
    session.history.push_back({{"role", "learner"}, {"text", message}});

    // The scripted reply is always computed so that node advances even when the model answers; the
    // model only replaces the text. The learner's line is already in the history the model
    // receives.
    const ScriptedTurn scripted = scriptedReply(scene, level, session.node, message);
    session.node = scripted.node;
    std::string reply = scripted.reply;
    if (m_llm)
        if (auto modelReply = m_llm->reply(scene, level, session.history))
            reply = std::move(*modelReply);
    session.history.push_back({{"role", "coach"}, {"text", reply}});
    m_store.put(account, session);
    return {reply, note};
}

std::string CoachService::stop(AccountId account) {
    const auto session = m_store.get(account);
    if (!session)
        return "";
    m_store.remove(account);
    const Scene* scene = m_scenes.find(session->course, session->scenario);

    // If the scene is no longer in the book, the recap falls back to the stored scenario key.
    std::string recap = "Scene: " + (scene ? scene->label : session->scenario) + ".";
    if (session->corrections.empty()) {
        recap += " No corrections.";
    } else {
        recap += " Corrections:";
        for (const auto& c : session->corrections)
            recap +=
                " " + c.value("wrong", "") + " → " + c.value("right", "") + " (" + c.value("why", "") + ");";
        // Turns the ';' after the last correction into the closing full stop.
        recap.back() = '.';
    }
    // Lists learner words lower-cased, in order of first use, with repeats dropped through `seen`.
    // "Hello hello world" gives "Words you used (2): hello, world."
    std::vector<std::string> used;
    std::set<std::string> seen;
    for (const auto& turn : session->history)
        if (turn.value("role", "") == "learner")
            for (const auto& word : splitWords(lowerCase(turn.value("text", ""))))
                if (seen.insert(word.text).second)
                    used.push_back(word.text);
    if (used.empty()) {
        recap += " You did not say anything.";
    } else {
        recap += " Words you used (" + std::to_string(used.size()) + "):";
        for (size_t i = 0; i < used.size(); ++i)
            recap += (i ? ", " : " ") + used[i];
        recap += ".";
    }
    return recap;
}
