#pragma once

#include "coach/scene.h"
#include "core/json.h"

#include <optional>
#include <string>

// The coach through a chat endpoint of the kind local model servers offer (POST
// <base>/chat/completions, answered with choices[0].message.content). Any failure gives none,
// and the scripted coach answers instead.
class LlmCoach {
public:
    // `baseUrl` as given on the command line, e.g. http://127.0.0.1:8080/v1.
    LlmCoach(std::string baseUrl, std::string model);

    [[nodiscard]] bool valid() const { return !m_host.empty(); }
    // The coach's next line after `history` ([{"role": "coach"|"learner", "text"}]).
    [[nodiscard]] std::optional<std::string> reply(const Scene& scene, const std::string& level,
                                                   const Json& history) const;

private:
    std::string m_host; // scheme, host and port
    std::string m_path; // the path before /chat/completions
    std::string m_model;
};

// The instructions the model gets for a scene at a pace.
[[nodiscard]] std::string coachSystemPrompt(const Scene& scene, const std::string& level);
