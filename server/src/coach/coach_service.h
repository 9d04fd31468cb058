#pragma once

#include "coach/coach_store.h"
#include "coach/llm_coach.h"
#include "coach/scene.h"
#include "translate/portuguese_checker.h"

#include <optional>
#include <string>

// Runs the coach's scenes for each account: opening, each reply of the learner (checked like a
// translation's source, the corrections given as a note) and the recap at the end. The scripted
// coach answers unless a model endpoint is set and answers in time.
class CoachService {
public:
    CoachService(const SceneBook& scenes, CoachStore& store, const PortugueseChecker& checker,
                 std::optional<LlmCoach> llm)
        : m_scenes(scenes)
        , m_store(store)
        , m_checker(checker)
        , m_llm(std::move(llm)) {}

    struct Turn {
        std::string reply;
        std::string note;
    };

    [[nodiscard]] const SceneBook& scenes() const { return m_scenes; }
    // Opens the scene (it must exist), replacing any scene the account had open.
    [[nodiscard]] Turn start(AccountId account, const Scene& scene, const std::string& level);
    // The coach's answer to the learner's line; opens the scene first when another or none is open.
    [[nodiscard]] Turn say(AccountId account, const Scene& scene, const std::string& level,
                           const std::string& message);
    // Closes the open scene; its recap, empty when none was open.
    [[nodiscard]] std::string stop(AccountId account);

private:
    const SceneBook& m_scenes;
    CoachStore& m_store;
    const PortugueseChecker& m_checker;
    std::optional<LlmCoach> m_llm;
};
